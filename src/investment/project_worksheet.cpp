#include "investment/project_worksheet.h"

#include "common/grid/grid_model.h"
#include "common/numbers/number_reading.h"
#include "common/sheet/sheet_types.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

// The line whose row gets no total: a sum of prices means nothing.
const QString kUnitPriceLabel = QStringLiteral("x Unit Price");
// Colour 35 of the classic workbook palette, light green.
constexpr quint32 kHeaderFill = 0xCCFFCC;
const QString kMoneyFormat = QStringLiteral("#,##0.00");

// fx rows of the lines that take formulas.
constexpr int kUnitsRow = 5;
constexpr int kPriceRow = 6;
constexpr int kRevenueRow = 7;
constexpr int kOtherIncomeRow = 8;
constexpr int kTaxableRow = 12;
constexpr int kNetIncomeRow = 14;
constexpr int kAddBackRow = 15;
constexpr int kCapitalRow = 16;
constexpr int kCashFlowRow = 17;

// The worksheet rows the ticked fx lines took so far. Lines are written in
// fx-row order and a formula asks only about lines above its own, so a line
// is ticked exactly when it has taken a row.
struct Lines {
    std::map<int, int> sheetRow;
    bool Ticked(int fxRow) const { return sheetRow.contains(fxRow); }
};

QString Ref(const QString& col, int row)
{
    return col + QString::number(row);
}

// Taxable income in column col at worksheet row r: the income (revenue and
// other income, whichever are ticked) less every row between it and r, never
// below 0. Nothing when neither income line is ticked: the user fills it in.
QString TaxableFormula(const Lines& lines, const QString& col, int r)
{
    const bool revenue = lines.Ticked(kRevenueRow);
    const bool other = lines.Ticked(kOtherIncomeRow);
    if (!revenue && !other)
        return {};
    const int s = lines.sheetRow.at(revenue ? kRevenueRow : kOtherIncomeRow);
    QString e = Ref(col, s);
    int next = s + 1;
    if (revenue && other)
        e += u'+' + Ref(col, next++);
    for (int j = next; j <= r - 1; ++j)
        e += u'-' + Ref(col, j);
    return QStringLiteral("=IF(%1<0,0,%1)").arg(e);
}

// The formula of fx line fxRow in year column col at worksheet row r, or
// nothing when the line is one the user fills in.
QString LineFormula(const Lines& lines, int fxRow, const QString& col, int r, const QString& tax)
{
    switch (fxRow) {
    case kRevenueRow:
        if (lines.Ticked(kUnitsRow) && lines.Ticked(kPriceRow))
            return u'=' + Ref(col, r - 2) + u'*' + Ref(col, r - 1);
        return {};
    case kTaxableRow: return TaxableFormula(lines, col, r);
    case kFxTaxLineRow:
        if (lines.Ticked(kTaxableRow))
            return u'=' + Ref(col, r - 1) + u'*' + tax;
        return {};
    case kNetIncomeRow:
        if (lines.Ticked(kTaxableRow) && lines.Ticked(kFxTaxLineRow))
            return u'=' + Ref(col, r - 2) + u'-' + Ref(col, r - 1);
        return {};
    case kCashFlowRow:
        if (!lines.Ticked(kNetIncomeRow) || !lines.Ticked(kCapitalRow))
            return {};
        if (lines.Ticked(kAddBackRow))
            return u'=' + Ref(col, r - 3) + u'+' + Ref(col, r - 2) + u'-' + Ref(col, r - 1);
        return u'=' + Ref(col, r - 2) + u'-' + Ref(col, r - 1);
    default: return {};
    }
}

}  // namespace

QString TaxLineLabel(const QString& rateText)
{
    return QStringLiteral("-Tax @") + rateText;
}

ProjectDefinition ReadProjectDefinition(const GridModel& fx)
{
    ProjectDefinition definition;
    definition.years = fx.Text(kFxYearsRow, kFxValueCol);
    definition.yearCaption = fx.Text(kFxYearCaptionRow, kFxValueCol);
    definition.title = fx.Text(kFxTitleRow, kFxValueCol);
    definition.taxRate = fx.Text(kFxTaxRateRow, kFxValueCol);
    for (int row = kFxFirstLineRow; row < fx.Rows(); ++row)
        definition.lines.push_back(
            {row, fx.Text(row, kFxLabelCol), fx.Cell(row, kFxCheckCol).check == CellCheck::Checked});
    return definition;
}

ProjectWorksheet BuildProjectWorksheet(const ProjectDefinition& definition)
{
    ProjectWorksheet out;
    const std::optional<double> years = TypedNumber(definition.years, NumberKind::Plain).value;
    if (!years) {
        out.error = QStringLiteral("The number of years \"%1\" is not a number.").arg(definition.years);
        return out;
    }
    // Rounded half to even, as the count always was.
    const double rounded = std::nearbyint(*years);
    if (rounded > kProjectMaxYears) {
        out.error = QStringLiteral("The number of years must not exceed %1.").arg(kProjectMaxYears);
        return out;
    }
    const int n = rounded < 1 ? 1 : int(rounded);
    const std::optional<double> rate = TypedNumber(definition.taxRate, NumberKind::Rate).value;
    if (!rate) {
        out.error = QStringLiteral("The tax rate \"%1\" is not a number.").arg(definition.taxRate);
        return out;
    }
    // A tax takes no more than the taxable income and never adds to it.
    if (*rate < 0.0 || *rate > 100.0) {
        out.error = QStringLiteral("The tax rate \"%1\" must lie between 0 % and 100 %.").arg(definition.taxRate);
        return out;
    }
    const double percent = std::round(*rate * 100) / 100;
    const QString tax = QString::number(percent / 100, 'g', 15);

    ExportSheet& sheet = out.sheet;
    const int totalCol = n + 2;

    // Header: the title in B1, the year row 2 with its caption, 1 ... N and "Total".
    sheet.SetText(1, 2, definition.title);
    sheet.Format(1, 2).bold = true;
    sheet.Format(1, 2).fontSize = 18;
    sheet.SetText(2, 1, definition.yearCaption);
    for (int year = 1; year <= n; ++year)
        sheet.SetNumber(2, year + 1, year);
    sheet.SetText(2, totalCol, QStringLiteral("Total"));
    for (int col = 1; col <= totalCol; ++col) {
        ExportFormat& format = sheet.Format(2, col);
        format.fill = kHeaderFill;
        format.centered = true;
        format.top = format.bottom = ExportBorder::Medium;
    }

    std::vector<QString> letters(size_t(totalCol) + 1);
    for (int col = 1; col <= totalCol; ++col)
        letters[size_t(col)] = ColumnLetters(col);

    Lines lines;

    // One row per ticked line, from row 3.
    int r = 3;
    int labelWidth = std::max(12, int(definition.yearCaption.size()));
    for (const ProjectLine& line : definition.lines) {
        if (!line.ticked)
            continue;
        lines.sheetRow[line.fxRow] = r;
        sheet.SetText(r, 1, line.label);
        labelWidth = std::max(labelWidth, int(line.label.size()));
        for (int col = 2; col <= n + 1; ++col) {
            const QString formula = LineFormula(lines, line.fxRow, letters[size_t(col)], r, tax);
            if (!formula.isEmpty())
                sheet.SetFormula(r, col, formula);
        }
        ++r;
    }
    const int last = r - 1;
    sheet.SetColumnWidth(1, std::min(labelWidth, 60) + 2);
    if (last < 3) {
        sheet.Select(3, 2);
        return out;
    }

    const QString& lastYear = letters[size_t(n + 1)];
    for (int j = 3; j <= last; ++j) {
        if (sheet.Text(j, 1) != kUnitPriceLabel)
            sheet.SetFormula(j, totalCol, QStringLiteral("=SUM(B%1:%2%1)").arg(QString::number(j), lastYear));
        for (int col = 2; col <= totalCol; ++col)
            sheet.Format(j, col).numberFormat = kMoneyFormat;
    }
    for (int col = 1; col <= totalCol; ++col) {
        ExportFormat& format = sheet.Format(last, col);
        format.top = ExportBorder::Medium;
        format.bottom = ExportBorder::Double;
    }
    sheet.Select(last, 2);
    return out;
}
