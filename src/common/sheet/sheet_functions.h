#pragma once

// Built-in sheet functions (internal to common/sheet). Each category lives in
// its own file: sheet_functions_math.cpp, _logical.cpp, _financial.cpp.

#include "common/sheet/sheet_values.h"

#include <QStringView>

#include <span>

namespace sheet_detail {

// A built-in: args[0..count) are the evaluated arguments (ranges unexpanded).
using SheetFunction = EvalValue (*)(const EvalContext& context, const EvalValue* args, int count);

struct FunctionInfo {
    const char* name;  // upper case
    int minArgs;
    int maxArgs;
    SheetFunction function;
    // A lone cell reference is passed as a one-cell range, so that aggregates
    // skip a referenced text or empty cell as they do inside ranges.
    bool refsAsRanges = false;
};

std::span<const FunctionInfo> MathFunctions();
std::span<const FunctionInfo> LogicalFunctions();
std::span<const FunctionInfo> FinancialFunctions();

// Index of the function called name (any case); -1 when there is none.
int FindFunction(QStringView name);
const FunctionInfo& FunctionAt(int index);

} // namespace sheet_detail
