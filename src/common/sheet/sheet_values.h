#pragma once

// Values and cell access shared by the evaluator and the functions (internal to common/sheet).

#include "common/sheet/sheet_types.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace sheet_detail {

// A value on the evaluation stack. Texts point at strings that outlive the
// evaluation (a program constant or a cell's text); ranges index
// EvalContext::ranges.
struct EvalValue {
    enum class Kind : quint8 { Empty, Number, Text, Error, Range };
    double number = 0.0;
    const QString* text = nullptr;
    quint32 range = 0;
    Kind kind = Kind::Empty;
    CellError error = CellError::None;

    static EvalValue Num(double value)
    {
        EvalValue v;
        v.kind = Kind::Number;
        v.number = value;
        return v;
    }
    static EvalValue Err(CellError error)
    {
        EvalValue v;
        v.kind = Kind::Error;
        v.error = error;
        return v;
    }
};

} // namespace sheet_detail

// One stored cell: its contents and, for a formula, its last result.
struct SheetCell {
    double number = 0.0;       // the value when kind is Number
    QString text;              // the value when kind is Text
    quint32 formula = 0;       // formula slot + 1, 0 for none
    qint32 format = -1;        // index into the format pool, -1 for none
    CellValue::Kind kind = CellValue::Kind::Empty;
    CellError error = CellError::None;

    bool HasContents() const { return formula != 0 || kind != CellValue::Kind::Empty; }
};

namespace sheet_detail {

static_assert(int(EvalValue::Kind::Error) == int(CellValue::Kind::Error));

// A resolved, normalised range; inside the sheet.
struct ResolvedRange {
    int firstRow, firstCol, lastRow, lastCol;
};

// The stored cells, read by the evaluator and the functions.
class EvalContext {
public:
    // The cell, or nullptr when it was never written.
    const SheetCell* Find(int row, int col) const
    {
        if (col < 1 || size_t(col) > cells.size() || row < 1)
            return nullptr;
        const std::vector<SheetCell>& column = cells[size_t(col - 1)];
        return size_t(row) <= column.size() ? &column[size_t(row - 1)] : nullptr;
    }
    // The current value of a cell (Empty when never written).
    EvalValue CellAt(int row, int col) const
    {
        EvalValue v;
        if (const SheetCell* cell = Find(row, col)) {
            v.kind = EvalValue::Kind(cell->kind);
            v.number = cell->number;
            v.text = &cell->text;
            v.error = cell->error;
        }
        return v;
    }
    // Last row holding any cell in column col (bounds range scans).
    int StoredRows(int col) const
    {
        return col >= 1 && size_t(col) <= cells.size() ? int(cells[size_t(col - 1)].size()) : 0;
    }

    std::vector<ResolvedRange> ranges;

protected:
    std::vector<std::vector<SheetCell>> cells;  // [col - 1][row - 1]
};

// Turns a value into a number the way arithmetic does: empty is 0, a text
// that reads as a number (C locale) is that number, another text #VALUE!.
// Returns false and sets error when it does not convert.
bool ToNumber(const EvalValue& value, double& number, CellError& error);

// The value itself, or the cell of a one-cell range (a lone reference
// passed to a function with refsAsRanges).
inline EvalValue Scalar(const EvalContext& context, const EvalValue& value)
{
    if (value.kind != EvalValue::Kind::Range)
        return value;
    const ResolvedRange& r = context.ranges[value.range];
    if (r.firstRow != r.lastRow || r.firstCol != r.lastCol)
        return EvalValue::Err(CellError::Value);
    return context.CellAt(r.firstRow, r.firstCol);
}

// Calls visit(value) for every number an aggregate argument list holds:
// direct arguments converted with ToNumber, in ranges only number cells
// (texts and empty cells skipped). Stops at the first error and returns it.
template <typename Visit>
CellError ForEachNumber(const EvalContext& context, const EvalValue* args, int count, Visit visit)
{
    for (int i = 0; i < count; ++i) {
        const EvalValue& arg = args[i];
        if (arg.kind == EvalValue::Kind::Range) {
            const ResolvedRange& r = context.ranges[arg.range];
            for (int col = r.firstCol; col <= r.lastCol; ++col) {
                const int last = std::min(r.lastRow, context.StoredRows(col));
                for (int row = r.firstRow; row <= last; ++row) {
                    const EvalValue cell = context.CellAt(row, col);
                    if (cell.kind == EvalValue::Kind::Error)
                        return cell.error;
                    if (cell.kind == EvalValue::Kind::Number)
                        visit(cell.number);
                }
            }
            continue;
        }
        if (arg.kind == EvalValue::Kind::Error)
            return arg.error;
        double number = 0.0;
        CellError error = CellError::None;
        if (!ToNumber(arg, number, error))
            return error;
        visit(number);
    }
    return CellError::None;
}

} // namespace sheet_detail
