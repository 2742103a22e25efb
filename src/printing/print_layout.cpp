/*
 * Builds and expands the print header and footer texts, picks the cell range to print, checks the
 * row boxes of the print dialog and lays a grid out over pages. Header texts use the codes &L, &C,
 * &R, &B, &D, &P and &N. HeaderLiteral escapes user text before it is joined in, and
 * ExpandHeaderFooter later turns the joined text into left, centre and right lines made of bold or
 * plain runs. PrintArea, the row checks and PaginateGrid depend only on their inputs and share no
 * state.
 */
#include "printing/print_layout.h"

#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"
#include "shell/active_sheet.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// This is the line break inside a header section; ExpandHeaderFooter splits lines on this pair
// only.
const QString kCrLf = QStringLiteral("\r\n");

// Columns the loan schedule prints: A to H, I with the extra payments.
constexpr int kScheduleLastColumn = 8;
// With extra principal payments, the loan schedule is one column wider.
constexpr int kScheduleExtraColumn = 9;
// The APR schedule shows A to D; E to G are the model's own workings.
constexpr int kAprLastColumn = 4;
// The APR report shows rows 1 to 27 of every case column.
constexpr int kAprReportRows = 27;

}  // namespace

// Doubling "&" keeps user text from being read as a code, so "A&B" becomes "A&&B" and expands back
// to "A&B". Control characters, which include CR and LF, become spaces, and so do line and
// paragraph separators, so a caption cannot start a new line.
QString HeaderLiteral(QStringView text)
{
    QString safe;
    safe.reserve(text.size());
    for (QChar ch : text) {
        if (ch == u'&')
            safe += QStringLiteral("&&");
        else if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            safe += u' ';
        else
            safe += ch;
    }
    return safe;
}

// The section opens with " " and two line breaks, which puts the amount on the third line of the
// left part. That is the same line the date takes in the right part built by PrintHeaderText.
// Term, rate and payment then follow, one per line.
QString LoanSummarySection(const LoanSummaryTexts& loan, const QLocale& locale)
{
    // The amount as a whole number of dollars; a text that is no number as typed.
    const std::optional<double> amount = LocaleNumber(loan.amount, locale);
    const QString amountText = amount ? FormatNumber(*amount, u"##,###", locale) : loan.amount;
    return QStringLiteral("&L ") + kCrLf + kCrLf + HeaderLiteral(loan.amountCaption) + QStringLiteral(" = $")
           + HeaderLiteral(amountText) + kCrLf + QStringLiteral("Term = ") + HeaderLiteral(loan.termCaption) + kCrLf
           + HeaderLiteral(loan.rateCaption) + QStringLiteral(" = ") + HeaderLiteral(loan.rate) + QStringLiteral(" %")
           + kCrLf + HeaderLiteral(loan.paymentCaption) + QStringLiteral(" = $") + HeaderLiteral(loan.payment);
}

// The parts are appended in the order summary, title, date, and the title is centred and bold. A
// disabled part is left out, so with all three off the header is empty.
QString PrintHeaderText(bool summary, bool title, bool date, const QString& summarySection, const QString& titleText)
{
    QString header;
    if (summary)
        header += summarySection;
    if (title)
        header += QStringLiteral("&C&B") + HeaderLiteral(titleText);
    if (date)
        header += QStringLiteral("&R") + kCrLf + kCrLf + QStringLiteral("&D");
    return header;
}

// ExpandHeaderFooter fills in &P and &N for each page.
QString PrintFooterText(bool pageNumber)
{
    return pageNumber ? QStringLiteral("Page &P of &N") : QString();
}

// Text before any section code goes to the centre. &B toggles bold, and every section code resets
// it. As a trace, "&L \r\n\r\nA" gives the left section three lines: " ", an empty line, and "A".
HeaderSections ExpandHeaderFooter(QStringView text, const QString& date, int page, int pageCount)
{
    HeaderSections sections;
    QList<HeaderLine>* section = &sections.center;
    bool bold = false;
    HeaderLine line;
    QString run;

    const auto endRun = [&] {
        if (!run.isEmpty())
            line.append({run, bold});
        run.clear();
    };
    const auto endLine = [&] {
        endRun();
        section->append(line);
        line.clear();
    };
    // A section that was begun and has text keeps its last line.
    const auto endSection = [&] {
        endRun();
        // A section that was never entered and has no text stays empty instead of gaining one
        // empty line.
        if (!line.isEmpty() || !section->isEmpty())
            section->append(line);
        line.clear();
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // Only the CR LF pair breaks a line; a lone CR or LF is kept as text.
        if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            endLine();
            ++i;
            continue;
        }
        // A trailing "&" with nothing after it stays as a plain character.
        if (ch != u'&' || i + 1 >= text.size()) {
            run += ch;
            continue;
        }
        const QChar code = text[i + 1].toUpper();
        ++i;
        switch (code.unicode()) {
        case u'L':
        case u'C':
        case u'R':
            endSection();
            section = code == u'L' ? &sections.left : code == u'C' ? &sections.center : &sections.right;
            // A section named again goes on from its last line.
            if (!section->isEmpty())
                line = section->takeLast();
            bold = false;
            break;
        case u'B':
            endRun();
            bold = !bold;
            break;
        case u'D': run += date; break;
        case u'P': run += QString::number(page); break;
        case u'N': run += QString::number(pageCount); break;
        case u'&': run += u'&'; break;
        // An unknown code such as "&z" is printed as typed, in its own case, because text[i] is
        // used here rather than code.
        default:
            run += u'&';
            run += text[i];
            break;
        }
    }
    endSection();
    return sections;
}

// The APR report prints rows 1 to 27 and every case column up to lastCaseColumn, at least one
// column. Sheets other than the two schedules use their page area, the selection, or the Specify
// rows clipped to the page. The schedules use their own row count and a fixed width.
std::optional<CellRange> PrintArea(const PrintAreaInput& in)
{
    if (in.code == ActiveSheetCode::AprSummary)
        return CellRange{{1, 1}, {kAprReportRows, std::max(1, in.lastCaseColumn)}};
    const bool schedule = in.code == ActiveSheetCode::LoanSchedule;
    if (!schedule && in.code != ActiveSheetCode::AprSchedule) {
        const CellRange& page = in.pageArea;
        CellRange area = page;
        if (in.range == PrintRange::Selected)
            area = in.selection;
        else if (in.range == PrintRange::Specify)
            area = {{in.fromRow, page.first.col}, {std::min(in.toRow, page.last.row), page.last.col}};
        if (area.Rows() == 0 || area.Cols() == 0 || area.first.row < 1 || area.first.col < 1)
            return std::nullopt;
        return area;
    }
    // A schedule with no rows prints nothing, whatever range was asked for.
    if (in.rowCount < 1)
        return std::nullopt;

    const int lastColumn = !schedule ? kAprLastColumn : in.addPrincipal ? kScheduleExtraColumn : kScheduleLastColumn;
    CellRange area;
    switch (in.range) {
    case PrintRange::Selected:
        area = in.selection;
        break;
    case PrintRange::All:
        area = {{1, 1}, {in.rowCount, lastColumn}};
        break;
    case PrintRange::None:
        if (schedule)
            return std::nullopt;
        [[fallthrough]];  // the APR schedule prints the Specify rows
    case PrintRange::Specify:
        // Rows past the schedule are clipped: From 5 and To 500 over 360 rows gives rows 5 to 360.
        area = {{in.fromRow, 1}, {std::min(in.toRow, in.rowCount), lastColumn}};
        break;
    }
    // A range with no rows or no columns, or one starting above row 1 or left of column 1, gives
    // nullopt.
    if (area.Rows() == 0 || area.Cols() == 0 || area.first.row < 1 || area.first.col < 1)
        return std::nullopt;
    return area;
}

// Only ASCII digits count, so a sign, a space or an empty text gives nullopt. Large values stop at
// the 32-bit maximum, so "99999999999" reads as 2147483647.
std::optional<qint64> RowBoxNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        value = std::min<qint64>(value * 10 + (ch.unicode() - u'0'), std::numeric_limits<qint32>::max());
    }
    return value;
}

// This complains only when both boxes hold numbers and To is below From; an unreadable box gives
// no message here.
QString FromRowChangeProblem(QStringView fromText, QStringView toText)
{
    const std::optional<qint64> from = RowBoxNumber(fromText);
    const std::optional<qint64> to = RowBoxNumber(toText);
    if (from && to && *to < *from)
        return QStringLiteral("Cannot be greater than To row.");
    return {};
}

// An empty or non-numeric box reads as 0 and gets the zero message.
QString FromRowProblem(QStringView fromText, int rowCount)
{
    const qint64 from = RowBoxNumber(fromText).value_or(0);
    if (from == 0)
        return QStringLiteral("Cannot be zero ");
    if (from > rowCount)
        return QStringLiteral("Cannot be greater than %1").arg(rowCount);
    return {};
}

QString SpecifyRowsProblem(QStringView fromText, QStringView toText, int rowCount)
{
    if (QString problem = FromRowProblem(fromText, rowCount); !problem.isEmpty())
        return problem;
    const std::optional<qint64> to = RowBoxNumber(toText);
    // By this point From has passed FromRowProblem, so it is a nonzero number and the dereference
    // has a value. An unreadable To box gets the same message as a To below From.
    if (!to || *to < *RowBoxNumber(fromText))
        return QStringLiteral("Cannot be greater than To row.");
    return {};
}

// Pages run column block by column block, and within each block from the top row down. For
// example, an area 700 high with a 20 heading and 17 per row gives 40 rows per page.
QList<PrintPage> PaginateGrid(const PrintGrid& grid, QSizeF area, bool centered)
{
    QList<PrintPage> pages;
    const int columns = int(grid.columnWidths.size());
    if (grid.rowCount < 1 || columns < 1)
        return pages;

    const double rowSpace = area.height() - grid.headingHeight;
    // A zero row height, or too little space, still gives one row per page.
    const int rowsPerPage = std::max(1, grid.rowHeight > 0 ? int(std::floor(rowSpace / grid.rowHeight)) : 1);
    // Labels repeat only when something besides them is left to print.
    const int labels = std::clamp(grid.labelColumns, 0, columns - 1);
    // For example, three label columns asked for over a two-column grid give one.
    double labelWidth = 0;
    for (int c = 0; c < labels; ++c)
        labelWidth += grid.columnWidths[c];

    // For example, take a width of 600, a row heading of 40, eight columns 100 wide and one label
    // column. The first block takes five columns (500 of 560). The next block repeats the label
    // and takes the last three within 460.
    for (int first = 0; first < columns;) {
        const int repeated = first > 0 ? labels : 0;
        const double columnSpace = area.width() - grid.rowHeadingWidth - (repeated ? labelWidth : 0);
        // The columns that fit beside each other; a wider one stands alone.
        int count = 0;
        double width = 0;
        while (first + count < columns
               && (count == 0 || width + grid.columnWidths[first + count] <= columnSpace)) {
            width += grid.columnWidths[first + count];
            ++count;
        }
        const double blockWidth = grid.rowHeadingWidth + (repeated ? labelWidth : 0) + width;
        // Centring splits the spare width evenly; a block wider than the area starts at 0.
        const double left = centered ? std::max(0.0, (area.width() - blockWidth) / 2) : 0.0;
        for (int row = 0; row < grid.rowCount; row += rowsPerPage)
            pages.append({row, std::min(rowsPerPage, grid.rowCount - row), first, count, left, repeated});
        first += count;
    }
    return pages;
}

double GridWidth(const PrintGrid& grid)
{
    double width = grid.rowHeadingWidth;
    for (double column : grid.columnWidths)
        width += column;
    return width;
}

// The result is 1 when the grid fits or has no width. Otherwise it is the shrink factor, but not
// below minimum: 800 needed over 600 gives 0.75 with a minimum of 0.5, and 0.8 with a minimum of
// 0.8.
double FitScale(const PrintGrid& grid, double width, double minimum)
{
    const double needed = GridWidth(grid);
    if (needed <= width || needed <= 0)
        return 1;
    return std::max(minimum, width / needed);
}
