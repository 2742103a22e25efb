/*
 * Converts between InvestmentPeriod values and the text and list index of each; the text lookup
 * reuses InvestmentPeriodText for every index, so both directions always agree.
 */
#include "investment/investment_period.h"

QString InvestmentPeriodText(InvestmentPeriod period)
{
    switch (period) {
    case InvestmentPeriod::Yearly: return QStringLiteral("Yearly");
    case InvestmentPeriod::Quarterly: return QStringLiteral("Quarterly");
    case InvestmentPeriod::Monthly: return QStringLiteral("Monthly");
    case InvestmentPeriod::Weekly: return QStringLiteral("Weekly");
    case InvestmentPeriod::NonPeriodic: return QStringLiteral("Non-Periodic");
    }
    // Reached only for a value outside the five enumerators.
    return QString();
}

std::optional<InvestmentPeriod> InvestmentPeriodFromText(QStringView text)
{
    for (int index = 0; index < kInvestmentPeriodCount; ++index) {
        const auto period = static_cast<InvestmentPeriod>(index);
        // Exact, case-sensitive comparison: "monthly" or "Non Periodic" match no period.
        if (text == InvestmentPeriodText(period))
            return period;
    }
    return std::nullopt;
}

std::optional<InvestmentPeriod> InvestmentPeriodFromIndex(int index)
{
    if (index < 0 || index >= kInvestmentPeriodCount)
        return std::nullopt;
    return static_cast<InvestmentPeriod>(index);
}
