/*
 * Parses the cell addresses and flow ranges typed into the import dialog, builds its error
 * messages, and reads one flow set per workbook sheet. ParseFlowRange checks an "A2:A23"-style
 * range against the chosen layout; ReadImportSets walks sheets firstSheet..lastSheet, reading each
 * flow cell, the optional rate cell and the title. A cell holding anything but a plain number is
 * read as 0 and recorded as a doubt with its address. ImportPreviewLines and HasImportDoubts
 * summarize that read, and ImportRateText turns a rate fraction into percent text.
 */
#include "investment/cash_flow_import.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Only one letter is a column, A..Z or a..z, giving 1..26.
std::optional<int> ColumnOf(QChar letter)
{
    const QChar upper = letter.toUpper();
    if (upper < u'A' || upper > u'Z')
        return std::nullopt;
    return upper.unicode() - u'A' + 1;
}

// One to seven characters, so toInt cannot overflow; the row must then fall within
// 1..kWorkbookMaxRows.
std::optional<int> RowOf(QStringView text)
{
    if (text.isEmpty() || text.size() > 7)
        return std::nullopt;
    for (const QChar c : text) {
        // isDigit also accepts digits of other scripts; the second test keeps ASCII 0..9 only.
        if (!c.isDigit() || c.unicode() > u'9')
            return std::nullopt;
    }
    const int row = text.toInt();
    if (row < 1 || row > kWorkbookMaxRows)
        return std::nullopt;
    return row;
}

// A blank line between the parts of a message.
const QString kBreak = QStringLiteral("\r\n\r\n");

}  // namespace

// Example: " b12 " gives row 12, column 2; "AA1" fails because "A1" is not a row.
std::optional<ImportCell> ParseImportCell(const QString& text)
{
    const QString cell = text.trimmed();
    if (cell.isEmpty())
        return std::nullopt;
    const std::optional<int> col = ColumnOf(cell.front());
    const std::optional<int> row = RowOf(QStringView(cell).mid(1));
    if (!col || !row)
        return std::nullopt;
    return ImportCell{*row, *col};
}

FlowRangeCheck ParseFlowRange(const QString& text, FlowLayout layout)
{
    FlowRangeCheck check;
    // The first colon splits the range; text with a second colon fails in the end part.
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) {
        check.message = ImportMessage::FlowRangeMissingColon();
        return check;
    }
    const std::optional<ImportCell> start = ParseImportCell(text.left(colon));
    const std::optional<ImportCell> end = ParseImportCell(text.mid(colon + 1));

    if (layout == FlowLayout::RowWise) {
        // One row, two or more columns left to right.
        if (!start || !end || start->row != end->row || end->col <= start->col) {
            check.message = ImportMessage::FlowRangeRowWise();
            return check;
        }
        // Example: "B5:E5" gives start row 5, column 2, and 4 flows.
        check.range = FlowRange{*start, end->col - start->col + 1, layout};
        return check;
    }
    // One column, two or more rows top to bottom, no more than the entry sheet holds.
    if (!start || !end || start->col != end->col || end->row <= start->row
        || end->row - start->row + 1 > kImportMaxFlows) {
        // Also refuses a column range longer than kImportMaxFlows.
        check.message = ImportMessage::FlowRangeColumnWise();
        return check;
    }
    // Example: "A2:A23" gives 22 flows from row 2 down.
    check.range = FlowRange{*start, end->row - start->row + 1, layout};
    return check;
}

namespace ImportMessage {

QString Title()
{
    return QStringLiteral("Import Cash Flows");
}

QString InvalidPath()
{
    return QStringLiteral("Invalid Excel file path. Select a valid one.");
}

QString RateCell()
{
    return QStringLiteral("Invalid cell range information. Enter a cell range that contains discount rate value "
                          "for each case. ")
           + kBreak + QStringLiteral("Example: 'A2'.");
}

QString TitleCell()
{
    return QStringLiteral("Invalid cell range information. Enter a cell range that contains a title for each case. ")
           + kBreak + QStringLiteral("Example: 'A2'.");
}

QString FlowRangeMissingColon()
{
    return QStringLiteral("Invalid cell range information. Enter a cell range that contains cash flows data. ")
           + kBreak + QStringLiteral("Example: 'A2:A23'.");
}

QString FlowRangeRowWise()
{
    return QStringLiteral("Invalid cell range information. Enter a cell range that contains cash flows data. ")
           + kBreak + QStringLiteral("Example: 'A23:Z23'.");
}

QString FlowRangeColumnWise()
{
    return QStringLiteral("Invalid cell range information. Example format: 'A2:A23'.");
}

QString CannotOpen()
{
    return QStringLiteral("Check if the Excel file is already opened or if the file exists.");
}

QString SheetRange()
{
    return QStringLiteral("Invalid sheet range information. Enter valid numbers for both From and To Sheet tab "
                          "number.");
}

QString Paragraphs(const QString& first, const QString& second)
{
    return first + kBreak + second;
}

}  // namespace ImportMessage

namespace {

QString CellAddress(int row, int col)
{
    // Column 1 is 'A'; for columns 1..26 this is the inverse of ParseImportCell.
    return QChar(u'A' + col - 1) + QString::number(row);
}

// Why a cell that is not empty reads 0, or nothing when it reads as it is.
std::optional<QString> DoubtOf(const WorkbookCell& cell)
{
    switch (cell.kind) {
    case WorkbookCell::Kind::Number:
        // A number cell marked as a date is refused.
        if (cell.date)
            return QStringLiteral("a date, not an amount");
        if (!std::isfinite(cell.number))
            return QStringLiteral("a number out of range");
        return std::nullopt;
    case WorkbookCell::Kind::Text:
        // Texts over 40 characters are cut to 40 and marked with an ellipsis.
        return QStringLiteral("text \"%1\"").arg(cell.text.size() > 40 ? cell.text.left(40) + u'\x2026' : cell.text);
    case WorkbookCell::Kind::Error:
        return QStringLiteral("the error %1").arg(cell.text);
    case WorkbookCell::Kind::NoResult:
        return QStringLiteral("a formula saved without its result");
    // An empty cell is not doubted; FlowNumber reads it as 0 silently.
    case WorkbookCell::Kind::Empty:
        break;
    }
    return std::nullopt;
}

// The cell's number; 0, noted in doubts with its address, for a cell that holds something else.
double FlowNumber(const WorkbookReader& workbook, int sheet, int row, int col, std::vector<ImportDoubt>& doubts)
{
    const WorkbookCell cell = workbook.Cell(sheet, row, col);
    if (const std::optional<QString> why = DoubtOf(cell)) {
        doubts.push_back({CellAddress(row, col), *why});
        return 0.0;
    }
    // Reached for a plain number or an empty cell.
    return cell.kind == WorkbookCell::Kind::Number ? cell.number : 0.0;
}

QString TitleText(const WorkbookCell& cell)
{
    switch (cell.kind) {
    case WorkbookCell::Kind::Number:
        // Up to 15 significant digits, with no trailing zeros: 1.5 gives "1.5".
        return QString::number(cell.number, 'g', 15);
    case WorkbookCell::Kind::Text:
    case WorkbookCell::Kind::Error:
        return cell.text.trimmed();
    case WorkbookCell::Kind::Empty:
    case WorkbookCell::Kind::NoResult:
        break;
    }
    return {};
}

}  // namespace

ImportRead ReadImportSets(const WorkbookReader& workbook, const ImportPlan& plan, const WorkbookProgress& progress)
{
    ImportRead read;
    const int total = plan.lastSheet - plan.firstSheet + 1;
    // A reversed sheet range gives an empty read that is not marked cancelled.
    if (total <= 0)
        return read;
    read.sets.reserve(size_t(total));
    const FlowRange& range = plan.flows;
    for (int sheet = plan.firstSheet; sheet <= plan.lastSheet; ++sheet) {
        // Plan sheets count from 1; the workbook indexes from 0.
        const int index = sheet - 1;
        ImportedSet set;
        set.flows.reserve(size_t(range.count));
        for (int k = 0; k < range.count; ++k) {
            // Row-wise ranges advance the column, column-wise ranges the row.
            const bool across = range.layout == FlowLayout::RowWise;
            const int row = range.first.row + (across ? 0 : k);
            const int col = range.first.col + (across ? k : 0);
            set.flows.push_back(FlowNumber(workbook, index, row, col, set.doubts));
        }
        // The rate is read as a fraction; the preview multiplies it by 100.
        if (plan.rateCell)
            set.rate = FlowNumber(workbook, index, plan.rateCell->row, plan.rateCell->col, set.doubts);
        set.sheetName = workbook.SheetName(index);
        if (plan.title == ImportTitle::SheetName)
            set.title = workbook.SheetName(index);
        else if (plan.title == ImportTitle::Cell)
            set.title = TitleText(workbook.Cell(index, plan.titleCell.row, plan.titleCell.col));
        read.sets.push_back(std::move(set));
        // Reports sheets done and the total after each sheet; a false answer discards every set
        // read so far.
        if (progress && !progress(sheet - plan.firstSheet + 1, total)) {
            read.sets.clear();
            read.cancelled = true;
            return read;
        }
    }
    return read;
}

QStringList ImportPreviewLines(const ImportRead& read, double fixedRate)
{
    const QLocale locale;
    QStringList lines;
    for (size_t i = 0; i < read.sets.size(); ++i) {
        const ImportedSet& set = read.sets[i];
        // Untitled sets are named by position, counting from 1.
        const QString title = set.title.isEmpty() ? QStringLiteral("Case %1").arg(i + 1) : set.title;
        // A set's own rate is a fraction, fixedRate already a percent: 0.08 shows as 8.00.
        const double rate = set.rate ? *set.rate * 100.0 : fixedRate;
        QString line = QStringLiteral("%1 (sheet \"%2\"): %3 flows, rate %4%")
                           .arg(title, set.sheetName)
                           .arg(set.flows.size())
                           .arg(locale.toString(rate, 'f', 2));
        if (!set.doubts.empty()) {
            QStringList cells;
            for (const ImportDoubt& doubt : set.doubts)
                cells << QStringLiteral("%1 (%2)").arg(doubt.cell, doubt.why);
            line += QStringLiteral("; taken as 0: ") + cells.join(QStringLiteral(", "));
        }
        lines << line;
    }
    return lines;
}

bool HasImportDoubts(const ImportRead& read)
{
    return std::any_of(read.sets.begin(), read.sets.end(), [](const ImportedSet& set) { return !set.doubts.empty(); });
}

QString ImportRateText(double fraction)
{
    // No group separator, in the user's decimal sign: 0.08 gives "8", 0.075 gives "7.5".
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(fraction * 100.0, 'g', 15);
}
