/*
 * Tests the functions that turn an annuity schedule into two ChartModels (a per-year schedule
 * chart and a one-row summary) and an AnnuityChartSummary of captions, amounts and a payment line.
 * Each test builds ScheduleLines by hand, as a year plus optional column values, so every result
 * can be checked by arithmetic. The cases cover the savings and payout layouts, missing columns,
 * an empty schedule and the thinning of long schedules to every kth year.
 */
#include "annuity/annuity_charts.h"

#include "common/chart/chart_model.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class AnnuityChartsTest : public ::testing::Test {
protected:
    // The C locale keeps grouping and formatting, as in "$4,600", independent of the host
    // machine's settings.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(AnnuityChartsTest, SavingsChartsFollowTheSchedule)
{
    // Savings lines carry three values per year. The second column is the "Total" series and the
    // summary's deposits; the third is the "Actual" series and the final value.
    const ScheduleLines lines{{1, {2200.0, 2200.0, 2262.0}},
                              {2, {1200.0, 3400.0, std::nullopt}},  // a value that overflowed
                              {3, {1200.0, 4600.0, 4861.37}}};
    ChartModel schedule;
    ChartModel summary;
    const AnnuityChartSummary result = FillSavingsCharts(lines, schedule, summary);

    ASSERT_EQ(schedule.Rows(), 3);
    ASSERT_EQ(schedule.SeriesCount(), 2);
    EXPECT_EQ(schedule.SeriesLabel(0), QStringLiteral("Total"));
    EXPECT_EQ(schedule.SeriesLabel(1), QStringLiteral("Actual"));
    EXPECT_EQ(schedule.RowLabel(2), QStringLiteral("3"));
    EXPECT_EQ(schedule.Value(1, 0), 3400.0);
    EXPECT_FALSE(schedule.Value(1, 1));  // no value, no point
    EXPECT_EQ(schedule.Value(2, 1), 4861.37);

    // The last value split into deposits and interest.
    EXPECT_EQ(summary.Rows(), 1);
    EXPECT_EQ(summary.RowLabel(0), QStringLiteral("Actual Value"));
    EXPECT_EQ(summary.SeriesLabel(0), QStringLiteral("Deposits"));
    EXPECT_EQ(summary.SeriesLabel(1), QStringLiteral("Interest"));
    EXPECT_EQ(summary.Value(0, 0), 4600.0);
    // The interest is 4861.37 − 4600 = 261.37, compared with a tolerance because of floating-point
    // subtraction.
    EXPECT_NEAR(*summary.Value(0, 1), 261.37, 1e-9);

    EXPECT_EQ(result.captions[0], QStringLiteral("Actual Value"));
    EXPECT_EQ(result.captions[2], QStringLiteral("Total Interest"));
    EXPECT_NEAR(result.amounts[2], 4861.37 - 4600.0, 1e-9);
    // Amounts in the line are rounded to whole dollars, so 4,861.37 shows as $4,861.
    EXPECT_EQ(result.paymentLine, QStringLiteral("Total Deposits: $4,600    Actual Value: $4,861"));
    EXPECT_EQ(SummaryAmount(result.amounts[2]), QStringLiteral("$261"));
}

TEST_F(AnnuityChartsTest, PayoutChartsSplitThePayoutsIntoPresentValueAndInterest)
{
    // Here the second column feeds the Balance series, and the first column is summed for the
    // total payouts: 12,000 + 12,000 + 3,500 = 27,500.
    const ScheduleLines lines{{1, {12000.0, 14000.0}}, {2, {12000.0, 3500.0}}, {3, {3500.0, 0.0}}};
    ChartModel schedule;
    ChartModel summary;
    // The present value, 25,000, is passed in and not read from the lines; interest is the total
    // minus it.
    const AnnuityChartSummary result = FillPayoutCharts(lines, 25000, schedule, summary);
    ASSERT_EQ(schedule.SeriesCount(), 1);
    EXPECT_EQ(schedule.SeriesLabel(0), QStringLiteral("Balance"));
    EXPECT_EQ(schedule.Rows(), 3);
    EXPECT_EQ(schedule.Value(0, 0), 14000.0);
    EXPECT_EQ(schedule.Value(2, 0), 0.0);
    // Total payouts 27,500 = present value 25,000 + interest 2,500.
    EXPECT_EQ(result.amounts[0], 27500.0);
    EXPECT_EQ(result.amounts[1], 25000.0);
    EXPECT_EQ(result.amounts[2], 2500.0);
    EXPECT_EQ(summary.SeriesLabel(0), QStringLiteral("PV"));
    EXPECT_EQ(summary.Value(0, 0), 25000.0);
    EXPECT_EQ(summary.Value(0, 1), 2500.0);
    EXPECT_EQ(summary.RowLabel(0), QStringLiteral("Total Payouts"));
    EXPECT_EQ(result.paymentLine, QStringLiteral("Total Payouts: $27,500    Present Value: $25,000"));
}

TEST_F(AnnuityChartsTest, OtherLayoutLeavesMissingValuesAtZero)
{
    // A savings chart of a distributions schedule: no third column.
    const ScheduleLines lines{{1, {12000.0, 94000.0}}};
    ChartModel schedule;
    ChartModel summary;
    const AnnuityChartSummary result = FillSavingsCharts(lines, schedule, summary);
    EXPECT_EQ(result.amounts[0], 0.0);
    EXPECT_EQ(result.amounts[1], 94000.0);
    EXPECT_FALSE(schedule.Value(0, 1));
    // An empty schedule charts nothing.
    const AnnuityChartSummary none = FillSavingsCharts({}, schedule, summary);
    EXPECT_EQ(schedule.Rows(), 0);
    EXPECT_EQ(none.amounts[0], 0.0);
}

TEST_F(AnnuityChartsTest, LongSchedulesChartEveryKthYear)
{
    struct Case {
        int years, step, rows;
    };
    // For 81 years with a step of 2, the chart has years 2 to 80 (40 rows) plus 81, which is 41.
    // For 2730 years with a step of 50, it has 54 rows plus 2730, which is 55. For 32767 years
    // with a step of 500, it has 65 rows plus 32767, which is 66.
    for (const Case c : {Case{30, 1, 30}, Case{80, 1, 80}, Case{81, 2, 41}, Case{2730, 50, 55},
                         Case{32767, 500, 66}}) {
        EXPECT_EQ(AnnuityChartStep(c.years), c.step) << c.years;
        ScheduleLines lines(size_t(c.years));
        for (int year = 1; year <= c.years; ++year)
            lines[size_t(year - 1)] = {year, {1.0, year * 10.0}};
        ChartModel schedule;
        ChartModel summary;
        // With a present value of 0 and a payout of 1.0 each year, the total payouts equal the
        // number of years.
        const AnnuityChartSummary result = FillPayoutCharts(lines, 0, schedule, summary);
        ASSERT_EQ(schedule.Rows(), c.rows) << c.years;
        // The last year is always there, with its own value.
        EXPECT_EQ(schedule.RowLabel(c.rows - 1), QString::number(c.years));
        EXPECT_EQ(schedule.Value(c.rows - 1, 0), c.years * 10.0);
        EXPECT_EQ(schedule.RowLabel(0), QString::number(c.step));
        // The totals take every year.
        EXPECT_EQ(result.amounts[0], double(c.years));
    }
}

}  // namespace
