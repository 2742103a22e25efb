/*
 * Moves the inflation table between its sheet and InflationRows, and computes conversion factors
 * from it. FillInflationSheet and ApplyYearRange write the sheet inside a Sheet::Batch.
 * ReadInflationSheet reads rows 1 to MaxRow back for saving and for comparing with the saved
 * state. InflationRates and InflationIndexes read the same rows as plain numbers for
 * InflationFactor, which InflationConvert wraps. ReadYearRange checks new-table years before
 * ApplyYearRange uses them, and FormatInflationAmount formats the converted amount for display.
 */
#include "inflation/inflation_table.h"

#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"
#include "common/sheet/sheet.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBuiltInFirstYear = 1988;
constexpr int kBuiltInLastYear = 2000;
constexpr double kBuiltInRate = 3.0;

// Column 1 of the table shows every digit a rate was given with, and at least one.
const QString kRateFormat = QStringLiteral("0.0#########");
// Column 2 likewise, with the three decimals the index is published with.
const QString kIndexFormat = QStringLiteral("0.0##");

// Rows count from 1 and are not bounds-checked here; InflationFactor checks the range first.
double RateOf(std::span<const double> ratesPercent, int row)
{
    return ratesPercent[size_t(row - 1)];
}

}  // namespace

InflationRows BuiltInInflationTable()
{
    InflationRows rows;
    for (int year = kBuiltInFirstYear; year <= kBuiltInLastYear; ++year)
        rows.push_back({QString::number(year), kBuiltInRate});
    return rows;
}

std::optional<double> InflationFactor(std::span<const double> ratesPercent, std::span<const double> indexes, int a,
                                      int b, InflationConvention convention)
{
    const int n = int(ratesPercent.size());
    if (a < 1 || b < 1 || a > n || b > n)
        return std::nullopt;
    // Indexes win only when the span reaches both rows and both values are finite and above 0;
    // otherwise the rates are used. For example, 100 in row a and 103 in row b give 1.03 under
    // either convention.
    if (int(indexes.size()) >= std::max(a, b)) {
        const double from = indexes[size_t(a - 1)];
        const double to = indexes[size_t(b - 1)];
        if (from > 0.0 && to > 0.0 && std::isfinite(from) && std::isfinite(to))
            return to / from;
    }
    const bool midYear = convention == InflationConvention::MidYear;
    // The step of row i: its full rate, or half of it at an end row under the mid-year convention.
    const int first = std::min(a, b);
    const int last = std::max(a, b);
    auto step = [&](int i) {
        const double rate = RateOf(ratesPercent, i) / 100.0;
        return 1.0 + ((midYear && (i == first || i == last)) ? rate / 2.0 : rate);
    };
    // Worked example with a = 1, b = 3 and rates 2, 4 and 6 %. Beginning-year stops at row 2: 1.02
    // × 1.04 = 1.0608. Mid-year runs to row 3 with the end rows at half rate: 1.01 × 1.04 × 1.03 =
    // 1.081912.
    const int stop = midYear ? last : last - 1;
    double factor = 1.0;
    // When a equals b, neither loop runs and the factor stays 1.
    if (a < b) {
        for (int i = first; i <= stop; ++i)
            factor *= step(i);
    } else if (a > b) {
        // Backward uses the same steps but divides, so b = 1, a = 3 beginning-year gives 1 /
        // 1.0608.
        for (int i = first; i <= stop; ++i) {
            const double divisor = step(i);
            if (divisor == 0.0)
                return std::nullopt;
            factor /= divisor;
        }
    }
    // A NaN rate turns every later product into NaN, and that is caught here.
    if (!std::isfinite(factor))
        return std::nullopt;
    return factor;
}

std::optional<double> InflationConvert(double amount, std::span<const double> ratesPercent,
                                       std::span<const double> indexes, int year1Row, int year2Row,
                                       InflationDirection direction, InflationConvention convention)
{
    const std::optional<double> factor = InflationFactor(ratesPercent, indexes, year1Row, year2Row, convention);
    if (!factor)
        return std::nullopt;
    // Right to left divides: with a factor of 1.0608, an amount of 106.08 becomes 100.
    const double result = direction == InflationDirection::RightToLeft ? amount / *factor : amount * *factor;
    if (!std::isfinite(result))
        return std::nullopt;
    return result;
}

QString FormatInflationAmount(double amount)
{
    QString text = FormatNumber(amount, u"##,##0.##");
    if (text.endsWith(QLocale().decimalPoint()))
        text.chop(QLocale().decimalPoint().size());
    return text;
}

YearRangeReading ReadYearRange(QStringView startText, QStringView endText)
{
    YearRangeReading reading;
    const std::optional<double> start = LocaleNumber(startText);
    const std::optional<double> end = LocaleNumber(endText);
    auto fourDigits = [](std::optional<double> year) {
        // This rejects fractions such as 1999.5 and years outside 1000 to 9999.
        return year && *year == std::floor(*year) && *year >= 1000 && *year <= 9999;
    };
    // On failure the reading keeps its default Problem::Invalid and an empty range.
    if (!fourDigits(start) || !fourDigits(end) || *end < *start)
        return reading;
    reading.range = {int(*start), int(*end)};
    // The range is set even when too long: 1900 to 2100 counts 201 rows, which is over 200, so the
    // result is TooLong.
    reading.problem =
        reading.range.Count() > kInflationMaxYears ? YearRangeReading::Problem::TooLong : YearRangeReading::Problem::None;
    return reading;
}

QString StripFilename(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    return path.mid(slash + 1).toString();
}

void FillInflationSheet(Sheet& sheet, const InflationRows& rows)
{
    Sheet::Batch batch(sheet);
    // Headings of rows a shorter table hid go too.
    const int oldRows = std::max({sheet.MaxRow(), sheet.LastUsedRow(), kInflationMaxYears});
    for (int row = 1; row <= oldRows; ++row)
        sheet.SetRowHeading(row, QString());
    // Both data columns are emptied down to the sheet's last row, so no old rate or index survives
    // below the new table.
    sheet.Clear({{1, kInflationRateColumn}, {kSheetMaxRows, kInflationIndexColumn}}, Sheet::ClearWhat::Contents);
    sheet.SetMaxRow(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        sheet.SetRowHeading(i + 1, rows[size_t(i)].year);
        // A missing rate leaves the cell empty. ReadInflationSheet then gives no rate, while
        // InflationRates reads it as 0.
        if (rows[size_t(i)].ratePercent)
            sheet.SetNumber(i + 1, kInflationRateColumn, *rows[size_t(i)].ratePercent);
        if (rows[size_t(i)].index)
            sheet.SetNumber(i + 1, kInflationIndexColumn, *rows[size_t(i)].index);
    }
    sheet.SetColumnFormat(kInflationRateColumn, kRateFormat);
    sheet.SetColumnFormat(kInflationIndexColumn, kIndexFormat);
}

InflationRows ReadInflationSheet(const Sheet& sheet)
{
    InflationRows rows;
    rows.reserve(size_t(sheet.MaxRow()));
    auto number = [&](int row, int col) {
        const CellValue value = sheet.Value(row, col);
        return value.IsNumber() ? std::optional<double>(value.number) : std::nullopt;
    };
    for (int row = 1; row <= sheet.MaxRow(); ++row)
        rows.push_back({sheet.RowHeading(row), number(row, kInflationRateColumn), number(row, kInflationIndexColumn)});
    return rows;
}

std::vector<double> InflationRates(const Sheet& sheet)
{
    std::vector<double> rates;
    rates.reserve(size_t(sheet.MaxRow()));
    for (int row = 1; row <= sheet.MaxRow(); ++row) {
        const CellValue value = sheet.Value(row, kInflationRateColumn);
        // A number is used as it is, an empty cell gives 0, and anything else gives NaN, which
        // blocks conversions that use that row.
        rates.push_back(value.IsNumber() ? value.number : value.IsEmpty() ? 0.0 : std::nan(""));
    }
    return rates;
}

std::vector<double> InflationIndexes(const Sheet& sheet)
{
    std::vector<double> indexes;
    indexes.reserve(size_t(sheet.MaxRow()));
    for (int row = 1; row <= sheet.MaxRow(); ++row) {
        const CellValue value = sheet.Value(row, kInflationIndexColumn);
        // Unlike a rate, an empty index cell gives NaN, so the rates are used for that row.
        indexes.push_back(value.IsNumber() ? value.number : std::nan(""));
    }
    return indexes;
}

void ApplyYearRange(Sheet& sheet, const YearRange& range, std::optional<std::optional<double>> defaultRate)
{
    Sheet::Batch batch(sheet);
    const int n = range.Count();
    sheet.SetMaxRow(n);
    for (int i = 1; i <= n; ++i) {
        sheet.SetRowHeading(i, QString::number(range.start + i - 1));
        // Without a default, only the headings change; rows past n keep their cells but lie beyond
        // MaxRow.
        if (!defaultRate)
            continue;
        // Clearing both columns first also removes any index, which would otherwise take
        // precedence over the new rate.
        sheet.Clear({{i, kInflationRateColumn}, {i, kInflationIndexColumn}}, Sheet::ClearWhat::Contents);
        if (*defaultRate)
            sheet.SetNumber(i, kInflationRateColumn, **defaultRate);
    }
}
