#include "annuity/annuity_charts.h"

#include "common/chart/chart_model.h"
#include "common/format/number_format.h"
#include "common/grid/grid_model.h"
#include "common/numbers/number_reading.h"

#include <optional>
#include <vector>

namespace {

std::optional<double> CellNumber(const GridModel& grid, int row, int col)
{
    return LocaleNumber(grid.Text(row, col));
}

// The grid rows (years) the schedule chart shows: every step-th, and the last.
std::vector<int> ChartedRows(int years)
{
    const int step = AnnuityChartStep(years);
    std::vector<int> rows;
    for (int year = step; year <= years; year += step)
        rows.push_back(year);
    if (rows.empty() || rows.back() != years) {
        if (years > 0)
            rows.push_back(years);
    }
    return rows;
}

// Fills the schedule chart with the columns of the grid, one series each,
// the rows labelled by their year.
void FillSchedule(const GridModel& grid, ChartModel& chart, const std::vector<int>& cols, const QStringList& labels)
{
    const ChartModel::Batch batch(chart);
    const std::vector<int> rows = ChartedRows(grid.Rows() - 1);
    chart.Resize(int(rows.size()), int(cols.size()));
    for (size_t s = 0; s < cols.size(); ++s)
        chart.SetSeriesLabel(int(s), labels[qsizetype(s)]);
    for (size_t k = 0; k < rows.size(); ++k) {
        chart.SetRowLabel(int(k), QString::number(rows[k]));
        for (size_t s = 0; s < cols.size(); ++s)
            chart.SetValue(int(k), int(s), CellNumber(grid, rows[k], cols[s]));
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
    for (int nice = 1;; nice *= 10)
        for (int factor : {1, 2, 5})
            if ((years + nice * factor - 1) / (nice * factor) <= kAnnuityChartMaxRows)
                return nice * factor;
}

QString SummaryAmount(double amount)
{
    return FormatNumber(amount, u"$#,##0");
}

AnnuityChartSummary FillSavingsCharts(const GridModel& grid, ChartModel& schedule, ChartModel& summary)
{
    const int last = grid.Rows() - 1;
    const double deposits = last >= 1 ? CellNumber(grid, last, 2).value_or(0.0) : 0.0;
    const double value = last >= 1 ? CellNumber(grid, last, 3).value_or(0.0) : 0.0;

    AnnuityChartSummary result;
    result.captions = {QStringLiteral("Actual Value"), QStringLiteral("Total Deposits"), QStringLiteral("Total Interest")};
    result.amounts = {value, deposits, value - deposits};
    result.paymentLine = QStringLiteral("Total Deposits: ") + SummaryAmount(deposits) + QStringLiteral("    Actual Value: ") +
                         SummaryAmount(value);

    FillSchedule(grid, schedule, {2, 3}, {QStringLiteral("Total"), QStringLiteral("Actual")});
    FillSummary(summary, QStringLiteral("Actual Value"), {QStringLiteral("Deposits"), QStringLiteral("Interest")},
                deposits, value - deposits);
    return result;
}

AnnuityChartSummary FillPayoutCharts(const GridModel& grid, double presentValue, ChartModel& schedule,
                                     ChartModel& summary)
{
    double payouts = 0.0;
    for (int row = 1; row < grid.Rows(); ++row)
        payouts += CellNumber(grid, row, 1).value_or(0.0);

    AnnuityChartSummary result;
    result.captions = {QStringLiteral("Total Payouts"), QStringLiteral("Present Value"), QStringLiteral("Total Interest")};
    result.amounts = {payouts, presentValue, payouts - presentValue};
    result.paymentLine = QStringLiteral("Total Payouts: ") + SummaryAmount(payouts) + QStringLiteral("    Present Value: ") +
                         SummaryAmount(presentValue);

    FillSchedule(grid, schedule, {2}, {QStringLiteral("Balance")});
    // The payouts are the present value and the interest it earned.
    FillSummary(summary, QStringLiteral("Total Payouts"), {QStringLiteral("PV"), QStringLiteral("Interest")},
                presentValue, payouts - presentValue);
    return result;
}
