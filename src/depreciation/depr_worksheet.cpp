#include "depreciation/depr_worksheet.h"

#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"

#include <algorithm>
#include <cmath>

namespace {

int LastRow(const GridModel& sheet)
{
    return sheet.Rows() - 1;
}

// A whole number in [low, high] read by the locale rule, or nothing.
std::optional<int> WholeNumber(QStringView text, int low, int high, const QLocale& locale)
{
    const std::optional<double> value = LocaleNumber(text, locale);
    if (!value || *value != std::floor(*value) || *value < low || *value > high)
        return std::nullopt;
    return int(*value);
}

}  // namespace

int DeprItemCount(const GridModel& sheet)
{
    return std::max(sheet.Rows() - 2, 0);
}

GridModel NewDeprWorksheet(int baseYear, int years)
{
    GridModel sheet(2, 0);
    sheet.SetFixedRows(1);
    AdjustDeprFrame(sheet, baseYear, years);
    return sheet;
}

void AdjustDeprFrame(GridModel& sheet, int baseYear, int years)
{
    years = std::clamp(years, 0, kDeprMaxYears);
    sheet.SetCols(years + kDeprFirstYearColumn);
    sheet.SetText(0, kDeprTitleColumn, QStringLiteral("Property Title"));
    sheet.SetText(0, kDeprBasisColumn, QStringLiteral("Basis"));
    for (int c = kDeprFirstYearColumn; c < sheet.Cols(); ++c)
        sheet.SetText(0, c, QString::number(baseYear + c - kDeprFirstYearColumn));
    FormatDeprWorksheet(sheet);
}

int ShiftDeprYears(GridModel& sheet, int fromBase, int toBase)
{
    const qint64 shift = qint64(fromBase) - toBase;  // columns to the right
    const int cols = sheet.Cols();
    if (shift == 0 || cols <= kDeprFirstYearColumn)
        return 0;
    int dropped = 0;
    const int lastItem = LastRow(sheet) - 1;
    for (int r = 1; r < sheet.Rows(); ++r) {
        std::vector<QString> moved(size_t(cols - kDeprFirstYearColumn));
        for (int c = kDeprFirstYearColumn; c < cols; ++c) {
            QString text = sheet.Text(r, c);
            if (text.isEmpty())
                continue;
            const qint64 target = c + shift;
            if (target >= kDeprFirstYearColumn && target < cols)
                moved[size_t(target - kDeprFirstYearColumn)] = std::move(text);
            else if (r <= lastItem)
                ++dropped;
        }
        for (int c = kDeprFirstYearColumn; c < cols; ++c)
            sheet.SetText(r, c, moved[size_t(c - kDeprFirstYearColumn)]);
    }
    return dropped;
}

void FormatDeprWorksheet(GridModel& sheet)
{
    const int rows = sheet.Rows();
    const int cols = sheet.Cols();
    if (rows == 0 || cols == 0)
        return;
    const int last = rows - 1;
    sheet.SetAlign(sheet.RowRange(0), CellAlign::Center);
    if (rows < 2)
        return;
    // Asset rows.
    const GridRange items{1, 0, last - 1, cols - 1};
    sheet.SetBold(items, false);
    sheet.SetForeground(items, CellColor());
    sheet.SetAlign(GridRange{1, kDeprTitleColumn, last - 1, kDeprTitleColumn}, CellAlign::Left);
    sheet.SetAlign(GridRange{1, kDeprBasisColumn, last, cols - 1}, CellAlign::Right);
    sheet.SetAlign(GridRange{1, 0, last, 0}, CellAlign::Center);
    sheet.SetBold(GridRange{1, kDeprBasisColumn, last, kDeprBasisColumn}, true);
    // Total row.
    const GridRange total{last, kDeprTitleColumn, last, cols - 1};
    sheet.SetBold(total, true);
    sheet.SetForeground(total, kDeprTotalColor);
    sheet.SetAlign(last, kDeprTitleColumn, CellAlign::Center);
}

qint64 DeprYearColumn(int scheduleRow, int startYear, int baseYear)
{
    return qint64(scheduleRow) + startYear - baseYear + 2;
}

bool HasDeprAmounts(const DeprItem& item)
{
    return std::any_of(item.amounts.begin(), item.amounts.end(), [](const QString& text) { return !text.isEmpty(); });
}

int DeprAmountsOnAxis(const DeprItem& item, int baseYear, int years)
{
    const qint64 lastColumn = qint64(kDeprFirstYearColumn) + std::clamp(years, 0, kDeprMaxYears) - 1;
    int count = 0;
    for (size_t i = 0; i < item.amounts.size(); ++i) {
        const qint64 column = DeprYearColumn(int(i) + 1, item.startYear, baseYear);
        if (!item.amounts[i].isEmpty() && column >= kDeprFirstYearColumn && column <= lastColumn)
            ++count;
    }
    return count;
}

std::vector<QString> DeprYearlyAmounts(const std::vector<QString>& shown, DeprPeriodType type, QStringView sFormat,
                                       const QLocale& locale)
{
    const size_t perYear = type == DeprPeriodType::Month ? 12 : type == DeprPeriodType::Day ? 365 : 1;
    if (perYear == 1)
        return shown;
    std::vector<QString> years((shown.size() + perYear - 1) / perYear);
    for (size_t y = 0; y < years.size(); ++y) {
        double sum = 0;
        bool any = false;
        const size_t end = std::min(shown.size(), (y + 1) * perYear);
        for (size_t p = y * perYear; p < end; ++p) {
            if (shown[p].isEmpty())
                continue;
            // Added as shown, as the page's own totals are.
            sum += DeprNumber(shown[p], locale);
            any = true;
        }
        if (any)
            years[y] = FormatNumber(sum, sFormat, locale);
    }
    return years;
}

int AddDeprItem(GridModel& sheet, const DeprItem& item, int baseYear, QStringView sFormat, const QLocale& locale)
{
    if (sheet.Rows() < 2)
        sheet.SetRows(2);
    const int row = LastRow(sheet);  // the old total row becomes the new asset
    sheet.SetRows(row + 2);
    const int cols = sheet.Cols();
    for (int c = kDeprTitleColumn; c < cols; ++c)
        sheet.SetText(row, c, QString());
    sheet.SetText(row, kDeprTitleColumn, item.title);
    sheet.SetText(row + 1, kDeprTitleColumn, QStringLiteral("Total"));
    sheet.SetText(0, kDeprBasisColumn, QStringLiteral("Basis"));
    for (int r = 1; r <= row; ++r)
        sheet.SetText(r, 0, QString::number(r));

    sheet.SetText(row, kDeprBasisColumn, item.basis);
    for (size_t i = 0; i < item.amounts.size(); ++i) {
        const qint64 column = DeprYearColumn(int(i) + 1, item.startYear, baseYear);
        if (column >= kDeprFirstYearColumn && column < cols)
            sheet.SetText(row, int(column), item.amounts[i]);
    }
    FormatDeprWorksheet(sheet);
    DeprTotals(sheet, sFormat, locale);
    return row;
}

void DeprTotals(GridModel& sheet, QStringView sFormat, const QLocale& locale)
{
    const int last = LastRow(sheet);
    if (last < 1)
        return;
    for (int c = kDeprBasisColumn; c < sheet.Cols(); ++c) {
        double sum = 0;
        bool any = false;
        for (int r = 1; r < last; ++r) {
            const QString& text = sheet.Cell(r, c).text;
            if (text.isEmpty())
                continue;
            if (const std::optional<double> value = LocaleNumber(text, locale)) {
                sum += *value;
                any = true;
            }
        }
        sheet.SetText(last, c, any ? FormatNumber(sum, sFormat, locale) : QString());
    }
}

void ClearDeprWorksheet(GridModel& sheet)
{
    sheet.SetRows(1);
    sheet.SetRows(2);
    FormatDeprWorksheet(sheet);
}

std::optional<int> MoveDeprItem(GridModel& sheet, int row, int step)
{
    const int last = LastRow(sheet);
    const int target = row + step;
    if ((step != 1 && step != -1) || row < 1 || row >= last || target < 1 || target >= last)
        return std::nullopt;
    for (int c = 0; c < sheet.Cols(); ++c) {
        const QString text = sheet.Text(row, c);
        sheet.SetText(row, c, sheet.Text(target, c));
        sheet.SetText(target, c, text);
    }
    return target;
}

bool IsDeprWorksheetShape(const GridModel& sheet)
{
    return sheet.Rows() >= 2 && sheet.Rows() <= kDeprMaxItems + 2 && sheet.Cols() >= kDeprFirstYearColumn
        && sheet.Cols() <= kDeprFirstYearColumn + kDeprMaxYears;
}

std::optional<int> ReadDeprYear(QStringView text, const QLocale& locale)
{
    return WholeNumber(text, kDeprEarliestYear, kDeprLatestYear, locale);
}

std::optional<int> ReadDeprYears(QStringView text, const QLocale& locale)
{
    return WholeNumber(text, kDeprMinYears, kDeprMaxYears, locale);
}
