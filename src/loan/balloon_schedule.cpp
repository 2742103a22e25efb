#include "loan/balloon_schedule.h"

#include "common/sheet/sheet.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace BalloonCol;

// "X<a><op>Y<b>": a formula over two cells of rows a and b.
QString TwoCells(char16_t x, int a, QStringView op, char16_t y, int b)
{
    QString text;
    text.reserve(16);
    text.append(QChar(x)).append(QString::number(a)).append(op).append(QChar(y)).append(QString::number(b));
    return text;
}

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
    const int used = std::max(schedule.LastUsedRow(), schedule.MaxRow());
    if (used >= 2)
        schedule.Clear({{2, Principal}, {used, Helper}}, Sheet::ClearWhat::Contents);

    const double a = in.payment;
    const double e = in.effectivePrincipal;
    const double i = in.ratePerPeriod;
    const bool finite = std::isfinite(a) && std::isfinite(e) && std::isfinite(i) && std::isfinite(in.periods);
    const int rows = finite && in.periods > 0.0 ? int(std::min(std::nearbyint(in.periods), double(kSheetMaxRows))) : 0;
    schedule.SetMaxRow(rows);

    schedule.SetNumber(1, Principal, finite ? a - e * i : 0.0);
    schedule.SetNumber(1, Interest, finite ? e * i : 0.0);
    schedule.SetNumber(1, Payment, finite ? a : 0.0);
    schedule.SetNumber(1, Helper, finite ? i : 0.0);
    schedule.SetNumber(2, Helper, finite ? e : 0.0);
    for (int r = 2; r <= rows; ++r) {
        const int q = r - 1;
        schedule.SetNumber(r, Payment, a);
        schedule.SetFormula(r, Interest, QStringLiteral("G") + QString::number(q) + QStringLiteral("*$H$1"));
        schedule.SetFormula(r, Principal, TwoCells(u'E', r, u"-", u'C', r));
        schedule.SetFormula(r, Balance, TwoCells(u'G', q, u"-", u'A', r));
        schedule.SetFormula(r, CumPrincipal, TwoCells(u'B', q, u"+", u'A', r));
        schedule.SetFormula(r, CumInterest, TwoCells(u'D', q, u"+", u'C', r));
        schedule.SetFormula(r, CumPayment, TwoCells(u'F', q, u"+", u'E', r));
    }
    schedule.Select({{1, 1}, {1, 1}});
    schedule.SetActiveCell(1, 1);
    return rows;
}
