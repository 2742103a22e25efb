/*
 * Evaluates a compiled Program for the cell at row, col against an EvalContext. Evaluate first
 * tries EvaluateNumeric, a pass over a fixed array of doubles for programs marked numeric.
 * Whenever that pass gives up, the full stack machine over EvalValue runs. The full pass reads
 * cells through the context and records each range in context.ranges, so a Range value holds only
 * an index. Checked turns non-finite arithmetic into a CellError::Num error, and Compare gives the
 * ordering behind the comparison operators.
 */
#include "common/sheet/sheet_eval.h"

#include "common/sheet/sheet_formula.h"
#include "common/sheet/sheet_functions.h"

#include <cmath>

namespace sheet_detail {

namespace {

// Spreadsheet ordering: numbers (empty = 0) before texts (case ignored).
// Returns false with an error when a side is an error or a range.
bool Compare(const EvalValue& a, const EvalValue& b, int& order, CellError& error)
{
    // a is checked before b, so a's error wins, and an error wins over a range on the same side.
    for (const EvalValue* v : {&a, &b}) {
        if (v->kind == EvalValue::Kind::Error) {
            error = v->error;
            return false;
        }
        if (v->kind == EvalValue::Kind::Range) {
            error = CellError::Value;
            return false;
        }
    }
    auto isText = [](const EvalValue& v) { return v.kind == EvalValue::Kind::Text; };
    if (isText(a) || isText(b)) {
        // Text against an empty cell compares with the empty string, so "" equals Empty.
        if (a.kind == EvalValue::Kind::Empty || b.kind == EvalValue::Kind::Empty) {
            const QString empty;
            const QString& x = isText(a) ? *a.text : empty;
            const QString& y = isText(b) ? *b.text : empty;
            order = x.compare(y, Qt::CaseInsensitive);
        } else if (isText(a) && isText(b)) {
            order = a.text->compare(*b.text, Qt::CaseInsensitive);
        } else {
            // Text against a number: the text is greater, so "a" > 5 holds.
            order = isText(a) ? 1 : -1;
        }
        return true;
    }
    // With no text on either side, an empty side counts as 0, so Empty = 0 is true.
    const double x = a.kind == EvalValue::Kind::Number ? a.number : 0.0;
    const double y = b.kind == EvalValue::Kind::Number ? b.number : 0.0;
    order = x < y ? -1 : (x > y ? 1 : 0);
    return true;
}

EvalValue Checked(double value)
{
    return std::isfinite(value) ? EvalValue::Num(value) : EvalValue::Err(CellError::Num);
}

EvalValue Arithmetic(Op op, double x, double y)
{
    switch (op) {
    case Op::Add: return Checked(x + y);
    case Op::Subtract: return Checked(x - y);
    case Op::Multiply: return Checked(x * y);
    case Op::Divide:
        if (y == 0.0)
            return EvalValue::Err(CellError::DivZero);
        return Checked(x / y);
    default:
        // 0 raised to a negative power gives DivZero instead of an infinite result.
        if (x == 0.0 && y < 0.0)
            return EvalValue::Err(CellError::DivZero);
        // Checked turns overflow or NaN, such as pow(-8, 0.5), into a Num error.
        return Checked(std::pow(x, y));
    }
}

} // namespace

namespace {

// The program on plain doubles: false at the first operand that is not a
// number (or empty) and at any result that is not finite, where the full
// evaluator takes over to give the right value or error.
bool EvaluateNumeric(const Program& program, int row, int col, const EvalContext& context, double& result)
{
    // Programs deeper than the fixed array, or with no code, go straight to the full evaluator.
    constexpr int kMaxStack = 64;
    if (program.maxStack > kMaxStack || program.code.empty())
        return false;
    double stack[kMaxStack];
    int n = 0;  // values on the stack; the top is stack[n - 1]
    const Instr* code = program.code.data();
    const size_t size = program.code.size();
    for (size_t ip = 0; ip < size; ++ip) {
        const Instr& instr = code[ip];
        switch (instr.op) {
        case Op::Number:
            stack[n++] = program.numbers[instr.index];
            break;
        case Op::Ref: {
            const RefOperand& ref = program.refs[instr.index];
            const SheetCell* cell = context.Find(ref.Row(row), ref.Col(col));
            // A missing or empty cell reads as 0 only when it is on the sheet; an off-sheet
            // reference gives up, so the full pass reports Ref.
            if (!cell || cell->kind == CellValue::Kind::Empty) {
                const int r = ref.Row(row), c = ref.Col(col);
                if (r < 1 || r > kSheetMaxRows || c < 1 || c > kSheetMaxCols)
                    return false;
                stack[n++] = 0.0;
            } else if (cell->kind == CellValue::Kind::Number) {
                stack[n++] = cell->number;
            } else {
                // Text and any other non-number cell need the full evaluator.
                return false;
            }
            break;
        }
        case Op::Negate: stack[n - 1] = -stack[n - 1]; break;
        case Op::Percent: stack[n - 1] /= 100.0; break;
        case Op::JumpIfFalse:
            // Jump targets are instruction indexes; ip is set one short because the loop's ++ip
            // follows, so index 7 resumes at 7.
            if (stack[--n] == 0.0)
                ip = size_t(instr.index) - 1;
            break;
        case Op::Jump:
            ip = size_t(instr.index) - 1;
            break;
        // Strings, ranges and function calls need full values.
        case Op::String:
        case Op::Range:
        case Op::Call:
            return false;
        default: {
            const double y = stack[--n];
            double& x = stack[n - 1];
            switch (instr.op) {
            case Op::Add: x += y; break;
            case Op::Subtract: x -= y; break;
            case Op::Multiply: x *= y; break;
            case Op::Divide:
                // Division by zero gives up, so the full pass can return DivZero.
                if (y == 0.0)
                    return false;
                x /= y;
                break;
            case Op::Power: x = std::pow(x, y); break;
            case Op::Equal: x = x == y ? 1.0 : 0.0; break;
            case Op::NotEqual: x = x != y ? 1.0 : 0.0; break;
            case Op::Less: x = x < y ? 1.0 : 0.0; break;
            case Op::LessEqual: x = x <= y ? 1.0 : 0.0; break;
            case Op::Greater: x = x > y ? 1.0 : 0.0; break;
            default: x = x >= y ? 1.0 : 0.0; break;
            }
            // A non-finite result gives up, so the full pass returns the matching error.
            if (!std::isfinite(x))
                return false;
            break;
        }
        }
    }
    result = stack[n - 1];
    return true;
}

} // namespace

EvalValue Evaluate(const Program& program, int row, int col, EvalContext& context, std::vector<EvalValue>& stack)
{
    // An error found at compile time is the result without running any code.
    if (program.error != CellError::None)
        return EvalValue::Err(program.error);
    double number = 0.0;
    if (program.numeric && EvaluateNumeric(program, row, col, context, number))
        return EvalValue::Num(number);
    // The caller's stack is grown to maxStack and reused, and it keeps at least one entry so base
    // is valid.
    if (stack.size() < size_t(program.maxStack))
        stack.resize(size_t(program.maxStack));
    // ranges is cleared on every run because Range values index into it.
    context.ranges.clear();
    if (stack.empty())
        stack.resize(1);
    EvalValue* const base = stack.data();
    std::ptrdiff_t t = -1;  // index of the topmost value
    const size_t size = program.code.size();
    for (size_t ip = 0; ip < size; ++ip) {
        const Instr& instr = program.code[ip];
        switch (instr.op) {
        case Op::Number:
            base[++t] = EvalValue::Num(program.numbers[instr.index]);
            break;
        case Op::String: {
            EvalValue v;
            v.kind = EvalValue::Kind::Text;
            // The text points into program.strings, so it lives only as long as the program.
            v.text = &program.strings[instr.index];
            base[++t] = v;
            break;
        }
        case Op::Ref: {
            const RefOperand& ref = program.refs[instr.index];
            const int r = ref.Row(row);
            const int c = ref.Col(col);
            // An off-sheet reference pushes a Ref error and evaluation goes on.
            if (r < 1 || r > kSheetMaxRows || c < 1 || c > kSheetMaxCols)
                base[++t] = EvalValue::Err(CellError::Ref);
            else
                base[++t] = context.CellAt(r, c);
            break;
        }
        case Op::Range: {
            const RangeOperand& range = program.ranges[instr.index];
            const int r1 = range.first.Row(row), c1 = range.first.Col(col);
            const int r2 = range.last.Row(row), c2 = range.last.Col(col);
            // Corners are put in order, so B5:A2 becomes rows 2..5 and columns 1..2.
            if (std::min(r1, r2) < 1 || std::max(r1, r2) > kSheetMaxRows || std::min(c1, c2) < 1
                || std::max(c1, c2) > kSheetMaxCols) {
                base[++t] = EvalValue::Err(CellError::Ref);
                break;
            }
            context.ranges.push_back({std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)});
            EvalValue v;
            v.kind = EvalValue::Kind::Range;
            v.range = quint32(context.ranges.size() - 1);
            base[++t] = v;
            break;
        }
        case Op::Negate:
        case Op::Percent: {
            double x = 0.0;
            CellError error = CellError::None;
            // When the operand does not convert to a number, the error from ToNumber replaces it.
            if (!ToNumber(base[t], x, error))
                base[t] = EvalValue::Err(error);
            else
                base[t] = EvalValue::Num(instr.op == Op::Negate ? -x : x / 100.0);
            break;
        }
        case Op::Add:
        case Op::Subtract:
        case Op::Multiply:
        case Op::Divide:
        case Op::Power: {
            const EvalValue& b = base[t--];
            EvalValue& a = base[t];
            // Two numbers skip conversion.
            if (a.kind == EvalValue::Kind::Number && b.kind == EvalValue::Kind::Number) {
                a = Arithmetic(instr.op, a.number, b.number);
                break;
            }
            double x = 0.0, y = 0.0;
            CellError error = CellError::None;
            // a converts first, so b's error shows only when a converts.
            if (!ToNumber(a, x, error) || !ToNumber(b, y, error))
                a = EvalValue::Err(error);
            else
                a = Arithmetic(instr.op, x, y);
            break;
        }
        case Op::Equal:
        case Op::NotEqual:
        case Op::Less:
        case Op::LessEqual:
        case Op::Greater:
        case Op::GreaterEqual: {
            const EvalValue& b = base[t--];
            EvalValue& a = base[t];
            int order = 0;
            CellError error = CellError::None;
            // An error or range operand makes the comparison's result that error.
            if (!Compare(a, b, order, error)) {
                a = EvalValue::Err(error);
                break;
            }
            bool result = false;
            switch (instr.op) {
            case Op::Equal: result = order == 0; break;
            case Op::NotEqual: result = order != 0; break;
            case Op::Less: result = order < 0; break;
            case Op::LessEqual: result = order <= 0; break;
            case Op::Greater: result = order > 0; break;
            default: result = order >= 0; break;
            }
            a = EvalValue::Num(result ? 1.0 : 0.0);
            break;
        }
        case Op::JumpIfFalse: {
            double condition = 0.0;
            CellError error = CellError::None;
            // A numeric condition is popped. A failing one stays on the stack as the error.
            if (ToNumber(base[t], condition, error)) {
                --t;
                if (condition == 0.0)
                    ip = size_t(instr.index) - 1;
            } else {
                base[t] = EvalValue::Err(error);
                // On an error, the jump goes to the target of the instruction just before the
                // false branch, so the error can skip both branches and stay as the value.
                ip = size_t(program.code[instr.index - 1].index) - 1;
            }
            break;
        }
        case Op::Jump:
            ip = size_t(instr.index) - 1;
            break;
        case Op::Call: {
            // The arguments are the top argCount values, and the call's result replaces them.
            t -= instr.argCount;
            const EvalValue* args = base + t + 1;
            base[++t] = FunctionAt(instr.index).function(context, args, instr.argCount);
            break;
        }
        }
    }
    EvalValue result = base[t];
    // A bare range as the final value is a Value error.
    if (result.kind == EvalValue::Kind::Range)
        return EvalValue::Err(CellError::Value);
    return result;
}

} // namespace sheet_detail
