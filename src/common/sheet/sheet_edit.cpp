// Recording what a run of writes changes, and writing it back: the sheets'
// undo rests on this.
#include "common/sheet/sheet.h"

#include "common/sheet/sheet_engine.h"
#include "common/sheet/sheet_formula.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

quint32 CellKey(int row, int col)
{
    // Puts col in the low 9 bits and row above it; (3, 2) gives 3·512 + 2 = 1538.
    return quint32(row) << 9 | quint32(col);
}

// Whether next continues the filled run of formulas that entry is in.
bool SameRun(const SheetCellEntry& entry, const SheetCellEntry& next)
{
    // True only for two entries taken from one fill: next is a formula with a known source row,
    // sits directly below entry in the same column, and carries the same source row and text.
    return next.formula && next.formulaRow > 0 && next.at.col == entry.at.col && next.at.row == entry.at.row + 1
           && next.formulaRow == entry.formulaRow && next.text == entry.text;
}

} // namespace

void Sheet::BeginEdit()
{
    // The record is created on the first call; nested calls only raise its depth.
    if (!record)
        record = std::make_unique<EditRecord>();
    ++record->depth;
}

SheetEdit Sheet::EndEdit()
{
    // Without an open edit, this returns an empty edit.
    if (!record)
        return {};
    // An inner EndEdit returns an empty edit and keeps recording for the outer run.
    if (--record->depth > 0)
        return {};
    SheetEdit edit = std::move(record->edit);
    // Dropping the record before reading the after state stops the reads from being noted. `after`
    // is built in the order of `before`, so before[i] and after[i] always describe the same cell.
    record.reset();
    edit.after.reserve(edit.before.size());
    for (const SheetCellEntry& entry : edit.before)
        edit.after.push_back(EntryOf(entry.at.row, entry.at.col));
    for (const SheetColumnEntry& entry : edit.columnsBefore)
        edit.columnsAfter.push_back(ColumnEntryOf(entry.col));
    return edit;
}

void Sheet::Note(int row, int col)
{
    // Ignores cells outside the sheet. Only the first note of a cell in a run stores an entry, so
    // `before` holds its state from before the run.
    if (!record || row < 1 || row > kSheetMaxRows || col < 1 || col > kSheetMaxCols)
        return;
    if (record->cells.insert(CellKey(row, col)).second)
        record->edit.before.push_back(EntryOf(row, col));
}

void Sheet::NoteStored(const CellRange& range)
{
    if (!record)
        return;
    // Columns and rows the engine never stored hold nothing to take back, so the loops stop at the
    // stored extent.
    const int lastCol = std::min(range.last.col, engine->ColumnCount());
    for (int col = std::max(range.first.col, 1); col <= lastCol; ++col) {
        const int lastRow = std::min(range.last.row, engine->StoredRows(col));
        for (int row = std::max(range.first.row, 1); row <= lastRow; ++row)
            Note(row, col);
    }
}

void Sheet::NoteColumn(int col)
{
    if (record && record->columns.insert(col).second)
        record->edit.columnsBefore.push_back(ColumnEntryOf(col));
}

SheetCellEntry Sheet::EntryOf(int row, int col) const
{
    SheetCellEntry entry;
    entry.at = {row, col};
    const SheetCell* cell = engine->Find(row, col);
    if (!cell)
        return entry;
    if (cell->formula) {
        entry.formula = true;
        std::tie(entry.text, entry.formulaRow) = engine->FormulaSourceOf(*cell);
    } else {
        entry.kind = cell->kind;
        entry.number = cell->number;
        entry.text = cell->text;
        entry.error = cell->error;
    }
    if (cell->format >= 0) {
        entry.hasFormat = true;
        entry.format = engine->FormatPattern(cell->format);
    }
    return entry;
}

SheetColumnEntry Sheet::ColumnEntryOf(int col) const
{
    SheetColumnEntry entry;
    entry.col = col;
    const int format = engine->ColumnFormat(col);
    if (format >= 0) {
        entry.hasFormat = true;
        entry.format = engine->FormatPattern(format);
    }
    return entry;
}

void Sheet::ApplyEdit(const std::vector<SheetCellEntry>& cells, const std::vector<SheetColumnEntry>& columns)
{
    if (cells.empty() && columns.empty())
        return;
    // A column format replaces its cells' own formats: columns first.
    for (const SheetColumnEntry& entry : columns) {
        // The entries are noted as they are written, so an ApplyEdit inside an open edit is itself
        // recorded and can be taken back.
        NoteColumn(entry.col);
        engine->SetColumnFormat(entry.col, entry.hasFormat ? engine->FormatId(entry.format) : -1);
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const SheetCellEntry& entry = cells[i];
        const int row = entry.at.row;
        const int col = entry.at.col;
        Note(row, col);
        if (entry.formula) {
            // A filled run comes back as one fill, as it was made.
            size_t end = i + 1;
            // A run grows only over consecutive entries that follow one another directly in the
            // vector.
            while (end < cells.size() && SameRun(cells[end - 1], cells[end]))
                ++end;
            // The stored text is written for formulaRow. If that differs from this row, it is
            // moved; "F2-D2" written for row 2 and applied at row 3 becomes "F3-D3".
            const QString text = entry.formulaRow > 0 && entry.formulaRow != row
                                     ? sheet_detail::MovedFormulaText(entry.text, entry.formulaRow, row)
                                     : entry.text;
            if (end - i == 1) {
                engine->SetFormula(row, col, text);
            } else {
                // One fill covers the run from this row to its last row. Each cell's format is
                // restored afterwards, and i jumps past the run.
                engine->FillFormula(col, row, cells[end - 1].at.row, text);
                for (size_t k = i + 1; k < end; ++k) {
                    Note(cells[k].at.row, col);
                    RestoreFormat(cells[k]);
                }
                RestoreFormat(entry);
                i = end - 1;
                continue;
            }
        } else {
            switch (entry.kind) {
            case CellValue::Kind::Number: engine->SetNumber(row, col, entry.number); break;
            case CellValue::Kind::Text: engine->SetText(row, col, entry.text); break;
            case CellValue::Kind::Error:
                // #NUM! comes back through NaN, which SetNumber stores as that error. Any other
                // error is written as its error text, stored as a text.
                if (entry.error == CellError::Num)
                    engine->SetNumber(row, col, std::numeric_limits<double>::quiet_NaN());
                else
                    engine->SetText(row, col, ErrorText(entry.error));
                break;
            // Only contents are cleared here; the format follows in RestoreFormat.
            case CellValue::Kind::Empty: engine->Clear({entry.at, entry.at}, true, false); break;
            }
        }
        RestoreFormat(entry);
    }
    // Counts as one contents write, whatever the number of entries.
    Wrote();
}

void Sheet::RestoreFormat(const SheetCellEntry& entry)
{
    // Skips entries that had no format and whose cell does not exist, since there is no own format
    // to remove.
    if (entry.hasFormat || engine->Find(entry.at.row, entry.at.col))
        engine->SetCellFormat(entry.at.row, entry.at.col, entry.hasFormat ? engine->FormatId(entry.format) : -1);
}
