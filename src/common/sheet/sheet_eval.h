#pragma once

// The formula evaluator (internal to common/sheet).

#include "common/sheet/sheet_values.h"

#include <vector>

namespace sheet_detail {

struct Program;

// Runs program for the cell (row, col). The result is never a Range.
// Programs of numbers, references and operators first run on plain doubles
// and fall back to the full evaluator at the first non-number or error.
EvalValue Evaluate(const Program& program, int row, int col, EvalContext& context,
                   std::vector<EvalValue>& stack);

} // namespace sheet_detail
