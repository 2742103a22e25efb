#include "annuity/annuity_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

constexpr DepositTiming kBeg = DepositTiming::Beginning;
constexpr DepositTiming kEnd = DepositTiming::End;

SavingsPlan Plan(double P, double A, double annualPercent, int m, DepositTiming t)
{
    SavingsPlan plan;
    plan.presentValue = P;
    plan.deposit = A;
    plan.rate = annualPercent / 100.0 / m;
    plan.perYear = m;
    plan.timing = t;
    return plan;
}

TEST(SavingsScheduleTest, IncreasesWithEveryDeposit)
{
    struct Case {
        double g, a;
        const char* what;
    };
    for (const Case c : {Case{0, 0, "level"}, Case{0.01, 0, "1 % more each deposit"}, Case{0, 2.5, "2.50 more"}})
        for (DepositTiming t : {kBeg, kEnd}) {
            SavingsPlan plan = Plan(1000, 100, 6, 12, t);
            plan.growth = c.g;
            plan.increase = c.a;
            const auto rows = SavingsSchedule(plan, 10);
            ASSERT_TRUE(rows) << c.what;
            ASSERT_EQ(rows->size(), 10u);
            double total = 0;
            for (int y = 1; y <= 10; ++y) {
                const SavingsRow& row = (*rows)[size_t(y - 1)];
                // The deposits k = (y-1) m ... y m - 1, plus the opening balance in year 1.
                double deposits = y == 1 ? 1000.0 : 0.0;
                for (int k = (y - 1) * 12; k < y * 12; ++k)
                    deposits += 100 * std::pow(1 + c.g, k) + k * c.a;
                total += deposits;
                EXPECT_NEAR(row.annualDeposits, deposits, 1e-9) << c.what << " year " << y;
                EXPECT_NEAR(row.totalDeposits, total, 1e-8) << c.what << " year " << y;
                EXPECT_EQ(row.value, FutureValue(1000, 100, plan.rate, 12 * y, c.g, c.a, t)) << c.what << " year " << y;
            }
        }
}

TEST(SavingsScheduleTest, IncreasesOnceAYear)
{
    for (DepositTiming t : {kBeg, kEnd}) {
        SavingsPlan plan = Plan(500, 100, 6, 12, t);
        plan.increase = 25;
        plan.growth = 0.02;
        plan.increasePerYear = true;
        const auto rows = SavingsSchedule(plan, 30);
        ASSERT_TRUE(rows);
        for (int y = 1; y <= 30; ++y) {
            const SavingsRow& row = (*rows)[size_t(y - 1)];
            // Every deposit of year y is A (1+g)^(y-1) + (y-1) a.
            const double deposit = 100 * std::pow(1.02, y - 1) + (y - 1) * 25.0;
            EXPECT_NEAR(row.annualDeposits, 12 * deposit + (y == 1 ? 500 : 0), 1e-9) << y;
            const double expected = *FutureValue2(500, 100, plan.rate, 12 * y, 12, 0.02, 25, t);
            ASSERT_TRUE(row.value);
            EXPECT_NEAR(*row.value, expected, expected * 1e-12) << y;
        }
    }
    // Dollars per year at 12 deposits: the year's deposits are 12 (A + (y-1) a).
    SavingsPlan dollars = Plan(0, 200, 0, 12, kEnd);
    dollars.increase = 10;
    dollars.increasePerYear = true;
    const auto rows = SavingsSchedule(dollars, 3);
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[0].annualDeposits, 2400.0);
    EXPECT_EQ((*rows)[1].annualDeposits, 2520.0);
    EXPECT_EQ((*rows)[2].annualDeposits, 2640.0);
    EXPECT_EQ((*rows)[2].value, 7560.0);  // no interest: the value is the deposits
}

TEST(SavingsScheduleTest, ZeroInterestValueIsTheDeposits)
{
    const auto rows = SavingsSchedule(Plan(2500, 150, 0, 26, kBeg), 7);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->back().value, rows->back().totalDeposits);
    EXPECT_EQ(rows->back().totalDeposits, 2500 + 150.0 * 26 * 7);
}

TEST(SavingsScheduleTest, TermsBeyondThePeriodCountHaveNoSchedule)
{
    EXPECT_TRUE(SavingsSchedule(Plan(0, 100, 6, 12, kEnd), 0)->empty());
    EXPECT_EQ(SavingsSchedule(Plan(0, 100, 6, 12, kEnd), 2730)->size(), 2730u);  // 32,760 periods
    EXPECT_FALSE(SavingsSchedule(Plan(0, 100, 6, 12, kEnd), 2731));
    EXPECT_EQ(SavingsSchedule(Plan(0, 100, 6, 1, kEnd), kAnnuityMaxPeriods)->size(), size_t(kAnnuityMaxPeriods));
    EXPECT_FALSE(SavingsSchedule(Plan(0, 100, 6, 12, kEnd), -1));

    // At 50 % a year the value leaves the doubles after some 1,700 years:
    // those rows have no value, the earlier ones keep theirs.
    SavingsPlan fast = Plan(0, 100, 50, 1, kEnd);
    fast.increasePerYear = true;
    for (const SavingsPlan& plan : {Plan(0, 100, 50, 1, kEnd), fast}) {
        const auto rows = SavingsSchedule(plan, 5000);
        ASSERT_TRUE(rows);
        EXPECT_TRUE((*rows)[100].value);
        EXPECT_FALSE(rows->back().value);
    }
}

// Reference for payouts: period by period, W at the beginning while the
// balance covers it, then what is left; interest on what stays. Payouts by year.
std::map<int, double> PaidByYear(double P, double W, double i, int m)
{
    std::map<int, double> paid;
    double balance = P;
    for (int p = 0; balance > 0 && p < 60 * m; ++p) {
        const double payout = std::min(balance, W);
        paid[p / m + 1] += payout;
        balance = (balance - payout) * (1 + i);
    }
    return paid;
}

TEST(PayoutScheduleTest, TimeOfAPayout)
{
    struct Case {
        double P, W, annualPercent;
        int m;
    };
    for (const Case c : {Case{100000, 1000, 6, 12}, Case{50000, 5000, 4, 1}, Case{20000, 300, 0, 26}, Case{800, 500, 5, 12}}) {
        const double i = c.annualPercent / 100 / c.m;
        const PayoutTime time = PayoutTimeFor(c.P, c.W, i, c.m);
        ASSERT_TRUE(time.years) << c.P;
        EXPECT_FALSE(time.neverPaidOut);
        const double periods = i == 0 ? std::floor(c.P / c.W)
                                      : std::log(c.W * (1 + i) / (c.W * (1 + i) - i * c.P)) / std::log(1 + i);
        EXPECT_NEAR(*time.years, periods / c.m, 1e-12);

        // Every year pays m W until the last, which pays what is left; the
        // balance shown is what remains after each year.
        const std::map<int, double> paid = PaidByYear(c.P, c.W, i, c.m);
        ASSERT_EQ(time.rows.size(), paid.size()) << c.P;
        for (const PayoutRow& row : time.rows) {
            EXPECT_NEAR(row.payouts, paid.at(row.year), 1e-6) << c.P << " year " << row.year;
            const double balance = *FutureValue(c.P, -c.W, i, c.m * row.year, 0, 0, kBeg);
            EXPECT_NEAR(row.balance, row.year == int(paid.size()) ? 0.0 : balance, 1e-6) << c.P << " year " << row.year;
        }
    }
}

TEST(PayoutScheduleTest, PayoutBelowTheInterestIsNeverPaidOut)
{
    for (double W : {400.0, 0.0}) {
        const PayoutTime time = PayoutTimeFor(100000, W, 0.005, 12);
        EXPECT_TRUE(time.neverPaidOut) << W;
        EXPECT_FALSE(time.years);
        ASSERT_EQ(time.rows.size(), 60u);  // 60 years, no closing row
        EXPECT_EQ(time.rows.back().year, 60);
        EXPECT_GT(time.rows.back().balance, 100000);
    }
    // Paying exactly the interest keeps the balance where it is: never paid out either.
    EXPECT_TRUE(PayoutTimeFor(101000, 1000, 0.01, 12).neverPaidOut);
    // No interest and no payout.
    EXPECT_TRUE(PayoutTimeFor(1000, 0, 0, 12).neverPaidOut);
}

TEST(PayoutScheduleTest, PayoutLastingPastSixtyYearsShowsSixty)
{
    const PayoutTime time = PayoutTimeFor(100000, 510, 0.005, 12);  // just above the interest
    ASSERT_TRUE(time.years);
    EXPECT_GT(*time.years, 60);
    EXPECT_FALSE(time.neverPaidOut);
    ASSERT_EQ(time.rows.size(), 60u);
    EXPECT_GT(time.rows.back().balance, 0);
}

TEST(PayoutScheduleTest, AmountOverFractionalYears)
{
    struct Case {
        double years;
        int m;
        int d, r;
        size_t rows;     // grid rows below the heading
        double lastPay;  // of the closing row, in payouts
    };
    // 8.25 monthly: 8 years and 3 payouts; 8 monthly: 7 years and 12; 8.4
    // yearly: 8 years and none left over; 0.5 monthly: 6 payouts.
    const Case cases[] = {{8.25, 12, 8, 3, 9, 3}, {8, 12, 7, 12, 8, 12}, {8.4, 1, 8, 0, 8, 1}, {0.5, 12, 0, 6, 1, 6}};
    for (const Case& c : cases) {
        const double i = 0.06 / c.m;
        const PayoutAmount amount = PayoutAmountFor(100000, i, c.m, c.years);
        EXPECT_EQ(amount.wholeYears, c.d) << c.years;
        EXPECT_EQ(amount.lastYearPayouts, c.r) << c.years;
        const int n = c.d * c.m + c.r;
        // W = P v^n i / (v^(n+1) - v)
        const double v = 1 + i;
        const double W = 100000 * std::pow(v, n) * i / (std::pow(v, n + 1) - v);
        ASSERT_TRUE(amount.payout);
        EXPECT_NEAR(*amount.payout, W, 1e-8) << c.years;
        ASSERT_EQ(amount.rows.size(), c.rows) << c.years;
        for (size_t k = 0; k + 1 < amount.rows.size(); ++k) {
            EXPECT_EQ(amount.rows[k].year, int(k) + 1);
            EXPECT_NEAR(amount.rows[k].payouts, c.m * W, 1e-8);
            EXPECT_NEAR(amount.rows[k].balance, *FutureValue(100000, -W, i, c.m * int(k + 1), 0, 0, kBeg), 1e-6);
        }
        EXPECT_EQ(amount.rows.back().year, int(c.rows));
        EXPECT_NEAR(amount.rows.back().payouts, c.lastPay * W, 1e-8) << c.years;
        EXPECT_EQ(amount.rows.back().balance, 0.0);
    }
}

TEST(PayoutScheduleTest, AmountEdges)
{
    // Zero interest: P / n.
    EXPECT_EQ(PayoutAmountFor(12000, 0, 12, 10).payout, 100.0);
    // No payout period at all: a payout of 0 and no rows.
    for (double years : {0.0, 0.04, -3.0}) {
        const PayoutAmount none = PayoutAmountFor(12000, 0.005, 12, years);
        EXPECT_EQ(none.payout, 0.0) << years;
        EXPECT_TRUE(none.rows.empty()) << years;
    }
    // An empty present value pays 0.
    EXPECT_EQ(PayoutAmountFor(0, 0.005, 12, 5).payout, 0.0);
    // Beyond the period count, or 1e308 years: no payout.
    EXPECT_FALSE(PayoutAmountFor(12000, 0.005, 52, 631).payout);
    EXPECT_FALSE(PayoutAmountFor(12000, 0.005, 12, 1e308).payout);
    EXPECT_TRUE(PayoutAmountFor(12000, 0.005, 1, 32767).payout);
}

TEST(ScheduleLinesTest, RowsBecomeGridLines)
{
    const ScheduleLines savings = SavingsLines({{100, 100, 105.0}, {100, 200, std::nullopt}});
    ASSERT_EQ(savings.size(), 2u);
    EXPECT_EQ(savings[1].year, 2);
    EXPECT_EQ(savings[1].amounts[1], 200.0);
    EXPECT_FALSE(savings[1].amounts[2]);
    // Payout rows sit at their year; a year left out stays empty, an
    // overflowed balance has no value.
    const ScheduleLines payouts = PayoutLines({{1, 12, 88}, {3, 5, std::numeric_limits<double>::infinity()}});
    ASSERT_EQ(payouts.size(), 3u);
    EXPECT_EQ(payouts[1].year, 0);
    EXPECT_EQ(payouts[2].amounts[0], 5.0);
    EXPECT_FALSE(payouts[2].amounts[1]);
    EXPECT_FALSE(payouts[0].amounts[2]);
}

}  // namespace
