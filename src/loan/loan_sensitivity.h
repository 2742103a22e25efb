#pragma once

#include <QList>
#include <QLocale>
#include <QString>

class Sheet;

// The payment sensitivity tables: a 14 x 6 block whose row 1 (columns 2..6)
// and column 1 (rows 2..14) hold header texts and whose other cells hold the
// payment per period for that row and column, or "-" when it has none. Every
// payment is computed from the header texts as written (whole dollars, rates
// to three decimals, whole terms). paymentFormat is the cells' number format.

inline constexpr int kSensitivityRows = 14;
inline constexpr int kSensitivityCols = 6;

// Amounts x annual rates at the fixed number of periods (unrounded).
// annualPercent and rateStep in percent; nothing is computed when periods is 0.
void BuildFixedTermTable(Sheet& sheet, double amount, double periods, double annualPercent, double rateStep,
                         double amountStep, double periodsPerYear, const QString& paymentFormat);

// Terms (whole periods) x annual rates at the fixed amount.
void BuildFixedLoanTable(Sheet& sheet, double amount, double periods, double annualPercent, double rateStep,
                         double termStep, double periodsPerYear, const QString& paymentFormat);

// Amounts x terms (whole periods) at the fixed periodic rate (a fraction).
void BuildFixedRateTable(Sheet& sheet, double amount, double periods, double ratePerPeriod, double amountStep,
                         double termStep, const QString& paymentFormat);

// Header texts: "$200,000" ("$0" when not positive), "7.500%" ("-" when
// negative), terms "#,##0" or "##0" ("-" when not positive).
QString AmountHeader(double amount, const QLocale& locale);
QString RateHeader(double annualPercent, const QLocale& locale);
QString TermHeader(double term, const QString& pattern, const QLocale& locale);

// The items of a step list and the list's starting text.
struct StepList {
    QStringList items;
    QString initialText;
};
StepList RateSteps();    // cboIntIncr, cboIntIncr2: "0.125" ... "2", starting "1"
StepList AmountSteps();  // cboLoanIncr, cboLoanIncr2: "1,000" ... "20,000", starting "1,000"
StepList TermSteps();    // cboPeriIncr, cboPeriIncr2: "1" ... "100", starting "12"

// The payment cells' format for 0, 1 or 2 decimal places ("#,##0.00" for 2).
QString SensitivityPaymentFormat(int decimals);
