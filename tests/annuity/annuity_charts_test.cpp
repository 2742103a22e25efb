#include "annuity/annuity_charts.h"

#include "common/chart/chart_model.h"
#include "common/grid/grid_model.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class AnnuityChartsTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }

    // A grid as the schedule page fills it: headings, then one row per year.
    static GridModel Grid(const std::vector<QStringList>& rows, int cols)
    {
        GridModel grid(int(rows.size()) + 1, cols);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < cols; ++c)
                grid.SetText(int(r) + 1, c, rows[r].value(c));
        return grid;
    }
};

TEST_F(AnnuityChartsTest, SavingsChartsFollowTheGrid)
{
    const GridModel grid = Grid({{"1", "2,200.00", "2,200.00", "2,262.00"},
                                 {"2", "1,200.00", "3,400.00", "N/A"},
                                 {"3", "1,200.00", "4,600.00", "4,861.37"}},
                                4);
    ChartModel schedule;
    ChartModel summary;
    const AnnuityChartSummary result = FillSavingsCharts(grid, schedule, summary);

    ASSERT_EQ(schedule.Rows(), 3);
    ASSERT_EQ(schedule.SeriesCount(), 2);
    EXPECT_EQ(schedule.SeriesLabel(0), QStringLiteral("Total"));
    EXPECT_EQ(schedule.SeriesLabel(1), QStringLiteral("Actual"));
    EXPECT_EQ(schedule.RowLabel(2), QStringLiteral("3"));
    EXPECT_EQ(schedule.Value(1, 0), 3400.0);
    EXPECT_FALSE(schedule.Value(1, 1));  // "N/A" leaves the point out
    EXPECT_EQ(schedule.Value(2, 1), 4861.37);

    // The last value split into deposits and interest.
    EXPECT_EQ(summary.Rows(), 1);
    EXPECT_EQ(summary.RowLabel(0), QStringLiteral("Actual Value"));
    EXPECT_EQ(summary.SeriesLabel(0), QStringLiteral("Deposits"));
    EXPECT_EQ(summary.SeriesLabel(1), QStringLiteral("Interest"));
    EXPECT_EQ(summary.Value(0, 0), 4600.0);
    EXPECT_NEAR(*summary.Value(0, 1), 261.37, 1e-9);

    EXPECT_EQ(result.captions[0], QStringLiteral("Actual Value"));
    EXPECT_EQ(result.captions[2], QStringLiteral("Total Interest"));
    EXPECT_NEAR(result.amounts[2], 4861.37 - 4600.0, 1e-9);
    EXPECT_EQ(result.paymentLine, QStringLiteral("Total Deposits: $4,600    Actual Value: $4,861"));
    EXPECT_EQ(SummaryAmount(result.amounts[2]), QStringLiteral("$261"));
}

TEST_F(AnnuityChartsTest, PayoutChartsSplitThePayoutsIntoPresentValueAndInterest)
{
    const GridModel grid = Grid({{"1", "12,000.00", "94,000.00"}, {"2", "12,000.00", "85,000.00"},
                                 {"3", "3,500.00", ".00"}},
                                3);
    ChartModel schedule;
    ChartModel summary;
    const AnnuityChartSummary result = FillPayoutCharts(grid, 25000, schedule, summary);
    ASSERT_EQ(schedule.SeriesCount(), 1);
    EXPECT_EQ(schedule.SeriesLabel(0), QStringLiteral("Balance"));
    EXPECT_EQ(schedule.Rows(), 3);
    EXPECT_EQ(schedule.Value(0, 0), 94000.0);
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
    // A savings chart drawn from a distributions grid: no column 3.
    const GridModel grid = Grid({{"1", "12,000.00", "94,000.00"}}, 3);
    ChartModel schedule;
    ChartModel summary;
    const AnnuityChartSummary result = FillSavingsCharts(grid, schedule, summary);
    EXPECT_EQ(result.amounts[0], 0.0);
    EXPECT_EQ(result.amounts[1], 94000.0);
    EXPECT_FALSE(schedule.Value(0, 1));
    // An empty grid charts nothing.
    const AnnuityChartSummary none = FillSavingsCharts(GridModel(1, 4), schedule, summary);
    EXPECT_EQ(schedule.Rows(), 0);
    EXPECT_EQ(none.amounts[0], 0.0);
}

TEST_F(AnnuityChartsTest, LongSchedulesChartEveryKthYear)
{
    struct Case {
        int years, step, rows;
    };
    for (const Case c : {Case{30, 1, 30}, Case{400, 1, 400}, Case{401, 2, 201}, Case{2730, 10, 273},
                         Case{32767, 100, 328}}) {
        EXPECT_EQ(AnnuityChartStep(c.years), c.step) << c.years;
        GridModel grid(c.years + 1, 3);
        for (int year = 1; year <= c.years; ++year) {
            grid.SetText(year, 0, QString::number(year));
            grid.SetText(year, 2, QString::number(year * 10));
        }
        ChartModel schedule;
        ChartModel summary;
        FillPayoutCharts(grid, 0, schedule, summary);
        ASSERT_EQ(schedule.Rows(), c.rows) << c.years;
        // The last year is always there, with its own value.
        EXPECT_EQ(schedule.RowLabel(c.rows - 1), QString::number(c.years));
        EXPECT_EQ(schedule.Value(c.rows - 1, 0), c.years * 10.0);
        EXPECT_EQ(schedule.RowLabel(0), QString::number(c.step));
    }
}

}  // namespace
