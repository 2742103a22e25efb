#pragma once

#include <QString>

#include <array>

// How the schedule steps its dates from one payment to the next.
enum class DateStep { Yearly, SemiAnnual, Quarterly, BiMonthly, Monthly, BiWeekly, Weekly };

// One row of the payment-frequency list of the regular loan (cmboPeriodLoan).
// Interest is compounded at the payment frequency.
struct PaymentFrequency {
    QString listText;            // "Monthly"
    QString paymentCaption;      // caption of the payment field, "Monthly Payment"
    int periodsPerYear;          // 12
    QString rateNote;            // "÷ 12" beside the rate in the formula panel; empty for Yearly
    QString termNote;            // "× 12" beside the term; empty for Yearly
    QString compoundingCaption;  // "interest compounded every month"
    QString termUnit;            // the unit offered after "Years"; empty for Yearly
    QString periodWord;          // word shown after a calculation, "Months"
    DateStep dateStep;
};

inline constexpr int kPaymentFrequencyCount = 7;

// The list in its order: Monthly, Bi-Monthly, Weekly, Bi-Weekly, Quarterly, Semi-Annualy, Yearly.
const std::array<PaymentFrequency, kPaymentFrequencyCount>& PaymentFrequencies();

// The row whose periods per year is periodsPerYear (1, 2, 4, 6, 12, 26, 52); nullptr for any other count.
const PaymentFrequency* FrequencyByPeriods(double periodsPerYear);

// The period word after a calculation ("Months" for 12, "Bi-weeks" for 26); empty for an unknown count.
QString PeriodWord(double periodsPerYear);
