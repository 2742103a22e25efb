#pragma once

#include "common/files/cell_text_limit.h"
#include "common/grid/grid_model.h"
#include "investment/cash_flow_engine.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The summary report of investment cases: a grid whose column 0 holds the
// row captions and whose other columns hold one case each (a "Non-Periodic"
// case has a second column with its flow dates, row 3 empty). Rows: 0 case
// title, 2 flow count, 3 period type, 4 sum, 5 discount rate, 6 NPV, 7 FV,
// 8 IRR, 9 payback, 10 PWC, 11 PWR, 12 B-C ratio, 13 PV ratio, 15
// reinvestment rate, 16 MNPV, 17 MFV, 18 MIRR, 20 on the flows; rows 1, 14
// and 19 are bands. Everything here works on the grid alone.

namespace ReportRow {
constexpr int Title = 0;
constexpr int Count = 2;
constexpr int Period = 3;
constexpr int Sum = 4;
constexpr int DiscountRate = 5;
constexpr int Npv = 6;
constexpr int Fv = 7;
constexpr int Irr = 8;
constexpr int Payback = 9;
constexpr int Pwc = 10;
constexpr int Pwr = 11;
constexpr int BcRatio = 12;
constexpr int PvRatio = 13;
constexpr int ReinvestRate = 15;
constexpr int Mnpv = 16;
constexpr int Mfv = 17;
constexpr int Mirr = 18;
constexpr int FirstFlow = 20;
}  // namespace ReportRow

// The last column index a report may reach: Open refuses a file with more
// columns, so an add that would pass it is refused.
inline constexpr int kReportLastColumnLimit = 255;
// Column widths in device-independent pixels: a value column shows
// "-1,000,000.00", a date column "12/31/99".
inline constexpr int kReportValueWidth = 96;
inline constexpr int kReportDateWidth = 64;

// What "Add to Summary" takes from the entry page: the taken flows and the
// measures as calculated (nothing where a measure has no value: it shows
// "N/A"). The report shows each in its own form, whatever decimals the
// result sheets show.
struct ReportCaseInput {
    int firstRow = 1;                // entry-sheet row of the first flow
    std::vector<double> flows;       // column A numbers of the taken rows
    std::vector<QString> dateTexts;  // column B texts of those rows ("Non-Periodic")
    QString periodText;
    QString discountRate;  // the rate boxes as typed
    QString reinvestRate;
    // The measures; no value shows "N/A". The series is not used.
    CashFlowResults results;
};

// A report without cases: the captions of the shipped template, for when
// that file is missing.
GridModel EmptyReport();

// Why a grid read from a file cannot be a summary report (fewer than 21
// rows, no caption column, more than 256 columns); empty when it can.
QString ReportGridProblem(const GridModel& grid);

// Counts the case columns (row 3 not empty).
int ReportCaseCount(const GridModel& report);
// True for a column past 0 whose row 3 is empty: the dates of the case to its left.
bool IsReportDateColumn(const GridModel& report, int col);

// The columns of one case: its value column and, for a dated case, the
// date column to its right. A case moves, loads and goes as one.
struct ReportCaseSpan {
    int first = 0;  // the value column (or a date column without one)
    int count = 0;  // 1, or 2 with the date column
    bool operator==(const ReportCaseSpan&) const = default;
};
// The case that column col belongs to; nothing for column 0 or outside.
std::optional<ReportCaseSpan> ReportCaseAt(const GridModel& report, int col);

// Columns a case takes in the report: 2 for "Non-Periodic", else 1.
int ReportCaseColumns(const ReportCaseInput& input);

// Appends the case (and its date column), formats what it added, trims
// trailing empty rows and returns the value column. Nothing
// when the case's columns would reach past column 255.
std::optional<int> AddCaseToReport(GridModel& report, const ReportCaseInput& input);

// text cut to kMaxCellChars characters; *cut tells whether it was longer.
QString CapReportText(const QString& text, bool* cut = nullptr);

// The bands, bold rows, colours and alignments of the report, over the
// whole grid (the value-column shading is set by the add itself).
void FormatReport(GridModel& report);
// The same for columns from firstCol on and rows from firstRow on only, as
// the rest already has it.
void FormatReportPart(GridModel& report, int firstCol, int firstRow);
// Removes rows from the bottom that are empty in every case column, down to 21 rows.
void TrimReportRows(GridModel& report);

// Deletes the case that column col belongs to, with its date column, and
// returns the columns it took. Nothing for column 0 or outside.
std::optional<ReportCaseSpan> DeleteReportCase(GridModel& report, int col);
// Keeps only column 0.
void DeleteAllReportColumns(GridModel& report);
// Moves the case that column col belongs to past its neighbour case on the
// left (step -1) or right (+1), every column of both whole (texts, styles,
// widths), then shades the cases in turn again. Returns the case's value
// column at its new place; nothing when there is no case on that side.
std::optional<int> MoveReportCase(GridModel& report, int col, int step);
// Shades the cases in turn as the adds do: a case is shaded when the
// column before it has no background in row 2.
void StripeReportCases(GridModel& report);

// One case read back from its column (or its date column), for the entry page.
struct ReportCaseColumn {
    int valueCol = 0;
    int count = 0;                              // row 2
    QString periodText;                         // row 3
    QString discountRate;                       // row 5 without its "%"
    QString reinvestRate;                       // row 15 without its "%"
    std::vector<std::optional<double>> flows;   // rows 20 ... (empty cells stay empty)
    std::vector<QString> dateTexts;             // the date column's rows 20 ..., if any
};
// The case at column col; nothing for column 0, outside, or a date column
// without a value column.
std::optional<ReportCaseColumn> ReadReportCase(const GridModel& report, int col);

// A report cell as a chart reads it: a text with "%" is its rate as a
// fraction ("12.50%" is 0.125), any other text its amount; nothing for a
// cell without a figure ("N/A", empty), which a chart leaves out.
std::optional<double> ReportCellNumber(QStringView text);
// The rate a cell shows as a fraction, its "%" optional; nothing when none.
std::optional<double> ReportRateNumber(QStringView text);
