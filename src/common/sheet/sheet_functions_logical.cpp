// AND, OR, NOT. Truth values are numbers: 0 is false, anything else true.
// IF compiles to jumps (sheet_formula.cpp) so that only its branch runs.
#include "common/sheet/sheet_functions.h"

namespace sheet_detail {
namespace {

template <bool IsAnd>
EvalValue AndOr(const EvalContext& context, const EvalValue* args, int count)
{
    bool any = false;
    bool result = IsAnd;
    const CellError error = ForEachNumber(context, args, count, [&](double x) {
        any = true;
        result = IsAnd ? (result && x != 0.0) : (result || x != 0.0);
    });
    if (error != CellError::None)
        return EvalValue::Err(error);
    if (!any)
        return EvalValue::Err(CellError::Value);
    return EvalValue::Num(result ? 1.0 : 0.0);
}

EvalValue Not(const EvalContext&, const EvalValue* args, int)
{
    double x = 0.0;
    CellError error = CellError::None;
    if (!ToNumber(args[0], x, error))
        return EvalValue::Err(error);
    return EvalValue::Num(x == 0.0 ? 1.0 : 0.0);
}

const FunctionInfo kFunctions[] = {
    {"AND", 1, 255, AndOr<true>, true},
    {"OR", 1, 255, AndOr<false>, true},
    {"NOT", 1, 1, Not},
};

} // namespace

std::span<const FunctionInfo> LogicalFunctions()
{
    return kFunctions;
}

} // namespace sheet_detail
