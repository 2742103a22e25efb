#pragma once

#include <vector>

// The four classic depreciation methods. Amounts are in the currency of the
// cost; life and period count periods (years, months or days alike), and
// periods are numbered from 1.

// Depreciation of one period by fixed-declining balance with the rate
// r = 1 - (salvage / cost)^(1 / life). month 0 or 12: every period is whole.
// month 1 to 11: the first period is month/12 of one, and period life + 1
// takes the remaining (12 - month)/12. 0 when cost or life is 0, and for
// periods after the last. Expects salvage / cost >= 0.
double DeprFixedDeclining(double cost, double salvage, int life, int period, int month);

// Double-declining balance (factor 2) of one period: the book value before it
// times 2 / life, never taking the book value below salvage and never below
// 0. 0 outside periods 1 to life.
double DDB(double cost, double salvage, int life, int period);

// Straight line: (cost - salvage) / life in every period; 0 when life < 1.
double SLN(double cost, double salvage, int life);

// Sum-of-years' digits of one period:
// (cost - salvage) * (life - period + 1) * 2 / (life * (life + 1)).
// 0 outside periods 1 to life.
double SYD(double cost, double salvage, int life, int period);

enum class DeprPeriodType { Year = 0, Month = 1, Day = 2 };
// Indexes of the method list of the General page.
enum class DeprMethod { FixedDeclining = 0, DoubleDeclining = 1, StraightLine = 2, SumOfYearsDigits = 3 };

// Longest life the General page takes, in years.
inline constexpr int kDeprMaxLifeYears = 50;

// Number of periods in lifeYears years: years, months (12 a year) or days
// (365 a year).
int DeprPeriodCount(int lifeYears, DeprPeriodType type);

struct DeprInputs {
    double cost = 0;
    double salvage = 0;
    int lifeYears = 0;  // 1 to kDeprMaxLifeYears
    DeprPeriodType type = DeprPeriodType::Year;
    DeprMethod method = DeprMethod::DoubleDeclining;
    int serviceMonth = 12;  // 1 to 12; only the fixed-declining method uses it
};

// Why a schedule could not be made.
// InvalidAmount: a negative (or not finite) cost or salvage.
// UnreadableAmount: the page could not read a typed cost or salvage (the
// schedule functions never give it).
enum class DeprProblem { None, InvalidLife, InvalidAmount, UnreadableAmount };

struct DeprSchedule {
    DeprProblem problem = DeprProblem::None;
    int periods = 0;              // N: the life passed to the formulas
    std::vector<double> amounts;  // amounts[p - 1] is the depreciation of period p
};

// The schedule of the General page: N periods, or N + 1 with fixed-declining
// balance placed in service in month 1 to 11. Every amount equals the
// single-period function of its method. A life outside 1 to
// kDeprMaxLifeYears, or a negative cost or salvage, gives no amounts and says
// why.
DeprSchedule DeprScheduleRows(const DeprInputs& inputs);
