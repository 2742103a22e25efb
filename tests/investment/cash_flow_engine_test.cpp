#include "investment/cash_flow_engine.h"

#include "common/format/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kDe(QLocale::German, QLocale::Germany);

using Field = Measure CashFlowResults::*;

CashFlowSet MakeSet(std::vector<double> flows, const char* discount, const char* reinvest,
                    InvestmentPeriod period = InvestmentPeriod::Yearly, std::vector<QDate> dates = {})
{
    CashFlowSet set;
    set.flows = std::move(flows);
    set.dates = std::move(dates);
    set.period = period;
    set.discountRate = QString::fromUtf8(discount);
    set.reinvestRate = QString::fromUtf8(reinvest);
    set.locale = kUs;
    return set;
}

// The dated example set: 1 Jan 2002, 1 Jul 2002, 1 Jan 2003, 1 Jan 2004.
std::vector<QDate> ExampleDates()
{
    return {QDate(2002, 1, 1), QDate(2002, 7, 1), QDate(2003, 1, 1), QDate(2004, 1, 1)};
}

const std::vector<std::pair<Field, const char*>> kAllMeasures = {
    {&CashFlowResults::sum, "sum"},         {&CashFlowResults::npv, "npv"},
    {&CashFlowResults::fv, "fv"},           {&CashFlowResults::irr, "irr"},
    {&CashFlowResults::payback, "payback"}, {&CashFlowResults::pwc, "pwc"},
    {&CashFlowResults::pwr, "pwr"},         {&CashFlowResults::bcRatio, "bcRatio"},
    {&CashFlowResults::pvRatio, "pvRatio"}, {&CashFlowResults::mnpv, "mnpv"},
    {&CashFlowResults::mfv, "mfv"},         {&CashFlowResults::mirr, "mirr"},
};

// What the user may see: every measure a finite number or "N/A", every chart point finite.
void ExpectShowable(const CashFlowResults& results)
{
    for (const auto& [field, name] : kAllMeasures) {
        const Measure& value = results.*field;
        EXPECT_TRUE(!value || std::isfinite(*value)) << name;
    }
    for (const CashFlowPoint& point : results.series) {
        EXPECT_TRUE(std::isfinite(point.flow) && std::isfinite(point.cumulative)) << point.label.toStdString();
    }
}

struct Expected {
    Field field;
    const char* name;
    double value;  // NaN: "N/A"
    double tolerance;
};
constexpr double kNA = std::numeric_limits<double>::quiet_NaN();

struct ExampleCase {
    const char* name;
    CashFlowSet set;
    qint64 count;
    std::vector<Expected> expected;
};

// Expected values are the worked examples of the analysis method, to the
// digits they are given with; the comments name the closed forms behind them.
TEST(CashFlowEngineTest, WorkedExamples)
{
    using R = CashFlowResults;
    const ExampleCase cases[] = {
        {"yearly -1000, 500 x3 at 10/10", MakeSet({-1000, 500, 500, 500}, "10", "10"), 4,
         {
             {&R::npv, "npv", 243.426, 0.0005},  // -1000 + 500/1.1 + 500/1.21 + 500/1.331
             {&R::fv, "fv", 324.00, 1e-9},       // -1331 + 605 + 550 + 500
             {&R::irr, "irr", 0.23375, 0.000005},
             {&R::payback, "payback", 3.352, 0.0005},  // 3 + 132.231 / (132.231 + 243.426)
             {&R::pwc, "pwc", 1000, 1e-9},
             {&R::pwr, "pwr", 1243.426, 0.0005},
             {&R::bcRatio, "bcRatio", 1.2434, 0.00005},
             {&R::pvRatio, "pvRatio", 0.2434, 0.00005},
             {&R::mnpv, "mnpv", 243.426, 0.0005},  // -1000 + 1655 / 1.331
             {&R::mfv, "mfv", 324.00, 1e-9},
             {&R::mirr, "mirr", 0.18286, 0.000005},  // (1655 / 1000)^(1/3) - 1
             {&R::sum, "sum", 500, 0},
         }},
        {"monthly -1000, 500 x3 at 10/10", MakeSet({-1000, 500, 500, 500}, "10", "10", InvestmentPeriod::Monthly), 4,
         {
             {&R::npv, "npv", 475.343, 0.0005},
             {&R::payback, "payback", 3.025, 0.0005},
             {&R::irr, "irr", 2.8050, 0.00005},  // the yearly root * 365 / 30.41666666
         }},
        {"yearly never paid back", MakeSet({-1000, 300, 400, 500}, "10", "10"), 4,
         {
             {&R::npv, "npv", -21.037, 0.0005},
             {&R::payback, "payback", kNA, 0},
         }},
        {"first flow positive", MakeSet({100, -50, 20}, "10", "10"), 3,
         {
             {&R::payback, "payback", kNA, 0},
         }},
        {"all positive", MakeSet({100, 200}, "10", "10"), 2,
         {
             {&R::pwc, "pwc", 0, 0},
             {&R::bcRatio, "bcRatio", kNA, 0},
             {&R::pvRatio, "pvRatio", kNA, 0},
             {&R::irr, "irr", kNA, 0},  // the search runs onto 3.0
             {&R::mirr, "mirr", kNA, 0},
             {&R::sum, "sum", 300, 0},
         }},
        {"all zero", MakeSet({0, 0, 0}, "10", "10"), 3,
         {
             {&R::irr, "irr", kNA, 0},  // stops at the first midpoint 1.000005
             {&R::mirr, "mirr", kNA, 0},  // stops at the first midpoint 1.5000005
             {&R::npv, "npv", 0, 0},
             {&R::payback, "payback", kNA, 0},
         }},
        // Reinvested revenues 900 < cost 1000: the MIRR root is negative.
        {"MIRR negative", MakeSet({-1000, 500, 400}, "10", "0"), 3, {{&R::mirr, "mirr", kNA, 0}}},
        // (1000.0001 / 1000)^(1/2) - 1 = 5e-8 a year, below 0.001 %.
        {"MIRR below 0.001 %", MakeSet({-1000, 0, 1000.0001}, "10", "0"), 3, {{&R::mirr, "mirr", kNA, 0}}},
        {"dated -1000, 300, 500, 600 at 10/8",
         MakeSet({-1000, 300, 500, 600}, "10", "8", InvestmentPeriod::NonPeriodic, ExampleDates()), 730,
         {
             {&R::npv, "npv", 229.165, 0.0005},
             {&R::irr, "irr", 0.30324, 0.000005},
             {&R::payback, "payback", 559.73, 0.005},
             {&R::mnpv, "mnpv", 212.082, 0.0005},  // TV discounted over 729 days
             {&R::mirr, "mirr", 0.21631, 0.000005},
         }},
        // Cumulative value -100 + 500 / (1 + 0.1/365)^31 > 0 at the second flow, whose previous offset is 0.
        {"dated, paid back at the second flow",
         MakeSet({-100, 500, 50}, "10", "8", InvestmentPeriod::NonPeriodic,
                 {QDate(2002, 1, 1), QDate(2002, 2, 1), QDate(2002, 3, 1)}),
         59,
         {
             {&R::payback, "payback", kNA, 0},
         }},
    };
    for (const ExampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CashFlowResults results = RecalcCashFlows(c.set);
        EXPECT_EQ(results.count, c.count);
        for (const Expected& e : c.expected) {
            const Measure& value = results.*e.field;
            if (std::isnan(e.value)) {
                EXPECT_FALSE(value.has_value()) << e.name << " = " << value.value_or(0);
            } else {
                ASSERT_TRUE(value.has_value()) << e.name;
                EXPECT_NEAR(*value, e.value, e.tolerance) << e.name;
            }
        }
        ExpectShowable(results);
    }
}

TEST(CashFlowEngineTest, PeriodConstantsScaleTheSamePeriodicRoot)
{
    // Each periodic type finds the same root per period for the same flows;
    // its annual IRR is that root * 365 / DaysPerPeriod, with the decimal
    // constants (30.41666666 is not 365/12: the ratio differs in the 10th digit).
    const std::pair<InvestmentPeriod, double> periods[] = {
        {InvestmentPeriod::Yearly, 365.0},
        {InvestmentPeriod::Quarterly, 91.25},
        {InvestmentPeriod::Monthly, 30.41666666},
        {InvestmentPeriod::Weekly, 7.0192307},
    };
    const double yearly = *RecalcCashFlows(MakeSet({-1000, 500, 500, 500}, "10", "10")).irr;
    for (const auto& [period, days] : periods) {
        SCOPED_TRACE(InvestmentPeriodText(period).toStdString());
        EXPECT_EQ(DaysPerPeriod(period), days);
        const CashFlowResults results = RecalcCashFlows(MakeSet({-1000, 500, 500, 500}, "10", "10", period));
        EXPECT_DOUBLE_EQ(*results.irr, yearly * 365.0 / days);
        EXPECT_EQ(InvestmentPeriodFromText(InvestmentPeriodText(period)), period);
    }
    EXPECT_EQ(DaysPerPeriod(InvestmentPeriod::NonPeriodic), 1.0);
    EXPECT_EQ(InvestmentPeriodText(InvestmentPeriod::NonPeriodic), "Non-Periodic");
    EXPECT_FALSE(InvestmentPeriodFromText(u"yearly").has_value());
    EXPECT_FALSE(InvestmentPeriodFromIndex(5).has_value());
    EXPECT_FALSE(InvestmentPeriodFromIndex(-1).has_value());
}

TEST(CashFlowEngineTest, SeriesHoldsLabelsFlowsAndCumulativeDiscountedValues)
{
    const CashFlowResults yearly = RecalcCashFlows(MakeSet({-1000, 500, 500, 500}, "10", "10"));
    ASSERT_EQ(yearly.series.size(), 4u);
    // -1000, -1000 + 500/1.1, ... + 500/1.21, ... + 500/1.331
    const double cumulative[] = {-1000.0, -545.4545, -132.2314, 243.4260};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(yearly.series[i].label, QString::number(i + 1));
        EXPECT_EQ(yearly.series[i].flow, i == 0 ? -1000.0 : 500.0);
        EXPECT_NEAR(yearly.series[i].cumulative, cumulative[i], 0.00005);
    }
    EXPECT_DOUBLE_EQ(yearly.series.back().cumulative, *yearly.npv);

    const CashFlowResults dated = RecalcCashFlows(
        MakeSet({-1000, 300, 500, 600}, "10", "8", InvestmentPeriod::NonPeriodic, ExampleDates()));
    ASSERT_EQ(dated.series.size(), 4u);
    EXPECT_EQ(dated.series[1].label, "07/01/2002");
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(dated.series[i].label, FormatDate(ExampleDates()[i], u"mm/dd/yyyy"));
    EXPECT_DOUBLE_EQ(dated.series.back().cumulative, *dated.npv);
}

// Flows with cents must show their cents: a 32-bit sum would turn
// 1,234,567.89 into 1,234,567.875.
TEST(CashFlowEngineTest, CentsSurvive)
{
    const CashFlowResults single = RecalcCashFlows(MakeSet({1234567.89, 0}, "0", "0"));
    EXPECT_EQ(*single.fv, 1234567.89);
    EXPECT_EQ(*single.sum, 1234567.89);
    EXPECT_EQ(MeasureText(single.fv, u"##,##0.00", kUs), "1,234,567.89");
    EXPECT_EQ(MeasureText(single.mfv, u"##,##0.00", kUs), "1,234,567.89");

    const CashFlowResults many = RecalcCashFlows(MakeSet({-9876543.21, 1234567.89, 0.01, 0.02}, "0", "0"));
    EXPECT_EQ(MeasureText(many.sum, u"##,##0.00", kUs), "-8,641,975.29");
    EXPECT_EQ(MeasureText(many.npv, u"##,##0.00", kUs), "-8,641,975.29");
    EXPECT_EQ(MeasureText(many.bcRatio, u"0.00", kUs), "0.13");
    EXPECT_EQ(MeasureText(std::nullopt, u"0.00", kUs), "N/A");
}

// Reference: the running-value MIRR, whose revenue value TV is added to every
// later cost and again at the last flow. Yearly flows only; NaN for "N/A".
double RunningValueMirr(const std::vector<double>& flows, double reinvestPercent)
{
    const std::size_t n = flows.size();
    const double reinvest = reinvestPercent / 100.0;
    double low = 0.000001, high = 3.0, m = 0.0, f = 1.0;
    for (int step = 0; step < 100 && std::fabs(f) > 0.0000001; ++step) {
        m = (low + high) / 2.0;
        f = 0.0;
        double tv = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            if (i == n - 1)
                f += (flows[i] + tv) / std::pow(1.0 + m, double(n) - 2.0);
            else if (flows[i] < 0.0)
                f += (flows[i] + tv) / std::pow(1.0 + m, double(i) - 1.0);
            else
                tv += flows[i] * std::pow(1.0 + reinvest, double(n - 1 - i));
        }
        if (f >= 0.0)
            low = m;
        else
            high = m;
    }
    if (m <= 0.00001 || m == 3.0 || m == (0.000001 + 3.0) / 2.0)
        return std::numeric_limits<double>::quiet_NaN();
    return m;
}

// MIRR: conventional sets (costs, then revenues) keep the results of the
// running-value method; a revenue before a later cost is reinvested once,
// not also netted against that cost.
TEST(CashFlowEngineTest, MirrCountsEachRevenueOnce)
{
    const std::vector<double> conventional[] = {
        {-1000, 500, 500, 500},
        {-1000, -500, 300, 400, 500, 600},
        {-2000, 0, 700, 800, 900, -100},  // a closing cost at the last flow
    };
    for (const std::vector<double>& flows : conventional) {
        const CashFlowResults results = RecalcCashFlows(MakeSet(flows, "10", "8"));
        ASSERT_TRUE(results.mirr.has_value());
        EXPECT_DOUBLE_EQ(*results.mirr, RunningValueMirr(flows, 8));
    }

    // Closed form at m = 10 %: costs carried to the last flow, 1000 * 1.1^3 +
    // 200 * 1.1 = 1551, equal the revenues reinvested at 10 %, 500 * 1.1^2 + 946.
    const std::vector<double> mixed = {-1000, 500, -200, 946};
    const CashFlowResults results = RecalcCashFlows(MakeSet(mixed, "10", "10"));
    ASSERT_TRUE(results.mirr.has_value());
    EXPECT_NEAR(*results.mirr, 0.10, 0.000001);
    // The running value counts the 500 twice and overstates the rate.
    EXPECT_GT(RunningValueMirr(mixed, 10), 0.2);
}

// A rate text that cannot be read makes what it feeds "N/A", never a figure
// at 0 %; the other rate's measures stay as in the worked example. An empty
// rate is 0 %, and a rate may be typed with "%" or the other decimal mark.
TEST(CashFlowEngineTest, RateTextsThatAreNotNumbers)
{
    const std::vector<double> flows = {-1000, 500, 500, 500};
    const char* texts[] = {"1,2,3", "12..5", "abc", "1e309", "10 percent"};
    for (const char* text : texts) {
        SCOPED_TRACE(std::string("\"") + text + '"');
        const CashFlowResults noDiscount = RecalcCashFlows(MakeSet(flows, text, "10"));
        for (const Field field : {&CashFlowResults::npv, &CashFlowResults::fv, &CashFlowResults::pwc,
                                  &CashFlowResults::pwr, &CashFlowResults::mnpv, &CashFlowResults::mfv}) {
            EXPECT_FALSE((noDiscount.*field).has_value());
        }
        EXPECT_FALSE(noDiscount.bcRatio || noDiscount.pvRatio || noDiscount.payback);
        EXPECT_NEAR(*noDiscount.irr, 0.23375, 0.000005);
        EXPECT_NEAR(*noDiscount.mirr, 0.18286, 0.000005);
        ExpectShowable(noDiscount);

        const CashFlowResults noReinvest = RecalcCashFlows(MakeSet(flows, "10", text));
        EXPECT_FALSE(noReinvest.mnpv || noReinvest.mfv || noReinvest.mirr);
        EXPECT_NEAR(*noReinvest.npv, 243.426, 0.0005);
        EXPECT_NEAR(*noReinvest.irr, 0.23375, 0.000005);
    }

    const CashFlowResults empty = RecalcCashFlows(MakeSet(flows, "", " "));
    EXPECT_DOUBLE_EQ(*empty.npv, 500.0);
    EXPECT_DOUBLE_EQ(*empty.mfv, 500.0);  // revenues carried at 0 %
    for (const char* typed : {"10%", "10,0", " 10 % "}) {
        const CashFlowResults results = RecalcCashFlows(MakeSet(flows, typed, typed));
        EXPECT_NEAR(*results.npv, 243.426, 0.0005) << typed;
        EXPECT_NEAR(*results.mirr, 0.18286, 0.000005) << typed;
    }
}

TEST(CashFlowEngineTest, RateTextsReadByTheSetsLocale)
{
    const CashFlowResults us = RecalcCashFlows(MakeSet({-1000, 500, 500, 500}, "10.0", "10.0"));
    CashFlowSet german = MakeSet({-1000, 500, 500, 500}, "10,0", "10,0");
    german.locale = kDe;
    const CashFlowResults de = RecalcCashFlows(german);
    EXPECT_EQ(*de.npv, *us.npv);
    EXPECT_EQ(*de.mirr, *us.mirr);

    // The same text in the US locale: the comma cannot be a grouping mark
    // there, so it is the decimal point the user meant.
    german.locale = kUs;
    EXPECT_EQ(*RecalcCashFlows(german).npv, *us.npv);
}

// Input the page or an import may pass on: never a crash, a hang or a value
// that is not finite.
TEST(CashFlowEngineTest, BadInputGivesNumbersOrNotAvailable)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> long362(362, 100.0);
    long362[0] = -20000.0;
    const struct {
        const char* name;
        CashFlowSet set;
    } cases[] = {
        {"huge rates", MakeSet({-1000, 500, 500, 500}, "1e308", "1e308")},
        {"rates -100 %", MakeSet({-1000, 500, 500, 500}, "-100", "-100")},
        {"rates below -100 %", MakeSet({-1000, 500, 500, 500}, "-250", "-250")},
        {"huge flows", MakeSet({-1e308, 1e308, 1e308}, "10", "10")},
        {"one flow", MakeSet({-1000}, "10", "10")},
        {"no flow", MakeSet({}, "10", "10")},
        {"362 flows", MakeSet(long362, "10", "10", InvestmentPeriod::Weekly)},
        {"alternating signs", MakeSet({-1, 1e6, -1e6, 1e6, -1e6, 1}, "10", "10")},
        {"dates out of order",
         MakeSet({-1000, 300, 500, 600}, "10", "8", InvestmentPeriod::NonPeriodic,
                 {QDate(2004, 1, 1), QDate(2002, 7, 1), QDate(2003, 1, 1), QDate(2002, 1, 1)})},
        {"all on one date",
         MakeSet({-1000, 300, 800}, "10", "8", InvestmentPeriod::NonPeriodic,
                 {QDate(2002, 1, 1), QDate(2002, 1, 1), QDate(2002, 1, 1)})},
        {"dates centuries apart",
         MakeSet({-1000, 300, 800}, "10", "8", InvestmentPeriod::NonPeriodic,
                 {QDate(1, 1, 1), QDate(5000, 1, 1), QDate(9999, 12, 31)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectShowable(RecalcCashFlows(c.set));
    }

    // Non-finite flows count as 0, like a cell that holds no number.
    const CashFlowResults withBad = RecalcCashFlows(MakeSet({-1000, nan, 500, inf, 700}, "10", "8"));
    const CashFlowResults withZero = RecalcCashFlows(MakeSet({-1000, 0, 500, 0, 700}, "10", "8"));
    for (const auto& [field, name] : kAllMeasures)
        EXPECT_EQ(withBad.*field, withZero.*field) << name;

    // F(r) < 0 for every rate, but at r = -0.5 the terms of flows 7,000 and
    // 8,000 years out overflow to inf - inf: no root, not the midpoint.
    const CashFlowResults farOut = RecalcCashFlows(MakeSet(
        {-1, 1, -2}, "10", "8", InvestmentPeriod::NonPeriodic, {QDate(2002, 1, 1), QDate(9000, 1, 1), QDate(9999, 1, 1)}));
    EXPECT_FALSE(farOut.irr.has_value()) << farOut.irr.value_or(0);

    // A single flow has nothing to be paid back from and no rate of return.
    const CashFlowResults one = RecalcCashFlows(MakeSet({-1000}, "10", "10"));
    EXPECT_EQ(one.count, 1);
    EXPECT_FALSE(one.irr || one.mirr || one.payback);
}

// Near the bottom of the IRR search, 1 / (1 + r) is about 100,000 per period:
// the discount terms of long sets pass the range of a double while the root
// itself is ordinary. -1000 then 10 a period later has its root where
// 10 / (1 + r)^t = 1000, whatever empty flows follow.
TEST(CashFlowEngineTest, IrrOfLongSetsWithADeeplyNegativeRoot)
{
    std::vector<double> yearly(361, 0.0);
    yearly[0] = -1000;
    yearly[1] = 10;
    const struct {
        const char* name;
        CashFlowSet set;
        double irr;
    } cases[] = {
        {"two flows", MakeSet({-1000, 10}, "10", "10"), -0.99},
        {"two flows and 359 empty years", MakeSet(yearly, "10", "10"), -0.99},
        {"the same in weeks", MakeSet(yearly, "10", "10", InvestmentPeriod::Weekly), -0.99 / 7.0192307 * 365},
        // 366 days to the 10: (1 + r)^(366 / 365) = 0.01; the last date four centuries out.
        {"dated, four centuries long",
         MakeSet({-1000, 10, 0}, "10", "10", InvestmentPeriod::NonPeriodic,
                 {QDate(2000, 1, 1), QDate(2001, 1, 1), QDate(2400, 1, 1)}),
         std::pow(0.01, 365.0 / 366.0) - 1},
    };
    for (const auto& c : cases) {
        const CashFlowResults results = RecalcCashFlows(c.set);
        EXPECT_TRUE(results.irr.has_value()) << c.name;
        EXPECT_NEAR(results.irr.value_or(0), c.irr, 1e-6) << c.name;
        ExpectShowable(results);
    }
    const Measure shown = RecalcCashFlows(MakeSet(yearly, "10", "10")).irr;
    EXPECT_EQ(FormatNumber(shown.value_or(0), u"0.00%", kUs), QStringLiteral("-99.00%"));
}

// A dated set with a date missing cannot be placed in time: every measure is
// "N/A", the chart series is empty, only the plain sum remains.
TEST(CashFlowEngineTest, DatedSetWithMissingDate)
{
    const std::vector<QDate> gaps[] = {
        {QDate(2002, 1, 1), QDate(2002, 7, 1), QDate(2003, 1, 1)},  // one date short
        {QDate(2002, 1, 1), QDate(), QDate(2003, 1, 1), QDate(2004, 1, 1)},
        {},
    };
    for (const std::vector<QDate>& dates : gaps) {
        const CashFlowResults results =
            RecalcCashFlows(MakeSet({-1000, 300, 500, 600}, "10", "8", InvestmentPeriod::NonPeriodic, dates));
        EXPECT_EQ(results.count, 0);
        EXPECT_EQ(results.sum, 400.0);
        EXPECT_TRUE(results.series.empty());
        for (const auto& [field, name] : kAllMeasures) {
            if (field != &CashFlowResults::sum) {
                EXPECT_FALSE((results.*field).has_value()) << name;
            }
        }
    }
}

// Rate edits recalculate only the steps that use the rate; count and sum stay
// as taken, even when a flow was edited since.
TEST(CashFlowEngineTest, PartialRecalculations)
{
    CashFlowSet set = MakeSet({-1000, 500, 500, 500}, "10", "10");
    CashFlowResults results = RecalcCashFlows(set);
    const CashFlowResults taken = results;

    set.flows[3] = 900;
    set.discountRate = "12";
    RecalcForDiscountRate(set, results);
    const CashFlowResults fresh = RecalcCashFlows(set);
    EXPECT_EQ(results.npv, fresh.npv);
    EXPECT_EQ(results.fv, fresh.fv);
    EXPECT_EQ(results.payback, fresh.payback);
    EXPECT_EQ(results.mnpv, fresh.mnpv);
    EXPECT_NE(results.npv, taken.npv);
    EXPECT_EQ(results.sum, taken.sum);
    EXPECT_EQ(results.irr, taken.irr);
    EXPECT_EQ(results.mirr, taken.mirr);

    RecalcForDiscountRate(set, results, /*loadingCase=*/true);
    EXPECT_EQ(results.irr, fresh.irr);
    EXPECT_EQ(results.mirr, fresh.mirr);

    set.flows[3] = 500;
    set.reinvestRate = "20";
    RecalcForReinvestRate(set, results);
    const CashFlowResults after = RecalcCashFlows(set);
    EXPECT_EQ(results.mirr, after.mirr);
    EXPECT_EQ(results.mnpv, after.mnpv);
    EXPECT_EQ(results.mfv, after.mfv);
    EXPECT_EQ(results.npv, after.npv);
    EXPECT_EQ(results.irr, fresh.irr);  // not searched again
    EXPECT_EQ(results.sum, taken.sum);
    EXPECT_EQ(results.count, taken.count);
}

}  // namespace
