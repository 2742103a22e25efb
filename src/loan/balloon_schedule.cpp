/*
 * Fills a sheet with the repayment schedule of a balloon loan's effective principal. The
 * preparation runs once on an empty sheet and sets the captions, the column count and the row-1
 * running-sum and balance formulas. Each build then clears rows 2 and below, writes the row-1
 * numbers and the helper cells H1 and H2, puts the payment and the remaining share into every
 * later row, and lays the row formulas down to the row count. A build expects the preparation to
 * have run, since it writes no formulas into row 1.
 */
#include "loan/balloon_schedule.h"

#include "common/sheet/sheet.h"
#include "loan/loan_schedule.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace BalloonCol;

// Each entry pairs a column with the formula of a row after the first. $H$1 (the rate) and $H$2
// (the effective principal) stay fixed, and the other references point at the same or the previous
// row.
constexpr ColumnFormula kRowFormulas[] = {
    {Interest, u"G1*$H$1"},    // the previous balance earns a period's interest
    {Principal, u"E2-C2"},     // payment less interest
    {Balance, u"$H$2*I2"},
    {CumPrincipal, u"B1+A2"},
    {CumInterest, u"D1+C2"},
    {CumPayment, u"F1+E2"},
};

}  // namespace

void PrepareBalloonScheduleSheet(Sheet& schedule)
{
    static const char16_t* const captions[] = {u"Principal", u"Cumulative", u"Interest", u"Cumulative",
                                               u"Payment",   u"Cumulative", u"Balance"};
    Sheet::Batch batch(schedule);
    for (int col = Principal; col <= Balance; ++col)
        schedule.SetColumnCaption(col, QString::fromUtf16(captions[col - 1]));
    schedule.SetMaxCol(Balance);
    schedule.SetMaxRow(0);
    schedule.SetFormula(1, CumPrincipal, QStringLiteral("A1"));
    schedule.SetFormula(1, CumInterest, QStringLiteral("C1"));
    schedule.SetFormula(1, CumPayment, QStringLiteral("E1"));
    schedule.SetFormula(1, Balance, QStringLiteral("$H$2-A1"));
}

int BuildBalloonSchedule(Sheet& schedule, const BalloonScheduleInputs& in)
{
    Sheet::Batch batch(schedule);
    // The larger of the used and the declared row count is cleared, so no rows are left over when
    // a new schedule is shorter than the last one. Row 1 is kept, because its formulas exist only
    // from the preparation.
    const int used = std::max(schedule.LastUsedRow(), schedule.MaxRow());
    if (used >= 2)
        schedule.Clear({{2, Principal}, {used, Share}}, Sheet::ClearWhat::Contents);

    const double a = in.payment;
    const double e = in.effectivePrincipal;
    const double i = in.ratePerPeriod;
    const bool finite = std::isfinite(a) && std::isfinite(e) && std::isfinite(i) && std::isfinite(in.periods);
    // The row count is n rounded to nearest with ties to even under the default rounding mode, and
    // capped at the sheet's row limit. For example, 59.5 gives 60 and 60.5 also gives 60. A
    // non-finite input or n <= 0 gives 0 rows.
    const int rows = finite && in.periods > 0.0 ? int(std::min(std::nearbyint(in.periods), double(kSheetMaxRows))) : 0;
    schedule.SetMaxRow(rows);

    // Row 1 has no previous balance, so its interest is charged on E itself. For example, A =
    // 1000, E = 40000 and i = 0.01 give interest 400 and principal 600.
    schedule.SetNumber(1, Principal, finite ? a - e * i : 0.0);
    schedule.SetNumber(1, Interest, finite ? e * i : 0.0);
    schedule.SetNumber(1, Payment, finite ? a : 0.0);
    schedule.SetNumber(1, Helper, finite ? i : 0.0);
    schedule.SetNumber(2, Helper, finite ? e : 0.0);
    for (int r = 2; r <= rows; ++r) {
        schedule.SetNumber(r, Payment, a);
        // In the last row the share is set to 0, so the balance G ends at exactly 0 instead of at
        // a leftover from the closed form.
        schedule.SetNumber(r, Share, r == rows ? 0.0 : RemainingShare(i, double(rows), r));
    }
    FillColumnFormulas(schedule, kRowFormulas, rows);
    schedule.Select({{1, 1}, {1, 1}});
    schedule.SetActiveCell(1, 1);
    return rows;
}
