#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

// Which of the four loan fields a calculation solves (codes as stored).
enum class CalculatedField : quint8 { None = 0, Amount = 1, Term = 2, Rate = 3, Payment = 4 };

// The regular loan's state between events.
struct LoanState {
    float periodsPerYear = 12.0f;   // payments and compounding periods per year
    double ratePerPeriod = 0.0;     // periodic rate as a fraction (annual percent / periodsPerYear / 100)
    double amount = 0.0;            // P
    double payment = 0.0;           // A, per period
    double periods = 0.0;           // n of the last run; fractional only when the term was solved
    double amountCopy = 0.0;        // P of the last run, for the sensitivity tables
    CalculatedField calculatedField = CalculatedField::None;
    bool calculationFixed = false;  // set by the first Calc run, cleared by Clear
    bool clearedFlag = false;       // set by Clear, cleared by any edit; blocks Calc
};

// The texts of the four fields as they stand.
struct LoanFieldTexts {
    QString amount;   // txtP
    QString rate;     // txtI, annual percent
    QString term;     // txtN, in years or in periods
    QString payment;  // txtA
};

// True when two or more of the four texts are empty.
bool LoanInputsIncomplete(const LoanFieldTexts& texts);

// The field the given values leave to be calculated, by the first matching
// rule (payment, rate, term, amount); None when no rule matches. The rate
// counts as given when its text is not empty, the others when their value is
// not zero or their text cannot be read (so a mistyped field is never the
// one overwritten by a result).
CalculatedField ChooseCalculatedField(const LoanFieldTexts& texts, const QLocale& locale = QLocale());

// Number of periods n of a term text (a typed number, so "1,560" is 1560
// where the comma groups): floor(term x periodsPerYear) in years, else
// floor(term); 0 when the text is empty or cannot be read. May be huge.
double TermPeriods(QStringView termText, bool termInYears, double periodsPerYear, const QLocale& locale = QLocale());

// Why a loan field's text cannot be read; empty where it can (or is empty).
struct LoanFieldProblems {
    QString amount;
    QString rate;
    QString term;
    QString payment;

    bool Any() const { return !amount.isEmpty() || !rate.isEmpty() || !term.isEmpty() || !payment.isEmpty(); }
};

// The four values a calculation run reads from the fields.
struct LoanReading {
    double amount = 0.0;         // 0 when empty or unreadable
    double ratePerPeriod = 0.0;  // fraction per period
    double periods = 0.0;        // n, see TermPeriods
    double payment = 0.0;        // 0 when empty or unreadable
    LoanFieldProblems problems{};  // a run with any problem computes nothing
};

LoanReading ReadLoanFields(const LoanFieldTexts& texts, bool termInYears, double periodsPerYear,
                           const QLocale& locale = QLocale());

// The solved values and the text the calculated field shows.
struct LoanSolution {
    LoanReading values;  // the reading with the solved value in place (0 when not available)
    QString fieldText;   // the formatted result, or "N/A"
    bool available = true;
};

// Periodic rate found by bisection over [-0.999999, 3] (exactly 50 halvings)
// and the rate field's text: annual percent "0.000", "0" when n x A equals P,
// "N/A" when no rate in the bracket pays the loan. periods above 32767 give "N/A".
LoanSolution SolveLoanRate(const LoanReading& in, double periodsPerYear, const QLocale& locale = QLocale());

// Solves field from the other three values (step 3 of the calculation run).
// Results that have no finite meaning show "N/A": fewer than one period,
// a non-positive amount or payment as input, a rate of -100 % or below, a
// payment that never covers the interest (P x i >= A), or an overflow.
LoanSolution SolveLoan(CalculatedField field, const LoanReading& in, bool termInYears, double periodsPerYear,
                       const QLocale& locale = QLocale());

// The texts a calculation run writes into the labels.
struct LoanLabels {
    QString periodsCaption;  // lblN(0): nearest whole n (ties to even), two blanks, the period word
    QString periodWord;      // lblPeriUnit, lblPeriUnit2
    QString summary;         // lblN(1..3): "$200,000;  30 Years;  7.5%."
    QString fixedTerm;       // lblFixed(0)
    QString fixedLoan;       // lblFixed(1)
    QString fixedRate;       // lblFixed(2)
};

// Labels from n, P, the period word and the term and rate texts as typed.
LoanLabels ComposeLoanLabels(double periods, double amount, const QString& periodWord, const QString& termText,
                             const QString& termUnit, const QString& rateText, const QLocale& locale = QLocale());

// Largest number of periods for which the schedule and the tables are built.
inline constexpr double kMaxLoanPeriods = 6001;
