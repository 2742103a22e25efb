#pragma once

#include "common/chart/chart_model.h"
#include "common/grid/grid_model.h"
#include "investment/cash_flow_engine.h"
#include "investment/irr_check.h"

#include <QString>

#include <optional>

// What the investment charts show, filled into chart models: the DCFROR
// charts of the set on the entry page and the cross-case charts of the
// summary report. No widgets here.

// "Cash Flows": one series, each flow of the taken range, rows labelled by
// period number or, for "Non-Periodic", by date.
void FillCashFlowChart(const CashFlowResults& results, ChartModel& chart);
// "Cumulative DCF": one series, the running sum of the discounted flows.
void FillCumulativeChart(const CashFlowResults& results, ChartModel& chart);
// "Benefit-Cost": one row, "Cost" (present worth of costs) beside "Benefit"
// (present worth of revenues).
void FillBenefitCostChart(double pwc, double pwr, ChartModel& chart);

// "NPV Profile": one series "NPV" against the rate, rows labelled with the
// rate ("10.00%"), a root's row marked "10.00% root" so it reads without colour.
void FillNpvProfileChart(const std::vector<NpvProfilePoint>& profile, ChartModel& chart);

// "Payback Year = 3.35"; an "N/A" payback stays "N/A".
QString PaybackCaption(const QString& paybackLabel, const Measure& payback);
// "Present Worth Cost = $1,000; Present Worth Rev = $1,243; Benefit-Cost
// Ratio = 1.24" from the labels and amounts of the "Advanced" result sheet;
// the ratio is 0.00 when the cost is 0.
QString BenefitCostCaption(const QString& pwcLabel, double pwc, const QString& pwrLabel, double pwr,
                           const QString& ratioLabel);

// A report row the cross-case chart can show: its tab caption and axis format.
struct CrossCaseMeasure {
    QString caption;
    QString axisFormat;
};
// Rows 2, 4-13 and 15-18; nothing for any other row.
std::optional<CrossCaseMeasure> CrossCaseMeasureOf(int row);

// One measure across the cases: a chart row per case column whose cell in
// report row `row` is not empty, labelled with the case title, titled with
// the row's caption. False (chart unchanged) for a row that is not charted.
bool FillCrossCaseChart(const GridModel& report, int row, ChartModel& chart);
// NPV against IRR for the cases whose cell in report row `row` is not
// empty: series 0 "IRR" as a fraction (a line on the right axis, "###%"),
// series 1 "NPV" (bars on the left axis, "#,###").
void FillNpvIrrChart(const GridModel& report, int row, ChartModel& chart);
