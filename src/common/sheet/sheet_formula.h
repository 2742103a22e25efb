#pragma once

// Formula compiler of the sheet engine (internal to common/sheet).
//
// A formula compiles to a small stack program whose references are kept
// relative to the formula's cell (R1C1 style), so every formula that differs
// only by row, like the rows of a schedule, shares one program.

#include "common/sheet/sheet_types.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sheet_detail {

enum class Op : quint8 {
    Number,   // push numbers[index]
    String,   // push strings[index]
    Ref,      // push the value of refs[index]
    Range,    // push ranges[index] (function arguments only)
    Negate,
    Percent,  // x / 100
    Add, Subtract, Multiply, Divide, Power,
    Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    Call,     // function index, argCount arguments from the stack
    JumpIfFalse,  // pop the condition; when false go to index, where the
                  // instruction before is the Jump past the whole IF
    Jump,         // go to index
};

struct Instr {
    Op op;
    quint8 argCount = 0;
    quint16 index = 0;
};

// One end of a reference: absolute parts hold the row or column, relative
// parts the offset from the formula's cell.
struct RefOperand {
    int row = 0;
    int col = 0;
    bool rowAbs = false;
    bool colAbs = false;
    bool operator==(const RefOperand&) const = default;

    int Row(int cellRow) const { return rowAbs ? row : cellRow + row; }
    int Col(int cellCol) const { return colAbs ? col : cellCol + col; }
};

struct RangeOperand {
    RefOperand first;
    RefOperand last;
    bool operator==(const RangeOperand&) const = default;
};

// A compiled formula. When error is set the formula could not be compiled
// and evaluates to that error.
struct Program {
    std::vector<Instr> code;
    std::vector<double> numbers;
    std::vector<QString> strings;
    std::vector<RefOperand> refs;
    std::vector<RangeOperand> ranges;
    CellError error = CellError::None;
    int maxStack = 0;
    bool numeric = false;  // only numbers, references, operators and IF
};

// Deepest nesting of parentheses and function calls a formula may have.
inline constexpr int kMaxFormulaDepth = 256;
// Longest formula text read; longer ones are "#ERROR!".
inline constexpr int kMaxFormulaLength = 65536;

// The formula text (without "=") written for row fromRow as it reads in row
// toRow after a fill down: the row numbers of its relative references move by
// toRow - fromRow, everything else stays as written. A text that does not
// read as a formula comes back unchanged.
QString MovedFormulaText(QStringView text, int fromRow, int toRow);

// Compiles formulas, sharing one program among formulas with the same relative form.
class FormulaCompiler {
public:
    // The program of formula text (without "=") in the cell (row, col).
    std::shared_ptr<const Program> Compile(QStringView text, int row, int col);
    void Clear() { cache.clear(); }

private:
    std::unordered_map<std::u16string, std::shared_ptr<const Program>> cache;
    std::u16string key;
};

} // namespace sheet_detail
