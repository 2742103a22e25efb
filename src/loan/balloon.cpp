/*
 * Holds the widget-free steps of a balloon calculation. ChooseBalloonField picks the field to
 * solve and fills some blank texts. ReadBalloonFields turns the texts into numbers, with a problem
 * text for each field, and SolveBalloon solves the chosen field from that reading.
 * EffectivePrincipal and ComposeBalloonLabels then work on the solved values. A result that is not
 * finite comes out as NaN, and the solved field shows "N/A".
 */
#include "loan/balloon.h"

#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"
#include "loan/loan_solver.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsZero(const QString& text, const QLocale& locale)
{
    // A text whose reading has a problem is never zero, whatever value it carries; otherwise an
    // absent value counts as 0.
    const TypedReading reading = TypedNumber(text, NumberKind::Money, locale);
    return reading.problem.isEmpty() && reading.value.value_or(0.0) == 0.0;
}

}  // namespace

bool BalloonInputsIncomplete(const BalloonFieldTexts& texts)
{
    // Either text alone still lets a list change recalculate.
    return texts.term.isEmpty() && texts.rate.isEmpty();
}

BalloonChoice ChooseBalloonField(const BalloonFieldTexts& texts, BalloonField previous, const QLocale& locale)
{
    BalloonChoice choice{previous, texts, false};
    BalloonFieldTexts& t = choice.texts;
    if (!t.amount.isEmpty() && !t.rate.isEmpty() && !t.term.isEmpty() && !t.payment.isEmpty() && !t.balloon.isEmpty())
        return choice;
    // This runs before the term check, so even a choice with termMissing carries the rate "0".
    if (t.rate.isEmpty())
        t.rate = QStringLiteral("0");
    if (t.term.isEmpty()) {
        choice.termMissing = true;
        return choice;
    }
    const bool amountZero = IsZero(t.amount, locale);
    const bool paymentZero = IsZero(t.payment, locale);
    const bool balloonZero = IsZero(t.balloon, locale);
    // Amount 0 or blank, with payment 0 or blank too: a balloon of 50000 chooses Amount if the
    // amount is blank and Payment if it reads 0. With a payment present, a blank amount is solved,
    // and a typed 0 amount leaves the balloon to solve.
    if (amountZero) {
        if (paymentZero) {
            if (!balloonZero)
                choice.field = t.amount.isEmpty() ? BalloonField::Amount : BalloonField::Payment;
        } else if (t.amount.isEmpty()) {
            if (t.balloon.isEmpty())
                t.balloon = QStringLiteral("0");
            choice.field = BalloonField::Amount;
        } else {
            choice.field = BalloonField::Balloon;
        }
        return choice;
    }
    // A typed balloon makes the payment the result even when the payment holds text, for instance
    // when only the rate was blank.
    if (!t.balloon.isEmpty()) {
        choice.field = BalloonField::Payment;
    } else if (t.payment.isEmpty()) {
        t.balloon = QStringLiteral("0");
        choice.field = BalloonField::Payment;
    } else {
        choice.field = BalloonField::Balloon;
    }
    return choice;
}

BalloonReading ReadBalloonFields(const BalloonFieldTexts& texts, bool termInYears, double periodsPerYear,
                                 const QLocale& locale)
{
    BalloonReading in;
    in.amount = TypedValue(texts.amount, NumberKind::Money, in.problems[0], locale);
    // The annual percent becomes a fraction per period; 6 with 12 periods a year gives 0.005.
    in.ratePerPeriod = TypedValue(texts.rate, NumberKind::Rate, in.problems[1], locale) / periodsPerYear / 100.0;
    // The term is read here only for its problem text; the period count comes from TermPeriods.
    TypedValue(texts.term, NumberKind::Plain, in.problems[2], locale);
    in.periods = TermPeriods(texts.term, termInYears, periodsPerYear, locale);
    in.payment = TypedValue(texts.payment, NumberKind::Money, in.problems[3], locale);
    in.balloon = TypedValue(texts.balloon, NumberKind::Money, in.problems[4], locale);
    return in;
}

BalloonSolution SolveBalloon(BalloonField field, const BalloonReading& in, const QLocale& locale)
{
    BalloonSolution solution{in, QString(), true};
    double* target = nullptr;
    switch (field) {
    case BalloonField::Amount: target = &solution.values.amount; break;
    case BalloonField::Payment: target = &solution.values.payment; break;
    case BalloonField::Balloon: target = &solution.values.balloon; break;
    // The reading comes back unchanged with an empty fieldText.
    default: return solution;  // nothing to calculate
    }

    const double i = in.ratePerPeriod;
    const double n = in.periods;
    double value = kNaN;
    // A negative or infinite term, a rate at or below -1 per period, or a NaN leaves value as NaN.
    if (n >= 0.0 && i > -1.0 && std::isfinite(n) && std::isfinite(i)) {
        // v = (1+i)^n = e^(n L); written with expm1 so that a small rate
        // keeps its digits and a long term does not overflow needlessly.
        const double nL = n * std::log1p(i);
        const double growth = i != 0.0 ? std::expm1(nL) / i : n;         // (v - 1) / i
        const double discount = std::exp(-nL);                            // 1 / v
        const double annuity = i != 0.0 ? -std::expm1(-nL) / i : n;       // (v - 1) / (v i)
        switch (field) {
        case BalloonField::Amount: value = in.balloon * discount + in.payment * annuity; break;
        // At i = 0 all three factors reduce; with n = 60, P = 100000 and B = 40000, discount is 1
        // and annuity is 60, so A = 60000 / 60 = 1000. A zero annuity (n = 0) leaves the value
        // NaN.
        case BalloonField::Payment:
            if (annuity != 0.0)
                value = (in.amount - in.balloon * discount) / annuity;
            break;
        case BalloonField::Balloon: value = std::exp(nL) * in.amount - growth * in.payment; break;
        default: break;
        }
    }
    // Only the solved field turns NaN; the other values keep what was read.
    if (!std::isfinite(value)) {
        *target = kNaN;
        solution.fieldText = QStringLiteral("N/A");
        solution.available = false;
        return solution;
    }
    *target = value;
    solution.fieldText = FormatNumber(value, u"##,##0.00", locale);
    return solution;
}

double EffectivePrincipal(const BalloonReading& in)
{
    const double i = in.ratePerPeriod;
    // The negated comparison also rejects a NaN rate.
    if (!(i > -1.0) || !std::isfinite(in.periods))
        return kNaN;
    const double value = in.amount - in.balloon * std::exp(-in.periods * std::log1p(i));
    return std::isfinite(value) ? value : kNaN;
}

BalloonLabels ComposeBalloonLabels(const BalloonReading& in, double effectivePrincipal, const QString& periodWord,
                                   const QLocale& locale)
{
    BalloonLabels labels;
    labels.periods = FormatNumber(std::nearbyint(in.periods), u"0", locale) + QStringLiteral("  ") + periodWord;
    labels.principal = QStringLiteral("Effective loan principal = $") + FormatNumber(effectivePrincipal, u"#,###", locale)
                       + QStringLiteral("; Additional final payment = $") + FormatNumber(in.balloon, u"#,###", locale);
    return labels;
}

QString BalloonPaymentCaption(const PaymentFrequency& frequency)
{
    if (frequency.periodsPerYear == 2)
        return QStringLiteral("Semi-annual Payment");
    return frequency.paymentCaption;
}
