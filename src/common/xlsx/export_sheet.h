#pragma once

#include <QString>
#include <QtGlobal>

#include <map>
#include <optional>
#include <utility>

// A worksheet to be written to a workbook file: cells with texts, numbers or
// formulas, each with its own format, column widths and the selected cell.
// Rows and columns count from 1 as in the workbook ("B5" is row 5, column 2).
// Kept apart from the file writer so that what an export writes can be read
// back cell by cell.

// Most columns a worksheet has ("XFD").
inline constexpr int kExportMaxCols = 16384;
// Most rows a worksheet has.
inline constexpr int kExportMaxRows = 1'048'576;

enum class ExportBorder : quint8 { None, Medium, Double };

// How one cell looks; a default-constructed format is the workbook's own.
struct ExportFormat {
    bool bold = false;
    double fontSize = 0;             // points; 0 keeps the default size
    std::optional<quint32> fill;     // solid background 0xRRGGBB
    bool centered = false;           // horizontal alignment
    ExportBorder top = ExportBorder::None;
    ExportBorder bottom = ExportBorder::None;
    QString numberFormat;            // e.g. "#,##0.00"; empty for General
    bool operator==(const ExportFormat&) const = default;
};

struct ExportCell {
    enum class Kind : quint8 { Blank, Text, Number, Formula };
    Kind kind = Kind::Blank;
    QString text;       // the text, or the formula with its leading "="
    double number = 0;
    ExportFormat format;
};

class ExportSheet {
public:
    // Cell contents; a cell keeps its format when its contents change.
    // Writes outside the worksheet are ignored.
    void SetText(int row, int col, const QString& text);
    void SetNumber(int row, int col, double number);
    // formula as typed into the workbook, "=B3*B4".
    void SetFormula(int row, int col, const QString& formula);
    // The format of a cell, creating a blank cell there when there is none.
    // Outside the worksheet a scratch format whose changes are dropped.
    ExportFormat& Format(int row, int col);

    // The cell at (row, col), or nullptr when nothing was written there.
    const ExportCell* At(int row, int col) const;
    // The text or formula of a cell; empty for numbers, blanks and missing cells.
    QString Text(int row, int col) const;

    // Column width in characters of the default font; 0 leaves the default.
    void SetColumnWidth(int col, double characters);
    const std::map<int, double>& ColumnWidths() const { return widths_; }

    // The cell the workbook opens with selected (A1 by default).
    void Select(int row, int col) { selected_ = {row, col}; }
    std::pair<int, int> Selected() const { return selected_; }

    // Every written cell, by (row, col), row by row.
    const std::map<std::pair<int, int>, ExportCell>& Cells() const { return cells_; }

    static bool Contains(int row, int col)
    {
        return row >= 1 && row <= kExportMaxRows && col >= 1 && col <= kExportMaxCols;
    }

private:
    ExportCell* Put(int row, int col);

    std::map<std::pair<int, int>, ExportCell> cells_;
    std::map<int, double> widths_;
    std::pair<int, int> selected_{1, 1};
    ExportFormat scratch_;
};

