#pragma once

#include <QLocale>
#include <QString>

#include <array>
#include <optional>

class Sheet;

// The APR analysis model F1Book(10): a parameter block in column E and a
// monthly schedule with its cash flows in rows 1..481 of columns A..G. The
// program writes the entries into the parameter block, the sheet's formulas
// compute the payment, the balance and the effective APR, the program reads
// them back.
namespace AprCell {
// Rows of the parameter block, all in column E (ParamCol).
constexpr int ParamCol = 5;
constexpr int Amount = 1;            // loan amount
constexpr int Points = 2;            // points, fraction of the amount
constexpr int OtherCosts = 3;        // other up-front costs
constexpr int Rate = 4;              // annual interest rate, fraction
constexpr int AmortYears = 5;        // amortization period, years
constexpr int TermYears = 6;         // loan term, years
constexpr int Insurance = 7;         // mortgage insurance, annual fraction of the amount
constexpr int TermMonths = 10;       // E6 * 12
constexpr int TotalPayment = 14;     // total monthly payment
constexpr int Apr = 15;              // effective APR, fraction
constexpr int MonthlyInsurance = 18; // E11 * E7 / 12
constexpr int TotalCosts = 19;       // E1 * E2 + E3
constexpr int InsuranceFlag = 21;    // 1 or 0
constexpr int CostFlag = 23;         // 1 or 0
constexpr int OtherMonthlyFlag = 25; // 1 or 0
constexpr int OtherMonthly = 27;     // other monthly payments
constexpr int OtherMonthlyIncluded = 28;  // IF(E25=1, E27, 0)
}  // namespace AprCell

// Columns of the schedule (1-based); A..D are shown.
namespace AprCol {
constexpr int Principal = 1, Interest = 2, Payment = 3, Balance = 4, Period = 6, CashFlow = 7;
}

// Rows of the schedule: one per month of the longest amortization (40 years)
// and the cash flow at time 0.
inline constexpr int kAprScheduleRows = 481;

// The texts of the entry boxes.
struct AprEntries {
    QString amount;        // Entry(0), "120,000.00"
    QString points;        // Entry(1), percent "2"
    QString otherCosts;    // Entry(2)
    QString rate;          // Entry(3), percent "8.125"
    QString amortYears;    // Entry(4)
    QString termYears;     // Entry(5)
    QString insurance;     // Entry(6), percent "0.250"
    QString otherMonthly;  // Entry(22)
};

enum class AprFlag { TotalCost, Insurance, OtherMonthlyCosts };

// The model's content: the parameter block with the initial offer (120,000,
// 2 points, 1,000 costs, 8.125 %, 30 years amortized, 7-year term, 0.25 %
// insurance, 200 other monthly, every flag 1), the 481 rows of formulas, the
// captions of A..D, four shown columns and the term's rows.
void PrepareAprModel(Sheet& model);

// The entry texts of what the model holds (the initial entries at start).
AprEntries AprEntriesOf(const Sheet& model, const QLocale& locale = QLocale());

// The entries as numbers; the three percent entries in percent (2 for 2 %).
struct AprValues {
    double amount = 0.0, otherCosts = 0.0, otherMonthly = 0.0;
    double points = 0.0, rate = 0.0, insurance = 0.0;
    double amortYears = 0.0, termYears = 0.0;
};

// The entries read as typed in the locale: the amounts as money, the percent
// entries as rates ("2" and "2%" are both 2 %), the years as plain numbers.
// An empty entry reads 0; problems says, in the order of AprEntries, why an
// entry cannot be read (empty where it can).
struct AprReading {
    AprValues values;
    std::array<QString, 8> problems;
    bool Readable() const;
};
AprReading ReadAprEntries(const AprEntries& entries, const QLocale& locale = QLocale());

// True when the amortization years are at least the term years and at most
// 40, and the term is a whole number of months.
bool AprPeriodsValid(const AprValues& values);

// Writes the values into E1..E7 and E27 (the percents as fractions).
void WriteAprEntries(Sheet& model, const AprValues& values);

// Sets a flag cell to 1 (included) or 0; a cell that already holds the
// value is left alone, so the model recalculates only for a change.
void SetAprFlag(Sheet& model, AprFlag flag, bool included);
bool AprFlagIncluded(const Sheet& model, AprFlag flag);
// "(included)" or "(not included)".
QString AprFlagText(bool included);

// The term in months the model holds (E10, rounded), when it is a number
// the schedule has rows for (0..480).
std::optional<int> AprTermMonths(const Sheet& model);

// What the page shows after a recalculation; "N/A" where the sheet has no number.
struct AprOutputs {
    QString balance;            // OutPut(0): D at row (term months), "#,##0.00"
    QString payment;            // OutPut(1): E14, "#,##0.00"
    QString apr;                // OutPut(2): E15, "0.000%"
    QString totalCosts;         // Entry(18): E19, "#,##0.00"
    QString insurancePerMonth;  // Entry(19): E18, "#,##0.00"
    int termMonths = 0;         // rows to show (0 when the term has none)
};
AprOutputs ReadAprOutputs(const Sheet& model, const QLocale& locale = QLocale());

// The balance D at the term's last month; nothing when the sheet has no number there.
std::optional<double> AprRemainingBalance(const Sheet& model);

// The live totals beside the entries, "#,##0.00": other costs + points x
// amount / 100, and amount x insurance / 1200; empty while an entry they
// need cannot be read.
QString AprLiveTotalCosts(const AprEntries& entries, const QLocale& locale = QLocale());
QString AprLiveInsuranceCost(const AprEntries& entries, const QLocale& locale = QLocale());
