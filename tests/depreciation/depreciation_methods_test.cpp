/*
 * Checks the depreciation schedule builder and its single-period functions against hand-worked
 * figures, mostly for a 30,000 asset with 7,500 salvage over ten years. Each test fills a
 * DeprInputs through the Schedule helper and reads the returned DeprSchedule's problem code,
 * period count and amounts. It compares those amounts with closed-form values, with sums that must
 * equal cost less salvage, or with the matching DDB, SLN, SYD or DeprFixedDeclining call. Other
 * cases cover a part first year set by the service month, month and day periods, refused lives and
 * amounts, salvage above cost, and costs near the top of the double range.
 */
#include "depreciation/depreciation_methods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// These leave 22,500 to depreciate and a salvage-to-cost ratio of 0.25, which the fixed-declining
// rate is built from.
constexpr double kCost = 30000;
constexpr double kSalvage = 7500;

// The defaults give ten whole years from month 12, which these tests treat as a full first period;
// any other month splits the first period and adds a stub period at the end.
DeprSchedule Schedule(DeprMethod method, int lifeYears = 10, DeprPeriodType type = DeprPeriodType::Year,
                      int month = 12, double cost = kCost, double salvage = kSalvage)
{
    DeprInputs in;
    in.cost = cost;
    in.salvage = salvage;
    in.lifeYears = lifeYears;
    in.type = type;
    in.method = method;
    in.serviceMonth = month;
    return DeprScheduleRows(in);
}

// Starts from 0.0, so an empty schedule sums to zero.
double Sum(const std::vector<double>& amounts)
{
    return std::accumulate(amounts.begin(), amounts.end(), 0.0);
}

TEST(DeprScheduleTest, DoubleDecliningStopsAtSalvage)
{
    // Book value times 2/10 each year until the next step would pass the
    // salvage value: year 7 takes only what is left above 7,500.
    const DeprSchedule s = Schedule(DeprMethod::DoubleDeclining);
    ASSERT_EQ(s.problem, DeprProblem::None);
    EXPECT_EQ(s.periods, 10);
    // Worked: 30,000 × 0.2 = 6,000, 24,000 × 0.2 = 4,800, and so on; book value after year 6 is
    // 7,864.32, so year 7 takes 364.32 and years 8 to 10 take nothing.
    const std::vector<double> expected{6000, 4800, 3840, 3072, 2457.6, 1966.08, 364.32, 0, 0, 0};
    ASSERT_EQ(s.amounts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(s.amounts[i], expected[i], 1e-9) << "year " << i + 1;
    EXPECT_NEAR(Sum(s.amounts), kCost - kSalvage, 1e-9);
}

TEST(DeprScheduleTest, StraightLineAndSumOfYearsDigits)
{
    const DeprSchedule line = Schedule(DeprMethod::StraightLine);
    // 22,500 / 10 gives 2,250 for every year.
    ASSERT_EQ(line.amounts.size(), 10u);
    for (double amount : line.amounts)
        EXPECT_DOUBLE_EQ(amount, 2250);

    // (30,000 - 7,500) * (10 - p + 1) * 2 / 110
    const DeprSchedule digits = Schedule(DeprMethod::SumOfYearsDigits);
    ASSERT_EQ(digits.amounts.size(), 10u);
    // The sum of digits 1 to 10 is 55, so year 1 is 22,500 × 10 / 55 ≈ 4,090.91 and year 10 is
    // 22,500 / 55 ≈ 409.09.
    EXPECT_NEAR(digits.amounts.front(), 4090.909090909, 1e-6);
    EXPECT_NEAR(digits.amounts.back(), 409.0909090909, 1e-6);
    EXPECT_NEAR(Sum(digits.amounts), 22500, 1e-6);
}

TEST(DeprScheduleTest, FixedDecliningWholeFirstYearEndsAtSalvage)
{
    // r = 1 - (7,500 / 30,000)^(1/10); period p takes cost (1 - r)^(p - 1) r.
    const double r = 1 - std::pow(0.25, 0.1);
    const DeprSchedule s = Schedule(DeprMethod::FixedDeclining);
    ASSERT_EQ(s.amounts.size(), 10u);
    for (int p = 1; p <= 10; ++p)
        EXPECT_NEAR(s.amounts[size_t(p - 1)], kCost * std::pow(1 - r, p - 1) * r, 1e-8) << p;
    // r ≈ 0.129449, so year 1 is 30,000 × r ≈ 3,883.48.
    EXPECT_NEAR(s.amounts.front(), 3883.48, 0.005);
    EXPECT_NEAR(Sum(s.amounts), kCost - kSalvage, 1e-8);
}

TEST(DeprScheduleTest, FixedDecliningPlacedInMonthThreeHasOneMorePeriod)
{
    const double r = 1 - std::pow(0.25, 0.1);
    const DeprSchedule whole = Schedule(DeprMethod::FixedDeclining, 10, DeprPeriodType::Year, 12);
    const DeprSchedule s = Schedule(DeprMethod::FixedDeclining, 10, DeprPeriodType::Year, 3);
    ASSERT_EQ(s.periods, 10);
    // periods still counts the life, but the split first year adds an eleventh amount.
    ASSERT_EQ(s.amounts.size(), 11u);
    // Month 3 gives the first period three of twelve months, a quarter of the whole-year amount.
    EXPECT_NEAR(s.amounts[0], whole.amounts[0] / 4, 1e-9);
    // After the quarter year: cost (1 - r/4) (1 - r)^(p - 2) r, and the last
    // period the other nine twelfths of one period's rate on what remains.
    const double afterFirst = kCost * (1 - r / 4);
    for (int p = 2; p <= 10; ++p)
        EXPECT_NEAR(s.amounts[size_t(p - 1)], afterFirst * std::pow(1 - r, p - 2) * r, 1e-8) << p;
    const double remaining = afterFirst * std::pow(1 - r, 9);
    EXPECT_NEAR(s.amounts[10], remaining * r * 9 / 12, 1e-8);
}

TEST(DeprScheduleTest, FixedDecliningWithoutSalvageTakesAllAtOnce)
{
    // Salvage 0 makes the rate 1.
    const DeprSchedule whole = Schedule(DeprMethod::FixedDeclining, 10, DeprPeriodType::Year, 12, kCost, 0);
    // The rate is 1 - 0^(1/10) = 1, so period 1 takes the whole cost and the rest take nothing.
    EXPECT_DOUBLE_EQ(whole.amounts[0], kCost);
    EXPECT_DOUBLE_EQ(Sum(whole.amounts), kCost);

    const DeprSchedule part = Schedule(DeprMethod::FixedDeclining, 10, DeprPeriodType::Year, 3, kCost, 0);
    ASSERT_EQ(part.amounts.size(), 11u);
    EXPECT_DOUBLE_EQ(part.amounts[0], kCost * 3 / 12);
    // After the quarter, 22,500 remains and a rate of 1 takes all of it in period 2.
    EXPECT_DOUBLE_EQ(part.amounts[1], kCost * 9 / 12);
    EXPECT_DOUBLE_EQ(Sum(part.amounts), kCost);
}

TEST(DeprScheduleTest, PeriodTypesMultiplyThePeriods)
{
    const DeprSchedule months = Schedule(DeprMethod::StraightLine, 10, DeprPeriodType::Month);
    // Ten years of months gives 120 periods, each 22,500 / 120 = 187.5.
    EXPECT_EQ(months.periods, 120);
    ASSERT_EQ(months.amounts.size(), 120u);
    EXPECT_DOUBLE_EQ(months.amounts[0], 22500.0 / 120);  // the formulas see a life of 120

    const DeprSchedule ddbMonths = Schedule(DeprMethod::DoubleDeclining, 10, DeprPeriodType::Month);
    // Double-declining over 120 periods: 30,000 × 2 / 120 = 500.
    EXPECT_DOUBLE_EQ(ddbMonths.amounts[0], kCost * 2 / 120);

    // Fifty years of days is 18,250 periods, plus a stub for month 3; each amount must stay finite
    // over an exponent that large.
    const DeprSchedule days = Schedule(DeprMethod::FixedDeclining, 50, DeprPeriodType::Day, 3);
    EXPECT_EQ(days.periods, 18250);
    ASSERT_EQ(days.amounts.size(), 18251u);
    for (double amount : days.amounts)
        ASSERT_TRUE(std::isfinite(amount));
    EXPECT_EQ(DeprPeriodCount(50, DeprPeriodType::Day), 18250);
    EXPECT_EQ(DeprPeriodCount(2, DeprPeriodType::Month), 24);
}

TEST(DeprScheduleTest, SinglePeriodFunctionsMatchTheScheduleRows)
{
    for (DeprMethod method : {DeprMethod::FixedDeclining, DeprMethod::DoubleDeclining, DeprMethod::StraightLine,
                              DeprMethod::SumOfYearsDigits}) {
        for (int month : {12, 5}) {
            const DeprSchedule s = Schedule(method, 7, DeprPeriodType::Month, month);
            for (int p = 1; p <= int(s.amounts.size()); ++p) {
                double single = 0;
                switch (method) {
                case DeprMethod::FixedDeclining:
                    // Month 12 maps to 0 here, the whole-first-period form; DDB, SLN and SYD take
                    // no month, so their rows must not depend on it.
                    single = DeprFixedDeclining(kCost, kSalvage, s.periods, p, month == 12 ? 0 : month);
                    break;
                case DeprMethod::DoubleDeclining: single = DDB(kCost, kSalvage, s.periods, p); break;
                case DeprMethod::StraightLine: single = SLN(kCost, kSalvage, s.periods); break;
                case DeprMethod::SumOfYearsDigits: single = SYD(kCost, kSalvage, s.periods, p); break;
                }
                // Exact equality: the schedule and the single-period functions must compute each
                // amount identically, not just closely.
                ASSERT_EQ(s.amounts[size_t(p - 1)], single) << int(method) << " month " << month << " period " << p;
            }
        }
    }
}

TEST(DeprFunctionsTest, EdgesGiveZeroRatherThanFailing)
{
    EXPECT_EQ(DeprFixedDeclining(0, 100, 10, 1, 0), 0);
    // A life of zero periods gives zero rather than dividing by it.
    EXPECT_EQ(DeprFixedDeclining(1000, 100, 0, 1, 0), 0);
    EXPECT_EQ(DeprFixedDeclining(1000, 100, 10, 13, 3), 0);  // after period life + 1
    EXPECT_EQ(DeprFixedDeclining(1000, -100, 10, 1, 0), 0);  // no rate for a negative ratio
    EXPECT_EQ(DDB(1000, 100, 10, 11), 0);
    // Periods are counted from 1; period 0 gives zero.
    EXPECT_EQ(DDB(1000, 100, 10, 0), 0);
    EXPECT_EQ(SYD(1000, 100, 10, 11), 0);
    EXPECT_EQ(SLN(1000, 100, 0), 0);
}

TEST(DeprScheduleTest, RefusesLivesOutsideOneToFiftyAndNegativeAmounts)
{
    // Lives must lie from 1 to 50 years; both ends are accepted below.
    for (int life : {0, -3, 51}) {
        const DeprSchedule s = Schedule(DeprMethod::StraightLine, life);
        EXPECT_EQ(s.problem, DeprProblem::InvalidLife) << life;
        EXPECT_TRUE(s.amounts.empty());
    }
    EXPECT_EQ(Schedule(DeprMethod::StraightLine, 1).amounts.size(), 1u);
    EXPECT_EQ(Schedule(DeprMethod::StraightLine, 50).amounts.size(), 50u);
    // A negative cost or a negative salvage gives InvalidAmount instead of a schedule.
    EXPECT_EQ(Schedule(DeprMethod::DoubleDeclining, 10, DeprPeriodType::Year, 12, -1, 0).problem,
              DeprProblem::InvalidAmount);
    EXPECT_EQ(Schedule(DeprMethod::FixedDeclining, 10, DeprPeriodType::Year, 12, 1000, -1).problem,
              DeprProblem::InvalidAmount);
}

TEST(DeprScheduleTest, SalvageAboveCostAndHugeCostsStayFinite)
{
    // Salvage above cost: the formulas give a negative depreciation that
    // brings the book value up to the salvage value; double-declining never
    // goes below zero.
    const DeprSchedule fixed = Schedule(DeprMethod::FixedDeclining, 10, DeprPeriodType::Year, 12, 1000, 1500);
    // A ratio of 1.5 makes the fixed-declining rate negative, so each amount is negative.
    EXPECT_LT(fixed.amounts[0], 0);
    EXPECT_NEAR(1000 - Sum(fixed.amounts), 1500, 1e-9);
    EXPECT_NEAR(Sum(Schedule(DeprMethod::SumOfYearsDigits, 10, DeprPeriodType::Year, 12, 1000, 1500).amounts), -500,
                1e-9);
    // Double-declining never takes the book value below the salvage, so it depreciates nothing
    // here.
    EXPECT_EQ(Sum(Schedule(DeprMethod::DoubleDeclining, 10, DeprPeriodType::Year, 12, 1000, 1500).amounts), 0);
    // A zero cost gives zero rather than dividing the salvage by it.
    EXPECT_TRUE(Schedule(DeprMethod::FixedDeclining, 10, DeprPeriodType::Year, 12, 0, 1500).amounts[0] == 0);

    // Near the top of the double range a careless "times 2" overflows.
    for (DeprMethod method : {DeprMethod::FixedDeclining, DeprMethod::DoubleDeclining, DeprMethod::StraightLine,
                              DeprMethod::SumOfYearsDigits}) {
        // 1.7e308 is close to the largest double, and month 3 also runs the split first and stub
        // periods at that size.
        const DeprSchedule s = Schedule(method, 10, DeprPeriodType::Year, 3, 1.7e308, 0);
        for (double amount : s.amounts)
            ASSERT_TRUE(std::isfinite(amount)) << int(method);
        EXPECT_TRUE(std::isfinite(Sum(s.amounts))) << int(method);
        EXPECT_GT(s.amounts[0], 0) << int(method);
    }
}

}  // namespace
