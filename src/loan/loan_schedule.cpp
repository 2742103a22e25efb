#include "loan/loan_schedule.h"

#include "common/format/number_format.h"
#include "common/sheet/sheet.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace ScheduleCol;

const QString kDatePattern = QStringLiteral("mm/dd/yyyy");

// Appends the decimal digits of a positive row number.
void AppendNumber(QString& text, int number)
{
    char16_t digits[12];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (count > 0)
        text.append(QChar(digits[--count]));
}

// The live formulas of rows 2 and below.
constexpr ColumnFormula kRowFormulas[] = {
    // D: (H(r-1) - I(r-1)) * $j$1: an extra payment of the previous period earns no interest.
    {Interest, u"(H1-I1)*$j$1"},
    // B: F(r) - D(r)
    {Principal, u"F2-D2"},
    // L: the extras so far, each grown by the interest it no longer bears.
    {ExtraEffect, u"(L1+I1)*(1+$j$1)"},
    // H: the level balance less the extras' effect; equal to H(r-1) - B(r) - I(r-1).
    {Balance, u"$j$2*K2-L2"},
    // C and G also count the previous row's extra payment, which came off
    // this row's balance, so C + H is the loan and G everything paid.
    {CumPrincipal, u"C1+B2+I1"},
    {CumInterest, u"E1+D2"},
    {CumPayment, u"G1+F2+I1"},
};

int MonthsPerStep(DateStep step)
{
    switch (step) {
    case DateStep::Yearly: return 12;
    case DateStep::SemiAnnual: return 6;
    case DateStep::Quarterly: return 3;
    case DateStep::BiMonthly: return 2;
    case DateStep::Monthly: return 1;
    default: return 0;
    }
}

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// The "mm/dd/yyyy" texts of the payment dates, row after row, with the same
// steps as PaymentDate but without a date object per row.
class DateTexts {
public:
    DateTexts(QDate start, DateStep step)
        : step(step), months(MonthsPerStep(step)), startDay(start.day()), year(start.year()), month(start.month()),
          day(start.day())
    {
    }

    // The date of the next row (the start date first).
    QString Next()
    {
        QString text = Text();
        if (months > 0) {
            month += months;
            year += (month - 1) / 12;
            month = (month - 1) % 12 + 1;
            day = std::min(startDay, DaysInMonth(year, month));
        } else {
            day += step == DateStep::BiWeekly ? 14 : 7;
            while (day > DaysInMonth(year, month)) {
                day -= DaysInMonth(year, month);
                if (++month > 12) {
                    month = 1;
                    ++year;
                }
            }
        }
        return text;
    }

private:
    QString Text() const
    {
        if (year < 1000 || year > 9999)
            return FormatDate(QDate(year, month, day), kDatePattern);
        char16_t text[10] = {char16_t(u'0' + month / 10), char16_t(u'0' + month % 10), u'/',
                             char16_t(u'0' + day / 10),   char16_t(u'0' + day % 10),   u'/'};
        for (int k = 9, y = year; k >= 6; --k, y /= 10)
            text[k] = char16_t(u'0' + y % 10);
        return QString(reinterpret_cast<const QChar*>(text), 10);
    }

    DateStep step;
    int months;
    int startDay;
    int year;
    int month;
    int day;
};

// The year of a "mm/dd/yyyy" text: the number after the last "/".
int YearOfDateText(const QString& text)
{
    const qsizetype slash = text.lastIndexOf(u'/');
    return QStringView(text).mid(slash + 1).toInt();
}

// Row n pays off what is left, live: principal the balance less the previous
// extra, payment that principal plus its interest, balance zero. The balance
// subtracts in the principal's own order so that it comes out exactly 0.
void SettleLastRow(Sheet& schedule, int n)
{
    QString owed(u'H');
    AppendNumber(owed, n - 1);
    owed.append(u"-I");
    AppendNumber(owed, n - 1);
    QString payment(u'B');
    AppendNumber(payment, n);
    payment.append(u"+D");
    AppendNumber(payment, n);
    QString balance = owed;
    balance.append(u"-B");
    AppendNumber(balance, n);
    schedule.SetFormula(n, Principal, owed);
    schedule.SetFormula(n, Payment, payment);
    schedule.SetFormula(n, Balance, balance);
}

void ClearUsed(Sheet& sheet, int lastCol)
{
    const int rows = std::max(sheet.LastUsedRow(), sheet.MaxRow());
    if (rows > 0)
        sheet.Clear({{1, 1}, {rows, lastCol}}, Sheet::ClearWhat::Contents);
}

}  // namespace

double RemainingShare(double i, double n, double k)
{
    if (i == 0.0)
        return (n - k) / n;
    if (!(i > -1.0))
        return std::nan("");
    // 1 - (1+i)^-m = -expm1(-m log1p(i))
    const double rate = std::log1p(i);
    return std::expm1(-(n - k) * rate) / std::expm1(-n * rate);
}

void FillColumnFormulas(Sheet& schedule, std::span<const ColumnFormula> formulas, int lastRow)
{
    for (const ColumnFormula& f : formulas)
        schedule.FillFormula(f.col, 2, lastRow, QString::fromUtf16(f.text));
}

void PrepareScheduleSheet(Sheet& schedule)
{
    static const char16_t* const captions[] = {u"Date",     u"Principal", u"Cumulative", u"Interest", u"Cumulative",
                                               u"Payment",  u"Cumulative", u"Balance",   u"Add. Prncpl"};
    Sheet::Batch batch(schedule);
    for (int col = Date; col <= Extra; ++col)
        schedule.SetColumnCaption(col, QString::fromUtf16(captions[col - 1]));
    schedule.SetMaxCol(Extra);
    schedule.SetMaxRow(0);
    schedule.SetFormula(1, CumPrincipal, QStringLiteral("=B1"));
    schedule.SetFormula(1, CumInterest, QStringLiteral("=D1"));
    schedule.SetFormula(1, CumPayment, QStringLiteral("=F1"));
}

void PrepareYearSummarySheet(Sheet& summary)
{
    static const char16_t* const captions[] = {u"Year",    u"Principal",  u"Cumulative", u"Interest",
                                               u"Cumulative", u"Payment", u"Cumulative", u"Balance"};
    Sheet::Batch batch(summary);
    for (int col = 1; col <= 8; ++col)
        summary.SetColumnCaption(col, QString::fromUtf16(captions[col - 1]));
    summary.SetMaxCol(8);
    summary.SetMaxRow(0);
}

QDate PaymentDate(QDate start, DateStep step, int row)
{
    const int k = row - 1;
    switch (step) {
    case DateStep::Weekly: return start.addDays(qint64(k) * 7);
    case DateStep::BiWeekly: return start.addDays(qint64(k) * 14);
    default:
        // QDate lowers a day the month lacks to the month's last day, and
        // every row steps from the start, so 01/31 gives 02/28 then 03/31.
        return start.addMonths(k * MonthsPerStep(step));
    }
}

int BuildLoanSchedule(Sheet& schedule, const ScheduleInputs& in)
{
    const double p = in.amount;
    const double a = in.payment;
    const double i = in.ratePerPeriod;
    const double whole = std::isfinite(in.periods) ? std::nearbyint(in.periods) : 0.0;
    const int rows = int(std::clamp(whole, 0.0, double(kSheetMaxRows)));
    const QDate start = in.startDate.isValid() ? in.startDate : QDate::currentDate();

    Sheet::Batch batch(schedule);
    // Every cell of rows 1..rows is written below; only a longer schedule's
    // rows need clearing.
    const int used = std::max(schedule.LastUsedRow(), schedule.MaxRow());
    if (used > rows)
        schedule.Clear({{rows + 1, 1}, {used, ExtraEffect}}, Sheet::ClearWhat::Contents);
    if (rows == 0)
        schedule.Clear({{1, 1}, {1, ExtraEffect}}, Sheet::ClearWhat::Contents);
    schedule.SetMaxRow(rows);
    schedule.SetFormula(1, CumPrincipal, QStringLiteral("=B1"));
    schedule.SetFormula(1, CumInterest, QStringLiteral("=D1"));
    schedule.SetFormula(1, CumPayment, QStringLiteral("=F1"));
    if (rows == 0)
        return 0;

    // A solved term with a fraction of a period: the level payment does not
    // fit the rounded row count, so the last row pays what is due instead.
    const bool settleLastRow = std::isfinite(in.periods) && in.periods != whole;
    // Over a whole term the level balance ends at exactly 0; a fractional
    // term is settled by the last row.
    const double term = std::isfinite(in.periods) && in.periods > 0.0 ? in.periods : double(rows);
    const bool endsWhole = !settleLastRow && whole == double(rows);
    DateTexts dates(start, in.dateStep);
    for (int r = 1; r <= rows; ++r) {
        schedule.SetText(r, Date, dates.Next());
        schedule.SetNumber(r, Payment, a);
        schedule.SetNumber(r, Extra, 0.0);
        schedule.SetNumber(r, Share, r == rows && endsWhole ? 0.0 : RemainingShare(i, term, r));
    }
    schedule.SetNumber(1, ExtraEffect, 0.0);
    const double principal1 = settleLastRow && rows == 1 ? p : a - p * i;
    schedule.SetNumber(1, Principal, principal1);
    schedule.SetNumber(1, Interest, p * i);
    if (settleLastRow && rows == 1)
        schedule.SetNumber(1, Payment, p + p * i);
    schedule.SetNumber(1, Helper, i);
    schedule.SetNumber(2, Helper, p);
    schedule.SetNumber(1, Balance, rows == 1 && endsWhole ? 0.0 : p - principal1);
    FillColumnFormulas(schedule, kRowFormulas, rows);
    if (settleLastRow && rows > 1)
        SettleLastRow(schedule, rows);
    return rows;
}

int ApplyPayoff(Sheet& schedule)
{
    const int rows = schedule.MaxRow();
    int r = 0;
    for (int row = 2; row <= rows; ++row) {
        // An error or a text in the balance (a text typed as an extra
        // payment) is no pay-off.
        const CellValue balance = schedule.Value(row, Balance);
        if (balance.IsNumber() && balance.number <= 0.0) {
            r = row;
            break;
        }
    }
    if (r == 0)
        return 0;

    // Everything is read before the first write, so the sheet recalculates once.
    const double previousBalance = schedule.Number(r - 1, Balance);
    const double previousExtra = schedule.Number(r - 1, Extra);
    double interest = schedule.Number(r, Interest);
    double principal = previousBalance - previousExtra;
    const bool keepInterest = previousExtra <= previousBalance;
    if (!keepInterest) {
        // The extra payment exceeds the balance: the last payment is the
        // balance and its interest, not the formula's negative interest.
        principal = previousBalance;
        interest = schedule.Number(1, Helper) * previousBalance;
    }
    const double payment = interest + principal;
    // The previous extra counts as paid when it came off the balance; one
    // larger than the balance is not taken, this row settles the loan instead.
    const double extraPaid = keepInterest ? previousExtra : 0.0;
    const double cumPrincipal = schedule.Number(r - 1, CumPrincipal) + principal + extraPaid;
    const double cumInterest = schedule.Number(r - 1, CumInterest) + interest;
    const double cumPayment = schedule.Number(r - 1, CumPayment) + payment + extraPaid;

    Sheet::Batch batch(schedule);
    schedule.SetNumber(r, Balance, 0.0);
    schedule.SetNumber(r, Principal, principal);
    if (!keepInterest)
        schedule.SetNumber(r, Interest, interest);
    schedule.SetNumber(r, Payment, payment);
    schedule.SetMaxRow(r);
    schedule.SetNumber(r, CumPrincipal, cumPrincipal);
    schedule.SetNumber(r, CumInterest, cumInterest);
    schedule.SetNumber(r, CumPayment, cumPayment);
    // The rows after the pay-off go: left in place, every row below would
    // recalculate from the new numbers of row r, only to stay out of view.
    if (rows > r)
        schedule.Clear({{r + 1, Date}, {rows, ExtraEffect}}, Sheet::ClearWhat::Contents);
    return r;
}

QString PayoffNote(int row, const QString& periodWord)
{
    return QStringLiteral("-> ") + QString::number(row) + QLatin1Char(' ') + periodWord;
}

void BuildYearSummary(const Sheet& schedule, Sheet& summary)
{
    Sheet::Batch batch(summary);
    ClearUsed(summary, 8);
    summary.SetColumnCaption(1, QStringLiteral("Year"));
    summary.SetColumnCaption(CumPayment, QStringLiteral("Cumulative"));
    summary.SetColumnCaption(Balance, QStringLiteral("Balance"));
    const int last = schedule.MaxRow();
    summary.SetMaxRow(last > 0 ? 1 : 0);
    if (last < 1)
        return;

    int summaryRow = 1;
    int year = YearOfDateText(schedule.Value(1, Date).text);
    summary.SetText(1, 1, QString::number(year));
    double p = schedule.Number(1, Principal);
    double t = schedule.Number(1, Interest);
    double s = schedule.Number(1, Payment);
    auto close = [&](int scheduleRow) {
        summary.SetNumber(summaryRow, Principal, p);
        summary.SetNumber(summaryRow, Interest, t);
        summary.SetNumber(summaryRow, Payment, s);
        for (int col : {CumPrincipal, CumInterest, CumPayment, Balance})
            summary.SetNumber(summaryRow, col, schedule.Number(scheduleRow, col));
    };

    int previousYear = year;
    for (int r = 2; r <= last; ++r) {
        const int rowYear = YearOfDateText(schedule.Value(r, Date).text);
        if (rowYear == previousYear) {
            p += schedule.Number(r, Principal);
            t += schedule.Number(r, Interest);
            s += schedule.Number(r, Payment);
        } else {
            close(r - 1);
            ++summaryRow;
            ++year;
            summary.SetMaxRow(summaryRow);
            summary.SetText(summaryRow, 1, QString::number(year));
            p = schedule.Number(r, Principal);
            t = schedule.Number(r, Interest);
            s = schedule.Number(r, Payment);
        }
        previousYear = rowYear;
    }
    close(last);
}

QList<int> CopyAllColumns(bool fromSchedule, bool addPrincipalShown, bool cumulativesShown)
{
    QList<int> columns = cumulativesShown ? QList<int>{Date, Principal, CumPrincipal, Interest, CumInterest, Payment,
                                                       CumPayment, Balance}
                                          : QList<int>{Date, Principal, Interest, Payment, Balance};
    if (fromSchedule && addPrincipalShown)
        columns.append(Extra);
    return columns;
}

QString FillCopyAllSheet(const Sheet& source, const QList<int>& columns, Sheet& scratch, const QString& moneyFormat)
{
    const int rows = source.MaxRow();
    const int cols = int(columns.size());
    Sheet::Batch batch(scratch);
    ClearUsed(scratch, std::max(cols, scratch.LastUsedCol()));
    scratch.SetMaxRow(rows + 1);
    scratch.SetMaxCol(cols);
    for (int k = 0; k < cols; ++k) {
        const int col = columns[k];
        scratch.SetText(1, k + 1, source.ColumnCaption(col));
        if (k > 0)
            scratch.SetColumnFormat(k + 1, moneyFormat);
        for (int r = 1; r <= rows; ++r) {
            if (k == 0)
                scratch.SetText(r + 1, 1, source.ShownText(r, col));
            else
                scratch.SetNumber(r + 1, k + 1, source.Number(r, col));
        }
    }
    const CellRange all{{1, 1}, {rows + 1, std::max(cols, 1)}};
    scratch.Select(all);
    return scratch.CopyText(all);
}

double SelectionTotal(const Sheet& sheet)
{
    CellRange range = sheet.Selection().range;
    if (range.last.row > 16383)
        range.last.row = sheet.MaxRow();
    range.last.col = std::min(range.last.col, sheet.MaxCol());
    double total = 0.0;
    for (int r = range.first.row; r <= range.last.row; ++r)
        for (int c = range.first.col; c <= range.last.col; ++c) {
            const CellValue value = sheet.Value(r, c);
            if (value.IsNumber())
                total += value.number;
        }
    return total;
}
