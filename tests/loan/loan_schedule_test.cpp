/*
 * Checks the amortization schedule that BuildLoanSchedule writes into a Sheet: closed-form
 * balances and running sums, the live per-row formulas, payment dates for each DateStep, how an
 * extra payment flows into later rows, and how ApplyPayoff cuts the rows at the first zero
 * balance. The fixture prepares a schedule sheet and a year-summary sheet before each test. Build
 * rebuilds into that same schedule, so a later Build must replace whatever an earlier one left.
 * BuildYearSummary, FillCopyAllSheet and SelectionTotal are checked against a schedule already
 * built this way.
 */
#include "loan/loan_schedule.h"

#include "common/format/number_format.h"
#include "common/sheet/sheet.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ScheduleCol;

// 200,000 at 7.5 % over 360 months; A from the closed form P i / (1 - (1+i)^-n).
constexpr double kAmount = 200000.0;
// Monthly rate per period: 0.075 / 12 = 0.00625, so the first interest is 200,000 x 0.00625 =
// 1,250.
constexpr double kRate = 0.075 / 12.0;
// About 1,398.43 a month; 360 of them make the cumulative payment the full-term test expects.
const double kPayment = kAmount * kRate / (1.0 - std::pow(1.0 + kRate, -360.0));

class LoanScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pins the default locale so typed texts such as "10,000" and shown texts such as
        // "1,250.00" do not follow the machine's locale.
        QLocale::setDefault(QLocale::c());
        // Each test gets newly prepared sheets; within a test they are reused, so every Build
        // writes over the same schedule.
        PrepareScheduleSheet(schedule);
        PrepareYearSummarySheet(summary);
    }

    // Returns the row count that BuildLoanSchedule reports. Periods is a double because a solved
    // term may carry a fraction, e.g. 359.6 rounds to 360 rows. The defaults are a 31 January
    // start, which exercises month-end clamping, monthly steps and the full 360-month term.
    int Build(QDate start = QDate(2003, 1, 31), DateStep step = DateStep::Monthly, double periods = 360)
    {
        return BuildLoanSchedule(schedule, {kAmount, kPayment, kRate, periods, step, start});
    }

    Sheet schedule;
    Sheet summary;
};

TEST_F(LoanScheduleTest, FullTermEndsAtZero)
{
    // One row per period; after the last payment the balance, the principal paid and the interest
    // paid all close to within a cent.
    EXPECT_EQ(Build(), 360);
    EXPECT_EQ(schedule.MaxRow(), 360);
    EXPECT_NEAR(schedule.Number(360, Balance), 0.0, 0.01);
    EXPECT_NEAR(schedule.Number(360, CumPrincipal), kAmount, 0.01);
    EXPECT_NEAR(schedule.Number(360, CumPayment), 360 * kPayment, 1e-6);
    // Interest in total is what was paid beyond the principal: 360 x 1,398.43 - 200,000, roughly
    // 303,434.
    EXPECT_NEAR(schedule.Number(360, CumInterest), schedule.Number(360, CumPayment) - kAmount, 0.01);
    // Row 1 is exact: interest 1,250 and balance 200,000 - (1,398.43 - 1,250), about 199,851.57.
    EXPECT_DOUBLE_EQ(schedule.Number(1, Interest), kAmount * kRate);
    EXPECT_DOUBLE_EQ(schedule.Number(1, Balance), kAmount - (kPayment - kAmount * kRate));
}

TEST_F(LoanScheduleTest, RowsHoldTheLiveFormulas)
{
    Build();
    EXPECT_EQ(schedule.FormulaText(5, Interest), QStringLiteral("=(H4-I4)*$j$1"));
    EXPECT_EQ(schedule.FormulaText(5, Principal), QStringLiteral("=F5-D5"));
    EXPECT_EQ(schedule.FormulaText(5, Balance), QStringLiteral("=$j$2*K5-L5"));
    // The extra carried forward grows by one period's interest in each row and is subtracted from
    // the balance.
    EXPECT_EQ(schedule.FormulaText(5, ExtraEffect), QStringLiteral("=(L4+I4)*(1+$j$1)"));
    // Running principal and running payment both add the previous row's extra, so an extra counts
    // in the row after the one it is entered in.
    EXPECT_EQ(schedule.FormulaText(5, CumPrincipal), QStringLiteral("=C4+B5+I4"));
    EXPECT_EQ(schedule.FormulaText(5, CumInterest), QStringLiteral("=E4+D5"));
    EXPECT_EQ(schedule.FormulaText(5, CumPayment), QStringLiteral("=G4+F5+I4"));
    // Row 1 has no previous row: its running principal is just its principal, and its balance is a
    // plain value rather than a formula.
    EXPECT_EQ(schedule.FormulaText(1, CumPrincipal), QStringLiteral("=B1"));
    EXPECT_FALSE(schedule.HasFormula(1, Balance));
    // Payments are written as values, not formulas.
    EXPECT_FALSE(schedule.HasFormula(7, Payment));
    // The helper column holds the per-period rate in row 1 and the amount in row 2; these are the
    // $j$1 and $j$2 that the formulas read.
    EXPECT_DOUBLE_EQ(schedule.Number(1, Helper), kRate);
    EXPECT_DOUBLE_EQ(schedule.Number(2, Helper), kAmount);
}

// Terms from 1 to 500 years, monthly, at 7.5 % and 0 %. The reference
// balance is the closed form P ((1+i)^n - (1+i)^k) / ((1+i)^n - 1) in long
// double; totals are n A - P. Every row stays within a cent of it, the last
// ends at 0.00 and the running sums are right to the cent.
TEST_F(LoanScheduleTest, LongTermsEndAtZeroToTheCent)
{
    struct Case {
        int years;
        double annualRate;
    };
    // A 500-year term gives 6,000 rows, where rounding in the live formulas would build up most.
    // The 0 % case takes the divide-evenly branch of both reference formulas.
    const Case cases[] = {{1, 0.075}, {30, 0.075}, {250, 0.075}, {500, 0.075}, {500, 0.06}, {250, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.years << " years at " << c.annualRate);
        const int n = c.years * 12;
        // The reference values are computed in long double so that the reference itself adds no
        // error at the half-cent tolerance.
        const long double i = c.annualRate / 12.0L;
        const long double vn = std::pow(1.0L + i, (long double)n);
        // The level payment as P i (1+i)^n / ((1+i)^n - 1), equal to the closed form above. At 0 %
        // it is P / n, e.g. 200,000 / 3,000 for 250 years.
        const long double a = i == 0 ? kAmount / (long double)n : kAmount * i * vn / (vn - 1.0L);
        ASSERT_EQ(BuildLoanSchedule(schedule, {kAmount, double(a), double(i), double(n), DateStep::Monthly, {2003, 1, 31}}),
                  n);
        // Formats the column so that ShownText rounds to cents; the last balance must show "0.00",
        // not merely be near zero.
        schedule.SetColumnFormat(Balance, QStringLiteral("##,##0.00"));
        EXPECT_EQ(schedule.ShownText(n, Balance), QStringLiteral("0.00"));
        double interest = 0.0;
        for (int k = 1; k <= n; ++k) {
            const long double vk = std::pow(1.0L + i, (long double)k);
            // Closed-form balance after k payments; at 0 % it falls by P / n in each row.
            const long double owed = i == 0 ? kAmount * (n - k) / (long double)n : kAmount * (vn - vk) / (vn - 1.0L);
            // Half a cent, so every row must round to the same cent as the exact balance.
            ASSERT_NEAR(schedule.Number(k, Balance), double(owed), 0.005) << k;
            ASSERT_NEAR(schedule.Number(k, CumPrincipal), double(kAmount - owed), 0.005) << k;
            // Summing the per-row interest checks the rows themselves, apart from the CumInterest
            // column.
            interest += schedule.Number(k, Interest);
        }
        const double totalInterest = double(n * a - kAmount);
        EXPECT_NEAR(schedule.Number(n, CumInterest), totalInterest, 0.005);
        EXPECT_NEAR(interest, totalInterest, 0.005);
        EXPECT_NEAR(schedule.Number(n, CumPayment), double(n * a), 0.005);
    }
}

TEST_F(LoanScheduleTest, RebuildReplacesALongerSchedule)
{
    // Builds a 6,001-row schedule first, so the next build must clear rows 361 to 6,001.
    Build(QDate(2003, 1, 31), DateStep::Monthly, 6001);
    Build(QDate(2003, 1, 31), DateStep::Monthly, 359.6);  // a solved term rounds to 360 rows
    // Both the row count and the last used row drop to 360, so nothing of the longer schedule is
    // left below.
    EXPECT_EQ(schedule.MaxRow(), 360);
    EXPECT_EQ(schedule.LastUsedRow(), 360);
    // 359.4 rounds down to 359 rows.
    EXPECT_EQ(Build(QDate(2003, 1, 31), DateStep::Monthly, 359.4), 359);
    // Zero periods builds no payment rows.
    EXPECT_EQ(Build(QDate(2003, 1, 31), DateStep::Monthly, 0), 0);
    EXPECT_EQ(schedule.LastUsedRow(), 1);  // only the row-1 running sums stay
}

TEST_F(LoanScheduleTest, DatesStepPerFrequency)
{
    struct Case {
        QDate start;
        DateStep step;
        int row;
        const char* expected;
    };
    // Dates are counted from the start, not from the previous row. From 31 January the rows run to
    // 28 February, then 31 March again, and to 29 February in 2004. Quarterly steps do the same
    // (30 November, 29 February, 30 May), and so do yearly steps from a leap day (28 February
    // 2005, then 29 February 2008).
    const Case cases[] = {
        {{2003, 1, 31}, DateStep::Monthly, 1, "01/31/2003"}, {{2003, 1, 31}, DateStep::Monthly, 2, "02/28/2003"},
        {{2003, 1, 31}, DateStep::Monthly, 3, "03/31/2003"}, {{2003, 1, 31}, DateStep::Monthly, 4, "04/30/2003"},
        {{2003, 1, 31}, DateStep::Monthly, 13, "01/31/2004"}, {{2003, 1, 31}, DateStep::Monthly, 14, "02/29/2004"},
        {{2003, 12, 18}, DateStep::Weekly, 2, "12/25/2003"}, {{2003, 12, 18}, DateStep::Weekly, 3, "01/01/2004"},
        {{2003, 12, 18}, DateStep::BiWeekly, 2, "01/01/2004"}, {{2003, 11, 30}, DateStep::Quarterly, 2, "02/29/2004"},
        {{2003, 11, 30}, DateStep::Quarterly, 3, "05/30/2004"}, {{2003, 8, 31}, DateStep::SemiAnnual, 2, "02/29/2004"},
        {{2003, 12, 31}, DateStep::BiMonthly, 2, "02/29/2004"}, {{2004, 2, 29}, DateStep::Yearly, 2, "02/28/2005"},
        {{2004, 2, 29}, DateStep::Yearly, 5, "02/29/2008"},
    };
    for (const Case& c : cases) {
        // 20 rows reach every row the cases check; the highest is row 14.
        Build(c.start, c.step, 20);
        EXPECT_EQ(schedule.ShownText(c.row, Date), QString::fromLatin1(c.expected))
            << c.start.toString(Qt::ISODate).toStdString() << " row " << c.row;
    }
}

TEST_F(LoanScheduleTest, WeeklyDatesRunSevenDaysApartAcrossTheYearEnd)
{
    Build(QDate(2003, 12, 1), DateStep::Weekly, 60);
    for (int r = 2; r <= 60; ++r) {
        // Reads the shown dates back with Qt's MM/dd/yyyy so the gap between rows is a day count.
        // Each pair must be 7 days apart, including across the December-to-January change.
        const QDate previous = QDate::fromString(schedule.ShownText(r - 1, Date), QStringLiteral("MM/dd/yyyy"));
        const QDate current = QDate::fromString(schedule.ShownText(r, Date), QStringLiteral("MM/dd/yyyy"));
        ASSERT_EQ(previous.daysTo(current), 7) << r;
    }
}

// The schedule writes its dates row after row; they must be the dates of
// PaymentDate for every step, across month ends, leap days and year ends.
TEST_F(LoanScheduleTest, EveryRowDateIsThePaymentDate)
{
    // Each step is run against three starts: a 31st, a leap day and a date just before a year end.
    for (DateStep step : {DateStep::Monthly, DateStep::BiMonthly, DateStep::Quarterly, DateStep::SemiAnnual,
                          DateStep::Yearly, DateStep::Weekly, DateStep::BiWeekly}) {
        for (QDate start : {QDate(2003, 1, 31), QDate(2004, 2, 29), QDate(1999, 12, 30)}) {
            // 600 periods; only the rows Build reports are compared.
            const int rows = Build(start, step, 600);
            // PaymentDate gives the date for a row number directly, so each row's text must match
            // it however many rows came before.
            for (int r = 1; r <= rows; ++r)
                ASSERT_EQ(schedule.ShownText(r, Date), FormatDate(PaymentDate(start, step, r), u"mm/dd/yyyy"))
                    << start.toString(Qt::ISODate).toStdString() << " step " << int(step) << " row " << r;
        }
    }
}

TEST_F(LoanScheduleTest, ExtraPaymentFlowsIntoTheNextRow)
{
    Build();
    // Row 13 before the extra, kept for comparison after the recalculation.
    const double d13 = schedule.Number(13, Interest);
    const double b13 = schedule.Number(13, Principal);
    const double h13 = schedule.Number(13, Balance);
    // Typed text with a thousands separator. The schedule recalculates at once, so row 13 already
    // reflects the extra.
    schedule.EnterTyped(12, Extra, QStringLiteral("10,000"));
    // With no earlier extra, the carried effect in row 13 is 10,000 x 1.00625 = 10,062.5. Interest
    // falls by 62.5, principal rises by 62.5 and the balance falls by 10,062.5.
    EXPECT_NEAR(schedule.Number(13, Interest), d13 - kRate * 10000, 1e-6);
    EXPECT_NEAR(schedule.Number(13, Principal), b13 + kRate * 10000, 1e-6);
    EXPECT_NEAR(schedule.Number(13, Balance), h13 - (10000 + kRate * 10000), 1e-6);
    // 10,000 early shortens the loan: the cut falls on the first row without a balance.
    const int row = ApplyPayoff(schedule);
    // ApplyPayoff returns the row it cut at. Here that row comes after the extra and before row
    // 360; the row before it still owes, and the cut row owes exactly 0.
    ASSERT_GT(row, 13);
    ASSERT_LT(row, 360);
    EXPECT_GT(schedule.Number(row - 1, Balance), 0.0);
    EXPECT_EQ(schedule.Number(row, Balance), 0.0);
    // MaxRow equals the cut row, so the later rows are gone.
    EXPECT_EQ(schedule.MaxRow(), row);
}

TEST_F(LoanScheduleTest, PayoffCutsTheSchedule)
{
    Build();
    // Everything but 500 paid as an extra at row 286: row 287 finishes the loan.
    const double h286 = schedule.Number(286, Balance);
    // Leaves exactly 500 owing for row 287.
    schedule.SetNumber(286, Extra, h286 - 500);
    const double c286 = schedule.Number(286, CumPrincipal);
    // Interest for row 287 before the cut is 500 x 0.00625 = 3.125, which the cut must leave
    // unchanged.
    const double d287 = schedule.Number(287, Interest);
    EXPECT_EQ(ApplyPayoff(schedule), 287);
    EXPECT_EQ(schedule.MaxRow(), 287);
    EXPECT_EQ(schedule.Number(287, Balance), 0.0);
    // The cut row pays only the 500 that is left as principal, and keeps its interest formula.
    EXPECT_NEAR(schedule.Number(287, Principal), 500, 1e-6);
    EXPECT_NEAR(schedule.Number(287, Interest), d287, 1e-9);  // keeps its formula
    EXPECT_TRUE(schedule.HasFormula(287, Interest));
    // The payment becomes principal plus interest instead of the level payment.
    EXPECT_NEAR(schedule.Number(287, Payment), schedule.Number(287, Principal) + schedule.Number(287, Interest), 1e-9);
    EXPECT_NEAR(schedule.Number(287, CumPrincipal), c286 + (h286 - 500) + 500, 1e-6);  // the extra counts
    // PayoffNote writes the row count and the given unit after an arrow.
    EXPECT_EQ(PayoffNote(287, QStringLiteral("Months")), QStringLiteral("-> 287 Months"));
}

TEST_F(LoanScheduleTest, PayoffWhenTheExtraExceedsTheBalance)
{
    Build();
    const double h286 = schedule.Number(286, Balance);
    // An extra 1,000 larger than the balance.
    schedule.SetNumber(286, Extra, h286 + 1000);
    EXPECT_EQ(ApplyPayoff(schedule), 287);
    // The extra is not taken: row 287 pays the whole row-286 balance as principal and charges
    // interest on all of it. In the "all but 500" case, by contrast, the interest fell to 500 x
    // rate.
    EXPECT_NEAR(schedule.Number(287, Principal), h286, 1e-6);
    EXPECT_NEAR(schedule.Number(287, Interest), kRate * h286, 1e-6);
    EXPECT_GT(schedule.Number(287, Interest), 0.0);
}

// The cumulative principal counts every extra payment once it has come off
// the balance, so C + H is the loan in every row; the cumulative payment is
// everything paid (G = C + E). Cases: an extra that shortens the loan, one
// that leaves 500 for the next row, one larger than the balance (not taken).
TEST_F(LoanScheduleTest, CumulativesCountTheExtraPrincipal)
{
    // Each case puts one extra on top of a fixed 2,500 at row 40. When ofBalance is set, extra is
    // an offset from that row's balance, so -500 leaves 500 owing and 1,000 overpays.
    struct Case {
        const char* what;
        int row;
        double extra;  // added to the balance of the row when `ofBalance`
        bool ofBalance;
        int payoff;  // expected cut, 0 = somewhere before the end
    };
    const Case cases[] = {
        {"10,000 early", 12, 10000, false, 0},
        {"all but 500", 286, -500, true, 287},
        {"more than the balance", 286, 1000, true, 287},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        schedule.SetNumber(40, Extra, 2500.0);
        // For "all but 500", for example, this is row 286's balance minus 500.
        const double extra = c.extra + (c.ofBalance ? schedule.Number(c.row, Balance) : 0.0);
        schedule.SetNumber(c.row, Extra, extra);
        // Live, before the cut: every row whose balance is still owed.
        for (int r = 1; r <= 360 && schedule.Number(r, Balance) > 0; ++r)
            ASSERT_NEAR(schedule.Number(r, CumPrincipal) + schedule.Number(r, Balance), kAmount, 1e-6) << r;

        // ApplyPayoff must cut after the row holding the case's extra. The loops below recheck C +
        // H = amount and G = C + E on every row that is kept.
        const int payoff = ApplyPayoff(schedule);
        ASSERT_GT(payoff, c.row);
        if (c.payoff) {
            EXPECT_EQ(payoff, c.payoff);
        }
        for (int r = 1; r <= payoff; ++r) {
            ASSERT_NEAR(schedule.Number(r, CumPrincipal) + schedule.Number(r, Balance), kAmount, 1e-6) << r;
            ASSERT_NEAR(schedule.Number(r, CumPayment),
                        schedule.Number(r, CumPrincipal) + schedule.Number(r, CumInterest), 1e-6)
                << r;
        }
        EXPECT_NEAR(schedule.Number(payoff, CumPrincipal), kAmount, 1e-6);
        // Everything paid: the payments and the extras taken off the balance.
        double paid = 0.0;
        for (int r = 1; r <= payoff; ++r)
            paid += schedule.Number(r, Payment);
        // Extras up to two rows before the cut always count. The extra just before the cut counts
        // only if it did not exceed that row's balance, which matches the "more than the balance"
        // case where it is not taken.
        for (int r = 1; r < payoff - 1; ++r)
            paid += schedule.Number(r, Extra);
        const double lastExtra = schedule.Number(payoff - 1, Extra);
        if (lastExtra <= schedule.Number(payoff - 1, Balance))
            paid += lastExtra;
        EXPECT_NEAR(schedule.Number(payoff, CumPayment), paid, 1e-6);

        // The year summary reads the same columns.
        BuildYearSummary(schedule, summary);
        // The summary's last row must carry the same final running principal and running payment
        // as the cut row.
        EXPECT_NEAR(summary.Number(summary.MaxRow(), CumPrincipal), kAmount, 1e-6);
        EXPECT_DOUBLE_EQ(summary.Number(summary.MaxRow(), CumPayment), schedule.Number(payoff, CumPayment));
    }
}

// A solved term with a fraction of a period rounds to whole rows; the last
// row pays what is due (balance plus interest) and ends at zero. A whole
// term keeps the level payment to the last row. The last row stays live.
TEST_F(LoanScheduleTest, LastRowSettlesAFractionalTerm)
{
    struct Case {
        double periods;
        int rows;
    };
    for (const Case& c : {Case{359.6, 360}, Case{359.4, 359}, Case{360, 360}, Case{0.6, 1}}) {
        SCOPED_TRACE(c.periods);
        // The payment for the given term; with 359.6 periods it is slightly above the 360-month
        // level payment.
        const double payment = kAmount * kRate / (1.0 - std::pow(1.0 + kRate, -c.periods));
        // 359.6 and 0.6 round up to whole rows, and 359.4 rounds down.
        ASSERT_EQ(BuildLoanSchedule(schedule, {kAmount, payment, kRate, c.periods, DateStep::Monthly, {2003, 1, 31}}),
                  c.rows);
        schedule.SetColumnFormat(Payment, QStringLiteral("##,##0.00"));
        schedule.SetColumnFormat(Balance, QStringLiteral("##,##0.00"));
        const int n = c.rows;
        EXPECT_EQ(schedule.ShownText(n, Balance), QStringLiteral("0.00"));
        // What the last row owes: the previous balance, or the whole amount when there is only one
        // row, as in the 0.6 case.
        const double owed = n > 1 ? schedule.Number(n - 1, Balance) : kAmount;
        // The last row pays that balance plus one period's interest on it.
        EXPECT_NEAR(schedule.Number(n, Payment), owed + schedule.Number(n, Interest), 1e-6);
        EXPECT_NEAR(schedule.Number(n, Interest), owed * kRate, 1e-6);
        const QString level = FormatNumber(payment, QStringLiteral("##,##0.00"));
        // Every earlier row shows the level payment to the cent.
        for (int r = 1; r < n; ++r)
            ASSERT_EQ(schedule.ShownText(r, Payment), level) << r;
        // Only a whole term also keeps the level payment in the last row; a fractional term is
        // held only to the owed-plus-interest check above.
        if (c.periods == std::floor(c.periods)) {
            EXPECT_EQ(schedule.ShownText(n, Payment), level);
        }
        EXPECT_NEAR(schedule.Number(n, CumPrincipal), kAmount, 1e-6);
    }

    // An extra payment that does not finish the loan early: the last row follows it.
    const double payment = kAmount * kRate / (1.0 - std::pow(1.0 + kRate, -359.6));
    // Rebuilds the 359.6 case, then adds 10 at row 12.
    BuildLoanSchedule(schedule, {kAmount, payment, kRate, 359.6, DateStep::Monthly, {2003, 1, 31}});
    const double lastPayment = schedule.Number(360, Payment);
    schedule.SetNumber(12, Extra, 10.0);
    // The last row stays at zero after the edit because its payment is live.
    EXPECT_EQ(schedule.Number(360, Balance), 0.0);
    // The 10 carried from row 12 to row 360 grows over 348 periods to 10 x 1.00625^348, and the
    // last payment falls by that much.
    EXPECT_NEAR(schedule.Number(360, Payment), lastPayment - 10.0 * std::pow(1.0 + kRate, 348), 1e-6);
    EXPECT_NEAR(schedule.Number(360, CumPrincipal), kAmount, 1e-6);
    // The loan still runs to row 360, so ApplyPayoff cuts at 360 and removes nothing.
    EXPECT_EQ(ApplyPayoff(schedule), 360);
    EXPECT_EQ(schedule.MaxRow(), 360);
}

TEST_F(LoanScheduleTest, TextTypedAsExtraIsNoPayoff)
{
    Build();
    // Text that is not a number makes the balance formulas after it evaluate to errors.
    schedule.EnterTyped(12, Extra, QStringLiteral("abc"));
    EXPECT_TRUE(schedule.Value(13, Balance).IsError());
    // An error balance is not a zero balance, so ApplyPayoff returns 0 and leaves all 360 rows.
    EXPECT_EQ(ApplyPayoff(schedule), 0);
    EXPECT_EQ(schedule.MaxRow(), 360);
}

TEST_F(LoanScheduleTest, YearSummaryFromANovemberStart)
{
    // A 15 November start gives 2 payments in 2003, 12 in each year from 2004 to 2032 (348 in
    // all), and 360 - 350 = 10 in 2033. That makes 31 summary rows.
    Build(QDate(2003, 11, 15));
    BuildYearSummary(schedule, summary);
    // Payments: 2 in 2003, 12 a year after, 10 in 2033.
    ASSERT_EQ(summary.MaxRow(), 31);
    // Column 1 of the summary shows the year.
    EXPECT_EQ(summary.ShownText(1, 1), QStringLiteral("2003"));
    EXPECT_NEAR(summary.Number(1, Payment), 2 * kPayment, 1e-6);
    EXPECT_NEAR(summary.Number(1, Principal), schedule.Number(1, Principal) + schedule.Number(2, Principal), 1e-6);
    // A year's balance is the balance after its last payment, which is row 2 for 2003. The running
    // interest for 2004 is that of row 14, December 2004.
    EXPECT_DOUBLE_EQ(summary.Number(1, Balance), schedule.Number(2, Balance));
    EXPECT_EQ(summary.ShownText(2, 1), QStringLiteral("2004"));
    EXPECT_NEAR(summary.Number(2, Payment), 12 * kPayment, 1e-6);
    EXPECT_DOUBLE_EQ(summary.Number(2, CumInterest), schedule.Number(14, CumInterest));
    EXPECT_EQ(summary.ShownText(31, 1), QStringLiteral("2033"));
    EXPECT_NEAR(summary.Number(31, Payment), 10 * kPayment, 1e-6);
    EXPECT_NEAR(summary.Number(31, Balance), 0.0, 0.01);

    // An empty schedule gives an empty summary.
    Build(QDate(2003, 11, 15), DateStep::Monthly, 0);
    BuildYearSummary(schedule, summary);
    EXPECT_EQ(summary.MaxRow(), 0);
}

TEST_F(LoanScheduleTest, CopyAllColumnSets)
{
    using Cols = QList<int>;
    // Columns 1, 2, 4, 6 and 8 (Date, Principal, Interest, Payment, Balance) appear in every case
    // shown. The third flag adds the running sums 3, 5 and 7, and column 9 appears only when the
    // first two flags are both set.
    EXPECT_EQ(CopyAllColumns(true, true, true), (Cols{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(CopyAllColumns(true, true, false), (Cols{1, 2, 4, 6, 8, 9}));
    EXPECT_EQ(CopyAllColumns(true, false, true), (Cols{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(CopyAllColumns(true, false, false), (Cols{1, 2, 4, 6, 8}));
    EXPECT_EQ(CopyAllColumns(false, true, true), (Cols{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(CopyAllColumns(false, true, false), (Cols{1, 2, 4, 6, 8}));

    Build(QDate(2003, 1, 31), DateStep::Monthly, 3);
    Sheet scratch;
    // Writes three rows of the basic columns, formatted "##,##0.00", into a scratch sheet. The
    // returned text separates cells with tabs and ends lines with CRLF.
    const QString text = FillCopyAllSheet(schedule, CopyAllColumns(true, false, false), scratch, "##,##0.00");
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One header line plus one line per row.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Date\tPrincipal\tInterest\tPayment\tBalance"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("01/31/2003\t"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\t1,250.00\t"))) << lines[1].toStdString();  // 200,000 x 0.625 %
}

TEST_F(LoanScheduleTest, SelectionTotalStopsAtTheShownCells)
{
    Build(QDate(2003, 1, 31), DateStep::Monthly, 12);
    // One whole column: the twelve level payments.
    schedule.SelectCols(Payment, Payment);
    EXPECT_NEAR(SelectionTotal(schedule), 12 * kPayment, 1e-6);
    // Whole rows: the helper column J (rate, amount) is not counted.
    schedule.SelectRows(2, 2);
    // A whole row sums only its shown numbers. The Date text and the unset Extra add nothing, and
    // J2 (200,000) is left out.
    EXPECT_NEAR(SelectionTotal(schedule), schedule.Number(2, Principal) + schedule.Number(2, CumPrincipal)
                                              + schedule.Number(2, Interest) + schedule.Number(2, CumInterest)
                                              + kPayment + schedule.Number(2, CumPayment)
                                              + schedule.Number(2, Balance),
                1e-6);
    // Two date cells, which hold text rather than numbers.
    schedule.Select({{1, Date}, {2, Date}});
    EXPECT_EQ(SelectionTotal(schedule), 0.0);  // date texts count 0
}

}  // namespace
