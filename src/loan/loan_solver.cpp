/*
 * Solves the level-payment loan equation for whichever of amount, term, rate or payment is left
 * open, and composes caption texts from the result. ReadLoanFields turns the four field texts into
 * a LoanReading: the rate becomes a fraction per period and the term becomes whole periods.
 * ChooseCalculatedField picks the open field, and SolveLoan fills it in, handing the rate case to
 * the bisection in SolveLoanRate. Each failing case returns the reading with the solved value
 * zeroed, the text "N/A" and available false. ComposeLoanLabels builds the summary and fixed
 * captions from the texts as typed.
 */
#include "loan/loan_solver.h"

#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"

#include <cmath>

namespace {

const QString kNotAvailable = QStringLiteral("N/A");

// Takes the reading by value. Callers pass out, whose solved field they have already set to 0.
LoanSolution NotAvailable(LoanReading values)
{
    return {values, kNotAvailable, false};
}

// The level-payment ratio A / P at periodic rate r over n periods,
// r / (1 - (1+r)^-n), which is (1+r)^n r / ((1+r)^n - 1) written so that a
// large n does not overflow; 1 / n at r = 0.
double PaymentRatio(double r, double n)
{
    if (r == 0.0)
        return 1.0 / n;
    // -expm1(-n log1p(r)) equals 1 - (1+r)^-n without cancellation for a tiny r. For example, r =
    // 0.01 and n = 12 give 0.01 / 0.11255, which is about 0.08885.
    return r / -std::expm1(-n * std::log1p(r));
}

}  // namespace

bool LoanInputsIncomplete(const LoanFieldTexts& texts)
{
    // A text counts only when it is truly empty; a text of blanks is not empty here.
    const int empty = int(texts.amount.isEmpty()) + int(texts.rate.isEmpty()) + int(texts.term.isEmpty())
                      + int(texts.payment.isEmpty());
    return empty >= 2;
}

CalculatedField ChooseCalculatedField(const LoanFieldTexts& texts, const QLocale& locale)
{
    // A field counts as given when its text cannot be read or its value is not zero, so both "0"
    // and an empty text count as not given.
    const auto given = [&](const QString& text, NumberKind kind) {
        const TypedReading reading = TypedNumber(text, kind, locale);
        return !reading.problem.isEmpty() || reading.value.value_or(0.0) != 0.0;
    };
    const bool amount = given(texts.amount, NumberKind::Money);
    const bool term = given(texts.term, NumberKind::Plain);
    const bool payment = given(texts.payment, NumberKind::Money);
    // The rate counts as soon as its text is non-empty, so a typed 0 % rate is given and a
    // zero-rate loan can be solved.
    const bool rate = !texts.rate.isEmpty();
    // When all four fields are given, the payment rule matches first, so the typed payment is
    // recalculated.
    if (amount && term && rate)
        return CalculatedField::Payment;
    if (amount && term && payment)
        return CalculatedField::Rate;
    if (amount && payment && rate)
        return CalculatedField::Term;
    if (payment && term && rate)
        return CalculatedField::Amount;
    return CalculatedField::None;
}

double TermPeriods(QStringView termText, bool termInYears, double periodsPerYear, const QLocale& locale)
{
    const double term = TypedNumber(termText, NumberKind::Plain, locale).value.value_or(0.0);
    // Floors after converting. For example, 2.5 years at 12 per year gives 30, and 30.9 periods
    // gives 30.
    return std::floor(termInYears ? term * periodsPerYear : term);
}

LoanReading ReadLoanFields(const LoanFieldTexts& texts, bool termInYears, double periodsPerYear, const QLocale& locale)
{
    LoanReading in;
    in.amount = TypedValue(texts.amount, NumberKind::Money, in.problems.amount, locale);
    in.payment = TypedValue(texts.payment, NumberKind::Money, in.problems.payment, locale);
    // Converts the annual percent to a fraction per period. For example, 7.5 at 12 periods per
    // year gives 7.5 / 12 / 100 = 0.00625.
    in.ratePerPeriod = TypedValue(texts.rate, NumberKind::Rate, in.problems.rate, locale) / periodsPerYear / 100.0;
    // The term is read here only to record its problem. TermPeriods reads the text again for the
    // value.
    TypedValue(texts.term, NumberKind::Plain, in.problems.term, locale);
    in.periods = TermPeriods(texts.term, termInYears, periodsPerYear, locale);
    return in;
}

LoanSolution SolveLoanRate(const LoanReading& in, double periodsPerYear, const QLocale& locale)
{
    LoanReading out = in;
    out.ratePerPeriod = 0.0;
    const double n = in.periods;
    const double p = in.amount;
    const double a = in.payment;
    // The count is a 16-bit number; a term beyond it has no rate here.
    if (n > 32767 || p <= 0.0)
        return NotAvailable(out);
    // A total below P would need a negative rate, which is reported as N/A. An exact total means
    // rate 0, with no bisection.
    if (n * a < p)
        return NotAvailable(out);
    if (n * a == p)
        return {out, QStringLiteral("0"), true};

    // PaymentRatio rises with r. A ratio above A / P means the midpoint is too high, so hi moves
    // down; otherwise lo moves up.
    const double target = a / p;
    double lo = -0.999999;
    double hi = 3.0;
    bool hiMoved = false;
    double r = 0.0;
    // Fifty halvings narrow the bracket of width about 4 to about 4 / 2^50, roughly 3.6e-15.
    for (int k = 0; k < 50; ++k) {
        r = (lo + hi) / 2.0;
        const double f = PaymentRatio(r, n) - target;
        if (f > 0.0) {
            hi = r;
            hiMoved = true;
        } else {
            lo = r;
        }
    }
    // A rate at or above the top of the bracket would show as 3 per period.
    if (r < 0.0 || !hiMoved || !std::isfinite(r))
        return NotAvailable(out);
    out.ratePerPeriod = r;
    // Shows the annual percent. For example, 0.00625 per period at 12 per year shows "7.500".
    return {out, FormatNumber(periodsPerYear * r * 100.0, u"0.000", locale), true};
}

LoanSolution SolveLoan(CalculatedField field, const LoanReading& in, bool termInYears, double periodsPerYear,
                       const QLocale& locale)
{
    LoanReading out = in;
    const double i = in.ratePerPeriod;
    const double n = in.periods;
    const double p = in.amount;
    const double a = in.payment;
    switch (field) {
    case CalculatedField::None:
        return {out, QString(), false};

    case CalculatedField::Amount: {
        out.amount = 0.0;
        // n < 1 also keeps PaymentRatio from dividing by zero when the rate is 0.
        if (n < 1.0 || a <= 0.0 || i <= -1.0)
            return NotAvailable(out);
        // P = ((1+i)^n - 1) A / (1+i)^n / i;  P = n A at i = 0.
        const double value = a / PaymentRatio(i, n);
        if (!std::isfinite(value))
            return NotAvailable(out);
        out.amount = value;
        return {out, FormatNumber(value, u"##,###.00", locale), true};
    }

    case CalculatedField::Term: {
        out.periods = 0.0;
        if (p <= 0.0 || a <= 0.0 || p < a || i <= -1.0)
            return NotAvailable(out);
        double value = 0.0;
        if (i != 0.0) {
            // At P i = A the balance never falls (ln 0); above it, it grows.
            if (p * i >= a)
                return NotAvailable(out);
            // This is n = ln(A / (A - P i)) / ln(1 + i). For example, P = 1000, i = 0.01 and A =
            // 100 give 0.10536 / 0.00995, about 10.59 periods.
            value = (std::log(a) - std::log(a - p * i)) / std::log1p(i);
        } else {
            value = p / a;
        }
        if (!std::isfinite(value))
            return NotAvailable(out);
        out.periods = value;
        // out.periods keeps the fraction. The text shows years when the term is typed in years.
        return {out, FormatNumber(termInYears ? value / periodsPerYear : value, u"##,##0.00", locale), true};
    }

    case CalculatedField::Rate:
        return SolveLoanRate(in, periodsPerYear, locale);

    case CalculatedField::Payment: {
        out.payment = 0.0;
        if (n < 1.0 || p <= 0.0 || i <= -1.0)
            return NotAvailable(out);
        // A = (1+i)^n P i / ((1+i)^n - 1);  A = P / n at i = 0.
        const double value = p * PaymentRatio(i, n);
        if (!std::isfinite(value))
            return NotAvailable(out);
        out.payment = value;
        return {out, FormatNumber(value, u"##,##0.00", locale), true};
    }
    }
    return {out, QString(), false};
}

LoanLabels ComposeLoanLabels(double periods, double amount, const QString& periodWord, const QString& termText,
                             const QString& termUnit, const QString& rateText, const QLocale& locale)
{
    LoanLabels labels;
    const double whole = std::nearbyint(periods);  // ties to even in the default rounding mode
    // For example, 360 periods and "Months" give "360  Months".
    labels.periodsCaption = FormatNumber(whole, u"0", locale) + QStringLiteral("  ") + periodWord;
    labels.periodWord = periodWord;
    // Whole dollars only: 200000.4 shows as "$200,000".
    const QString money = QStringLiteral("$") + FormatNumber(amount, u"#,##0", locale);
    labels.summary = money + QStringLiteral(";  ") + termText + QLatin1Char(' ') + termUnit + QStringLiteral(";  ")
                     + rateText + QStringLiteral("%.");
    labels.fixedTerm = QStringLiteral("Fixed Term ") + termText + QLatin1Char(' ') + termUnit
                       + QStringLiteral("   Payment Sensitivity");
    labels.fixedLoan = QStringLiteral("Fixed Loan ") + money + QStringLiteral("   Payment Sensitivity");
    labels.fixedRate = QStringLiteral("Fixed Interest Rate ") + rateText + QStringLiteral("%   Payment Sensitivity");
    return labels;
}
