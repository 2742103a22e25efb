#pragma once

#include "common/grid/grid_model.h"
#include "depreciation/depreciation_methods.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The depreciation summary worksheet, kept in a grid: row 0 is the header,
// rows 1 to n hold one asset each and the last row the totals. Column 0 is
// the item number, 1 the title, 2 the depreciable basis, and columns 3 to
// Y + 2 the calendar years B to B + Y - 1 (B the base year, Y the maximum
// number of years). Amounts are kept as the texts the schedules showed.

inline constexpr int kDeprTitleColumn = 1;
inline constexpr int kDeprBasisColumn = 2;
inline constexpr int kDeprFirstYearColumn = 3;
// Maximum Years: the time axis has 1 to 50 year columns.
inline constexpr int kDeprMinYears = 1;
inline constexpr int kDeprMaxYears = 50;
// Base and starting years the item dialog takes.
inline constexpr int kDeprEarliestYear = 0;
inline constexpr int kDeprLatestYear = 9999;
// Most assets one worksheet holds (item numbers up to three digits).
inline constexpr int kDeprMaxItems = 999;
// Text colour of the total row: dark blue.
inline constexpr CellColor kDeprTotalColor = CellColor::FromRgb(0, 0, 160);

// One asset on its way into the worksheet.
struct DeprItem {
    QString title;
    QString basis;                 // depreciable basis as shown ("22,500.00")
    std::vector<QString> amounts;  // amounts[i] is the depreciation of year startYear + i, as shown
    int startYear = 0;
};

// Number of asset rows: the rows between the header and the total row.
int DeprItemCount(const GridModel& sheet);

// A worksheet without assets: one fixed header row over an empty total row,
// on the time axis of AdjustDeprFrame. Column widths are the grid's defaults.
GridModel NewDeprWorksheet(int baseYear, int years);

// Lays out the time axis: years + 3 columns (years cut to 0..kDeprMaxYears)
// and the headers "Property Title", "Basis" and the years baseYear onward;
// new columns get the formatting of FormatDeprWorksheet. Fewer years drop
// the last year columns with their amounts; more years add empty ones.
// Amounts stay in their columns: ShiftDeprYears moves them when the base
// year changes.
void AdjustDeprFrame(GridModel& sheet, int baseYear, int years);

// Moves the amounts of every asset and of the total row so that each stays
// under its calendar year when the base year changes from fromBase to toBase
// (the year headers are AdjustDeprFrame's). Amounts that leave the axis are
// dropped. Returns how many non-empty asset amounts were dropped.
int ShiftDeprYears(GridModel& sheet, int fromBase, int toBase);

// The worksheet's formatting: header row centred; item numbers centred;
// asset rows neither bold nor coloured, titles left and numbers right; the
// basis column bold; the total row bold and dark blue with "Total" centred.
void FormatDeprWorksheet(GridModel& sheet);

// Column of schedule row scheduleRow (from 1, the year startYear +
// scheduleRow - 1) on an axis from baseYear: scheduleRow + startYear -
// baseYear + 2. May lie off the axis (below 3 or past the last column).
qint64 DeprYearColumn(int scheduleRow, int startYear, int baseYear);

// True when item holds at least one non-empty amount.
bool HasDeprAmounts(const DeprItem& item);

// How many non-empty amounts of item land on the axis baseYear, years.
int DeprAmountsOnAxis(const DeprItem& item, int baseYear, int years);

// The amounts of one asset that a new time axis leaves out.
struct DeprOffAxis {
    int row = 0;  // the asset's worksheet row; 0 for the asset being added
    QString title;
    int count = 0;         // non-empty amounts left out
    qint64 firstYear = 0;  // calendar years of the first and the last of them
    qint64 lastYear = 0;
    double sum = 0;  // of those that read as numbers (grouping allowed)
};

// What laying the worksheet (now on an axis from sheetBase) out on the axis
// baseYear, years and then adding item (when given) would leave out: one
// entry per asset that loses amounts, in row order, the new item last.
// Amounts that read as zero are not counted.
std::vector<DeprOffAxis> DeprAmountsOffAxis(const GridModel& sheet, int sheetBase, const DeprItem* item, int baseYear,
                                            int years, const QLocale& locale = QLocale());

// Yearly amounts of a schedule's unrounded period amounts: a yearly schedule
// as it stands; months (12 a year) and days (365 a year) added up into the
// years they fall in, counted from the first period. Each year is rounded
// once, by sFormat, so that the years add up to the basis (the shown
// periods, rounded one by one, drift from it).
std::vector<QString> DeprYearlyAmounts(const std::vector<double>& amounts, DeprPeriodType type, QStringView sFormat,
                                       const QLocale& locale = QLocale());

// Adds item below the last asset on the axis from baseYear (AdjustDeprFrame
// ran first): the old total row becomes the new asset row with the item's
// title, basis and the amounts that land on the axis (the others are left
// out, and never overwrite the number, title or basis); a new total row
// follows with "Total"; items are numbered 1 to n; the two rows are
// formatted (the rows above are expected to be) and DeprTotals runs.
// Returns the new asset's row.
int AddDeprItem(GridModel& sheet, const DeprItem& item, int baseYear, QStringView sFormat,
                const QLocale& locale = QLocale());

// Fills the total row: for each column from the basis onward, the sum of the
// asset cells that read as numbers (grouping allowed), formatted with
// sFormat; empty when no asset cell of the column holds a number.
void DeprTotals(GridModel& sheet, QStringView sFormat, const QLocale& locale = QLocale());

// Clear: only the header row and one empty row remain; the columns stay.
void ClearDeprWorksheet(GridModel& sheet);

// Exchanges the texts of asset row `row` with the row above (step -1) or
// below (step +1); the item numbers move with their rows. Nothing moves past
// the header, the first asset (upwards), the last asset (downwards) or the
// total row. Returns the row that now holds the moved asset, or nothing.
std::optional<int> MoveDeprItem(GridModel& sheet, int row, int step);

// True when a loaded grid can be a worksheet: a header and a total row, at
// most kDeprMaxItems assets, the number, title and basis columns and at most
// kDeprMaxYears year columns.
bool IsDeprWorksheetShape(const GridModel& sheet);

// A year typed into the item dialog: a whole number from kDeprEarliestYear to
// kDeprLatestYear (grouping and blanks allowed), or nothing.
std::optional<int> ReadDeprYear(QStringView text, const QLocale& locale = QLocale());
// Maximum Years typed into the item dialog: a whole number from
// kDeprMinYears to kDeprMaxYears, or nothing.
std::optional<int> ReadDeprYears(QStringView text, const QLocale& locale = QLocale());
