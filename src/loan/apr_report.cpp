/*
 * Keeps a report that compares APR cases side by side. PrepareAprReport writes the row labels in
 * column 1. Each AddAprCase call takes the next column from AprCaseState, copies the model's
 * current parameters and results into it as fixed numbers, and adds formulas that derive the
 * remaining rows inside that same column. AprCaseState carries the last used column and whether
 * the limit was hit from one call to the next. ClearAprCases empties every case column and resets
 * the state, so the next case lands in column 2 again.
 */
#include "loan/apr_report.h"

#include "common/sheet/sheet.h"
#include "loan/apr_model.h"

#include <optional>

namespace {

using namespace AprReportRow;

constexpr int kLabelWidth = 290;
constexpr int kCaseWidth = 104;

const QString kMoney = QStringLiteral("#,##0.00");
const QString kPercent = QStringLiteral("0.000%");

// The format pointer also decides whether AddAprCase sets a cell format on that row of a case
// column.
struct ReportRow {
    int row;
    const char16_t* label;
    const QString* format;  // nullptr: a heading without values
};

const QString kYears;  // general: 30, 7.5
const QString kWhole = QStringLiteral("0");

// The row field, not the position in this array, places each label. The formulas test rows 30 and
// 31 of a case column for its flags.
const ReportRow kRows[] = {
    {1, u"Entry", nullptr},
    {2, u"    Loan Amount", &kMoney},
    {3, u"        Points (%, Percentage of Loan Amount)", &kPercent},
    {4, u"        Point Percentage Amount", &kMoney},
    {5, u"        Other Costs", &kMoney},
    {6, u"    Total Finance Costs", &kMoney},
    {7, u"    Amount Financed", &kMoney},
    {8, u"    Annual Interest Rate", &kPercent},
    {9, u"    Amortization Period Years", &kYears},
    {10, u"        Number of Months Loan Amortized", &kWhole},
    {11, u"    Loan Term Years", &kYears},
    {12, u"        Number of paid monthly loan payments", &kWhole},
    {13, u"    Mortgage Insurance Percentage", &kPercent},
    {14, u"        Amount of Monthly Mortgage Insurance", &kMoney},
    {15, u"Monthly Payment", nullptr},
    {16, u"    Monthly Payment from Loan", &kMoney},
    {17, u"    Monthly Mortgage Insurance", &kMoney},
    {18, u"    Other Monthly Costs", &kMoney},
    {19, u"    Total Monthly Payment", &kMoney},
    {20, u"APR ", nullptr},
    {21, u"    Loan Amount", &kMoney},
    {22, u"    Effective Amount Financed", &kMoney},
    {23, u"    Loan Term Years", &kYears},
    {24, u"    Remaining Balance", &kMoney},
    {25, u"    Monthly Payment", &kMoney},
    {26, u"    Nominal Interest Rate", &kPercent},
    {27, u"    Effective APR", &kPercent},
    {CostIncluded, u"Total Cost included", &kWhole},
    {InsuranceIncluded, u"Mortgage Insurance included", &kWhole},
};

// Rows whose value is copied from a parameter cell of the model.
constexpr std::pair<int, int> kCopied[] = {
    {2, AprCell::Amount},     {3, AprCell::Points},     {5, AprCell::OtherCosts},
    {8, AprCell::Rate},       {9, AprCell::AmortYears}, {11, AprCell::TermYears},
    {13, AprCell::Insurance}, {18, AprCell::OtherMonthlyIncluded}, {19, AprCell::TotalPayment},
    {27, AprCell::Apr},
};

// Rows computed in the case's own column; "#" stands for its letter.
constexpr std::pair<int, const char16_t*> kFormulas[] = {
    {4, u"#2*#3"},         {6, u"#4+#5"},    {7, u"IF(#30=1,#2-#6,#2)"}, {10, u"#9*12"},
    {12, u"#11*12"},       {14, u"#2*#13/12"}, {16, u"#19-#18-#17"},    {17, u"IF(#31=1,#14,0)"},
    {21, u"#2"},           {22, u"#7"},      {23, u"#11"},              {25, u"#19"},
    {26, u"#8"},
};

// A model value, or "N/A" where the model has no number.
void Copy(Sheet& report, int row, int col, std::optional<double> value)
{
    // The value is stored as a plain number, so a case keeps the figures it had when it was added,
    // even after the model changes.
    if (value)
        report.SetNumber(row, col, *value);
    else
        report.SetText(row, col, QStringLiteral("N/A"));
}

std::optional<double> NumberAt(const Sheet& sheet, int row, int col)
{
    const CellValue value = sheet.Value(row, col);
    return value.IsNumber() ? std::optional<double>(value.number) : std::nullopt;
}

}  // namespace

void PrepareAprReport(Sheet& report)
{
    Sheet::Batch batch(report);
    report.SetColumnCaption(1, QStringLiteral("Item"));
    report.SetColumnWidth(1, kLabelWidth);
    for (const ReportRow& row : kRows)
        report.SetText(row.row, 1, QString::fromUtf16(row.label));
    // Column 2 is the first case column, so a first case added without flags finds both flags
    // already at 1.
    report.SetNumber(CostIncluded, 2, 1.0);
    report.SetNumber(InsuranceIncluded, 2, 1.0);
    report.SetMaxRow(LastShown);
    report.SetMaxCol(1);
}

AprAddResult AddAprCase(Sheet& report, AprCaseState& state, const Sheet& model, const AprCaseFlags* flags)
{
    // Once the state is full, every call returns here without touching the report until
    // ClearAprCases resets it.
    if (state.full)
        return AprAddResult::AlreadyFull;
    Sheet::Batch batch(report);
    // Column 2 is Case 1. The increment persists even when the limit check below returns.
    const int col = ++state.currentCol;
    if (flags) {
        report.SetNumber(CostIncluded, col, flags->totalCost ? 1.0 : 0.0);
        report.SetNumber(InsuranceIncluded, col, flags->insurance ? 1.0 : 0.0);
    }
    // col − 1 is the case number. With kMaxAprCases cases already added, the next call lands here,
    // marks the state full, and writes no caption, values or formulas.
    if (col - 1 > kMaxAprCases) {
        state.full = true;
        return AprAddResult::LimitReached;
    }

    report.SetColumnCaption(col, QStringLiteral("Case %1").arg(col - 1));
    report.SetColumnWidth(col, kCaseWidth);
    report.SetMaxCol(col);
    for (const ReportRow& row : kRows)
        if (row.format)
            report.SetCellFormat(row.row, col, *row.format);
    for (auto [row, cell] : kCopied)
        Copy(report, row, col, NumberAt(model, cell, AprCell::ParamCol));
    // Row 24 takes the schedule's remaining balance, which has no parameter cell.
    Copy(report, 24, col, AprRemainingBalance(model));
    const QString letter = ColumnName(col);
    for (auto [row, formula] : kFormulas)
        report.SetFormula(row, col, QString::fromUtf16(formula).replace(u'#', letter));
    report.Select({{1, 1}, {1, 1}});
    report.SetActiveCell(1, 1);
    return AprAddResult::Added;
}

void ClearAprCases(Sheet& report, AprCaseState& state)
{
    Sheet::Batch batch(report);
    // Taking the maximum covers both currentCol and any used column beyond it.
    const int last = std::max(report.LastUsedCol(), state.currentCol);
    // Clears rows 1 through InsuranceIncluded in columns 2..last, which includes the flag 1s that
    // PrepareAprReport put in column 2.
    if (last >= 2)
        report.Clear({{1, 2}, {InsuranceIncluded, last}}, Sheet::ClearWhat::All);
    for (int col = 2; col <= last; ++col)
        report.SetColumnCaption(col, QString());
    report.SetMaxCol(1);
    // The next AddAprCase then lands in column 2 again.
    state.currentCol = 1;
    state.full = false;
}
