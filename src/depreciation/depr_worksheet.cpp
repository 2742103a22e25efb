/*
 * Keeps the depreciation worksheet as a GridModel of fixed shape: row 0 holds the headers, rows 1
 * to Rows()-2 one asset each and the last row the column totals; column 0 numbers the assets, then
 * come the title, the basis and one column per year from kDeprFirstYearColumn on. AdjustDeprFrame
 * and ShiftDeprYears change the time axis, AddDeprItem turns the old total row into the new asset
 * and appends a new total row, and DeprTotals recomputes the totals. Amounts are stored as the
 * formatted texts the cells show, so the sums over cells read them back through ShownNumberReader,
 * and DeprYearColumn maps an asset's years to columns.
 */
#include "depreciation/depr_worksheet.h"

#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// The row of the totals, the last one.
int LastRow(const GridModel& sheet)
{
    return sheet.Rows() - 1;
}

// Reads the numbers that the program's own cells show ("6,000.00" in the
// locale's form) as LocaleNumber does, but asks the locale for its
// separators once: the system locale looks them up anew for every text,
// which a worksheet of 50,000 cells, or a daily schedule, makes felt. Texts
// of any other form go to the full readers.
class ShownNumberReader {
public:
    // Only a reference to the locale is kept, so the locale must outlive the reader; its three
    // separators are copied once here.
    explicit ShownNumberReader(const QLocale& locale)
        : locale_(locale), point_(locale.decimalPoint()), group_(locale.groupSeparator()), minus_(locale.negativeSign())
    {
    }

    // LocaleNumber of text.
    std::optional<double> Locale(QStringView text) const
    {
        int decimals = 0;
        if (const std::optional<double> value = Scan(text, decimals))
            return value;
        return LocaleNumber(text, locale_);
    }
    // DeprNumber of text: the locale number rounded to two decimals.
    double Depr(QStringView text) const
    {
        int decimals = 0;
        // With at most two decimals the scanned value already is a two-decimal number; texts with
        // more go to DeprNumber for the rounding.
        if (const std::optional<double> value = Scan(text, decimals); value && decimals <= 2)
            return *value;
        return DeprNumber(text, locale_);
    }

private:
    // "[minus] digits [group digits]... [point digits]" with blanks around;
    // nothing for any other text.
    std::optional<double> Scan(QStringView text, int& decimals) const
    {
        text = text.trimmed();
        std::string ascii;
        ascii.reserve(size_t(text.size()));
        qsizetype i = 0;
        // A leading minus is the locale's sign, written as '-' for from_chars.
        if (!minus_.isEmpty() && text.startsWith(minus_)) {
            ascii += '-';
            i = minus_.size();
        }
        bool digits = false;
        bool point = false;
        while (i < text.size()) {
            const QChar c = text[i];
            if (c >= u'0' && c <= u'9') {
                ascii += char(c.unicode());
                digits = true;
                decimals += point ? 1 : 0;
                ++i;
            } else if (!point && !group_.isEmpty() && digits && text.sliced(i).startsWith(group_)) {
                i += group_.size();
            } else if (!point && text.sliced(i).startsWith(point_)) {
                ascii += '.';
                point = true;
                i += point_.size();
            } else {
                // Any other character, such as a currency sign or a second point, sends the text
                // to the full reader.
                return std::nullopt;
            }
        }
        double value = 0;
        // A text of signs and separators alone has no digits and is rejected here too.
        if (!digits || std::from_chars(ascii.data(), ascii.data() + ascii.size(), value).ec != std::errc())
            return std::nullopt;
        return value;
    }

    const QLocale& locale_;
    QString point_;
    QString group_;
    QString minus_;
};

// A whole number in [low, high] read by the locale rule, or nothing.
std::optional<int> WholeNumber(QStringView text, int low, int high, const QLocale& locale)
{
    const std::optional<double> value = LocaleNumber(text, locale);
    // Fractions and values outside the range are rejected before the cast, so the int conversion
    // cannot overflow; e.g. "2001.5" gives nothing.
    if (!value || *value != std::floor(*value) || *value < low || *value > high)
        return std::nullopt;
    return int(*value);
}

// Sets text only where it differs: every change is repainted, and a
// worksheet of 999 assets would repaint a whole column for nothing.
void SetTextIfChanged(GridModel& sheet, int row, int col, const QString& text)
{
    if (sheet.Cell(row, col).text != text)
        sheet.SetText(row, col, text);
}

// The formatting of FormatDeprWorksheet for rows first to last (cut to the
// asset and total rows), each by its role.
void FormatDeprRows(GridModel& sheet, int first, int last)
{
    const int total = sheet.Rows() - 1;
    const int cols = sheet.Cols();
    // The header row is never touched, and last is cut to the total row.
    first = std::max(first, 1);
    last = std::min(last, total);
    if (first > last || cols == 0)
        return;
    // Asset rows lose any bold or colour, which matters when AddDeprItem turns a styled total row
    // into an asset row.
    const int lastItem = std::min(last, total - 1);
    if (first <= lastItem) {
        const GridRange items{first, 0, lastItem, cols - 1};
        sheet.SetBold(items, false);
        sheet.SetForeground(items, CellColor());
        sheet.SetAlign(GridRange{first, kDeprTitleColumn, lastItem, kDeprTitleColumn}, CellAlign::Left);
    }
    // Every given row, the total included, right-aligns its numbers, centres its item number and
    // bolds its basis.
    sheet.SetAlign(GridRange{first, kDeprBasisColumn, last, cols - 1}, CellAlign::Right);
    sheet.SetAlign(GridRange{first, 0, last, 0}, CellAlign::Center);
    sheet.SetBold(GridRange{first, kDeprBasisColumn, last, kDeprBasisColumn}, true);
    if (last == total) {
        // The total styling starts at the title column, so column 0 of that row stays as set
        // above.
        const GridRange totals{total, kDeprTitleColumn, total, cols - 1};
        sheet.SetBold(totals, true);
        sheet.SetForeground(totals, kDeprTotalColor);
        sheet.SetAlign(total, kDeprTitleColumn, CellAlign::Center);
    }
}

}  // namespace

int DeprItemCount(const GridModel& sheet)
{
    // Header and total row are not assets; a worksheet with fewer than two rows counts 0.
    return std::max(sheet.Rows() - 2, 0);
}

GridModel NewDeprWorksheet(int baseYear, int years)
{
    // Header and empty total row, no columns; AdjustDeprFrame adds the columns and, since they are
    // new, formats the whole sheet.
    GridModel sheet(2, 0);
    sheet.SetFixedRows(1);
    AdjustDeprFrame(sheet, baseYear, years);
    return sheet;
}

void AdjustDeprFrame(GridModel& sheet, int baseYear, int years)
{
    // Out-of-range counts are clamped; a negative count leaves only the columns before the first
    // year column.
    years = std::clamp(years, 0, kDeprMaxYears);
    const int oldCols = sheet.Cols();
    sheet.SetCols(years + kDeprFirstYearColumn);
    SetTextIfChanged(sheet, 0, kDeprTitleColumn, QStringLiteral("Property Title"));
    SetTextIfChanged(sheet, 0, kDeprBasisColumn, QStringLiteral("Basis"));
    for (int c = kDeprFirstYearColumn; c < sheet.Cols(); ++c)
        SetTextIfChanged(sheet, 0, c, QString::number(baseYear + c - kDeprFirstYearColumn));
    if (sheet.Cols() > oldCols)  // new cells take the formatting of their rows
        FormatDeprWorksheet(sheet);
}

int ShiftDeprYears(GridModel& sheet, int fromBase, int toBase)
{
    // In 64 bits so the difference of two extreme years cannot overflow; e.g. from 2001 to 1999
    // the shift is 2, and an amount under 2001 moves two columns right, where the new axis shows
    // 2001.
    const qint64 shift = qint64(fromBase) - toBase;  // columns to the right
    const int cols = sheet.Cols();
    if (shift == 0 || cols <= kDeprFirstYearColumn)
        return 0;
    int dropped = 0;
    const int lastItem = LastRow(sheet) - 1;
    for (int r = 1; r < sheet.Rows(); ++r) {
        // Each row is rebuilt in a fresh vector, so columns that nothing moves into come out
        // empty.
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
    if (sheet.Rows() == 0 || sheet.Cols() == 0)
        return;
    sheet.SetAlign(sheet.RowRange(0), CellAlign::Center);
    FormatDeprRows(sheet, 1, sheet.Rows() - 1);
}

qint64 DeprYearColumn(int scheduleRow, int startYear, int baseYear)
{
    // E.g. schedule row 1 of an asset from 2003 on an axis from 2001 gives 1 + 2 + 2 = 5; in 64
    // bits so callers can compare the result with the column range without overflow.
    return qint64(scheduleRow) + startYear - baseYear + 2;
}

bool HasDeprAmounts(const DeprItem& item)
{
    return std::any_of(item.amounts.begin(), item.amounts.end(), [](const QString& text) { return !text.isEmpty(); });
}

int DeprAmountsOnAxis(const DeprItem& item, int baseYear, int years)
{
    // Last year column of the given axis; with 0 years it lies before the first year column and
    // nothing is counted.
    const qint64 lastColumn = qint64(kDeprFirstYearColumn) + std::clamp(years, 0, kDeprMaxYears) - 1;
    int count = 0;
    for (size_t i = 0; i < item.amounts.size(); ++i) {
        const qint64 column = DeprYearColumn(int(i) + 1, item.startYear, baseYear);
        if (!item.amounts[i].isEmpty() && column >= kDeprFirstYearColumn && column <= lastColumn)
            ++count;
    }
    return count;
}

std::vector<DeprOffAxis> DeprAmountsOffAxis(const GridModel& sheet, int sheetBase, const DeprItem* item, int baseYear,
                                            int years, const QLocale& locale)
{
    // The kept span, e.g. base 2001 with 15 years keeps 2001 to 2015.
    const qint64 first = baseYear;
    const qint64 last = first + std::clamp(years, 0, kDeprMaxYears) - 1;
    const ShownNumberReader reader(locale);
    std::vector<DeprOffAxis> dropped;
    // Adds the amount of year `year` to the entry of the asset in `row`.
    auto note = [&](int row, const QString& title, qint64 year, const QString& amount) {
        if (amount.isEmpty() || (year >= first && year <= last))
            return;
        const std::optional<double> value = reader.Locale(amount);
        // The comparison holds only for a readable zero; an unreadable text is still reported,
        // adding nothing to sum.
        if (value == 0.0)
            return;  // nothing is lost with a zero
        // Amounts arrive row by row, so each asset with something off the axis gets one entry; the
        // new item uses row 0, which no asset row has.
        if (dropped.empty() || dropped.back().row != row)
            dropped.push_back({row, title, 0, year, year, 0});
        DeprOffAxis& entry = dropped.back();
        entry.firstYear = std::min(entry.firstYear, year);
        entry.lastYear = std::max(entry.lastYear, year);
        ++entry.count;
        entry.sum += value.value_or(0);
    };
    // Only asset rows are checked, never the total row, and each cell is dated from the
    // worksheet's own base sheetBase.
    const int lastItem = sheet.Rows() - 2;
    for (int r = 1; r <= lastItem; ++r) {
        for (int c = kDeprFirstYearColumn; c < sheet.Cols(); ++c)
            note(r, sheet.Text(r, kDeprTitleColumn), qint64(sheetBase) + c - kDeprFirstYearColumn, sheet.Text(r, c));
    }
    if (item) {
        // The item's amount i belongs to year startYear + i.
        for (size_t i = 0; i < item->amounts.size(); ++i)
            note(0, item->title, qint64(item->startYear) + qint64(i), item->amounts[i]);
    }
    return dropped;
}

std::vector<QString> DeprYearlyAmounts(const std::vector<double>& amounts, DeprPeriodType type, QStringView sFormat,
                                       const QLocale& locale)
{
    // Periods per year: 12 months, 365 days, otherwise the amounts are yearly already.
    const size_t perYear = type == DeprPeriodType::Month ? 12 : type == DeprPeriodType::Day ? 365 : 1;
    // Rounded up, so a part year gets its own entry: 30 monthly amounts give 3 years of 12, 12 and
    // 6 months.
    std::vector<QString> years((amounts.size() + perYear - 1) / perYear);
    for (size_t y = 0; y < years.size(); ++y) {
        double sum = 0;
        const size_t end = std::min(amounts.size(), (y + 1) * perYear);
        for (size_t p = y * perYear; p < end; ++p)
            sum += amounts[p];
        years[y] = FormatNumber(sum, sFormat, locale);
    }
    return years;
}

int AddDeprItem(GridModel& sheet, const DeprItem& item, int baseYear, QStringView sFormat, const QLocale& locale)
{
    // A sheet without its total row gets one first, so there is always a row to reuse.
    if (sheet.Rows() < 2)
        sheet.SetRows(2);
    const int row = LastRow(sheet);  // the old total row becomes the new asset
    sheet.SetRows(row + 2);
    const int cols = sheet.Cols();
    // Clears the old total texts from the title column on; column 0 is renumbered below.
    for (int c = kDeprTitleColumn; c < cols; ++c)
        sheet.SetText(row, c, QString());
    sheet.SetText(row, kDeprTitleColumn, item.title);
    sheet.SetText(row + 1, kDeprTitleColumn, QStringLiteral("Total"));
    SetTextIfChanged(sheet, 0, kDeprBasisColumn, QStringLiteral("Basis"));
    // Renumbers every asset row, the new one included.
    for (int r = 1; r <= row; ++r)
        SetTextIfChanged(sheet, r, 0, QString::number(r));

    sheet.SetText(row, kDeprBasisColumn, item.basis);
    for (size_t i = 0; i < item.amounts.size(); ++i) {
        const qint64 column = DeprYearColumn(int(i) + 1, item.startYear, baseYear);
        // Amounts outside the axis are left out, which is what DeprAmountsOffAxis reports
        // beforehand.
        if (column >= kDeprFirstYearColumn && column < cols)
            sheet.SetText(row, int(column), item.amounts[i]);
    }
    FormatDeprRows(sheet, row, row + 1);  // the rows above keep theirs
    DeprTotals(sheet, sFormat, locale);
    return row;
}

void DeprTotals(GridModel& sheet, QStringView sFormat, const QLocale& locale)
{
    const int last = LastRow(sheet);
    // With fewer than two rows there is no total row to write.
    if (last < 1)
        return;
    const ShownNumberReader reader(locale);
    for (int c = kDeprBasisColumn; c < sheet.Cols(); ++c) {
        double sum = 0;
        bool any = false;
        // Only asset rows are summed; texts no reader can read are skipped.
        for (int r = 1; r < last; ++r) {
            const QString& text = sheet.Cell(r, c).text;
            if (text.isEmpty())
                continue;
            if (const std::optional<double> value = reader.Locale(text)) {
                sum += *value;
                any = true;
            }
        }
        // A column with no readable amount gets an empty total rather than a zero.
        sheet.SetText(last, c, any ? FormatNumber(sum, sFormat, locale) : QString());
    }
}

void ClearDeprWorksheet(GridModel& sheet)
{
    // Cutting to the header and growing back leaves a single empty total row, whatever the old
    // rows held.
    sheet.SetRows(1);
    sheet.SetRows(2);
    FormatDeprWorksheet(sheet);
}

std::optional<int> MoveDeprItem(GridModel& sheet, int row, int step)
{
    const int last = LastRow(sheet);
    const int target = row + step;
    // Only a step of one row, and neither row may be the header or the total row; anything else
    // changes nothing and gives no row.
    if ((step != 1 && step != -1) || row < 1 || row >= last || target < 1 || target >= last)
        return std::nullopt;
    // Swaps the two rows cell by cell across all columns and returns the row the asset now sits
    // on.
    for (int c = 0; c < sheet.Cols(); ++c) {
        const QString text = sheet.Text(row, c);
        sheet.SetText(row, c, sheet.Text(target, c));
        sheet.SetText(target, c, text);
    }
    return target;
}

bool IsDeprWorksheetShape(const GridModel& sheet)
{
    // From a bare header-and-total sheet up to kDeprMaxItems assets, with every column before the
    // first year and at most kDeprMaxYears year columns.
    return sheet.Rows() >= 2 && sheet.Rows() <= kDeprMaxItems + 2 && sheet.Cols() >= kDeprFirstYearColumn
        && sheet.Cols() <= kDeprFirstYearColumn + kDeprMaxYears;
}

std::optional<int> ReadDeprYear(QStringView text, const QLocale& locale)
{
    // A year between kDeprEarliestYear and kDeprLatestYear, both included.
    return WholeNumber(text, kDeprEarliestYear, kDeprLatestYear, locale);
}

std::optional<int> ReadDeprYears(QStringView text, const QLocale& locale)
{
    return WholeNumber(text, kDeprMinYears, kDeprMaxYears, locale);
}
