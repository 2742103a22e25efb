#pragma once

#include "investment/investment_period.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// Discounted cash-flow analysis of one set of flows: NPV, FV, IRR, payback,
// present worth of costs and revenues, their ratios, and the measures after
// reinvesting revenues (MNPV, MFV, MIRR). All arithmetic is in doubles, so
// amounts keep their cents.

// A measure's value; nothing means the measure has no value and is shown as "N/A".
using Measure = std::optional<double>;

// One set of cash flows with its timing and the two rates as the user typed them.
struct CashFlowSet {
    std::vector<double> flows;  // entry order; negative = money out; a non-finite entry counts as 0
    std::vector<QDate> dates;   // "Non-Periodic" only: the date of each flow, same count as flows
    InvestmentPeriod period = InvestmentPeriod::Yearly;
    QString discountRate;       // annual rate in percent as typed ("12" = 12 %)
    QString reinvestRate;       // annual rate in percent as typed, earned by the positive flows
    QLocale locale;             // reads both rate texts at every use; the user's locale unless set
};

// One row of the flow and cumulative-DCF charts.
struct CashFlowPoint {
    QString label;            // period number from "1", or the flow's date as "mm/dd/yyyy"
    double flow = 0.0;
    double cumulative = 0.0;  // sum of the discounted flows up to and including this one
};

struct CashFlowResults {
    qint64 count = 0;          // number of flows, or for "Non-Periodic" the span in days
    Measure sum;               // plain sum of the flows
    Measure npv;               // money, flows discounted to the first flow
    Measure fv;                // money, flows compounded to the last flow
    Measure irr;               // annual rate as a fraction (0.125 = 12.5 %)
    Measure payback;           // periods with the first flow as period 1, or days from the first date
    Measure pwc;               // present worth of the costs, a positive amount
    Measure pwr;               // present worth of the revenues
    Measure bcRatio;           // pwr / pwc
    Measure pvRatio;           // pwr / pwc - 1
    Measure mnpv;              // money, revenues reinvested to the last flow, then discounted
    Measure mfv;               // money, costs at the discount rate plus reinvested revenues
    Measure mirr;              // annual rate as a fraction
    std::vector<CashFlowPoint> series;
};

// Full calculation of a newly taken set: count, sum, then the four steps below.
CashFlowResults RecalcCashFlows(const CashFlowSet& set);

// Number of flows, or for "Non-Periodic" the days from the first flow's date
// to the last flow's (0 when a date is missing; may be negative for unordered dates).
qint64 FlowCount(const CashFlowSet& set);

// Plain sum of the flows; "N/A" only when it overflows.
Measure FlowSum(const CashFlowSet& set);

// The four steps. Each rewrites only its own fields of `results`. An empty
// rate text is 0 %; a rate text that cannot be read makes what it feeds
// "N/A" (it is never computed at 0 %). A value that overflows is "N/A"; a
// "Non-Periodic" set with a missing date gives "N/A" and an empty series.

// npv, pwc, pwr, bcRatio, pvRatio, payback, mnpv and the series.
void CalcPresentWorth(const CashFlowSet& set, CashFlowResults& results);
// fv and mfv.
void CalcFutureWorth(const CashFlowSet& set, CashFlowResults& results);
// irr by bisection; uses neither rate.
void CalcIRR(const CashFlowSet& set, CashFlowResults& results);
// mirr by bisection; uses the reinvestment rate only.
void CalcMIRR(const CashFlowSet& set, CashFlowResults& results);

// After an edit of the discount rate: present and future worth; IRR and MIRR
// as well while a report case is being loaded. Count and sum are kept.
void RecalcForDiscountRate(const CashFlowSet& set, CashFlowResults& results, bool loadingCase = false);
// After an edit of the reinvestment rate: MIRR, present and future worth. Count, sum and irr are kept.
void RecalcForReinvestRate(const CashFlowSet& set, CashFlowResults& results);

// "N/A" for a measure without value, else the value in the number format `pattern`.
QString MeasureText(const Measure& value, QStringView pattern, const QLocale& locale = QLocale());
