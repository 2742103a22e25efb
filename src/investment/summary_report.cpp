/*
 * Builds and edits the summary report grid: an empty captioned report, checks on a grid read from
 * a file, adding a case, formatting, trimming, deleting, moving and restriping cases, and reading
 * a case or a cell figure back. A case is one value column, plus a date column for a non-periodic
 * case. Row 3 tells them apart: a value column has text there and its date column is empty there.
 * ReportCaseAt turns that into the one- or two-column span that delete, move, stripe and read all
 * work on. An add writes the texts, then the shading, then the format, then trims the rows.
 */
#include "investment/summary_report.h"

#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"
#include "common/dates/typed_date.h"
#include "investment/investment_period.h"

#include <algorithm>

namespace {

constexpr CellColor kBand = CellColor::FromRgb(128, 255, 128);
constexpr CellColor kShade = CellColor::FromRgb(249, 253, 189);
constexpr CellColor kBlue = CellColor::FromRgb(0, 0, 255);
constexpr CellColor kRed = CellColor::FromRgb(255, 0, 0);
// 21 rows, 0 through the first flow row 20: the least a report may have, and the floor
// TrimReportRows keeps.
constexpr int kMinRows = ReportRow::FirstFlow + 1;

const QString kMoney = QStringLiteral("#,###.00");
const QString kPercent = QStringLiteral("0.00%");

// A measure in the report's money form; "N/A" when it has no value.
QString MoneyMeasure(const std::optional<double>& value)
{
    return value ? FormatNumber(*value, kMoney) : QStringLiteral("N/A");
}

// As MoneyMeasure, but in percent form, for IRR and MIRR.
QString PercentMeasure(const std::optional<double>& value)
{
    return value ? FormatNumber(*value, kPercent) : QStringLiteral("N/A");
}

QString Money(double value)
{
    return FormatNumber(value, kMoney).trimmed();
}

// A rate box as the results used it, as a fraction (an empty box is 0 %);
// "N/A" where it could not be read, as the results then show.
QString Rate(const QString& typed)
{
    const TypedReading reading = TypedNumber(typed, NumberKind::Rate);
    // Three cases. Text that reads gives its number, an empty box gives 0 through value_or, and
    // any other text gives N/A. For example, "12.5" reads 12.5, and divided by 100 it is 0.125 for
    // the percent form.
    if (!reading.value && !reading.empty)
        return QStringLiteral("N/A");
    return FormatNumber(reading.value.value_or(0.0) / 100.0, kPercent);
}

// The date a date cell shows in the report; a text that is no date as it is.
QString ReportDate(const QString& text)
{
    const std::optional<QDate> date = TypedDate(text);
    return date ? FormatDate(*date, u"m/d/yy") : text;
}

}  // namespace

GridModel EmptyReport()
{
    // One caption per row, 0 to 20, in ReportRow order. The empty ones are the band rows 1, 14 and
    // 19, and row 20, whose label AddCaseToReport writes as an entry-sheet row number.
    static const char* const kCaptions[kMinRows] = {
        "Case", "", "Cash Flows", "Period", "Sum", "Discount Rate", "NPV", "FV", "IRR", "Pay-back", "PWC",
        "PWR", "B-C Ratio", "PV Ratio", "", "ROR", "MNPV", "MFV", "MIRR", "", ""};
    // Only the caption column. The fixed row and column make row 0 and column 0 headers.
    GridModel report(kMinRows, 1);
    report.SetFixedRows(1);
    report.SetFixedCols(1);
    report.SetColumnWidth(0, 87);
    for (int row = 0; row < kMinRows; ++row)
        report.SetText(row, 0, QString::fromLatin1(kCaptions[row]));
    FormatReport(report);
    return report;
}

QString ReportGridProblem(const GridModel& grid)
{
    // With fewer than 21 rows the fixed caption rows are missing; with zero columns there is no
    // caption column.
    if (grid.Rows() < kMinRows || grid.Cols() < 1)
        return QStringLiteral("The file holds a grid of %1 rows and %2 columns, not a summary report "
                              "(at least %3 rows and a column of captions).")
            .arg(grid.Rows())
            .arg(grid.Cols())
            .arg(kMinRows);
    // Cols() - 1 is the last column index, so the limit of 255 allows 256 columns, and a grid of
    // 257 is refused.
    if (grid.Cols() - 1 > kReportLastColumnLimit)
        return QStringLiteral("The report has %1 columns; a summary report holds at most %2.")
            .arg(grid.Cols())
            .arg(kReportLastColumnLimit + 1);
    return QString();
}

int ReportCaseCount(const GridModel& report)
{
    int count = 0;
    for (int col = 1; col < report.Cols(); ++col) {
        // A date column has row 3 empty and is not counted, so a dated case counts once.
        if (!report.Text(ReportRow::Period, col).isEmpty())
            ++count;
    }
    return count;
}

bool IsReportDateColumn(const GridModel& report, int col)
{
    return col > 0 && col < report.Cols() && report.Text(ReportRow::Period, col).isEmpty();
}

std::optional<ReportCaseSpan> ReportCaseAt(const GridModel& report, int col)
{
    if (col <= 0 || col >= report.Cols())
        return std::nullopt;
    // Example: column 1 holds a periodic case, and columns 2 and 3 hold a dated case's values and
    // dates. Column 3 is a date column whose neighbour 2 is not, giving {2, 2}. Column 2 finds the
    // date column at 3, also giving {2, 2}. Column 1 sees that column 2 is no date column, giving
    // {1, 1}.
    if (IsReportDateColumn(report, col)) {
        // col - 1 > 0 keeps the caption column from being taken as a value column. A date column
        // next to it, or next to another date column, stands alone as {col, 1}.
        if (col - 1 > 0 && !IsReportDateColumn(report, col - 1))
            return ReportCaseSpan{col - 1, 2};
        return ReportCaseSpan{col, 1};
    }
    // For the last column, col + 1 lies outside the grid and IsReportDateColumn returns false, so
    // the span is one column.
    return ReportCaseSpan{col, IsReportDateColumn(report, col + 1) ? 2 : 1};
}

int ReportCaseColumns(const ReportCaseInput& input)
{
    return input.periodText == InvestmentPeriodText(InvestmentPeriod::NonPeriodic) ? 2 : 1;
}

std::optional<int> AddCaseToReport(GridModel& report, const ReportCaseInput& input)
{
    // A dated case takes two columns: both must fit, or the saved report would not open again.
    if (report.Cols() - 1 + ReportCaseColumns(input) > kReportLastColumnLimit)
        return std::nullopt;
    // Titles number the cases present plus one: with two cases the new one is "Case 3", whatever
    // titles renames gave the others.
    const int number = ReportCaseCount(report) + 1;
    const int n = int(input.flows.size());
    // The value column is appended at the right end. The limit check above works like this: with
    // 255 columns (last index 254), a dated case needs 254 + 2 = 256, which passes 255 and is
    // refused, while a periodic case becomes column 255.
    const int col = report.Cols();
    const int oldRows = report.Rows();
    report.SetCols(col + 1);
    // Rows() - 20 is the number of flow rows present. With 21 rows and 3 flows the report grows to
    // 24 rows, 20 to 23, one more than the flows fill. The trim at the end drops that row when
    // every case column is empty there.
    if (report.Rows() - ReportRow::FirstFlow < n)
        report.SetRows(n + ReportRow::FirstFlow + 1);

    report.SetText(ReportRow::Count, col, QString::number(n));
    report.SetText(ReportRow::Title, col, QStringLiteral("Case %1").arg(number));
    // Row 3's text is what ReportCaseAt and ReportCaseCount read to tell this value column from a
    // date column.
    report.SetText(ReportRow::Period, col, input.periodText);
    for (int k = 0; k < n; ++k) {
        report.SetText(ReportRow::FirstFlow + k, col, Money(input.flows[size_t(k)]));
        // The row labels are a header: rewriting an unchanged one would have
        // the view lay out its header again, once per row and case.
        const QString label = QString::number(input.firstRow + k);
        if (report.Text(ReportRow::FirstFlow + k, 0) != label)
            report.SetText(ReportRow::FirstFlow + k, 0, label);
    }
    report.SetText(ReportRow::DiscountRate, col, Rate(input.discountRate));
    report.SetText(ReportRow::Sum, col, MoneyMeasure(input.results.sum));
    report.SetText(ReportRow::Npv, col, MoneyMeasure(input.results.npv));
    report.SetText(ReportRow::Fv, col, MoneyMeasure(input.results.fv));
    report.SetText(ReportRow::Irr, col, PercentMeasure(input.results.irr));
    report.SetText(ReportRow::Payback, col, MoneyMeasure(input.results.payback));
    report.SetText(ReportRow::Pwc, col, MoneyMeasure(input.results.pwc));
    report.SetText(ReportRow::Pwr, col, MoneyMeasure(input.results.pwr));
    report.SetText(ReportRow::BcRatio, col, MoneyMeasure(input.results.bcRatio));
    report.SetText(ReportRow::PvRatio, col, MoneyMeasure(input.results.pvRatio));
    report.SetText(ReportRow::ReinvestRate, col, Rate(input.reinvestRate));
    report.SetText(ReportRow::Mnpv, col, MoneyMeasure(input.results.mnpv));
    report.SetText(ReportRow::Mfv, col, MoneyMeasure(input.results.mfv));
    report.SetText(ReportRow::Mirr, col, PercentMeasure(input.results.mirr));

    // Cases alternate between shaded and plain.
    const CellColor shade = report.Cell(ReportRow::Count, col - 1).background.IsSet() ? CellColor() : kShade;
    // Rows 1 to the bottom, so the title row 0 stays unshaded.
    const GridRange body{1, col, report.Rows() - 1, col};
    report.SetBackground(body, shade);
    report.SetColumnWidth(col, kReportValueWidth);

    if (ReportCaseColumns(input) == 2) {
        const int dateCol = col + 1;
        report.SetCols(dateCol + 1);
        // Dates beyond the n flows are ignored, and with fewer date texts than flows the remaining
        // date cells stay empty.
        for (int k = 0; k < n && k < int(input.dateTexts.size()); ++k)
            report.SetText(ReportRow::FirstFlow + k, dateCol, ReportDate(input.dateTexts[size_t(k)]));
        // The same shade as the value column, so the case forms one stripe and the next add sees
        // this shade in row 2.
        report.SetBackground(GridRange{1, dateCol, report.Rows() - 1, dateCol}, shade);
        report.SetColumnWidth(dateCol, kReportDateWidth);
    }

    // Only the new columns, and the rows the case added, need the format:
    // the rest of the report has it already.
    FormatReportPart(report, col, oldRows);
    TrimReportRows(report);
    return col;
}

void FormatReport(GridModel& report)
{
    FormatReportPart(report, 0, 0);
}

void FormatReportPart(GridModel& report, int firstCol, int firstRow)
{
    const int last = report.Cols() - 1;
    const int lastRow = report.Rows() - 1;
    if (last < 0 || lastRow < 0)
        return;
    // The new columns from the top, and every column of the new rows.
    const int left = std::max(firstCol, 0);
    // A range above firstRow existed before, so only the new columns from left on are styled
    // there. A range at or below firstRow starts at the given column. FormatReport passes 0, 0, so
    // every range spans whole rows. After an add at column 5 to a 21-row report,
    // FormatReportPart(report, 5, 21) styles band row 1 from column 5 to the last.
    auto rows = [&](int top, int bottom, int from) {
        if (top < firstRow)
            from = left;
        return GridRange{top, from, bottom, last};
    };
    // This runs after the add's or the stripe's shading, so on rows 1, 14 and 19 the band colour
    // replaces the case shade.
    for (int row : {1, 14, 19})
        report.SetBackground(rows(row, row, 0), kBand);
    report.SetBold(rows(ReportRow::Npv, ReportRow::Npv, 0), true);
    report.SetForeground(rows(ReportRow::Npv, ReportRow::Npv, 0), kBlue);
    report.SetBold(rows(ReportRow::Irr, ReportRow::Irr, 0), true);
    report.SetForeground(rows(ReportRow::Irr, ReportRow::Irr, 0), kRed);
    report.SetAlign(rows(ReportRow::Title, ReportRow::Title, 0), CellAlign::Center);
    // The case alignments need at least one case column.
    if (last >= 1) {
        report.SetAlign(rows(ReportRow::Count, ReportRow::Period, 1), CellAlign::Center);
        // max(left, 1) keeps column 0 out of the right alignment.
        report.SetAlign(GridRange{ReportRow::Sum, std::max(left, 1), lastRow, last}, CellAlign::Right);
        // Rows an add grew below the old bottom also need right alignment in the older case
        // columns. Growing from 21 to 24 rows gives a firstRow of 21, which aligns rows 21 to 23
        // over columns 1 to last.
        if (firstRow > ReportRow::Sum && firstRow <= lastRow)
            report.SetAlign(GridRange{firstRow, 1, lastRow, last}, CellAlign::Right);
    }
    // Column 0's flow rows hold row labels and are centered. A partial call centers only the new
    // rows, starting no higher than row 20.
    if (left == 0)
        report.SetAlign(GridRange{ReportRow::FirstFlow, 0, lastRow, 0}, CellAlign::Center);
    else if (firstRow <= lastRow)
        report.SetAlign(GridRange{std::max(firstRow, int(ReportRow::FirstFlow)), 0, lastRow, 0}, CellAlign::Center);
}

void TrimReportRows(GridModel& report)
{
    int rows = report.Rows();
    // Stops at the first row from the bottom with text in any case column. Column 0 is not looked
    // at, so a row label alone does not keep a row.
    while (rows > kMinRows) {
        bool empty = true;
        for (int col = 1; col < report.Cols() && empty; ++col)
            empty = report.Text(rows - 1, col).isEmpty();
        if (!empty)
            break;
        --rows;
    }
    if (rows < report.Rows())
        report.SetRows(rows);
}

std::optional<ReportCaseSpan> DeleteReportCase(GridModel& report, int col)
{
    const std::optional<ReportCaseSpan> span = ReportCaseAt(report, col);
    if (span)
        report.RemoveCols(span->first, span->count);
    return span;
}

void DeleteAllReportColumns(GridModel& report)
{
    if (report.Cols() > 1)
        report.SetCols(1);
}

std::optional<int> MoveReportCase(GridModel& report, int col, int step)
{
    const std::optional<ReportCaseSpan> moved = ReportCaseAt(report, col);
    if (!moved || (step != -1 && step != 1))
        return std::nullopt;
    const std::optional<ReportCaseSpan> other =
        ReportCaseAt(report, step < 0 ? moved->first - 1 : moved->first + moved->count);
    if (!other)
        return std::nullopt;
    const ReportCaseSpan& left = step < 0 ? *other : *moved;
    const ReportCaseSpan& right = step < 0 ? *moved : *other;

    // The columns of both cases in their new order: the right one's first.
    std::vector<int> order;
    // Example: case A is in column 1 and dated case B in columns 2 and 3. Moving B left gives left
    // = A, right = B and the order 2, 3, 1, written to columns 1 to 3, so B ends up in 1 and 2 and
    // A in 3. Moving A right gives the same order and the same result.
    for (const ReportCaseSpan* span : {&right, &left})
        for (int k = 0; k < span->count; ++k)
            order.push_back(span->first + k);
    const int rows = report.Rows();
    // Every cell and width is copied out before any is written, as the target columns overlap the
    // source columns.
    std::vector<GridCell> cells;
    std::vector<int> widths;
    cells.reserve(order.size() * size_t(rows));
    for (int from : order) {
        widths.push_back(report.ColumnWidth(from));
        for (int row = 0; row < rows; ++row)
            cells.push_back(report.Cell(row, from));
    }
    for (size_t k = 0; k < order.size(); ++k) {
        const int to = left.first + int(k);
        report.SetColumnWidth(to, widths[k]);
        for (int row = 0; row < rows; ++row)
            report.SetCell(row, to, cells[k * size_t(rows) + size_t(row)]);
    }
    // A swap can leave two shaded or two plain cases side by side, so the shades are dealt again.
    // The full format then puts the band colours back over them.
    StripeReportCases(report);
    FormatReport(report);
    // In the example above, moving B left returns 1, and moving A right returns 1 + 2 = 3.
    return step < 0 ? left.first : left.first + right.count;
}

void StripeReportCases(GridModel& report)
{
    // Starts from column 0's row 2 background, which each case flips. When it is unset the first
    // case is shaded, the same rule the add uses.
    bool shaded = report.Cell(ReportRow::Count, 0).background.IsSet();
    for (int col = 1; col < report.Cols();) {
        const ReportCaseSpan span = *ReportCaseAt(report, col);
        shaded = !shaded;
        report.SetBackground(GridRange{1, span.first, report.Rows() - 1, span.first + span.count - 1},
                             shaded ? kShade : CellColor());
        // Steps over the whole span, so a date column takes its value column's shade instead of
        // being flipped on its own.
        col += span.count;
    }
}

QString CapReportText(const QString& text, bool* cut)
{
    const bool longer = text.size() > kMaxCellChars;
    if (cut)
        *cut = longer;
    return longer ? CapCellText(text).toString() : text;
}

std::optional<ReportCaseColumn> ReadReportCase(const GridModel& report, int col)
{
    if (col <= 0 || col >= report.Cols())
        return std::nullopt;
    // A date column reads as the case to its left. When that is column 0, the date column has no
    // case and nothing is returned.
    if (IsReportDateColumn(report, col))
        --col;
    if (col <= 0)
        return std::nullopt;
    ReportCaseColumn c;
    c.valueCol = col;
    c.count = int(LeadingNumber(report.Text(ReportRow::Count, col)));
    c.periodText = report.Text(ReportRow::Period, col);
    // chopped drops the last character, the "%" the add writes: "12.50%" becomes "12.50". The min
    // lets an empty cell stay empty instead of being chopped past its length.
    c.discountRate = report.Text(ReportRow::DiscountRate, col).chopped(
        std::min<qsizetype>(1, report.Text(ReportRow::DiscountRate, col).size()));
    c.reinvestRate = report.Text(ReportRow::ReinvestRate, col).chopped(
        std::min<qsizetype>(1, report.Text(ReportRow::ReinvestRate, col).size()));
    const bool dated = IsReportDateColumn(report, col + 1);
    // Reads every row to the bottom, not just count rows, so flows holds one entry per flow row of
    // the grid and dateTexts stays in step with it.
    for (int row = ReportRow::FirstFlow; row < report.Rows(); ++row) {
        const QString text = report.Text(row, col).trimmed();
        // Money as the report writes it; a file from before the number
        // marks were stored may hold another locale's form, which this reads too.
        c.flows.push_back(text.isEmpty() ? std::nullopt : TypedNumber(text, NumberKind::Money).value);
        if (dated)
            c.dateTexts.push_back(report.Text(row, col + 1));
    }
    return c;
}

std::optional<double> ReportRateNumber(QStringView text)
{
    const std::optional<double> percent = TypedNumber(text, NumberKind::Rate).value;
    // A rate reads as a percent: "12.50%" gives 12.5, which becomes 0.125.
    return percent ? std::optional<double>(*percent / 100.0) : std::nullopt;
}

std::optional<double> ReportCellNumber(QStringView text)
{
    return text.contains(u'%') ? ReportRateNumber(text) : TypedNumber(text, NumberKind::Money).value;
}
