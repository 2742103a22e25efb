#include "annuity/annuity_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr DepositTiming kBeg = DepositTiming::Beginning;
constexpr DepositTiming kEnd = DepositTiming::End;

// Reference: every deposit compounded on its own. Deposit k (from 0) is made
// at the start of period k + 1 (beginning) or at its end.
double SumOfDeposits(double P, double A, double i, int n, double g, double a, DepositTiming t)
{
    double value = P * std::pow(1.0 + i, n);
    for (int k = 0; k < n; ++k) {
        const int periods = n - k - (t == kEnd ? 1 : 0);
        value += (A * std::pow(1.0 + g, k) + k * a) * std::pow(1.0 + i, periods);
    }
    return value;
}

// Reference for increases once a year: the deposits of year y (from 1) are
// A (1+g)^(y-1) + (y-1) a; only whole years of n / m receive deposits.
double SumOfYearlyDeposits(double P, double A, double i, int n, int m, double g, double a, DepositTiming t)
{
    double value = P * std::pow(1.0 + i, n);
    const int years = n / m;
    for (int y = 1; y <= years; ++y)
        for (int j = 1; j <= m; ++j) {
            const int k = (y - 1) * m + j - 1;  // the deposit's number, from 0
            const int periods = years * m - k - (t == kEnd ? 1 : 0);
            value += (A * std::pow(1.0 + g, y - 1) + (y - 1) * a) * std::pow(1.0 + i, periods);
        }
    return value;
}

void ExpectClose(std::optional<double> actual, double expected, double relative, const std::string& what)
{
    ASSERT_TRUE(actual.has_value()) << what;
    EXPECT_NEAR(*actual, expected, std::abs(expected) * relative + 1e-9) << what;
}

struct Case {
    double P, A, i;
    int n;
    double g, a;
    const char* what;
};

// Growth and increase patterns at zero, positive and negative rates; the
// rate 0.005 is 6 % a year monthly.
const Case kCases[] = {
    {1000, 100, 0, 120, 0, 0, "zero rate, level"},
    {0, 100, 0, 12, 0.01, 0, "zero rate, 1 % more each deposit"},
    {0, 100, 0, 12, 0, 5, "zero rate, 5 more each deposit"},
    {0, 100, 0.005, 360, 0, 0, "level, no opening balance"},
    {10000, 200, 0.004, 240, 0, 0, "level with opening balance"},
    {500, 100, 0.005, 120, 0.002, 0, "growing slower than the rate"},
    {500, 100, 0.002, 120, 0.005, 0, "growing faster than the rate"},
    {500, 100, 0.005, 120, 0.005, 0, "growth equal to the rate"},
    {500, 100, 0.005, 120, std::nextafter(0.005, 1.0), 0, "growth one digit above the rate"},
    {0, 100, 0.004, 60, 0, 2, "2 more each deposit"},
    {2500, 50, 0.0075, 96, 0.001, 1.5, "growth and increase together"},
    {1000, 100, -0.05 / 12, 120, 0, 0, "-5 % a year"},
    {1000, 100, 1e-9, 120, 0, 3, "tiny rate"},
    {0, 100, 0.005, 0, 0.01, 3, "no periods"},
};

TEST(AnnuityMathTest, FutureValueMatchesEveryDepositCompounded)
{
    for (const Case& c : kCases)
        for (DepositTiming t : {kBeg, kEnd})
            ExpectClose(FutureValue(c.P, c.A, c.i, c.n, c.g, c.a, t), SumOfDeposits(c.P, c.A, c.i, c.n, c.g, c.a, t),
                        1e-10, std::string(c.what) + (t == kBeg ? " (beginning)" : " (end)"));
}

TEST(AnnuityMathTest, LevelDepositsMatchTheClosedForms)
{
    // A ((1+i)^n - 1) / i at the end, (1+i) times that at the beginning:
    // 100 a month at 6 % for 30 years is the textbook 100,451.50.
    ExpectClose(FutureValue(0, 100, 0.005, 360, 0, 0, kEnd), 100451.50, 1e-7, "end");
    ExpectClose(FutureValue(0, 100, 0.005, 360, 0, 0, kBeg), 100451.50 * 1.005, 1e-7, "beginning");
    // Zero rate: the balance plus the deposits.
    EXPECT_EQ(FutureValue(1000, 100, 0, 120, 0, 0, kEnd), 13000.0);
    EXPECT_EQ(FutureValue(0, 100, 0, 12, 0, 5, kBeg), 1200.0 + 5 * 66);
    // Growth equal to the rate: n (1+g)^(n-1) A, times (1+i) at the beginning.
    ExpectClose(FutureValue(0, 100, 0.005, 120, 0.005, 0, kEnd), 120 * std::pow(1.005, 119) * 100, 1e-12, "i = g");
    ExpectClose(FutureValue(0, 100, 0.005, 120, 0.005, 0, kBeg), 120 * std::pow(1.005, 120) * 100, 1e-12, "i = g");
}

TEST(AnnuityMathTest, FutureValue2MatchesTheYearlyDeposits)
{
    struct YearCase {
        double P, A, i;
        int n, m;
        double g, a;
    };
    const YearCase cases[] = {
        {0, 100, 0.005, 120, 12, 0.03, 0},    {1000, 100, 0.005, 120, 12, 0, 10},
        {1000, 100, 0, 120, 12, 0.03, 10},    {0, 500, 0.02, 40, 4, 0.02, 0},
        {100, 100, 0.005, 30, 12, 0.05, 5},   // two whole years; the balance earns all 30 periods
        {0, 100, 0.001, 52 * 30, 52, 0.01, 0}, {50, 100, 0.06, 25, 1, 0.06, 0},
    };
    for (const YearCase& c : cases)
        for (DepositTiming t : {kBeg, kEnd})
            ExpectClose(FutureValue2(c.P, c.A, c.i, c.n, c.m, c.g, c.a, t),
                        SumOfYearlyDeposits(c.P, c.A, c.i, c.n, c.m, c.g, c.a, t), 1e-11,
                        "n=" + std::to_string(c.n) + " m=" + std::to_string(c.m));
    // Level deposits: the same as FutureValue.
    ExpectClose(FutureValue2(700, 100, 0.005, 360, 12, 0, 0, kEnd), *FutureValue(700, 100, 0.005, 360, 0, 0, kEnd),
                1e-12, "level");
}

TEST(AnnuityMathTest, DepositForReachesTheTarget)
{
    for (const Case& c : kCases) {
        if (c.g != 0 || c.a != 0 || c.n == 0)
            continue;
        for (DepositTiming t : {kBeg, kEnd}) {
            const double target = *FutureValue(c.P, c.A, c.i, c.n, 0, 0, t);
            ExpectClose(DepositFor(target, c.P, c.i, c.n, t), c.A, 1e-9, c.what);
        }
    }
    // (FV - PV) / n at zero rate.
    EXPECT_EQ(DepositFor(13000, 1000, 0, 120, kEnd), 100.0);
    // No periods: no deposit.
    EXPECT_FALSE(DepositFor(13000, 1000, 0, 0, kEnd));
    EXPECT_FALSE(DepositFor(13000, 1000, 0.005, 0, kBeg));
    EXPECT_FALSE(DepositFor(13000, 1000, 0.005, kAnnuityMaxPeriods + 1, kBeg));
}

TEST(AnnuityMathTest, PeriodsForFindsTheTime)
{
    for (const Case& c : kCases) {
        if (c.g != 0 || c.a != 0 || c.i == 0 || c.n == 0)
            continue;
        for (DepositTiming t : {kBeg, kEnd}) {
            const double target = *FutureValue(c.P, c.A, c.i, c.n, 0, 0, t);
            ExpectClose(PeriodsFor(target, c.i, c.P, c.A, t), c.n, 1e-9, c.what);
        }
    }
    // The fraction stays: half-way to the next deposit is not rounded.
    const double between = (*FutureValue(0, 100, 0.005, 10, 0, 0, kEnd) + *FutureValue(0, 100, 0.005, 11, 0, 0, kEnd)) / 2;
    const double periods = *PeriodsFor(between, 0.005, 0, 100, kEnd);
    EXPECT_GT(periods, 10.4);
    EXPECT_LT(periods, 10.6);

    // Paying out P by W at the beginning: ln(W v / (W v - i P)) / ln v.
    const double v = 1.005;
    ExpectClose(PeriodsFor(0, 0.005, 100000, -1000, kBeg), std::log(1000 * v / (1000 * v - 0.005 * 100000)) / std::log(v),
                1e-12, "payout time");

    struct ZeroRate {
        double FV, PV, A;
        std::optional<double> expected;
    };
    const ZeroRate zero[] = {
        {13000, 1000, 100, 120},    // whole periods in (FV - PV) / A
        {13050, 1000, 100, 120},    // rounded down
        {0, 1000, -300, 3},         // a balance paid out: PV / |A|
        {0, 0, 0, 0},               // nothing to pay and nothing paid
        {5000, 1000, 0, std::nullopt},  // no deposits: never
        {0, 1000, 0, std::nullopt},     // no payouts: never paid out
    };
    for (const ZeroRate& z : zero)
        EXPECT_EQ(PeriodsFor(z.FV, 0, z.PV, z.A, kEnd), z.expected) << z.FV << " " << z.PV << " " << z.A;
}

TEST(AnnuityMathTest, UnreachableTargetsHaveNoTime)
{
    // A deposit that at -5 % a year cannot keep up with the target.
    EXPECT_FALSE(PeriodsFor(1e6, -0.05 / 12, 0, 100, kEnd));
    // A payout smaller than the interest, and one equal to it (the balance
    // never moves).
    EXPECT_FALSE(PeriodsFor(0, 0.005, 100000, -400, kBeg));
    EXPECT_FALSE(PeriodsFor(0, 0.01, 101000, -1000, kBeg));
    // No deposits and no opening balance.
    EXPECT_FALSE(PeriodsFor(5000, 0.005, 0, 0, kEnd));
    // A rate of -100 % or below.
    EXPECT_FALSE(PeriodsFor(5000, -1.0, 100, 100, kEnd));
}

// The time to a target against a period-by-period simulation of the balance
// (deposit then interest at the beginning, interest then deposit at the
// end): a time falls within the period in which the balance first reaches
// the target; "already reached" means the balance never comes back to the
// target's side of it; the N/A outcomes never reach it in 20,000 periods.
TEST(AnnuityMathTest, TimeToTargetMatchesASimulation)
{
    using Outcome = TargetTime::Outcome;
    struct Case {
        const char* what;
        double pv, fv, deposit, rate;
        DepositTiming timing;
        Outcome outcome;
    };
    const Case cases[] = {
        {"withdrawals at 0 % towards a higher target", 1000, 2000, -10, 0.0, kEnd, Outcome::Falls},
        {"withdrawals above the interest", 1000, 2000, -10, 0.005, kEnd, Outcome::Falls},
        {"a target below a growing balance", 5000, 1000, 100, 0.005, kEnd, Outcome::AlreadyReached},
        {"a target below at 0 %", 5000, 1000, 100, 0.0, kBeg, Outcome::AlreadyReached},
        {"the target is the present value", 1000, 1000, -50, 0.005, kEnd, Outcome::AlreadyReached},
        {"deposits at the end", 0, 20000, 100, 0.005, kEnd, Outcome::Periods},
        {"deposits at the beginning", 0, 20000, 100, 0.005, kBeg, Outcome::Periods},
        {"whole periods at 0 %", 1000, 13050, 100, 0.0, kEnd, Outcome::Periods},
        {"exact periods at 0 %", 1000, 2000, 10, 0.0, kEnd, Outcome::Periods},
        {"withdrawals down to a lower target", 2000, 1000, -100, 0.005, kEnd, Outcome::Periods},
        {"a balance paid out", 10000, 0, -200, 0.01, kBeg, Outcome::Periods},
        {"a debt paid off", -5000, 0, 200, 0.01, kEnd, Outcome::Periods},
        {"deposits that only meet the interest", 1000, 2000, -5, 0.005, kEnd, Outcome::Stays},
        {"nothing moves at 0 %", 1000, 2000, 0, 0.0, kEnd, Outcome::Stays},
        {"a negative rate levels off", 1000, 20000, 10, -0.001, kEnd, Outcome::Limit},
        {"a negative rate reaches a near target", 1000, 5000, 10, -0.001, kEnd, Outcome::Periods},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TargetTime time = PeriodsToTarget(c.fv, c.rate, c.pv, c.deposit, c.timing);
        ASSERT_EQ(time.outcome, c.outcome);
        // Balances after 0, 1, 2, ... periods.
        std::vector<double> balance{c.pv};
        for (int k = 1; k <= 20000; ++k) {
            const double b = balance.back();
            balance.push_back(c.timing == kBeg ? (b + c.deposit) * (1.0 + c.rate) : b * (1.0 + c.rate) + c.deposit);
        }
        const bool upwards = c.fv >= c.pv;
        auto reached = [&](double b) { return upwards ? b >= c.fv - 1e-7 : b <= c.fv + 1e-7; };
        int first = -1;
        for (int k = 0; k < int(balance.size()) && first < 0; ++k)
            if (reached(balance[size_t(k)]))
                first = k;
        switch (c.outcome) {
        case Outcome::Periods:
            ASSERT_GT(first, 0);
            EXPECT_GT(time.periods, first - 1 - 1e-9);
            EXPECT_LE(time.periods, first + 1e-9);
            break;
        case Outcome::AlreadyReached:
            EXPECT_EQ(time.periods, 0.0);
            if (c.fv != c.pv) {
                for (double b : balance)
                    ASSERT_GT(b, c.fv);
            }
            break;
        default: EXPECT_EQ(first, -1); break;
        }
    }
}

TEST(AnnuityMathTest, AbsurdInputsGiveNothingOrAFiniteValue)
{
    const double huge = std::numeric_limits<double>::max();
    const double amounts[] = {0, 1, -1, 1e308, -huge};
    const double rates[] = {0, 1e-300, -0.05 / 12, 0.5, -1, -2.5, 1e300};
    const int periods[] = {0, 1, 2, 360, kAnnuityMaxPeriods, kAnnuityMaxPeriods + 1, -1};
    const double growths[] = {0, -1, 0.5, 1e10};
    auto finiteOrNothing = [](std::optional<double> value) { return !value || std::isfinite(*value); };
    for (double amount : amounts)
        for (double rate : rates)
            for (int n : periods) {
                for (double g : growths) {
                    EXPECT_TRUE(finiteOrNothing(FutureValue(amount, amount, rate, n, g, amount, kBeg)));
                    EXPECT_TRUE(finiteOrNothing(FutureValue2(amount, amount, rate, n, 12, g, amount, kEnd)));
                }
                EXPECT_TRUE(finiteOrNothing(DepositFor(amount, -amount, rate, n, kBeg)));
                EXPECT_TRUE(finiteOrNothing(PeriodsFor(amount, rate, amount / 3, -amount, kBeg)));
            }
    // Beyond the 16-bit period count there is no value; overflow is no value either.
    EXPECT_FALSE(FutureValue(0, 100, 0.005, kAnnuityMaxPeriods + 1, 0, 0, kEnd));
    EXPECT_FALSE(FutureValue(0, 100, 0.5, kAnnuityMaxPeriods, 0, 0, kEnd));
    EXPECT_FALSE(FutureValue2(0, 100, 0.005, 120, 0, 0, 0, kEnd));
}

TEST(AnnuityMathTest, FrequencyListNamesItsCount)
{
    const int expected[] = {12, 24, 26, 52, 4, 1};
    const QStringList list = AnnuityFrequencyList();
    ASSERT_EQ(list.size(), 6);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(AnnuityFrequencyFromText(list[k]), expected[k]) << list[k].toStdString();
    EXPECT_FALSE(AnnuityFrequencyFromText(u"Daily"));
}

}  // namespace
