/*
 * Turns an amortization schedule into the data of three two-series charts (principal and interest)
 * and the texts of the chart window. The per-payment chart copies the part columns row by row. The
 * cumulative chart copies the running-sum columns, taking one row per year when the schedule is
 * longer than a year. The summary chart holds a single pair of totals. Every fill runs inside a
 * chart batch.
 */
#include "loan/loan_chart.h"

#include "common/chart/chart_model.h"
#include "common/format/number_format.h"
#include "common/sheet/sheet.h"
#include "loan/loan_schedule.h"

#include <cmath>
#include <optional>

namespace {

using namespace ScheduleCol;

std::optional<double> NumberAt(const Sheet& sheet, int row, int col)
{
    const CellValue value = sheet.Value(row, col);
    // A cell that holds no number becomes an empty value in the chart rather than a zero.
    return value.IsNumber() ? std::optional<double>(value.number) : std::nullopt;
}

void PrepareSeries(ChartModel& chart, int rows)
{
    chart.Resize(rows, 2);
    chart.SetSeriesLabel(0, QStringLiteral("Principal"));
    chart.SetSeriesLabel(1, QStringLiteral("Interest"));
}

// Chart row `row` (0-based) shows schedule row `from` of the two columns, labelled `label`.
void CopyRow(ChartModel& chart, int row, const Sheet& schedule, int from, const int (&cols)[2], int label)
{
    chart.SetValue(row, 0, NumberAt(schedule, from, cols[0]));
    chart.SetValue(row, 1, NumberAt(schedule, from, cols[1]));
    chart.SetRowLabel(row, QString::number(label));
}

const int kParts[2] = {Principal, Interest};
const int kSums[2] = {CumPrincipal, CumInterest};

}  // namespace

void FillPerPaymentChart(ChartModel& chart, const Sheet& schedule)
{
    const ChartModel::Batch batch(chart);
    const int m = schedule.MaxRow();
    PrepareSeries(chart, m);
    for (int i = 1; i <= m; ++i)
        CopyRow(chart, i - 1, schedule, i, kParts, i);
}

void FillCumulativeChart(ChartModel& chart, const Sheet& schedule, double paymentsPerYear)
{
    const ChartModel::Batch batch(chart);
    const int m = schedule.MaxRow();
    const double q = paymentsPerYear;
    // With q = 12 and m = 65, k = 5 and r = 5, which gives 6 chart rows: the sums at rows 12, 24,
    // 36, 48 and 60, labelled 1 to 5, then row 65, labelled 6. With m = 60, r = 0 and there are 5
    // rows. With m <= q, or q < 1, the code falls through to one chart row per payment.
    if (q >= 1.0 && q < m) {
        const int k = int(std::floor(m / q));
        const int r = m % int(std::lround(q));
        PrepareSeries(chart, r != 0 ? k + 1 : k);
        for (int j = 1; j <= k; ++j)
            CopyRow(chart, j - 1, schedule, int(std::lround(q * j)), kSums, j);
        if (r != 0)
            CopyRow(chart, k, schedule, m, kSums, k + 1);
        return;
    }
    PrepareSeries(chart, m);
    for (int i = 1; i <= m; ++i)
        CopyRow(chart, i - 1, schedule, i, kSums, i);
}

void FillSummaryChart(ChartModel& chart, double principal, double interest)
{
    const ChartModel::Batch batch(chart);
    PrepareSeries(chart, 1);
    chart.SetValue(0, 0, principal);
    chart.SetValue(0, 1, interest);
    chart.SetRowLabel(0, QStringLiteral("Total Payment"));
}

LoanChartLabels ComposeLoanChartLabels(const Sheet& schedule, double amount, const LoanChartTexts& texts)
{
    LoanChartLabels labels;
    const int m = schedule.MaxRow();
    // An empty schedule counts as zero interest. A non-number in the last row also reads as 0.
    labels.interest = m > 0 ? NumberAt(schedule, m, CumInterest).value_or(0.0) : 0.0;
    const double total = amount + labels.interest;
    const double values[3] = {amount, labels.interest, total};
    for (int k = 0; k < 3; ++k)
        labels.totals[k] = FormatNumber(values[k], u"$#,##0");
    for (int k = 0; k < 2; ++k)
        labels.shares[k] = total != 0.0 ? FormatNumber(values[k] / total, u"0%") : QStringLiteral("N/A");
    labels.totalsLine = QStringLiteral("Total Principal: ") + labels.totals[0] + QStringLiteral("  Total Interest: ")
                        + labels.totals[1];
    labels.paymentsLine = QString::number(m) + u' ' + texts.periodWord + QStringLiteral(", ") + texts.paymentCaption
                          + QStringLiteral("= $") + texts.paymentText;
    return labels;
}
