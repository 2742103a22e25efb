#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <vector>

class Sheet;

// The inflation table: one row per year in ascending order, the year as the
// row heading (four characters), the year's inflation rate in percent in
// column 1 (3.5 means 3.5 %) and, where known, the year's price index in
// column 2 (a published annual average such as the CPI-U). The rate of year
// y is what takes a value from year y to year y + 1.

// Most years a table holds: a table file is read up to this many rows, and a
// new table is made no longer, so every table saved reads back whole.
inline constexpr int kInflationMaxYears = 200;

// Where in each year a value is taken.
enum class InflationConvention {
    MidYear,        // values in the middle of each year
    BeginningYear,  // values at the beginning of each year
};

// Which amount field a conversion computes.
enum class InflationDirection {
    RightToLeft = 1,  // txtYear1 from txtYear2
    LeftToRight = 2,  // txtYear2 from txtYear1
};

// One row of the table.
struct InflationYear {
    QString year;                       // the row heading, e.g. "1995"
    std::optional<double> ratePercent;  // nothing for an empty cell (counts as 0)
    std::optional<double> index = {};   // the year's price index; nothing when not known
    bool operator==(const InflationYear&) const = default;
};

// Columns of the table sheet.
inline constexpr int kInflationRateColumn = 1;
inline constexpr int kInflationIndexColumn = 2;
using InflationRows = std::vector<InflationYear>;

// The table used when no table file exists: 1988 to 2000, 3 % each.
InflationRows BuiltInInflationTable();

// The factor that takes a value in row a to its value in row b (rows from 1;
// ratesPercent[i - 1] is the rate of row i, empty cells as 0, NaN for a
// cell that holds no number; indexes[i - 1] the index of row i, NaN or
// anything not above 0 for none). When rows a and b both have an index,
// under either convention: index_b / index_a, the published ratio (rates
// rounded to one decimal drift from it, and the mid-year formula would read
// rates meant for the beginning-year one). Otherwise from the rates:
//   forward (a < b), beginning-year: product over i = a .. b-1 of (1 + r_i/100)
//   forward, mid-year: the same over i = a .. b, rows a and b at half rate
//   backward (a > b): 1 / (the forward factor from b to a); a == b: 1.
// Nothing when a row lies outside the table, a rate used is NaN, a backward
// step divides by zero (a rate of -100 %, or -200 % at half weight) or the
// factor is not finite.
std::optional<double> InflationFactor(std::span<const double> ratesPercent, std::span<const double> indexes, int a,
                                      int b, InflationConvention convention);

// The converted amount: direction RightToLeft gives amount / factor (the
// value in year a of an amount in year b), LeftToRight amount * factor.
// Nothing when there is no factor, or the result is not finite (a division
// by a zero factor among them).
std::optional<double> InflationConvert(double amount, std::span<const double> ratesPercent,
                                       std::span<const double> indexes, int year1Row, int year2Row,
                                       InflationDirection direction, InflationConvention convention);

// An amount as the conversion fields show it: grouped, up to two decimals
// without trailing zeros ("##,##0.##"), and no lone decimal point ("102").
QString FormatInflationAmount(double amount);

// The years of a new table, read from the Starting Year and Ending Year fields.
struct YearRange {
    int start = 0;
    int end = 0;
    int Count() const { return end - start + 1; }
};
struct YearRangeReading {
    enum class Problem { None, Invalid, TooLong };
    Problem problem = Problem::Invalid;
    YearRange range;
};
// Both years must be four-digit numbers (1000 to 9999, so that each heading
// has four characters) with the end not before the start (Invalid), and the
// range at most kInflationMaxYears long (TooLong).
YearRangeReading ReadYearRange(QStringView startText, QStringView endText);

// The file-name part of a path: the text after its last "/"; empty when the
// path is empty or has no "/".
QString StripFilename(QStringView path);

// The table sheet: puts rows in (headings, rates, an empty cell for no rate)
// with everything else of the sheet cleared, and the last row set to the
// number of rows.
void FillInflationSheet(Sheet& sheet, const InflationRows& rows);

// The rows 1 .. MaxRow of the table sheet; a cell that holds no number gives
// no rate.
InflationRows ReadInflationSheet(const Sheet& sheet);

// The rates of rows 1 .. MaxRow in percent; an empty cell counts as 0, a
// cell that holds no number (a text, an error) is NaN: it cannot be read,
// so no conversion uses it.
std::vector<double> InflationRates(const Sheet& sheet);

// The indexes of rows 1 .. MaxRow; NaN where a row has none.
std::vector<double> InflationIndexes(const Sheet& sheet);

// A new table over range (Apply): relabels rows 1 .. n with the years and
// sets the last row to n. With a default rate, column 1 of every row gets
// it (an empty optional inside makes the cells empty) and the indexes go, as
// they would override it; without one the rate and index cells keep what
// they held.
void ApplyYearRange(Sheet& sheet, const YearRange& range, std::optional<std::optional<double>> defaultRate);
