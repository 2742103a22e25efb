/*
 * Turns calculation results and summary-report cells into chart-model contents; each fill sizes
 * the model, sets labels and axis formats and writes values inside one ChartModel::Batch. The
 * per-set charts read CashFlowResults or an NPV profile. The cross-case charts scan report columns
 * from 1 onwards for non-empty cells in a row and label each chart row with that column's title
 * cell. kMeasures is the single table that decides which report rows can be charted, with which
 * caption and axis format.
 */
#include "investment/investment_charts.h"

#include "common/format/number_format.h"
#include "investment/summary_report.h"

#include <array>

namespace {

const QString kWhole = QStringLiteral("#,###");
const QString kPercent = QStringLiteral("###%");

struct MeasureRow {
    int row;
    const char* caption;
    const char* format;
};
// Fifteen chartable rows; rows 3, 14 and 19 onwards are absent, so CrossCaseMeasureOf returns
// nothing for them.
constexpr std::array<MeasureRow, 15> kMeasures{{
    {2, "Cash Flows", "#,###"},   {4, "Sum", "#,###"},      {5, "Discount Rate", "###%"},
    {6, "NPV", "#,###"},          {7, "FV", "#,###"},       {8, "IRR", "###%"},
    {9, "Pay-back", "#,###"},     {10, "PWC", "#,###"},     {11, "PWR", "#,###"},
    {12, "B-C Ratio", "#,###.00"}, {13, "PV Ratio", "#,###.00"}, {15, "ROR", "###%"},
    {16, "MNPV", "#,###"},        {17, "MFV", "#,###"},     {18, "MIRR", "###%"},
}};

// A chart of one series over the flows of the set.
template <typename Value> void FillFlowSeries(const CashFlowResults& results, ChartModel& chart, const QString& name,
                                             Value value)
{
    // The value callback picks which field of each point is plotted; chart rows follow
    // results.series, so an empty series gives a chart with no rows.
    const ChartModel::Batch batch(chart);
    const int rows = int(results.series.size());
    chart.Resize(rows, 1);
    chart.SetSeriesLabel(0, name);
    chart.SetAxisFormat(ChartAxis::Primary, kWhole);
    chart.SetAxisFormat(ChartAxis::Secondary, kWhole);
    for (int row = 0; row < rows; ++row) {
        const CashFlowPoint& point = results.series[size_t(row)];
        chart.SetRowLabel(row, point.label);
        chart.SetValue(row, 0, value(point));
    }
}

// The case columns whose cell in report row `row` holds something.
std::vector<int> CasesWithCell(const GridModel& report, int row)
{
    std::vector<int> cols;
    // Column 0 holds the row captions, so cases start at column 1; with cells only in columns 1
    // and 3 the result is {1, 3}.
    for (int col = 1; col < report.Cols(); ++col) {
        if (!report.Text(row, col).isEmpty())
            cols.push_back(col);
    }
    return cols;
}

}  // namespace

void FillCashFlowChart(const CashFlowResults& results, ChartModel& chart)
{
    FillFlowSeries(results, chart, QStringLiteral("Cash Flow"), [](const CashFlowPoint& p) { return p.flow; });
}

void FillCumulativeChart(const CashFlowResults& results, ChartModel& chart)
{
    FillFlowSeries(results, chart, QStringLiteral("Cumulative DCF"),
                   [](const CashFlowPoint& p) { return p.cumulative; });
}

void FillBenefitCostChart(double pwc, double pwr, ChartModel& chart)
{
    const ChartModel::Batch batch(chart);
    chart.Resize(1, 2);
    chart.SetAxisFormat(ChartAxis::Primary, kWhole);
    chart.SetRowLabel(0, QStringLiteral("Present worth"));
    chart.SetSeriesLabel(0, QStringLiteral("Cost"));
    chart.SetSeriesLabel(1, QStringLiteral("Benefit"));
    chart.SetValue(0, 0, pwc);
    chart.SetValue(0, 1, pwr);
}

void FillNpvProfileChart(const std::vector<NpvProfilePoint>& profile, ChartModel& chart)
{
    const ChartModel::Batch batch(chart);
    const int rows = int(profile.size());
    chart.Resize(rows, 1);
    chart.SetTitle(QStringLiteral("NPV against the discount rate"));
    chart.SetSeriesLabel(0, QStringLiteral("NPV"));
    chart.SetAxisFormat(ChartAxis::Primary, kWhole);
    chart.SetAxisFormat(ChartAxis::Secondary, kWhole);
    for (int row = 0; row < rows; ++row) {
        const NpvProfilePoint& point = profile[size_t(row)];
        // A rate of 0.1 is labelled "10.00%", or "10.00% root" when the point is flagged as a
        // root.
        QString label = FormatNumber(point.rate, u"#,##0.00%");
        if (point.root)
            label += QStringLiteral(" root");
        chart.SetRowLabel(row, label);
        chart.SetValue(row, 0, point.npv);
    }
}

QString PaybackCaption(const QString& paybackLabel, const Measure& payback)
{
    return paybackLabel + QStringLiteral(" = ") + MeasureText(payback, u"0.00");
}

QString BenefitCostCaption(const QString& pwcLabel, double pwc, const QString& pwrLabel, double pwr,
                           const QString& ratioLabel)
{
    // A zero cost gives a ratio of 0 instead of dividing; a cost of 1,000 and revenue of 1,243
    // give 1.243, shown as "1.24".
    const double ratio = pwc == 0.0 ? 0.0 : pwr / pwc;
    return pwcLabel + QStringLiteral(" = ") + FormatNumber(pwc, u"$#,##0") + QStringLiteral("; ") + pwrLabel
           + QStringLiteral(" = ") + FormatNumber(pwr, u"$#,##0") + QStringLiteral("; ") + ratioLabel
           + QStringLiteral(" = ") + FormatNumber(ratio, u"0.00");
}

std::optional<CrossCaseMeasure> CrossCaseMeasureOf(int row)
{
    for (const MeasureRow& m : kMeasures) {
        if (m.row == row)
            return CrossCaseMeasure{QString::fromLatin1(m.caption), QString::fromLatin1(m.format)};
    }
    return std::nullopt;
}

bool FillCrossCaseChart(const GridModel& report, int row, ChartModel& chart)
{
    const std::optional<CrossCaseMeasure> measure = CrossCaseMeasureOf(row);
    // The measure is looked up before the batch opens, so a row that is not charted leaves the
    // chart untouched.
    if (!measure)
        return false;
    const std::vector<int> cols = CasesWithCell(report, row);
    const ChartModel::Batch batch(chart);
    chart.Resize(int(cols.size()), 1);
    // The title is the row's caption cell in column 0; the series label and axis format come from
    // kMeasures.
    chart.SetTitle(report.Text(row, 0));
    chart.SetSeriesLabel(0, measure->caption);
    chart.SetAxisFormat(ChartAxis::Primary, measure->axisFormat);
    for (size_t i = 0; i < cols.size(); ++i) {
        chart.SetRowLabel(int(i), report.Text(ReportRow::Title, cols[i]));
        chart.SetValue(int(i), 0, ReportCellNumber(report.Text(row, cols[i])));
    }
    return true;
}

void FillNpvIrrChart(const GridModel& report, int row, ChartModel& chart)
{
    // The case columns are chosen by the cells of `row`, but the values always come from the IRR
    // and NPV rows of those columns.
    const std::vector<int> cols = CasesWithCell(report, row);
    const ChartModel::Batch batch(chart);
    chart.Resize(int(cols.size()), 2);
    chart.SetAxisFormat(ChartAxis::Primary, kWhole);
    chart.SetAxisFormat(ChartAxis::Secondary, kPercent);
    chart.SetSeriesLabel(0, QStringLiteral("IRR"));
    chart.SetSeriesAxis(0, ChartAxis::Secondary);
    chart.SetSeriesDraw(0, SeriesDrawing::Line);
    chart.SetSeriesLabel(1, QStringLiteral("NPV"));
    chart.SetSeriesDraw(1, SeriesDrawing::Bar);
    for (size_t i = 0; i < cols.size(); ++i) {
        chart.SetRowLabel(int(i), report.Text(ReportRow::Title, cols[i]));
        // IRR is read through ReportRateNumber as a fraction, to match the "###%" secondary axis.
        chart.SetValue(int(i), 0, ReportRateNumber(report.Text(ReportRow::Irr, cols[i])));
        chart.SetValue(int(i), 1, ReportCellNumber(report.Text(ReportRow::Npv, cols[i])));
    }
}
