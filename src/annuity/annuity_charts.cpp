/*
 * Turns schedule lines into the data of the two annuity charts and the summary texts. Each fill
 * function first works out its totals from the lines, then fills the schedule chart with a thinned
 * set of years chosen through AnnuityChartStep and the summary chart with a single row of two
 * values. Each chart fill happens within one ChartModel::Batch.
 */
#include "annuity/annuity_charts.h"

#include "common/chart/chart_model.h"
#include "common/format/number_format.h"

#include <QStringList>

#include <vector>

namespace {

// The lines (years) the schedule chart shows: every step-th, and the last.
std::vector<size_t> ChartedLines(size_t years)
{
    // For 200 years the step is 5, picking indices 4, 9, ..., 199; for 83 years it is 2, picking
    // 1, 3, ..., 81 and then 82 for the last year.
    const size_t step = size_t(AnnuityChartStep(int(years)));
    std::vector<size_t> picked;
    for (size_t year = step; year <= years; year += step)
        picked.push_back(year - 1);
    // For zero years nothing is picked, and the chart gets no rows.
    if (years > 0 && (picked.empty() || picked.back() != years - 1))
        picked.push_back(years - 1);
    return picked;
}

// Fills the schedule chart with amounts of the lines, one series each, the
// rows labelled by their year.
void FillSchedule(const ScheduleLines& lines, ChartModel& chart, const std::vector<size_t>& amounts,
                  const QStringList& labels)
{
    // The batch is held until the function returns, around every change below.
    const ChartModel::Batch batch(chart);
    const std::vector<size_t> picked = ChartedLines(lines.size());
    chart.Resize(int(picked.size()), int(amounts.size()));
    for (size_t s = 0; s < amounts.size(); ++s)
        chart.SetSeriesLabel(int(s), labels[qsizetype(s)]);
    for (size_t k = 0; k < picked.size(); ++k) {
        const ScheduleLine& line = lines[picked[k]];
        // Row labels are the 1-based years, so the thinned rows still name their real year.
        chart.SetRowLabel(int(k), QString::number(picked[k] + 1));
        for (size_t s = 0; s < amounts.size(); ++s)
            chart.SetValue(int(k), int(s), line.amounts[amounts[s]]);
    }
}

void FillSummary(ChartModel& chart, const QString& rowLabel, const QStringList& labels, double first, double second)
{
    const ChartModel::Batch batch(chart);
    chart.Resize(1, 2);
    chart.SetRowLabel(0, rowLabel);
    chart.SetSeriesLabel(0, labels[0]);
    chart.SetSeriesLabel(1, labels[1]);
    chart.SetValue(0, 0, first);
    chart.SetValue(0, 1, second);
}

}  // namespace

int AnnuityChartStep(int years)
{
    // Tries steps 1, 2, 5, 10, 20, 50, ... and returns the first that keeps ceil(years / step)
    // within kAnnuityChartMaxRows; for 200 years, 1 gives 200 rows and 2 gives 100, so 5, giving
    // 40 rows, is returned.
    for (int nice = 1;; nice *= 10)
        for (int factor : {1, 2, 5})
            if ((years + nice * factor - 1) / (nice * factor) <= kAnnuityChartMaxRows)
                return nice * factor;
}

QString SummaryAmount(double amount)
{
    return FormatNumber(amount, u"$#,##0");
}

AnnuityChartSummary FillSavingsCharts(const ScheduleLines& lines, ChartModel& schedule, ChartModel& summary)
{
    // Only the last line counts for savings: amounts[1] holds total deposits and amounts[2] the
    // actual value, with 0 for an empty schedule or a missing amount.
    const double deposits = lines.empty() ? 0.0 : lines.back().amounts[1].value_or(0.0);
    const double value = lines.empty() ? 0.0 : lines.back().amounts[2].value_or(0.0);

    AnnuityChartSummary result;
    result.captions = {QStringLiteral("Actual Value"), QStringLiteral("Total Deposits"), QStringLiteral("Total Interest")};
    // Interest is value minus deposits, for example 12,000 - 10,000 = 2,000.
    result.amounts = {value, deposits, value - deposits};
    result.paymentLine = QStringLiteral("Total Deposits: ") + SummaryAmount(deposits) + QStringLiteral("    Actual Value: ") +
                         SummaryAmount(value);

    FillSchedule(lines, schedule, {1, 2}, {QStringLiteral("Total"), QStringLiteral("Actual")});
    FillSummary(summary, QStringLiteral("Actual Value"), {QStringLiteral("Deposits"), QStringLiteral("Interest")},
                deposits, value - deposits);
    return result;
}

AnnuityChartSummary FillPayoutCharts(const ScheduleLines& lines, double presentValue, ChartModel& schedule,
                                     ChartModel& summary)
{
    // Unlike savings, payouts sum amounts[0] over every line rather than reading the last.
    double payouts = 0.0;
    for (const ScheduleLine& line : lines)
        payouts += line.amounts[0].value_or(0.0);

    AnnuityChartSummary result;
    result.captions = {QStringLiteral("Total Payouts"), QStringLiteral("Present Value"), QStringLiteral("Total Interest")};
    result.amounts = {payouts, presentValue, payouts - presentValue};
    result.paymentLine = QStringLiteral("Total Payouts: ") + SummaryAmount(payouts) + QStringLiteral("    Present Value: ") +
                         SummaryAmount(presentValue);

    // Only the balance, column 1 of each line, is charted.
    FillSchedule(lines, schedule, {1}, {QStringLiteral("Balance")});
    // The payouts are the present value and the interest it earned.
    FillSummary(summary, QStringLiteral("Total Payouts"), {QStringLiteral("PV"), QStringLiteral("Interest")},
                presentValue, payouts - presentValue);
    return result;
}
