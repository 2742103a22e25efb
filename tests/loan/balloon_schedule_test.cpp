#include "loan/balloon_schedule.h"

#include "common/sheet/sheet.h"
#include "loan/balloon.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace BalloonCol;

// 100,000 at 6 % over 60 months with a 50,000 balloon (payment from the
// closed form of balloon.h).
class BalloonScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        PrepareBalloonScheduleSheet(schedule);
        reading = {100000.0, 0.005, 60.0, 0.0, 50000.0};
        reading = SolveBalloon(BalloonField::Payment, reading).values;
    }

    int Build(double periods = 60.0)
    {
        return BuildBalloonSchedule(
            schedule, {reading.payment, EffectivePrincipal(reading), reading.ratePerPeriod, periods});
    }

    Sheet schedule;
    BalloonReading reading;
};

TEST_F(BalloonScheduleTest, LevelPaymentsRepayTheEffectivePrincipal)
{
    EXPECT_EQ(Build(), 60);
    EXPECT_EQ(schedule.MaxRow(), 60);
    EXPECT_EQ(schedule.MaxCol(), 7);
    const double e = EffectivePrincipal(reading);
    EXPECT_NEAR(schedule.Number(60, Balance), 0.0, 1e-6);
    EXPECT_NEAR(schedule.Number(60, CumPrincipal), e, 1e-6);
    EXPECT_NEAR(schedule.Number(60, CumPayment), 60 * reading.payment, 1e-6);
    EXPECT_NEAR(schedule.Number(60, CumInterest), 60 * reading.payment - e, 1e-6);
    EXPECT_DOUBLE_EQ(schedule.Number(1, Interest), e * 0.005);
    EXPECT_DOUBLE_EQ(schedule.Number(1, Principal), reading.payment - e * 0.005);
    EXPECT_DOUBLE_EQ(schedule.Number(1, Balance), e - schedule.Number(1, Principal));
    EXPECT_DOUBLE_EQ(schedule.Number(1, CumPayment), reading.payment);
    // Interest of a row is the rate on the balance before it.
    EXPECT_DOUBLE_EQ(schedule.Number(31, Interest), schedule.Number(30, Balance) * 0.005);
}

TEST_F(BalloonScheduleTest, RowsHoldTheLiveFormulas)
{
    Build();
    const std::pair<int, const char*> row5[] = {
        {Interest, "=G4*$H$1"}, {Principal, "=E5-C5"}, {Balance, "=$H$2*I5"},
        {CumPrincipal, "=B4+A5"}, {CumInterest, "=D4+C5"}, {CumPayment, "=F4+E5"},
    };
    for (auto [col, formula] : row5)
        EXPECT_EQ(schedule.FormulaText(5, col), QString::fromLatin1(formula)) << col;
    EXPECT_EQ(schedule.FormulaText(1, Balance), QStringLiteral("=$H$2-A1"));
    EXPECT_EQ(schedule.FormulaText(1, CumPrincipal), QStringLiteral("=A1"));
    EXPECT_FALSE(schedule.HasFormula(9, Payment));
    EXPECT_EQ(schedule.ColumnCaption(Balance), QStringLiteral("Balance"));
    EXPECT_EQ(schedule.ColumnCaption(CumInterest), QStringLiteral("Cumulative"));

    // A changed rate in H1 flows through every row.
    schedule.SetNumber(1, Helper, 0.0);
    EXPECT_DOUBLE_EQ(schedule.Number(40, Interest), 0.0);
}

// 100,000 with a 50,000 balloon over 1 to 500 years, monthly: the level
// payments repay the effective principal E, the last balance is 0.00 and the
// sums are right to the cent. Reference: E ((1+i)^n - (1+i)^k) / ((1+i)^n - 1)
// in long double. Each term is solved both ways: the payment from the
// balloon, and the balloon from that payment rounded to the cent.
TEST_F(BalloonScheduleTest, LongTermsEndAtZeroToTheCent)
{
    struct Case {
        int years;
        double annualRate;
        BalloonField solved;
    };
    const Case cases[] = {{1, 0.06, BalloonField::Payment},   {30, 0.06, BalloonField::Payment},
                          {250, 0.06, BalloonField::Payment}, {500, 0.06, BalloonField::Payment},
                          {500, 0.06, BalloonField::Balloon}, {250, 0.075, BalloonField::Balloon},
                          {500, 0.0, BalloonField::Payment}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.years << " years at " << c.annualRate << " solving " << int(c.solved));
        const int n = c.years * 12;
        reading = {100000.0, c.annualRate / 12.0, double(n), 0.0, 50000.0};
        reading = SolveBalloon(BalloonField::Payment, reading).values;
        if (c.solved == BalloonField::Balloon) {
            reading.payment = std::round(reading.payment * 100.0) / 100.0;
            reading = SolveBalloon(BalloonField::Balloon, reading).values;
        }
        const double e = EffectivePrincipal(reading);
        ASSERT_TRUE(std::isfinite(e));
        ASSERT_EQ(Build(n), n);
        schedule.SetColumnFormat(Balance, QStringLiteral("##,##0.00"));
        EXPECT_EQ(schedule.ShownText(n, Balance), QStringLiteral("0.00"));
        const long double i = reading.ratePerPeriod;
        const long double vn = std::pow(1.0L + i, (long double)n);
        const long double a = i == 0 ? e / (long double)n : e * i * vn / (vn - 1.0L);
        for (int k = 1; k <= n; ++k) {
            const long double vk = std::pow(1.0L + i, (long double)k);
            const long double owed = i == 0 ? e * (n - k) / (long double)n : e * (vn - vk) / (vn - 1.0L);
            ASSERT_NEAR(schedule.Number(k, Balance), double(owed), 0.005) << k;
        }
        EXPECT_NEAR(schedule.Number(n, CumPrincipal), e, 0.005);
        EXPECT_NEAR(schedule.Number(n, CumInterest), double(n * a) - e, 0.005);
    }
}

TEST_F(BalloonScheduleTest, RebuildReplacesALongerSchedule)
{
    Build(600);
    EXPECT_EQ(Build(12), 12);
    EXPECT_EQ(schedule.LastUsedRow(), 12);
    EXPECT_FALSE(schedule.HasFormula(13, Balance));
    EXPECT_EQ(schedule.FormulaText(1, Balance), QStringLiteral("=$H$2-A1"));  // row 1 kept
}

TEST_F(BalloonScheduleTest, NothingToScheduleBuildsNoRows)
{
    const double nan = std::nan("");
    struct Case {
        BalloonScheduleInputs in;
    };
    const Case cases[] = {
        {{1000.0, 50000.0, 0.005, 0.0}},   // no periods
        {{nan, 50000.0, 0.005, 60.0}},     // a payment that could not be solved
        {{1000.0, nan, 0.005, 60.0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildBalloonSchedule(schedule, c.in), 0);
        EXPECT_EQ(schedule.MaxRow(), 0);
    }
}

TEST_F(BalloonScheduleTest, LargestScheduleStaysFinite)
{
    // A low rate: at 0.5 % a period (1.005)^6001 magnifies the rounding of
    // the first rows into dollars by the last one, as in any such schedule.
    reading = {100000.0, 0.001, 6001.0, 0.0, 50000.0};
    reading = SolveBalloon(BalloonField::Payment, reading).values;
    EXPECT_EQ(Build(6001), 6001);
    EXPECT_NEAR(schedule.Number(6001, Balance), 0.0, 1e-6);
    EXPECT_TRUE(schedule.Value(6001, CumInterest).IsNumber());
}

}  // namespace
