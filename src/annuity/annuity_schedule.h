#pragma once

#include "annuity/annuity_math.h"

#include <array>
#include <optional>
#include <vector>

// The year-by-year schedules of the annuity calculator's shared grid, as
// numbers; the pages format them.

// How the deposits of a savings plan grow.
enum class DepositGrowth { Level, Percentage, Dollars };

struct SavingsPlan {
    double presentValue = 0.0;  // P, the opening balance
    double deposit = 0.0;       // A, the first deposit
    double rate = 0.0;          // i, periodic rate as a fraction
    int perYear = 12;           // m, deposits a year (1 to 52)
    double growth = 0.0;        // g, growth of the deposits as a fraction (Percentage)
    double increase = 0.0;      // a, increase of the deposits in money (Dollars)
    DepositTiming timing = DepositTiming::End;
    bool increasePerYear = false;  // the increase comes once a year, not with every deposit
};

// One year of a savings schedule. value is nothing when it overflows.
struct SavingsRow {
    double annualDeposits = 0.0;  // the year's deposits, P included in year 1
    double totalDeposits = 0.0;   // running sum of annualDeposits
    std::optional<double> value;  // the account's value at the end of the year
};

// Rows for years 1 ... years: the values by FutureValue (increases with every
// deposit) or by FutureValue2 (increases once a year), the latter carried
// from year to year instead of summed again for each row. Nothing when years
// is negative or years x perYear exceeds kAnnuityMaxPeriods.
std::optional<std::vector<SavingsRow>> SavingsSchedule(const SavingsPlan& plan, int years);

// One year of a payout schedule (the grid's row `year`).
struct PayoutRow {
    int year = 0;
    double payouts = 0.0;  // the year's payouts
    double balance = 0.0;  // what is left at the end of the year; +inf when it overflows
};

// The longest payout schedule: 60 years, and the closing row after them.
inline constexpr int kPayoutMaxYears = 60;

// How long a balance lasts with payouts at the beginning of each period.
struct PayoutTime {
    // Years until the balance is paid out; nothing when it never is.
    std::optional<double> years;
    // True when the payouts never exhaust the balance: the years are then
    // shown as "N/A" and the schedule has no closing row.
    bool neverPaidOut = false;
    // Years 1 ... (the year the balance runs out - 1, at most 60) with their
    // balances, then, unless neverPaidOut or the time passes 60 years, the
    // closing row: its payouts are the balance left before it, its balance 0.
    std::vector<PayoutRow> rows;
};
// P: the balance; W: each payout; i: periodic rate; perYear: payouts a year.
PayoutTime PayoutTimeFor(double P, double W, double i, int perYear);

// The level payout that spends a balance over a given number of years.
struct PayoutAmount {
    // W; nothing when it overflows or the payouts exceed kAnnuityMaxPeriods.
    std::optional<double> payout;
    int wholeYears = 0;        // d: the years before the last one
    int lastYearPayouts = 0;   // r: payouts in the year after them
    // Years 1 ... d with their balances, then the closing row: year d with
    // perYear payouts when r = 0, else year d + 1 with r payouts; balance 0.
    // Empty when the years give no payout at all.
    std::vector<PayoutRow> rows;
};
// P: the balance; i: periodic rate; years: fractional years (8.25 is 8 years
// and 3 monthly payouts).
PayoutAmount PayoutAmountFor(double P, double i, int perYear, double years);

// One row of the schedule grid as numbers: its year and its amounts in the
// grid's columns 1 to 3; nothing where the grid shows "N/A" or no column.
// A year of 0 is a row left empty.
struct ScheduleLine {
    int year = 0;
    std::array<std::optional<double>, 3> amounts;
};
// The grid's row r (from 1) is lines[r - 1].
using ScheduleLines = std::vector<ScheduleLine>;

// "Annual Deposits", "Total Deposits", "Actual Value" of years 1, 2, ...
ScheduleLines SavingsLines(const std::vector<SavingsRow>& rows);
// "Annual Payouts" and "Balance", each row at its year; years left out stay
// empty, and a balance that overflowed has no value.
ScheduleLines PayoutLines(const std::vector<PayoutRow>& rows);
