#pragma once

// Which sheet Copy, Paste and Print act on besides the focused one.
namespace ActiveSheetCode {
constexpr int None = 0;
constexpr int CashFlowEntry = 1;    // F1Book(0)
constexpr int LoanSchedule = 3;     // F1Book(4)
constexpr int InflationTable = 7;   // F1Book(8)
constexpr int SummaryReport = 8;    // the report grid; no command acts on it
constexpr int AprSchedule = 21;     // F1Book(10)
constexpr int AprSummary = 22;      // F1Book(11)
constexpr int FixedTerm = 31;       // F1Book(5)
constexpr int FixedLoan = 32;       // F1Book(6)
constexpr int FixedRate = 33;       // F1Book(7)
}  // namespace ActiveSheetCode
