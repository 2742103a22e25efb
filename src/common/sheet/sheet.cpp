/*
 * Sheet fronts a SheetEngine and adds what the engine does not keep: locale, shown extent,
 * selection, active cell, revision counters, edit recording and change notification. Each write
 * first notes the cells it touches for an open edit (Note, NoteStored, NoteColumn), then hands the
 * change to the engine, then calls Wrote for contents or Changed for everything else. Changed
 * calls the changed handler, unless a Batch is alive, in which case the outermost Batch calls it
 * once. Reads call engine->Recalculate before looking at a cell, so writes only mark the engine
 * dirty and the first read does the work.
 */
#include "common/sheet/sheet.h"

#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"
#include "common/sheet/sheet_engine.h"

#include <algorithm>

namespace {

// Cell coordinates clamp to 1..limit, so row 0 or -5 becomes 1 and anything past kSheetMaxRows
// becomes kSheetMaxRows.
int ClampRow(int row) { return std::clamp(row, 1, kSheetMaxRows); }
int ClampCol(int col) { return std::clamp(col, 1, kSheetMaxCols); }

// Orders the corners so first is top-left, then clips each coordinate; for example {{5,3},{2,0}}
// becomes {{2,1},{5,3}}.
CellRange Normalised(const CellRange& range)
{
    return {{ClampRow(std::min(range.first.row, range.last.row)), ClampCol(std::min(range.first.col, range.last.col))},
            {ClampRow(std::max(range.first.row, range.last.row)), ClampCol(std::max(range.first.col, range.last.col))}};
}

} // namespace

// Unlike cell coordinates, the shown extent may be 0. The selection starts as the plain range A1.
Sheet::Sheet(int maxRow, int maxCol)
    : engine(std::make_unique<SheetEngine>()),
      maxRow(std::clamp(maxRow, 0, kSheetMaxRows)),
      maxCol(std::clamp(maxCol, 0, kSheetMaxCols)),
      selection{{{1, 1}, {1, 1}}, false, false}
{
}

Sheet::~Sheet() = default;

void Sheet::Changed()
{
    // The revision counts every change, even inside a Batch; only the handler call is held back,
    // with batchChanged remembering that one is owed.
    ++revision;
    if (batchDepth > 0)
        batchChanged = true;
    else if (changedHandler)
        changedHandler();
}

// Batches nest by depth only; each Batch adds one level and removes it in its destructor.
Sheet::Batch::Batch(Sheet& sheet) : sheet(sheet)
{
    ++sheet.batchDepth;
}

Sheet::Batch::~Batch()
{
    // Only the outermost Batch notifies, and only if something changed while it lived. The flag is
    // reset before the handler runs, so a write made by the handler at depth 0 notifies directly.
    if (--sheet.batchDepth == 0 && sheet.batchChanged) {
        sheet.batchChanged = false;
        if (sheet.changedHandler)
            sheet.changedHandler();
    }
}

void Sheet::SetChangedHandler(std::function<void()> handler)
{
    changedHandler = std::move(handler);
}

quint64 Sheet::Revision() const
{
    return revision;
}

// Formats only show the contents: a change of format alone is no change of
// contents, so a history of typed steps outlives the Decimal menu.
void Sheet::Wrote()
{
    // Formats are not counted here: SetCellFormat, SetRangeFormat, SetColumnFormat and a
    // formats-only Clear call Changed instead.
    ++contentsRevision;
    Changed();
}

void Sheet::SetNumber(int row, int col, double value)
{
    // Note runs before the engine write so that an open edit keeps the cell as it was before this
    // write.
    Note(row, col);
    engine->SetNumber(row, col, value);
    Wrote();
}

void Sheet::SetText(int row, int col, const QString& text)
{
    Note(row, col);
    engine->SetText(row, col, text);
    Wrote();
}

namespace {

// The formula without blanks around it and without its leading "=".
QString FormulaBody(const QString& formula)
{
    // "=A1*2" becomes "A1*2" and "  A1 " becomes "A1". Blanks after the "=" stay, and a string
    // with nothing to trim is returned as passed.
    const QStringView trimmed = QStringView(formula).trimmed();
    if (trimmed.startsWith(u'='))
        return trimmed.mid(1).toString();
    return trimmed.size() != formula.size() ? trimmed.toString() : formula;
}

} // namespace

void Sheet::SetFormula(int row, int col, const QString& formula)
{
    Note(row, col);
    engine->SetFormula(row, col, FormulaBody(formula));
    Wrote();
}

void Sheet::FillFormula(int col, int firstRow, int lastRow, const QString& formula)
{
    // An empty run returns before recording and before Wrote, so neither revision moves.
    if (lastRow < firstRow)
        return;
    // Only rows inside the sheet are noted. The loop runs only while an edit is open, since
    // otherwise Note would ignore every call. The engine receives the range unclipped.
    if (record) {
        for (int row = std::max(firstRow, 1); row <= std::min(lastRow, kSheetMaxRows); ++row)
            Note(row, col);
    }
    engine->FillFormula(col, firstRow, lastRow, FormulaBody(formula));
    Wrote();
}

void Sheet::Clear(const CellRange& range, ClearWhat what)
{
    // Only cells the engine has stored are noted, because clearing a cell that was never stored
    // changes nothing.
    const CellRange r = Normalised(range);
    NoteStored(r);
    // The contents flag is set unless only formats are cleared, and the formats flag unless only
    // contents are cleared.
    engine->Clear(r, what != ClearWhat::Formats, what != ClearWhat::Contents);
    // A range covering every row also drops the column formats of its columns, setting them to -1
    // after recording them.
    if (what != ClearWhat::Contents && r.first.row == 1 && r.last.row == kSheetMaxRows) {
        for (int col = r.first.col; col <= r.last.col; ++col) {
            NoteColumn(col);
            engine->SetColumnFormat(col, -1);
        }
    }
    // Clearing only formats leaves ContentsRevision unchanged.
    if (what == ClearWhat::Formats)
        Changed();
    else
        Wrote();
}

void Sheet::Recalculate() const
{
    engine->Recalculate();
}

CellValue Sheet::Value(int row, int col) const
{
    // A cell that was never stored yields the default CellValue. Each field is copied only for the
    // cell's kind, so a number or text left from another kind never shows.
    engine->Recalculate();
    CellValue value;
    const SheetCell* cell = engine->Find(row, col);
    if (!cell)
        return value;
    value.kind = cell->kind;
    value.number = cell->kind == CellValue::Kind::Number ? cell->number : 0.0;
    value.text = cell->kind == CellValue::Kind::Text ? cell->text : QString();
    value.error = cell->kind == CellValue::Kind::Error ? cell->error : CellError::None;
    return value;
}

double Sheet::Number(int row, int col) const
{
    engine->Recalculate();
    const SheetCell* cell = engine->Find(row, col);
    return cell && cell->kind == CellValue::Kind::Number ? cell->number : 0.0;
}

QString Sheet::ShownText(int row, int col) const
{
    // Goes through Value, so the sheet recalculates first. Numbers use the cell's effective
    // pattern, the cell's own or its column's, in the sheet's locale.
    const CellValue value = Value(row, col);
    switch (value.kind) {
    case CellValue::Kind::Number: return FormatNumber(value.number, CellFormat(row, col), locale);
    case CellValue::Kind::Text: return value.text;
    case CellValue::Kind::Error: return ErrorText(value.error);
    case CellValue::Kind::Empty: break;
    }
    return {};
}

QString Sheet::FormulaText(int row, int col) const
{
    // Reads entered contents rather than results, so it needs no recalculation. A formula cell's
    // kind is a computed result, so it is handled before the switch.
    const SheetCell* cell = engine->Find(row, col);
    if (!cell || !cell->HasContents())
        return {};
    if (cell->formula)
        return u'=' + engine->FormulaOf(*cell);
    switch (cell->kind) {
    case CellValue::Kind::Number: {
        // Some locales write an exponent in a form they cannot read
        // ("1×10^−05" in Swedish): entered back unchanged, the number would
        // become a text. Their plain digits read back.
        const QString text = locale.toString(cell->number, 'g', QLocale::FloatingPointShortest);
        // Uses the shortest 'g' form when it reads back to the identical double, and otherwise the
        // shortest fixed form.
        if (LocaleNumber(text, locale) == cell->number)
            return text;
        return locale.toString(cell->number, 'f', QLocale::FloatingPointShortest);
    }
    case CellValue::Kind::Text: return cell->text;
    case CellValue::Kind::Error: return ErrorText(cell->error);
    case CellValue::Kind::Empty: break;
    }
    return {};
}

bool Sheet::HasFormula(int row, int col) const
{
    const SheetCell* cell = engine->Find(row, col);
    // The formula field holds a slot index plus one, and 0 means no formula.
    return cell && cell->formula != 0;
}

void Sheet::SetCellFormat(int row, int col, const QString& pattern)
{
    Note(row, col);
    // A format is not contents, so this calls Changed rather than Wrote.
    engine->SetCellFormat(row, col, engine->FormatId(pattern));
    Changed();
}

void Sheet::SetRangeFormat(const CellRange& range, const QString& pattern)
{
    const CellRange r = Normalised(range);
    // The pattern is interned once for the whole range.
    const int format = engine->FormatId(pattern);
    for (int col = r.first.col; col <= r.last.col; ++col) {
        // A range of every row becomes a column format. The engine then wipes the own formats of
        // every stored cell in that column, so all of those cells are recorded as well as the
        // column.
        if (r.first.row == 1 && r.last.row == kSheetMaxRows) {
            NoteColumn(col);
            NoteStored({{1, col}, {kSheetMaxRows, col}});
            engine->SetColumnFormat(col, format);
            continue;
        }
        for (int row = r.first.row; row <= r.last.row; ++row) {
            Note(row, col);
            engine->SetCellFormat(row, col, format);
        }
    }
    Changed();
}

void Sheet::SetColumnFormat(int col, const QString& pattern)
{
    NoteColumn(col);
    // Records every stored cell of the column, because the engine wipes their own formats.
    NoteStored({{1, col}, {kSheetMaxRows, col}});
    engine->SetColumnFormat(col, engine->FormatId(pattern));
    Changed();
}

QString Sheet::CellFormat(int row, int col) const
{
    const SheetCell* cell = engine->Find(row, col);
    // A cell's own format (id 0 or more) wins. Otherwise the column's format applies, and -1 there
    // yields the empty pattern, which is general.
    if (cell && cell->format >= 0)
        return engine->FormatPattern(cell->format);
    return engine->FormatPattern(engine->ColumnFormat(col));
}

void Sheet::SetLocale(const QLocale& value)
{
    locale = value;
    Changed();
}

QLocale Sheet::Locale() const
{
    return locale;
}

void Sheet::SetMaxRow(int rows)
{
    // Only the shown extent changes; cells beyond the new edge keep their contents.
    maxRow = std::clamp(rows, 0, kSheetMaxRows);
    Changed();
}

int Sheet::MaxRow() const
{
    return maxRow;
}

void Sheet::SetMaxCol(int cols)
{
    maxCol = std::clamp(cols, 0, kSheetMaxCols);
    Changed();
}

int Sheet::MaxCol() const
{
    return maxCol;
}

int Sheet::LastUsedRow() const
{
    return engine->LastUsedRow();
}

int Sheet::LastUsedCol() const
{
    return engine->LastUsedCol();
}

void Sheet::SetColumnCaption(int col, const QString& caption)
{
    // The headings revision moves only when the caption actually differs, but Revision moves on
    // every call.
    if (engine->ColumnCaption(col) != caption)
        ++headingsRevision;
    engine->SetColumnCaption(col, caption);
    Changed();
}

QString Sheet::ColumnCaption(int col) const
{
    return engine->ColumnCaption(col);
}

void Sheet::SetColumnWidth(int col, int width)
{
    engine->SetColumnWidth(col, width);
    Changed();
}

int Sheet::ColumnWidth(int col) const
{
    return engine->ColumnWidth(col);
}

void Sheet::SetRowHeading(int row, const QString& heading)
{
    // Rows outside the sheet are ignored without any change being signalled. Inside the sheet, the
    // headings revision moves even if the heading is unchanged.
    if (row < 1 || row > kSheetMaxRows)
        return;
    ++headingsRevision;
    // An empty heading removes the entry, so RowHeading then returns a null string.
    if (heading.isEmpty())
        engine->rowHeadings.erase(row);
    else
        engine->rowHeadings[row] = heading;
    Changed();
}

QString Sheet::RowHeading(int row) const
{
    const auto found = engine->rowHeadings.find(row);
    return found != engine->rowHeadings.end() ? found->second : QString();
}

void Sheet::Select(const CellRange& range)
{
    selection = {Normalised(range), false, false};
    Changed();
}

void Sheet::SelectRows(int firstRow, int lastRow)
{
    // Spans every column. Normalisation accepts the rows in either order, so 5..2 selects rows 2
    // to 5.
    selection = {Normalised({{firstRow, 1}, {lastRow, kSheetMaxCols}}), true, false};
    Changed();
}

void Sheet::SelectCols(int firstCol, int lastCol)
{
    selection = {Normalised({{1, firstCol}, {kSheetMaxRows, lastCol}}), false, true};
    Changed();
}

SheetSelection Sheet::Selection() const
{
    return selection;
}

QString Sheet::SelectionText() const
{
    const CellRange& r = selection.range;
    // Whole columns read like "A:C" and whole rows like "2:5". Column flags are checked first.
    if (selection.wholeCols)
        return ColumnName(r.first.col) + u':' + ColumnName(r.last.col);
    if (selection.wholeRows)
        return QString::number(r.first.row) + u':' + QString::number(r.last.row);
    return RangeText(r);
}

void Sheet::SetActiveCell(int row, int col)
{
    // The active cell is clamped like a cell, so it is never outside 1..limit.
    activeCell = {ClampRow(row), ClampCol(col)};
    Changed();
}

CellAddress Sheet::ActiveCell() const
{
    return activeCell;
}
