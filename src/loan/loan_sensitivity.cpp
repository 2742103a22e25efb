/*
 * Fills sensitivity tables: a grid of level payments, with rate columns against amount rows, rate
 * columns against term rows, or term columns against amount rows. Headers are written as formatted
 * texts first and read back for the payments, so every payment matches the figures shown at its
 * edges. A dash marks a header or payment with no value. The step lists and payment formats for
 * the table's choosers are built here as well.
 */
#include "loan/loan_sensitivity.h"

#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"
#include "common/sheet/sheet.h"

#include <cmath>

namespace {

// Written for a header or payment with no value, and read back as the sign of one.
const QString kDash = QStringLiteral("-");

// Payment per period of amount over n periods at periodic rate q:
// amount q (1+q)^n / ((1+q)^n - 1), or amount / n at q = 0; written with
// expm1 so that long terms do not overflow. Not finite when there is none.
double LevelPayment(double amount, double q, double n)
{
    // With n = 0 the result is infinite, and WritePayment shows it as a dash.
    if (q == 0.0)
        return amount / n;
    // -expm1(-n log1p q) is 1 - (1+q)^-n. For example, 1000 at q = 0.01 over 12 periods: 1 -
    // 1.01^-12 ≈ 0.1126, and 10 / 0.1126 ≈ 88.85.
    return amount * q / -std::expm1(-n * std::log1p(q));
}

// A rate that differs from 0 by floating-point noise only is 0.
double Snap(double value)
{
    // A base rate that comes out a hair below 0 would otherwise make RateHeader write a dash.
    return std::fabs(value) < 1e-8 ? 0.0 : value;
}

// Reading back the header texts, as the payments are computed from them.
double AmountFromHeader(const QString& text, const QLocale& locale)
{
    // Skips the leading "$" and reads the rest in the sheet's locale.
    return text == QStringLiteral("$0") ? 0.0 : LocaleNumberOr0(QStringView(text).mid(1), locale);
}

// A dash becomes -1, which the builders treat as no payment. Otherwise the "%" is dropped and the
// rate is made periodic: "6.000%" at 12 per year gives 0.005.
double PeriodicRateFromHeader(const QString& text, double periodsPerYear, const QLocale& locale)
{
    if (text == kDash)
        return -1.0;
    return LocaleNumberOr0(QStringView(text).chopped(1), locale) / periodsPerYear / 100.0;
}

// A dash becomes 0, which the builders treat as no payment.
double TermFromHeader(const QString& text, const QLocale& locale)
{
    return text == kDash ? 0.0 : LocaleNumberOr0(text, locale);
}

// A non-finite payment, such as one at term 0, is shown as a dash as well.
void WritePayment(Sheet& sheet, int row, int col, bool none, double payment, const QString& format)
{
    if (none || !std::isfinite(payment)) {
        sheet.SetText(row, col, kDash);
        return;
    }
    sheet.SetNumber(row, col, payment);
    sheet.SetCellFormat(row, col, format);
}

void PrepareTable(Sheet& sheet)
{
    sheet.SetMaxRow(kSensitivityRows);
    sheet.SetMaxCol(kSensitivityCols);
    sheet.SetColumnCaption(1, QStringLiteral(" "));
}

// The texts of list items, each written with its own pattern.
QStringList Texts(std::initializer_list<std::pair<double, const char16_t*>> items, const QLocale& locale)
{
    QStringList texts;
    for (const auto& [value, pattern] : items)
        texts.append(FormatNumber(value, pattern, locale));
    return texts;
}

}  // namespace

// !(amount > 0) also catches NaN. Rows read their amount back from this text, so payments use the
// whole-dollar figure shown.
QString AmountHeader(double amount, const QLocale& locale)
{
    if (!(amount > 0.0) || !std::isfinite(amount))
        return QStringLiteral("$0");
    return QStringLiteral("$") + FormatNumber(amount, u"#,##0", locale);
}

// 0 gives "0.000%"; only negative or non-finite rates get a dash.
QString RateHeader(double annualPercent, const QLocale& locale)
{
    if (annualPercent < 0.0 || !std::isfinite(annualPercent))
        return kDash;
    return FormatNumber(annualPercent, u"0.000", locale) + QLatin1Char('%');
}

QString TermHeader(double term, const QString& pattern, const QLocale& locale)
{
    if (!(term > 0.0) || !std::isfinite(term))
        return kDash;
    return FormatNumber(term, pattern, locale);
}

// Columns run from two rate steps below the rate, and rows from six amount steps below the amount.
// The loan itself therefore lands at column 4, row 8, the cell made active at the end. With
// periods 0 only the headers are written.
void BuildFixedTermTable(Sheet& sheet, double amount, double periods, double annualPercent, double rateStep,
                         double amountStep, double periodsPerYear, const QString& paymentFormat)
{
    const QLocale locale = sheet.Locale();
    Sheet::Batch batch(sheet);
    PrepareTable(sheet);
    const double baseRate = Snap(annualPercent - 2 * rateStep);
    const double baseAmount = amount - 6 * amountStep;
    for (int c = 2; c <= kSensitivityCols; ++c)
        sheet.SetText(1, c, RateHeader(Snap(baseRate + rateStep * (c - 2)), locale));
    for (int r = 2; r <= kSensitivityRows; ++r)
        sheet.SetText(r, 1, AmountHeader(baseAmount + amountStep * (r - 2), locale));
    if (periods == 0.0)
        return;
    for (int r = 2; r <= kSensitivityRows; ++r) {
        const double rowAmount = AmountFromHeader(sheet.Value(r, 1).text, locale);
        for (int c = 2; c <= kSensitivityCols; ++c) {
            const double q = PeriodicRateFromHeader(sheet.Value(1, c).text, periodsPerYear, locale);
            const bool none = q <= -1.0 || rowAmount <= 0.0;
            WritePayment(sheet, r, c, none, none ? 0.0 : LevelPayment(rowAmount, q, periods), paymentFormat);
        }
    }
    sheet.SetActiveCell(8, 4);
}

// Rows are terms in periods, six term steps below the loan's term at row 8, and the amount is
// fixed for every cell.
void BuildFixedLoanTable(Sheet& sheet, double amount, double periods, double annualPercent, double rateStep,
                         double termStep, double periodsPerYear, const QString& paymentFormat)
{
    const QLocale locale = sheet.Locale();
    const QString termPattern = QStringLiteral("#,##0");
    Sheet::Batch batch(sheet);
    PrepareTable(sheet);
    const double baseRate = Snap(annualPercent - 2 * rateStep);
    const double baseTerm = periods - 6 * termStep;
    for (int c = 2; c <= kSensitivityCols; ++c)
        sheet.SetText(1, c, RateHeader(Snap(baseRate + rateStep * (c - 2)), locale));
    for (int r = 2; r <= kSensitivityRows; ++r)
        sheet.SetText(r, 1, TermHeader(baseTerm + termStep * (r - 2), termPattern, locale));
    if (periods == 0.0)
        return;
    for (int r = 2; r <= kSensitivityRows; ++r) {
        const double term = TermFromHeader(sheet.Value(r, 1).text, locale);
        for (int c = 2; c <= kSensitivityCols; ++c) {
            const double q = PeriodicRateFromHeader(sheet.Value(1, c).text, periodsPerYear, locale);
            const bool none = q <= -1.0 || term <= 0.0 || amount <= 0.0;
            WritePayment(sheet, r, c, none, none ? 0.0 : LevelPayment(amount, q, term), paymentFormat);
        }
    }
    sheet.SetActiveCell(8, 4);
}

// Columns are terms, two steps below the loan's at column 4, and rows are amounts. The periodic
// rate is used directly rather than read from a header.
void BuildFixedRateTable(Sheet& sheet, double amount, double periods, double ratePerPeriod, double amountStep,
                         double termStep, const QString& paymentFormat)
{
    const QLocale locale = sheet.Locale();
    const QString termPattern = QStringLiteral("##0");
    Sheet::Batch batch(sheet);
    PrepareTable(sheet);
    const double baseTerm = periods - 2 * termStep;
    const double baseAmount = amount - 6 * amountStep;
    for (int c = 2; c <= kSensitivityCols; ++c)
        sheet.SetText(1, c, TermHeader(baseTerm + termStep * (c - 2), termPattern, locale));
    for (int r = 2; r <= kSensitivityRows; ++r)
        sheet.SetText(r, 1, AmountHeader(baseAmount + amountStep * (r - 2), locale));
    if (periods == 0.0)
        return;
    for (int r = 2; r <= kSensitivityRows; ++r) {
        const double rowAmount = AmountFromHeader(sheet.Value(r, 1).text, locale);
        for (int c = 2; c <= kSensitivityCols; ++c) {
            const double term = TermFromHeader(sheet.Value(1, c).text, locale);
            const bool none = rowAmount <= 0.0 || term <= 0.0 || ratePerPeriod <= -1.0;
            WritePayment(sheet, r, c, none, none ? 0.0 : LevelPayment(rowAmount, ratePerPeriod, term), paymentFormat);
        }
    }
    sheet.SetActiveCell(8, 4);
}

// Each step has its own pattern, so 0.125 keeps three decimals and 1 none; the list is followed by
// the default step's text. Both use the default locale.
StepList RateSteps()
{
    const QLocale locale;
    return {Texts({{0.125, u"0.000"}, {0.25, u"0.00"}, {0.5, u"0.0"}, {1, u"0"}, {1.25, u"0.00"}, {1.5, u"0.00"},
                   {2, u"0"}},
                  locale),
            FormatNumber(1, u"0", locale)};
}

StepList AmountSteps()
{
    const QLocale locale;
    return {Texts({{1000, u"#,###"}, {2000, u"#,###"}, {5000, u"#,###"}, {10000, u"#,###"}, {20000, u"#,###"}},
                  locale),
            FormatNumber(1000, u"#,###", locale)};
}

StepList TermSteps()
{
    const QLocale locale;
    return {Texts({{1, u"#,###"}, {4, u"#,###"}, {10, u"#,###"}, {12, u"#,###"}, {24, u"#,###"}, {50, u"#,###"},
                   {100, u"#,###"}},
                  locale),
            FormatNumber(12, u"#,###", locale)};
}

// Any count other than 0 or 1 gives two decimals.
QString SensitivityPaymentFormat(int decimals)
{
    switch (decimals) {
    case 0: return QStringLiteral("#,##0");
    case 1: return QStringLiteral("#,##0.0");
    default: return QStringLiteral("#,##0.00");
    }
}
