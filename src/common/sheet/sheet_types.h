#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// Addresses and values of sheet cells. Rows and columns count from 1.

// Largest sheet: no row or column beyond these exists (column 256 is "IV").
inline constexpr int kSheetMaxRows = 16384;
inline constexpr int kSheetMaxCols = 256;

// One cell, 1-based.
struct CellAddress {
    int row = 1;
    int col = 1;
    bool operator==(const CellAddress&) const = default;
};

// A rectangle of cells, first = top left, last = bottom right (inclusive).
struct CellRange {
    CellAddress first;
    CellAddress last;
    // Number of rows (0 when last is above first).
    int Rows() const { return last.row >= first.row ? last.row - first.row + 1 : 0; }
    // Number of columns (0 when last is left of first).
    int Cols() const { return last.col >= first.col ? last.col - first.col + 1 : 0; }
    bool Contains(int row, int col) const
    {
        return row >= first.row && row <= last.row && col >= first.col && col <= last.col;
    }
    bool operator==(const CellRange&) const = default;
};

// Error values a cell can hold. Formulas give them instead of failing.
enum class CellError : quint8 {
    None,
    DivZero,   // "#DIV/0!": division by zero
    Value,     // "#VALUE!": a text where a number is needed
    Ref,       // "#REF!": a reference outside the sheet
    Name,      // "#NAME?": an unknown function or name
    Num,       // "#NUM!": no result (IRR without a rate, overflow)
    Circular,  // "#CIRC!": the cell depends on itself (or on such a cell)
    Syntax,    // "#ERROR!": the formula cannot be read
};

// The text shown for an error ("#DIV/0!"); empty for None.
QString ErrorText(CellError error);

// What a cell holds after calculation: nothing, a number, a text or an error.
struct CellValue {
    enum class Kind : quint8 { Empty, Number, Text, Error };
    Kind kind = Kind::Empty;
    double number = 0.0;
    QString text;
    CellError error = CellError::None;

    bool IsEmpty() const { return kind == Kind::Empty; }
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsText() const { return kind == Kind::Text; }
    bool IsError() const { return kind == Kind::Error; }
};

// Column letters: 1 -> "A", 26 -> "Z", 27 -> "AA"; empty outside 1..kSheetMaxCols.
QString ColumnName(int col);
// The same letters for any column from 1 (a workbook's last, 16,384, is
// "XFD"); empty below 1.
QString ColumnLetters(int col);

// "B2" for row 2, column 2.
QString AddressText(CellAddress address);

// "B2:D5", or "B2" for a single cell.
QString RangeText(const CellRange& range);

// Reads "B2" or "$b$2" (case and "$" ignored); nothing outside the sheet.
std::optional<CellAddress> ParseAddress(QStringView text);

// Reads "B2:D5" or "B2"; a backwards range ("D5:B2") comes back normalised.
std::optional<CellRange> ParseRange(QStringView text);
