#pragma once

#include "loan/payment_frequency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <span>

class Sheet;

// Columns of the amortization schedule (1-based). J, K and L are outside the
// shown columns: J1 holds the periodic rate and J2 the amount; K(r) the share
// of the amount the level payments leave owed after row r; L(r) what the
// extra payments up to row r-1 have taken off the balance of row r, with interest.
namespace ScheduleCol {
constexpr int Date = 1, Principal = 2, CumPrincipal = 3, Interest = 4, CumInterest = 5, Payment = 6,
              CumPayment = 7, Balance = 8, Extra = 9, Helper = 10, Share = 11, ExtraEffect = 12;
}

// Share of a level-payment loan still owed after k of n periods at periodic
// rate i (a fraction): (1 - (1+i)^-(n-k)) / (1 - (1+i)^-n), or (n-k)/n at
// i = 0. Written with expm1/log1p so that no two near-equal powers are
// subtracted: a balance rebuilt from the previous one loses every digit once
// (1+i)^n nears 1e16, this keeps them all. NaN at i <= -1.
double RemainingShare(double i, double n, double k);

// A live formula of a schedule column, written for row 2 without a leading
// "=" as the sheet has always shown it; later rows shift with it.
struct ColumnFormula {
    int col;  // 1-based
    const char16_t* text;
};

// Fills rows 2..lastRow of each column with its formula: one compiled
// formula per column, since every row's formula differs only in its row numbers.
void FillColumnFormulas(Sheet& schedule, std::span<const ColumnFormula> formulas, int lastRow);

// Inputs of a schedule: the loan as the last calculation left it.
struct ScheduleInputs {
    double amount = 0.0;         // P
    double payment = 0.0;        // A per period
    double ratePerPeriod = 0.0;  // i as a fraction
    double periods = 0.0;        // n; the schedule has round(n) rows, ties to even
    DateStep dateStep = DateStep::Monthly;
    QDate startDate;
};

// Sets the column captions and hidden helper column of an empty schedule sheet
// (also what a new sheet shows before the first calculation).
void PrepareScheduleSheet(Sheet& schedule);

// Date of payment row (1-based) from the start date: calendar steps keep the
// start day, lowered to the month's last day where it does not exist; weekly
// and bi-weekly steps add 7 or 14 days per row.
QDate PaymentDate(QDate start, DateStep step, int row);

// Rebuilds the schedule from scratch: row 1 numbers, rows 2.. live formulas,
// dates as "mm/dd/yyyy" texts, column I zeros. The balance of rows 2.. is
// H(r) = $J$2 * K(r) - L(r), the level balance less the effect of the
// extras, L(r) = (L(r-1) + I(r-1)) * (1 + $J$1): unlike H(r-1) - B(r) - I(r-1)
// it does not multiply every rounding by (1+i) per row. Returns the row count.
int BuildLoanSchedule(Sheet& schedule, const ScheduleInputs& in);

// Cuts the schedule at the first row from 2 whose balance is a number <= 0:
// that row pays off the rest and becomes the last. Returns the row, or 0 when
// the balance stays positive to the end.
int ApplyPayoff(Sheet& schedule);

// The pay-off note, "-> 287 Months".
QString PayoffNote(int row, const QString& periodWord);

// Fills the year summary (one row per calendar year: A year, B/D/F sums, C/E/G/H
// the schedule's values at the year's last payment) from the schedule.
void BuildYearSummary(const Sheet& schedule, Sheet& summary);

// Sets the captions of an empty year summary sheet.
void PrepareYearSummarySheet(Sheet& summary);

// Columns copied by "Copy All" (1-based, ascending).
QList<int> CopyAllColumns(bool fromSchedule, bool addPrincipalShown, bool cumulativesShown);

// Fills scratch with a heading row of source's captions over the source rows,
// only the given columns, side by side (column 1 as text, the others as
// numbers in moneyFormat), and selects all of it. Returns the filled range's
// clipboard text.
QString FillCopyAllSheet(const Sheet& source, const QList<int>& columns, Sheet& scratch, const QString& moneyFormat);

// Total of the numbers in the selection of sheet; a selection running past
// row 16383 (whole columns) stops at the sheet's row count. Texts, errors and
// empty cells count 0.
double SelectionTotal(const Sheet& sheet);
