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
        {Interest, "=G4*$H$1"}, {Principal, "=E5-C5"}, {Balance, "=G4-A5"},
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
