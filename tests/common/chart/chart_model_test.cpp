/*
 * Checks ChartModel and two free helpers, NiceTicks and PatternResolution, which pick axis steps.
 * ChartModel is a grid of optional numbers with row and series labels that a chart is drawn from.
 * The tests cover resize and bounds rules, the tab-separated data text, per-axis number formats
 * and tick ranges, and change notification, which a Batch holds back until its outermost scope
 * ends. Each test first sets the default locale to US English, so the commas and points in the
 * expected texts do not depend on the machine.
 */
#include "common/chart/chart_model.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

class ChartModelTest : public ::testing::Test {
protected:
    // Expected texts such as "1,200" need US separators. TearDown puts back the C locale so later
    // tests in the same binary do not see this default.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(ChartModelTest, ResizeKeepsValuesAndIgnoresWritesOutside)
{
    // The model starts at 2 rows by 1 series; Resize later grows it to 3 by 2.
    ChartModel chart(2, 1);
    chart.SetValue(1, 0, 5.0);
    chart.SetRowLabel(1, QStringLiteral("2"));
    chart.SetSeriesLabel(0, QStringLiteral("Flow"));
    chart.Resize(3, 2);
    EXPECT_EQ(chart.Value(1, 0), 5.0);
    EXPECT_EQ(chart.RowLabel(1), QStringLiteral("2"));
    EXPECT_EQ(chart.SeriesLabel(0), QStringLiteral("Flow"));
    // Cell (2,1) lies in both the new row and the new series, so it starts with no value rather
    // than zero.
    EXPECT_EQ(chart.Value(2, 1), std::nullopt);

    // Row 3 and series 2 are one past the ends of the 3 by 2 grid, and row -1 is negative. None of
    // these writes may grow the model or land in another cell; the counts and reads below prove
    // both.
    chart.SetValue(3, 0, 1.0);
    chart.SetValue(0, 2, 1.0);
    chart.SetValue(-1, 0, 1.0);
    chart.SetRowLabel(3, QStringLiteral("x"));
    EXPECT_EQ(chart.Rows(), 3);
    EXPECT_EQ(chart.SeriesCount(), 2);
    EXPECT_EQ(chart.Value(3, 0), std::nullopt);
    EXPECT_EQ(chart.RowLabel(3), QString());

    // Not-a-number and infinities would wreck the axis ranges: they are "no value".
    chart.SetValue(0, 0, std::numeric_limits<double>::infinity());
    chart.SetValue(0, 1, std::nan(""));
    EXPECT_EQ(chart.Value(0, 0), std::nullopt);
    EXPECT_EQ(chart.Value(0, 1), std::nullopt);

    // Shrinking to 1 by 1 and growing back shows that shrinking discards the cut-off cells and
    // labels instead of hiding them.
    chart.Resize(1, 1);
    chart.Resize(3, 1);
    EXPECT_EQ(chart.Value(1, 0), std::nullopt) << "rows dropped by shrinking come back empty";
    EXPECT_EQ(chart.RowLabel(1), QString());

    // Counts above the limits are clamped to kMaxRows and kMaxSeries rather than refused.
    chart.Resize(ChartModel::kMaxRows + 5, ChartModel::kMaxSeries + 5);
    EXPECT_EQ(chart.Rows(), ChartModel::kMaxRows);
    EXPECT_EQ(chart.SeriesCount(), ChartModel::kMaxSeries);
}

TEST_F(ChartModelTest, DataTextIsATabSeparatedTableWithEmptyCellsForMissingValues)
{
    ChartModel chart(2, 2);
    chart.SetSeriesLabel(0, QStringLiteral("IRR"));
    chart.SetSeriesLabel(1, QStringLiteral("NPV"));
    chart.SetRowLabel(0, QStringLiteral("Case 1"));
    chart.SetRowLabel(1, QStringLiteral("Case 3"));
    chart.SetValue(0, 0, 0.125);
    chart.SetValue(0, 1, 243.426);
    chart.SetValue(1, 1, -21234.5);
    // The header line starts with an empty corner cell, then the series labels; each row line
    // starts with its row label. Row 1 has no value in series 0, hence the two tabs in "Case
    // 3\t\t-21234.5". No newline follows the last row, and an empty model gives an empty string.
    EXPECT_EQ(chart.DataText(), QStringLiteral("\tIRR\tNPV\nCase 1\t0.125\t243.426\nCase 3\t\t-21234.5"));
    EXPECT_EQ(ChartModel().DataText(), QString());
}

TEST_F(ChartModelTest, AxisTextNeverLeavesATickBlank)
{
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    // "#,###" has only optional digits, yet zero prints "0", so a zero tick never gets a blank
    // label. 0.125 under "###%" is 12.5%, which rounds up to "13%". An empty pattern falls back to
    // plain digits.
    const Case cases[] = {
        {"#,###", 0.0, "0"},          {"#,###", -1200.0, "-1,200"},   {"#,###", 1234.5, "1,235"},
        {"###%", 0.0, "0%"},          {"###%", 0.125, "13%"},        {"###%", -0.05, "-5%"},
        {"#,###.00", 0.0, "0.00"},    {"#,###.00", 1.24, "1.24"},    {"##0", 7.0, "7"},
        {"", 0.1, "0.1"},
    };
    ChartModel chart;
    for (const Case& c : cases) {
        chart.SetAxisFormat(ChartAxis::Secondary, QString::fromLatin1(c.pattern));
        EXPECT_EQ(chart.AxisText(ChartAxis::Secondary, c.value), QString::fromLatin1(c.text))
            << c.pattern << " " << c.value;
    }
}

TEST_F(ChartModelTest, NiceTicksCoverTheRangeInRoundSteps)
{
    struct Case {
        double low, high;
        int maxTicks;
        double minStep;
        std::vector<double> ticks;
    };
    // Each case is low, high, the most ticks allowed, the smallest step allowed, and the expected
    // ticks. For 0..1000 with at most 8 ticks, a step of 100 would need 11 ticks, so 200 gives 6.
    // The ticks start at or below low and end at or above high, so -1000..243.43 ends at 400. A
    // zero-width range still yields several ticks: 0..0 becomes 0..1, and -50..-50 becomes
    // -55..-45.
    const Case cases[] = {
        {0, 1000, 8, 0, {0, 200, 400, 600, 800, 1000}},
        {-1000, 243.43, 8, 0, {-1000, -800, -600, -400, -200, 0, 200, 400}},
        {0, 0.3, 8, 0.01, {0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3}},
        // "#,###" on a payback of 3.35: steps of a half would read "1", "1", "2".
        {0, 3.35, 8, 1, {0, 1, 2, 3, 4}},
        {0, 0, 8, 0, {0, 0.2, 0.4, 0.6, 0.8, 1}},
        {-50, -50, 4, 0, {-55, -50, -45}},
    };
    for (const Case& c : cases) {
        const std::vector<double> ticks = NiceTicks(c.low, c.high, c.maxTicks, c.minStep);
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.low << ".." << c.high;
        // Steps such as 0.05 build up binary rounding, so ticks are compared within 1e-12 rather
        // than exactly.
        for (size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12) << c.low << ".." << c.high << " tick " << i;
    }
}

TEST_F(ChartModelTest, PatternResolutionFollowsDecimalsAndPercent)
{
    // The result is the smallest step the pattern can show, 10 to the minus its decimal count. A
    // percent sign divides it by a further 100, so "0.0%" can show 0.1%, which is 0.001. Digits
    // inside quotes do not count.
    EXPECT_DOUBLE_EQ(PatternResolution(u"#,###"), 1.0);
    EXPECT_DOUBLE_EQ(PatternResolution(u"#,###.00"), 0.01);
    EXPECT_DOUBLE_EQ(PatternResolution(u"###%"), 0.01);
    EXPECT_DOUBLE_EQ(PatternResolution(u"0.0%"), 0.001);
    EXPECT_DOUBLE_EQ(PatternResolution(u"\"0.00\" #"), 1.0) << "quoted digits are literals";
    // An empty pattern gives 0.
    EXPECT_DOUBLE_EQ(PatternResolution(u""), 0.0);
}

TEST_F(ChartModelTest, EachAxisIsScaledByItsOwnSeries)
{
    // NPV in money on the left, IRR as a fraction on the right.
    ChartModel chart(2, 2);
    // Series 0 (IRR) moves to the secondary axis and series 1 (NPV) stays on the primary one. Each
    // axis is ranged over its own series only.
    chart.SetSeriesAxis(0, ChartAxis::Secondary);
    chart.SetAxisFormat(ChartAxis::Primary, QStringLiteral("#,###"));
    chart.SetAxisFormat(ChartAxis::Secondary, QStringLiteral("###%"));
    chart.SetValue(0, 0, 0.2338);
    chart.SetValue(1, 0, 0.125);
    chart.SetValue(0, 1, 243.43);
    chart.SetValue(1, 1, 1500.0);
    EXPECT_TRUE(chart.UsesSecondaryAxis());

    // The IRR values reach 0.2338, so the right axis tops out at the next round step, 0.25.
    const std::vector<double> right = chart.AxisTicks(ChartAxis::Secondary);
    EXPECT_EQ(right.front(), 0.0);
    EXPECT_NEAR(right.back(), 0.25, 1e-12);
    const std::vector<double> left = chart.AxisTicks(ChartAxis::Primary);
    // The smallest NPV is 243.43, yet the left axis starts at 0; it ends at 1600, just above 1500.
    EXPECT_EQ(left.front(), 0.0) << "bars start from zero";
    EXPECT_EQ(left.back(), 1600.0);

    // What a screen reader hears: the axis format with two decimals.
    EXPECT_EQ(chart.ValueText(0, 0), QStringLiteral("23.38%"));
    // Below 1000 no grouping comma shows.
    EXPECT_EQ(chart.ValueText(0, 1), QStringLiteral("243.43"));
    chart.SetAxisFormat(ChartAxis::Primary, QStringLiteral("#,###.0"));
    // When the pattern has its own decimals, that count is used: here one, giving "1,500.0".
    EXPECT_EQ(chart.ValueText(1, 1), QStringLiteral("1,500.0"));
    chart.SetValue(1, 1, std::nullopt);
    // A cleared cell reads as empty text, not "0" or "N/A".
    EXPECT_EQ(chart.ValueText(1, 1), QString());

    chart.SetSeriesAxis(0, ChartAxis::Primary);
    // UsesSecondaryAxis is true only while some series sits on the secondary axis; moving the only
    // one back makes it false.
    EXPECT_FALSE(chart.UsesSecondaryAxis());
}

TEST_F(ChartModelTest, BatchNotifiesOnceAndEveryChangeCounts)
{
    ChartModel chart;
    int calls = 0;
    chart.SetChangedHandler([&] { ++calls; });
    const quint64 before = chart.Revision();
    {
        // Batches nest. Inside them, the resize, the 361 writes and the type change call no
        // handler.
        const ChartModel::Batch outer(chart);
        chart.Resize(361, 1);
        {
            const ChartModel::Batch inner(chart);
            for (int row = 0; row < 361; ++row)
                chart.SetValue(row, 0, row);
        }
        EXPECT_EQ(calls, 0);
        chart.SetType(ChartType::Line);
    }
    // When the outer Batch ends, the handler runs exactly once for all of those changes.
    EXPECT_EQ(calls, 1);
    // Only a rise in Revision is checked, not its size.
    EXPECT_GT(chart.Revision(), before);
    chart.SetLegend(true);
    EXPECT_EQ(calls, 2);
    // Outside a batch each change notifies at once, but a resize to the current counts is no
    // change and sends nothing.
    chart.Resize(361, 1);
    EXPECT_EQ(calls, 2) << "a resize to the same counts changes nothing";
}

}  // namespace
