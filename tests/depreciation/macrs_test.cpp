#include "depreciation/macrs.h"

#include "common/format/number_format.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace {

MacrsInputs ByClass(int index, int convention)
{
    const MacrsClass& item = MacrsClasses()[size_t(index)];
    return {MacrsPage::ByClass, item.factor, item.wholeYears, convention, item.halfPeriod};
}

MacrsInputs ByMethod(const QString& recovery, int method, int convention)
{
    return {MacrsPage::ByMethod, MacrsMethodFactor(method), int(recovery.toDouble()), convention,
            recovery.contains(QStringLiteral(".5")) ? 1 : 0};
}

QStringList Percentages(const std::vector<double>& rates)
{
    QStringList shown;
    for (double rate : rates)
        shown << FormatNumber(rate, u"0.00%", QLocale::c());
    return shown;
}

QStringList Repeat(const QString& text, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << text;
    return list;
}

struct ScheduleCase {
    const char* name;
    MacrsInputs inputs;
    QStringList expected;  // every year, as "0.00%" shows it
};

// Expected percentages: the published MACRS percentage tables (half-year,
// mid-quarter, residential and nonresidential real property), except the
// 7-year years 5 to 7, which the tables round to 8.93/8.92/8.93 while the
// straight-line years are exactly equal; the "by method" cases are the
// closed forms (2.5 years at 200 %: 0.8/2, 0.6 x 0.8, the rest; straight line
// 0.4 a year from the middle of quarter 3).
const std::vector<ScheduleCase>& Cases()
{
    static const std::vector<ScheduleCase> cases{
        {"5-year half-year", ByClass(1, 0), {"20.00%", "32.00%", "19.20%", "11.52%", "11.52%", "5.76%"}},
        {"7-year half-year",
         ByClass(2, 0),
         {"14.29%", "24.49%", "17.49%", "12.49%", "8.92%", "8.92%", "8.92%", "4.46%"}},
        {"15-year half-year",
         ByClass(4, 0),
         QStringList{"5.00%", "9.50%", "8.55%", "7.70%", "6.93%", "6.23%"} + Repeat("5.90%", 9) +
             QStringList{"2.95%"}},
        {"5-year mid-quarter 1Q", ByClass(1, 1), {"35.00%", "26.00%", "15.60%", "11.01%", "11.01%", "1.38%"}},
        {"5-year mid-quarter 4Q", ByClass(1, 4), {"5.00%", "38.00%", "22.80%", "13.68%", "10.94%", "9.58%"}},
        {"27.5-year month 1",
         ByClass(6, kMacrsMidMonth + 1),
         QStringList{"3.48%"} + Repeat("3.64%", 26) + QStringList{"1.97%"}},
        {"27.5-year month 12",
         ByClass(6, kMacrsMidMonth + 12),
         QStringList{"0.15%"} + Repeat("3.64%", 27) + QStringList{"1.67%"}},
        {"39-year month 1",
         ByClass(8, kMacrsMidMonth + 1),
         QStringList{"2.46%"} + Repeat("2.56%", 38) + QStringList{"0.11%"}},
        {"39-year month 7",
         ByClass(8, kMacrsMidMonth + 7),
         QStringList{"1.18%"} + Repeat("2.56%", 38) + QStringList{"1.39%"}},
        {"2.5 years 200% half-year", ByMethod("2.5", 0, 0), {"40.00%", "48.00%", "12.00%"}},
        {"2.5 years straight line 3Q", ByMethod("2.5", 2, 3), {"15.00%", "40.00%", "40.00%", "5.00%"}},
        {"10 years straight line month 7",
         ByMethod("10", 2, kMacrsMidMonth + 7),
         QStringList{"4.58%"} + Repeat("10.00%", 9) + QStringList{"5.42%"}},
    };
    return cases;
}

TEST(MacrsScheduleTest, PublishedPercentages)
{
    for (const ScheduleCase& c : Cases()) {
        const std::vector<double> rates = MACRSSchedule(c.inputs);
        EXPECT_EQ(Percentages(rates), c.expected) << c.name;
        EXPECT_EQ(MACRSGridRows(c.inputs), int(c.expected.size()) + 1) << c.name;
    }
}

TEST(MacrsScheduleTest, SevenYearStraightLineYearsAreExactlyEqual)
{
    const std::vector<double> rates = MACRSSchedule(ByClass(2, 0));
    ASSERT_EQ(rates.size(), 8u);
    EXPECT_EQ(rates[4], rates[5]);
    EXPECT_EQ(rates[5], rates[6]);
    EXPECT_EQ(rates[7], RoundAsShown(rates[4] / 2, 10));
}

// Every schedule either page can produce adds up to the whole cost.
TEST(MacrsScheduleTest, EveryCompleteScheduleAddsUpToOne)
{
    auto check = [](const MacrsInputs& in, const std::string& what) {
        const std::vector<double> rates = MACRSSchedule(in);
        const double sum = std::accumulate(rates.begin(), rates.end(), 0.0);
        EXPECT_NEAR(sum, 1, 1e-8) << what;
        for (double rate : rates)
            EXPECT_GE(rate, 0) << what;
        EXPECT_GT(rates.back(), 0) << what << ": a year row with nothing in it";
    };
    std::vector<int> classConventions{0, 1, 2, 3, 4};
    std::vector<int> months;
    for (int m = 1; m <= 12; ++m)
        months.push_back(kMacrsMidMonth + m);

    for (int index = 0; index < int(MacrsClasses().size()); ++index) {
        for (int c : index >= 6 ? months : classConventions)
            check(ByClass(index, c), "class " + std::to_string(index) + " convention " + std::to_string(c));
    }
    for (const QString& recovery : MacrsRecoveryPeriods()) {
        for (int method = 0; method < 3; ++method) {
            std::vector<int> conventions = classConventions;
            if (method == 2)
                conventions.insert(conventions.end(), months.begin(), months.end());
            for (int c : conventions)
                check(ByMethod(recovery, method, c), recovery.toStdString() + " method " + std::to_string(method) +
                                                         " convention " + std::to_string(c));
        }
    }
}

// A recovery period ending in .5 with the half-year convention ends on a
// year end: the last year is a full one, and the switch to straight line
// spreads what is left over the years really left. The 150 % rows are the
// published IRS figures; the 200 % rows follow the same rule by hand (3.5
// years: 2/3.5 x 1/2, then 0.714286 x 4/7, then straight line over 2 years).
TEST(MacrsScheduleTest, HalfPeriodsWithTheHalfYearConventionEndWithAFullYear)
{
    const ScheduleCase cases[] = {
        {"2.5 years 150% half-year", ByMethod("2.5", 1, 0), {"30.00%", "42.00%", "28.00%"}},
        {"3.5 years 150% half-year", ByMethod("3.5", 1, 0), {"21.43%", "33.67%", "22.45%", "22.45%"}},
        {"4.5 years 150% half-year", ByMethod("4.5", 1, 0), {"16.67%", "27.78%", "18.52%", "18.52%", "18.52%"}},
        {"3.5 years 200% half-year", ByMethod("3.5", 0, 0), {"28.57%", "40.82%", "17.49%", "13.12%"}},
        {"4.5 years 200% half-year", ByMethod("4.5", 0, 0), {"22.22%", "34.57%", "19.20%", "12.00%", "12.00%"}},
    };
    for (const ScheduleCase& c : cases) {
        EXPECT_EQ(Percentages(MACRSSchedule(c.inputs)), c.expected) << c.name;
        EXPECT_EQ(MACRSGridRows(c.inputs), int(c.expected.size()) + 1) << c.name;
    }
}

// Declining balance worked out along the recovery timeline instead of the
// closed forms: the asset starts recovering at its convention's point t0 of
// year 1 and ends R years later; each year takes its share of that span at
// the declining rate, or the straight-line share of what is left over the
// time left, whichever is larger.
std::vector<double> TimelineSchedule(double factor, double recovery, double t0)
{
    const double end = t0 + recovery;
    const double rate = factor / recovery;
    std::vector<double> rates;
    double taken = 0;
    for (int year = 1; year - 1 < end - 1e-12; ++year) {
        const double share = std::min<double>(year, end) - std::max<double>(year - 1, t0);
        double amount = (1 - taken) * rate * share;
        if (year > 1)
            amount = std::max(amount, (1 - taken) * share / (end - (year - 1)));
        taken += amount;
        rates.push_back(amount);
    }
    return rates;
}

TEST(MacrsScheduleTest, DecliningBalanceFollowsTheRecoveryTimeline)
{
    const double starts[] = {0.5, 1.5 / 12, 4.5 / 12, 7.5 / 12, 10.5 / 12};  // half-year, quarters 1 to 4
    for (const QString& recovery : MacrsRecoveryPeriods()) {
        for (int method = 0; method < 2; ++method) {
            for (int c = 0; c <= 4; ++c) {
                const MacrsInputs in = ByMethod(recovery, method, c);
                const std::vector<double> expected =
                    TimelineSchedule(MacrsMethodFactor(method), recovery.toDouble(), starts[c]);
                const std::vector<double> rates = MACRSSchedule(in);
                const std::string what = recovery.toStdString() + " years, method " + std::to_string(method) +
                                         ", convention " + std::to_string(c);
                ASSERT_EQ(rates.size(), expected.size()) << what;
                for (size_t y = 0; y < rates.size(); ++y)
                    EXPECT_NEAR(rates[y], expected[y], 1e-9) << what << ", year " << y + 1;
            }
        }
    }
}

TEST(MacrsRateTest, OutsideTheRecoveryPeriodIsZero)
{
    EXPECT_EQ(MACRSRate(2, 0, 1, 0, 0), 0);
    EXPECT_EQ(MACRSRate(2, 5, 0, 0, 0), 0);
    EXPECT_EQ(MACRSRate(2, 5, 8, 0, 0), 0);
    EXPECT_EQ(MACRSRate(0, 5, 8, 0, 0), 0);
    EXPECT_EQ(MACRSRate(2, 5, 1, kMacrsMidMonth + 3, 0), 0);  // declining balance has no mid-month
    EXPECT_DOUBLE_EQ(MACRSRate(2, 5, 1, 0, 0), 0.2);
}

TEST(MacrsGridRowsTest, ExtraYearOnlyWhereThePartYearSpills)
{
    struct Case {
        MacrsInputs in;
        int rows;
    };
    const Case cases[] = {
        {ByClass(6, kMacrsMidMonth + 6), 29},   // 27.5 years, June: 28 years
        {ByClass(6, kMacrsMidMonth + 7), 30},   // July: 29 years
        {ByClass(7, kMacrsMidMonth + 12), 34},  // 31.5 years
        {ByClass(8, kMacrsMidMonth + 7), 41},   // 39 years never spills
        {ByClass(1, 4), 7},
        {ByMethod("2.5", 0, 3), 5},
        {ByMethod("2.5", 0, 2), 4},
        {ByMethod("3", 0, 4), 5},  // whole years never spill
        {ByMethod("9.5", 2, kMacrsMidMonth + 7), 12},
        {ByMethod("9.5", 2, kMacrsMidMonth + 6), 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MACRSGridRows(c.in), c.rows) << c.in.wholeYears << " " << c.in.convention;
}

TEST(MacrsConventionCodeTest, ListTextsGiveCodes)
{
    EXPECT_EQ(MACRSConventionCode(u"Half-Year", u""), 0);
    EXPECT_EQ(MACRSConventionCode(u"Mid-Quarter", u"1Q"), 1);
    EXPECT_EQ(MACRSConventionCode(u"Mid-Quarter", u"3Q"), 3);
    EXPECT_EQ(MACRSConventionCode(u"Mid-Quarter", u"4Q"), 4);
    EXPECT_EQ(MACRSConventionCode(u"Mid-Quarter", u""), 4);
    EXPECT_EQ(MACRSConventionCode(u"Mid-Month", u"1"), 101);
    EXPECT_EQ(MACRSConventionCode(u"Mid-Month", u"12"), 112);
    EXPECT_EQ(MACRSConventionCode(u"Mid-Month", u"13"), 0);
    EXPECT_EQ(MACRSConventionCode(u"Mid-Month", u""), 0);
}

TEST(MacrsListsTest, RecoveryPeriodsAndClasses)
{
    const QStringList periods = MacrsRecoveryPeriods();
    ASSERT_EQ(periods.size(), 96);
    EXPECT_EQ(periods.mid(0, 4), (QStringList{"2.5", "3", "3.5", "4"}));
    EXPECT_EQ(periods.mid(94), (QStringList{"49.5", "50"}));
    ASSERT_EQ(MacrsClasses().size(), 10u);
    EXPECT_EQ(MacrsClasses()[6].item, QStringLiteral("27.5-Year Residential Rental Property"));
    EXPECT_EQ(MacrsClasses()[4].method, QStringLiteral(" 150% Declining Balance -> SL"));
}

TEST(RoundAsShownTest, HalfAwayFromZero)
{
    EXPECT_DOUBLE_EQ(RoundAsShown(0.1234565, 6), 0.123457);
    EXPECT_DOUBLE_EQ(RoundAsShown(-0.1234565, 6), -0.123457);
    EXPECT_DOUBLE_EQ(RoundAsShown(1.0 / 3, 10), 0.3333333333);
    EXPECT_DOUBLE_EQ(RoundAsShown(2.5, 0), 3);
}

}  // namespace
