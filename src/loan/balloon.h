#pragma once

#include "loan/payment_frequency.h"

#include <QLocale>
#include <QString>

#include <array>

// Which balloon field a calculation run solves (codes as stored); any other
// value computes nothing.
enum class BalloonField : quint8 { None = 0, Amount = 1, Payment = 4, Balloon = 5 };

// The texts of the five balloon fields as they stand.
struct BalloonFieldTexts {
    QString amount;   // txtP2
    QString rate;     // txtI2, annual percent
    QString term;     // txtN2, in years or in periods
    QString payment;  // txtA2, per period
    QString balloon;  // txtB, the additional final payment
};

// True when both the term and the rate texts are empty: a list change then
// does not recalculate.
bool BalloonInputsIncomplete(const BalloonFieldTexts& texts);

// What choosing the calculated field decided, and the texts it filled in.
struct BalloonChoice {
    BalloonField field = BalloonField::None;  // to calculate (the previous choice where kept)
    BalloonFieldTexts texts;                  // an empty rate becomes "0"; an empty balloon may become "0"
    bool termMissing = false;                 // the term is empty: tell the user, nothing is calculated
};

// Picks the field to calculate from the texts; previous is kept while all
// five fields hold text, when the term is empty, or when amount, payment and
// balloon are all zero. "Zero" is a value of 0 or an empty text; a text
// that cannot be read is not zero, so it is never chosen to be overwritten.
BalloonChoice ChooseBalloonField(const BalloonFieldTexts& texts, BalloonField previous,
                                 const QLocale& locale = QLocale());

// The five values a calculation run reads.
struct BalloonReading {
    double amount = 0.0;         // P, typed number (0 when empty or unreadable)
    double ratePerPeriod = 0.0;  // i = annual percent / periodsPerYear / 100
    double periods = 0.0;        // n, whole: floor(term x periodsPerYear) in years, else floor(term)
    double payment = 0.0;        // A, locale number
    double balloon = 0.0;        // B, locale number
    // Why each text cannot be read, in the order of BalloonFieldTexts
    // (amount, rate, term, payment, balloon); empty where it can.
    std::array<QString, 5> problems{};
};

BalloonReading ReadBalloonFields(const BalloonFieldTexts& texts, bool termInYears, double periodsPerYear,
                                 const QLocale& locale = QLocale());

// The solved values and the text the calculated field shows.
struct BalloonSolution {
    BalloonReading values;  // the reading with the solved value in place (NaN when not available)
    QString fieldText;      // "##,##0.00", or "N/A"; empty when nothing was calculated
    bool available = true;  // false when the calculated field shows "N/A"
};

// Solves field from the other values, with v = (1+i)^n:
//   P = B / v + (v - 1) A / (v i)      (P = n A + B at i = 0)
//   A = i (v P - B) / (v - 1)          (A = (P - B) / n at i = 0)
//   B = v P - (v - 1) A / i            (B = P - n A at i = 0)
// A result without a finite value (no period for the payment, a rate of
// -100 % or below, a negative term, an overflow) shows "N/A".
BalloonSolution SolveBalloon(BalloonField field, const BalloonReading& in, const QLocale& locale = QLocale());

// The effective principal E = P - B / v: the part of the loan that the level
// payments repay (the balloon settles the rest at the end). NaN when the
// values have none.
double EffectivePrincipal(const BalloonReading& in);

// The texts a calculation run writes into the labels.
struct BalloonLabels {
    QString periods;    // lblN(4): n, two blanks, the period word ("60  Months")
    QString principal;  // lblN(5): "Effective loan principal = $95,000; Additional final payment = $50,000"
};

BalloonLabels ComposeBalloonLabels(const BalloonReading& in, double effectivePrincipal, const QString& periodWord,
                                   const QLocale& locale = QLocale());

// Caption of the balloon page's payment field for a frequency: the regular
// loan's caption, except "Semi-annual Payment" for two payments a year.
QString BalloonPaymentCaption(const PaymentFrequency& frequency);
