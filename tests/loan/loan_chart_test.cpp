/*
 * Tests the loan chart fillers against schedules built by the real loan schedule code. The
 * cumulative chart is expected to take one row per whole year plus a last row for any remainder,
 * and the per-payment chart one row per schedule row. The label composer turns the last cumulative
 * row into totals and percentage shares, which feed the summary chart. Each test fills the shared
 * ChartModel from the fixture's Sheet, so the schedule must be built before any Fill call. Chart
 * values are checked against the same Sheet cells they came from.
 */
#include "loan/loan_chart.h"

#include "common/chart/chart_model.h"
#include "common/sheet/sheet.h"
#include "loan/loan_schedule.h"
#include "loan/loan_solver.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace ScheduleCol;

// Schedules of 200,000 at 7.5 % built by the loan schedule itself.
class LoanChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the default locale to C so the expected texts, written with comma grouping and a
        // decimal point, don't depend on the machine running the tests.
        QLocale::setDefault(QLocale::c());
        PrepareScheduleSheet(schedule);
    }

    void Build(double periods, double perYear = 12.0)
    {
        // The annual 7.5 % is split per payment, e.g. 0.00625 a month. The payment is then solved
        // so the schedule is level; over 360 months this gives the 1,398.43 used below.
        const LoanReading in{200000.0, 0.075 / perYear, periods, 0.0};
        const LoanReading loan = SolveLoan(CalculatedField::Payment, in, false, perYear).values;
        BuildLoanSchedule(schedule, {loan.amount, loan.payment, loan.ratePerPeriod, periods, DateStep::Monthly,
                                     QDate(2003, 1, 31)});
    }

    Sheet schedule;
    ChartModel chart;
};

TEST_F(LoanChartTest, CumulativeRowsPerYearAndTheRest)
{
    struct Case {
        double periods;
        double perYear;
        int rows;
        int lastLabel;
        int lastTableRow;  // the schedule row the last chart row shows
        int secondTableRow;
    };
    // Worked cases: 126 months give ten yearly rows (12 to 120) and row 126, so 11 chart rows. At
    // 26 a year, 60 payments give rows 26, 52 and then 60. Terms of a year or less get one chart
    // row per payment.
    const Case cases[] = {
        {360, 12, 30, 30, 360, 24},  // 30 years monthly: rows 12, 24, ..., 360
        {126, 12, 11, 11, 126, 24},  // 10.5 years: ten whole years and the last row
        {6, 12, 6, 6, 6, 2},         // less than a year: one row per payment
        {12, 12, 12, 12, 12, 2},     // exactly a year (q = m): one row per payment
        {60, 26, 3, 3, 60, 52},      // bi-weekly: 2 whole years, then row 60
    };
    for (const Case& c : cases) {
        Build(c.periods, c.perYear);
        FillCumulativeChart(chart, schedule, c.perYear);
        ASSERT_EQ(chart.Rows(), c.rows) << c.periods;
        EXPECT_EQ(chart.SeriesCount(), 2);
        EXPECT_EQ(chart.SeriesLabel(0), QStringLiteral("Principal"));
        EXPECT_EQ(chart.SeriesLabel(1), QStringLiteral("Interest"));
        EXPECT_EQ(chart.RowLabel(0), QStringLiteral("1"));
        EXPECT_EQ(chart.RowLabel(c.rows - 1), QString::number(c.lastLabel)) << c.periods;
        EXPECT_DOUBLE_EQ(*chart.Value(c.rows - 1, 0), schedule.Number(c.lastTableRow, CumPrincipal)) << c.periods;
        EXPECT_DOUBLE_EQ(*chart.Value(c.rows - 1, 1), schedule.Number(c.lastTableRow, CumInterest)) << c.periods;
        // The second chart row pins the step between sampled table rows: 24 for yearly sampling of
        // monthly loans, 52 bi-weekly, and 2 when every payment is shown.
        EXPECT_DOUBLE_EQ(*chart.Value(1, 1), schedule.Number(c.secondTableRow, CumInterest)) << c.periods;
    }
    // The full term repays the amount.
    Build(360);
    FillCumulativeChart(chart, schedule, 12);
    // Chart row 29 is year 30, table row 360, where the cumulative principal reaches the whole
    // amount to within a cent.
    EXPECT_NEAR(*chart.Value(29, 0), 200000.0, 0.01);
}

TEST_F(LoanChartTest, PerPaymentAndSummary)
{
    Build(360);
    FillPerPaymentChart(chart, schedule);
    ASSERT_EQ(chart.Rows(), 360);
    EXPECT_EQ(chart.RowLabel(359), QStringLiteral("360"));
    EXPECT_DOUBLE_EQ(*chart.Value(0, 0), schedule.Number(1, Principal));
    EXPECT_DOUBLE_EQ(*chart.Value(359, 1), schedule.Number(360, Interest));

    // Totals are rounded to whole dollars: interest of 303,434.45 shows as $303,434, and principal
    // plus interest as $503,434. The payment text is passed in as it is to be shown.
    const LoanChartLabels labels = ComposeLoanChartLabels(
        schedule, 200000.0, {QStringLiteral("Months"), QStringLiteral("Monthly Payment"), QStringLiteral("1,398.43")});
    EXPECT_EQ(labels.paymentsLine, QStringLiteral("360 Months, Monthly Payment= $1,398.43"));
    EXPECT_EQ(labels.totals[0], QStringLiteral("$200,000"));
    EXPECT_EQ(labels.totals[1], QStringLiteral("$303,434"));
    EXPECT_EQ(labels.totals[2], QStringLiteral("$503,434"));
    EXPECT_EQ(labels.totalsLine, QStringLiteral("Total Principal: $200,000  Total Interest: $303,434"));

    // The summary chart has a single row, whose second value is the interest total taken from the
    // labels.
    FillSummaryChart(chart, 200000.0, labels.interest);
    ASSERT_EQ(chart.Rows(), 1);
    EXPECT_EQ(chart.RowLabel(0), QStringLiteral("Total Payment"));
    EXPECT_DOUBLE_EQ(*chart.Value(0, 1), labels.interest);
}

// Shares are rounded to whole percent each, so they need not add up to 100.
TEST_F(LoanChartTest, SharesRoundToWholePercent)
{
    struct Case {
        double principal;
        double interest;
        const char* principalShare;
        const char* interestShare;
    };
    // 79 of 200 is 39.5 %, which shows as 40 %, and 121 of 200 is 60.5 %, which shows as 61 %.
    // With both amounts zero, the shares read N/A.
    const Case cases[] = {
        {79, 121, "40%", "61%"},          // 39.5 % and 60.5 %: 101 together
        {200000, 303434.45, "40%", "60%"},
        {1000, 0, "100%", "0%"},           // a zero-rate loan
        {0, 0, "N/A", "N/A"},              // nothing to share
    };
    for (const Case& c : cases) {
        // A one-row sheet holding only the cumulative interest is enough here, since the principal
        // is passed in directly.
        Sheet one;
        one.SetMaxRow(1);
        one.SetNumber(1, CumInterest, c.interest);
        const LoanChartLabels labels = ComposeLoanChartLabels(one, c.principal, {});
        EXPECT_EQ(labels.shares[0], QString::fromLatin1(c.principalShare)) << c.principal;
        EXPECT_EQ(labels.shares[1], QString::fromLatin1(c.interestShare)) << c.principal;
    }
}

}  // namespace
