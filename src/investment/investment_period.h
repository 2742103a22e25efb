#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Period type of a cash-flow set; the value is its index in the period list.
enum class InvestmentPeriod { Yearly = 0, Quarterly = 1, Monthly = 2, Weekly = 3, NonPeriodic = 4 };

inline constexpr int kInvestmentPeriodCount = 5;

// Days in one period: 365, 91.25, 30.41666666, 7.0192307, and 1 for "Non-Periodic".
// The inexact two are these decimal constants, not 365/12 and 365/52: results
// depend on them in the last digits.
constexpr double DaysPerPeriod(InvestmentPeriod period)
{
    switch (period) {
    case InvestmentPeriod::Yearly: return 365.0;
    case InvestmentPeriod::Quarterly: return 91.25;
    case InvestmentPeriod::Monthly: return 30.41666666;
    case InvestmentPeriod::Weekly: return 7.0192307;
    case InvestmentPeriod::NonPeriodic: return 1.0;
    }
    return 365.0;
}

// True for every type but "Non-Periodic" (flow i falls at period i).
constexpr bool IsPeriodic(InvestmentPeriod period)
{
    return period != InvestmentPeriod::NonPeriodic;
}

// The text the period list shows and the summary report stores ("Yearly" ... "Non-Periodic").
QString InvestmentPeriodText(InvestmentPeriod period);

// The period whose text is exactly `text`; nothing for any other text.
std::optional<InvestmentPeriod> InvestmentPeriodFromText(QStringView text);

// The period at list index 0..4; nothing outside that range.
std::optional<InvestmentPeriod> InvestmentPeriodFromIndex(int index);
