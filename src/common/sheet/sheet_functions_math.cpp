// SUM, MIN, MAX, AVERAGE, ABS, ROUND, INT, MOD, SQRT.
#include "common/sheet/sheet_functions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace sheet_detail {
namespace {

// The single number of an argument; a range is #VALUE!.
bool Arg(const EvalValue& value, double& number, EvalValue& error)
{
    // On failure the error code is wrapped in an EvalValue that the caller can return as it
    // stands.
    CellError code = CellError::None;
    if (ToNumber(value, number, code))
        return true;
    error = EvalValue::Err(code);
    return false;
}

// Turns an overflowed or NaN result into #NUM!.
EvalValue Finite(double value)
{
    return std::isfinite(value) ? EvalValue::Num(value) : EvalValue::Err(CellError::Num);
}

EvalValue Sum(const EvalContext& context, const EvalValue* args, int count)
{
    double sum = 0.0;
    const CellError error = ForEachNumber(context, args, count, [&](double x) { sum += x; });
    return error != CellError::None ? EvalValue::Err(error) : Finite(sum);
}

// MIN and MAX of no numbers are 0.
template <bool IsMax>
EvalValue Extreme(const EvalContext& context, const EvalValue* args, int count)
{
    bool any = false;
    double best = 0.0;
    const CellError error = ForEachNumber(context, args, count, [&](double x) {
        // The first number always replaces the 0 placeholder, so MIN(5) is 5 and not 0.
        if (!any || (IsMax ? x > best : x < best))
            best = x;
        any = true;
    });
    return error != CellError::None ? EvalValue::Err(error) : EvalValue::Num(best);
}

EvalValue Average(const EvalContext& context, const EvalValue* args, int count)
{
    double sum = 0.0;
    int n = 0;
    const CellError error = ForEachNumber(context, args, count, [&](double x) {
        sum += x;
        ++n;
    });
    if (error != CellError::None)
        return EvalValue::Err(error);
    // No number was counted, so the mean would divide by zero.
    if (n == 0)
        return EvalValue::Err(CellError::DivZero);
    return Finite(sum / n);
}

EvalValue Abs(const EvalContext&, const EvalValue* args, int)
{
    double x = 0.0;
    EvalValue error;
    return Arg(args[0], x, error) ? EvalValue::Num(std::fabs(x)) : error;
}

// Half away from zero, on the value's 15-significant-digit decimal form so
// that 2.675 rounds to 2.68 as a user reading "2.675" expects.
EvalValue Round(const EvalContext&, const EvalValue* args, int count)
{
    double x = 0.0, digits = 0.0;
    EvalValue error;
    if (!Arg(args[0], x, error) || (count > 1 && !Arg(args[1], digits, error)))
        return error;
    // The digit count is truncated toward zero and clamped so that 10^|d| stays finite; ROUND(x,
    // 2.9) uses 2.
    const int d = int(std::clamp(std::trunc(digits), -308.0, 308.0));
    const double scale = std::pow(10.0, std::abs(d));
    // Negative digits divide: ROUND(1234, -2) scales to 12.34, rounds to 12 and multiplies back to
    // 1200.
    double scaled = d >= 0 ? x * scale : x / scale;
    // If scaling overflows, x is returned unchanged.
    if (!std::isfinite(scaled))
        return EvalValue::Num(x);
    char buffer[40];
    // Reading back the 15-digit text drops the binary error of the scaled value. A scaled 2.675
    // that falls just below 267.5 prints as 267.5, so std::round gives 268.
    const int length = std::snprintf(buffer, sizeof buffer, "%.15g", scaled);
    std::from_chars(buffer, buffer + length, scaled);
    const double rounded = std::round(scaled);
    // The rounded value is scaled back with the inverse of the step above.
    return Finite(d >= 0 ? rounded / scale : rounded * scale);
}

EvalValue Int(const EvalContext&, const EvalValue* args, int)
{
    double x = 0.0;
    EvalValue error;
    return Arg(args[0], x, error) ? EvalValue::Num(std::floor(x)) : error;
}

// The remainder takes the divisor's sign: MOD(-1, 3) = 2.
EvalValue Mod(const EvalContext&, const EvalValue* args, int)
{
    double x = 0.0, y = 0.0;
    EvalValue error;
    if (!Arg(args[0], x, error) || !Arg(args[1], y, error))
        return error;
    if (y == 0.0)
        return EvalValue::Err(CellError::DivZero);
    // This is a floor-based remainder: MOD(5, -3) is 5 - (-3)·floor(-1.67) = 5 - 6 = -1.
    return Finite(x - y * std::floor(x / y));
}

EvalValue Sqrt(const EvalContext&, const EvalValue* args, int)
{
    double x = 0.0;
    EvalValue error;
    if (!Arg(args[0], x, error))
        return error;
    return x < 0.0 ? EvalValue::Err(CellError::Num) : EvalValue::Num(std::sqrt(x));
}

// The largest argument count accepted by the aggregates.
constexpr int kMany = 255;

// Only the aggregates set refsAsRanges. The one-value functions receive a lone reference as its
// value, and a range given to them is #VALUE! through Arg.
const FunctionInfo kFunctions[] = {
    {"SUM", 1, kMany, Sum, true},
    {"MIN", 1, kMany, Extreme<false>, true},
    {"MAX", 1, kMany, Extreme<true>, true},
    {"AVERAGE", 1, kMany, Average, true},
    {"ABS", 1, 1, Abs},
    {"ROUND", 1, 2, Round},
    {"INT", 1, 1, Int},
    {"MOD", 2, 2, Mod},
    {"SQRT", 1, 1, Sqrt},
};

} // namespace

std::span<const FunctionInfo> MathFunctions()
{
    return kFunctions;
}

} // namespace sheet_detail
