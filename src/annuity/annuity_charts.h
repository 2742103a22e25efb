#pragma once

#include "annuity/annuity_schedule.h"

#include <QString>

#include <array>

class ChartModel;

// What the annuity chart window shows, from the rows of the schedule grid
// (as numbers, see ScheduleLines).

// The summary beside the pie: three captions with their amounts, and the
// one-line summary under the schedule chart.
struct AnnuityChartSummary {
    std::array<QString, 3> captions;  // Label1(0..2)
    std::array<double, 3> amounts{};  // lbTot(0..2)
    QString paymentLine;              // lbPayment
};

// The most years the schedule chart draws one by one; a longer schedule is
// charted every k-th year (k = 2, 5, 10, 20, ...), its last year always
// included, so a chart of thousands of years still draws at once.
inline constexpr int kAnnuityChartMaxRows = 80;
// The step k for a schedule of `years` years: 1 up to kAnnuityChartMaxRows.
int AnnuityChartStep(int years);

// The savings charts of a schedule in the savings layout ("Annual
// Deposits", "Total Deposits", "Actual Value"): the schedule chart gets the
// series "Total" and "Actual" year by year, the summary chart the split of
// the last year's value into "Deposits" and "Interest". A missing amount
// counts as 0 in the summary and leaves its point out of the chart.
AnnuityChartSummary FillSavingsCharts(const ScheduleLines& lines, ChartModel& schedule, ChartModel& summary);

// The payout charts of a schedule in the distributions layout ("Annual
// Payouts", "Balance") for the present value P: the schedule chart gets the
// "Balance" year by year, the summary chart the split of the total payouts
// into "PV" and "Interest".
AnnuityChartSummary FillPayoutCharts(const ScheduleLines& lines, double presentValue, ChartModel& schedule,
                                     ChartModel& summary);

// An amount as the summary shows it: "$#,##0".
QString SummaryAmount(double amount);
