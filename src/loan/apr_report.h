#pragma once

class Sheet;

// The case report F1Book(11) of the APR analysis: item labels in column A,
// one case per further column (Case 1 in column B), rows 1..27 shown.
// Values marked as copied come from the model when the case is added; the
// other rows are formulas over the case's own column. Rows 30 and 31 (not
// shown) hold whether the total costs and the insurance were included.
namespace AprReportRow {
constexpr int LastShown = 27;
constexpr int CostIncluded = 30;
constexpr int InsuranceIncluded = 31;
}  // namespace AprReportRow

inline constexpr int kMaxAprCases = 20;

// Where the next case goes: currentCol is the column of the last case (1
// before any), full is set once the 21st case was refused.
struct AprCaseState {
    int currentCol = 1;
    bool full = false;
};

// Labels, captions, widths and formats of an empty report; the flag rows of
// column B start at 1.
void PrepareAprReport(Sheet& report);

// What adding a case did.
enum class AprAddResult {
    Added,         // the case is in column state.currentCol
    AlreadyFull,   // an earlier case was refused: clear the cases first
    LimitReached,  // this would be the 21st case: refused, and the report is now full
};

// Whether the two boxes were ticked when the case is added; nothing keeps
// the report's own flag values (the start-up case).
struct AprCaseFlags {
    bool totalCost = true;
    bool insurance = true;
};

// Adds the model's current case in the next column: the flags (when given)
// in rows 30 and 31, the caption "Case n", the copied values and the
// column's formulas.
AprAddResult AddAprCase(Sheet& report, AprCaseState& state, const Sheet& model, const AprCaseFlags* flags);

// Empties the report back to its item column; the next case is Case 1.
void ClearAprCases(Sheet& report, AprCaseState& state);
