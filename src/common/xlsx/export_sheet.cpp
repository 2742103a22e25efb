/*
 * Every cell write to an ExportSheet goes through Put, which makes a blank cell on first use and
 * returns null outside the worksheet. Setters and Format therefore silently ignore positions
 * outside the sheet. Setters change kind and content but never the format.
 */
#include "common/xlsx/export_sheet.h"

ExportCell* ExportSheet::Put(int row, int col)
{
    if (!Contains(row, col))
        return nullptr;
    // operator[] inserts a default Blank cell when none exists yet.
    return &cells_[{row, col}];
}

void ExportSheet::SetText(int row, int col, const QString& text)
{
    if (ExportCell* cell = Put(row, col)) {
        cell->kind = ExportCell::Kind::Text;
        cell->text = text;
    }
}

void ExportSheet::SetNumber(int row, int col, double number)
{
    if (ExportCell* cell = Put(row, col)) {
        cell->kind = ExportCell::Kind::Number;
        cell->text.clear();
        cell->number = number;
    }
}

void ExportSheet::SetFormula(int row, int col, const QString& formula)
{
    if (ExportCell* cell = Put(row, col)) {
        cell->kind = ExportCell::Kind::Formula;
        cell->text = formula;
    }
}

ExportFormat& ExportSheet::Format(int row, int col)
{
    if (ExportCell* cell = Put(row, col))
        return cell->format;
    // The scratch format is reset on each call, so changes made through an earlier reference do
    // not carry over.
    scratch_ = {};
    return scratch_;
}

const ExportCell* ExportSheet::At(int row, int col) const
{
    const auto found = cells_.find({row, col});
    return found == cells_.end() ? nullptr : &found->second;
}

QString ExportSheet::Text(int row, int col) const
{
    const ExportCell* cell = At(row, col);
    // A number cell's text is cleared by SetNumber, but Text returns empty for it either way.
    if (!cell || cell->kind == ExportCell::Kind::Number)
        return {};
    return cell->text;
}

void ExportSheet::SetColumnWidth(int col, double characters)
{
    // Widths for columns outside 1..kExportMaxCols, or negative widths, are dropped.
    if (col >= 1 && col <= kExportMaxCols && characters >= 0)
        widths_[col] = characters;
}

