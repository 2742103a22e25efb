/*
 * Holds the fixed table of the seven payment frequencies and looks rows up by their periods per
 * year. The table is built once as a function-local static. Each lookup walks it in list order and
 * returns a pointer into it, so a returned row stays valid for the life of the program.
 */
#include "loan/payment_frequency.h"

// The static table is filled on the first call only. Yearly's row has empty notes and an empty
// term unit, so nothing appears beside the rate and term, and only "Years" is offered.
const std::array<PaymentFrequency, kPaymentFrequencyCount>& PaymentFrequencies()
{
    // Note the spellings: "Qarterly Payment", "Semi-Annualy", and the capitals of
    // the term units ("Bi-Months") against the period words ("Bi-months").
    static const std::array<PaymentFrequency, kPaymentFrequencyCount> rows{{
        {QStringLiteral("Monthly"), QStringLiteral("Monthly Payment"), 12, QStringLiteral("÷ 12"),
         QStringLiteral("× 12"), QStringLiteral("interest compounded every month"), QStringLiteral("Months"),
         QStringLiteral("Months"), DateStep::Monthly},
        {QStringLiteral("Bi-Monthly"), QStringLiteral("Bi-Monthly Payment"), 6, QStringLiteral("÷ 6"),
         QStringLiteral("× 6"), QStringLiteral("interest compounded every two months"), QStringLiteral("Bi-Months"),
         QStringLiteral("Bi-months"), DateStep::BiMonthly},
        {QStringLiteral("Weekly"), QStringLiteral("Weekly Payment"), 52, QStringLiteral("÷ 52"),
         QStringLiteral("× 52"), QStringLiteral("interest compounded every week"), QStringLiteral("Weeks"),
         QStringLiteral("Weeks"), DateStep::Weekly},
        {QStringLiteral("Bi-Weekly"), QStringLiteral("Bi-Weekly Payment"), 26, QStringLiteral("÷ 26"),
         QStringLiteral("× 26"), QStringLiteral("interest compounded every two weeks"), QStringLiteral("Bi-Weeks"),
         QStringLiteral("Bi-weeks"), DateStep::BiWeekly},
        {QStringLiteral("Quarterly"), QStringLiteral("Qarterly Payment"), 4, QStringLiteral("÷ 4"),
         QStringLiteral("× 4"), QStringLiteral("interest compounded every quarter"), QStringLiteral("Quarters"),
         QStringLiteral("Quarters"), DateStep::Quarterly},
        {QStringLiteral("Semi-Annualy"), QStringLiteral("Semi-annualy Payment"), 2, QStringLiteral("÷ 2"),
         QStringLiteral("× 2"), QStringLiteral("interest compounded twice a year"), QStringLiteral("Semi-annuals"),
         QStringLiteral("Semi-annuals"), DateStep::SemiAnnual},
        {QStringLiteral("Yearly"), QStringLiteral("Yearly Payment"), 1, QString(), QString(),
         QStringLiteral("interest compounded every year"), QString(), QStringLiteral("Years"), DateStep::Yearly},
    }};
    return rows;
}

// The comparison is exact. 12.0 finds Monthly, but 12.5 or a computed 11.999 finds no row and
// gives nullptr. No two rows share a count, so at most one row can match.
const PaymentFrequency* FrequencyByPeriods(double periodsPerYear)
{
    for (const PaymentFrequency& row : PaymentFrequencies())
        if (double(row.periodsPerYear) == periodsPerYear)
            return &row;
    return nullptr;
}

// For example, 52 gives "Weeks", and an unknown count such as 3 gives an empty string rather than
// a null pointer.
QString PeriodWord(double periodsPerYear)
{
    const PaymentFrequency* row = FrequencyByPeriods(periodsPerYear);
    return row ? row->periodWord : QString();
}
