#include "investment/irr_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);
constexpr double kNA = std::numeric_limits<double>::quiet_NaN();

CashFlowSet MakeSet(std::vector<double> flows, InvestmentPeriod period = InvestmentPeriod::Yearly,
                    std::vector<QDate> dates = {}, const char* discount = "0")
{
    CashFlowSet set;
    set.flows = std::move(flows);
    set.dates = std::move(dates);
    set.period = period;
    set.discountRate = QString::fromUtf8(discount);
    set.reinvestRate = QStringLiteral("0");
    set.locale = kUs;
    return set;
}

std::vector<double> Periods(std::size_t n)
{
    std::vector<double> at(n);
    std::iota(at.begin(), at.end(), 0.0);
    return at;
}

// The flows of a quadratic k (v - 1/(1+r1)) (v - 1/(1+r2)) in v = 1/(1+r):
// NPV has exactly the roots r1 and r2.
std::vector<double> TwoRootFlows(double r1, double r2, double k)
{
    const double v1 = 1.0 / (1.0 + r1);
    const double v2 = 1.0 / (1.0 + r2);
    return {k * v1 * v2, -k * (v1 + v2), k};
}

// A level annuity priced at rate r: -PV, then n payments of 1; its only root is r.
std::vector<double> AnnuityFlows(double r, int n)
{
    std::vector<double> flows(std::size_t(n) + 1, 1.0);
    flows[0] = -(1.0 - std::pow(1.0 + r, -n)) / r;
    return flows;
}

void ExpectMeasure(const Measure& actual, double expected, double tolerance, const std::string& what)
{
    if (std::isnan(expected)) {
        EXPECT_FALSE(actual) << what << " should be N/A, is " << actual.value_or(0.0);
        return;
    }
    ASSERT_TRUE(actual) << what << " should be " << expected << ", is N/A";
    EXPECT_NEAR(*actual, expected, tolerance) << what;
}

TEST(IrrCheckTest, SignChangesSkipZerosAndUnreadableFlows)
{
    const struct {
        std::vector<double> flows;
        int changes;
    } cases[] = {
        {{}, 0},
        {{0, 0, 0}, 0},
        {{100, 200}, 0},
        {{-1000, 500, 500, 500}, 1},
        {{1000, -1100}, 1},
        {{-100, 230, -132}, 2},
        {{0, -1, 0, 0, 2, 0, -3}, 2},
        {{-1, kNA, 1}, 1},
        {{-1, 1, -1, 1}, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SignChanges(c.flows), c.changes) << ::testing::PrintToString(c.flows);
}

// Roots of periodic sets against closed forms: the quadratic's two roots, a
// triple root at 0 ((v - 1)^3), an annuity priced at a known rate, and sets
// of tiny and huge amounts, where a stop on an amount would misjudge.
TEST(IrrCheckTest, NpvRootsMatchClosedForms)
{
    const struct {
        const char* name;
        std::vector<double> flows;
        std::vector<double> roots;
    } cases[] = {
        {"two roots 10 % and 20 %", {-100, 230, -132}, {0.10, 0.20}},
        {"two roots 100 % and 200 %", {-1000, 5000, -6000}, {1.0, 2.0}},
        {"money in first", {1000, -1100}, {0.10}},
        {"tiny amounts", {-1e-9, 1.1e-9}, {0.10}},
        {"huge amounts", {-1e12, 1.1e12}, {0.10}},
        {"roots 0.3 points apart", TwoRootFlows(0.10, 0.103, 1e4), {0.10, 0.103}},
        {"near the bottom of the range", {-1, 0.001}, {-0.999}},
        {"high in the range", {-1, 0, 2500}, {49.0}},
        {"annuity, 360 payments at 0.5 %", AnnuityFlows(0.005, 360), {0.005}},
        {"root above the range", {-1, 200}, {}},
        {"no sign change", {100, 200}, {}},
        {"all zero", {0, 0, 0}, {}},
        {"zeros before and after", {0, 0, -1000, 0, 1210, 0}, {0.10}},
    };
    for (const auto& c : cases) {
        const std::vector<double> roots = NpvRoots(c.flows, Periods(c.flows.size()), 1.0);
        ASSERT_EQ(roots.size(), c.roots.size()) << c.name << ": " << ::testing::PrintToString(roots);
        for (std::size_t i = 0; i < roots.size(); ++i)
            EXPECT_NEAR(roots[i], c.roots[i], 1e-10 * std::max(1.0, std::fabs(c.roots[i]))) << c.name;
    }
}

// A repeated root is ill-conditioned: a double root moves by about the
// square root of the rounding error, a triple one by its cube root. It is
// still found, once.
TEST(IrrCheckTest, RepeatedRootsAreFoundOnce)
{
    const std::vector<double> touching = NpvRoots({-1, 2, -1}, Periods(3), 1.0);  // -(1 - v)^2
    ASSERT_EQ(touching.size(), 1u) << ::testing::PrintToString(touching);
    EXPECT_NEAR(touching[0], 0.0, 1e-7);
    const std::vector<double> triple = NpvRoots({-1, 3, -3, 1}, Periods(4), 1.0);  // (v - 1)^3
    ASSERT_EQ(triple.size(), 1u) << ::testing::PrintToString(triple);
    EXPECT_NEAR(triple[0], 0.0, 1e-4);
}

TEST(IrrCheckTest, NpvRootsOfDatedFlowsUseYearsOf365Days)
{
    // 365 days: 1.1 = (1 + r); 730 days: 1.21 = (1 + r)^2; offsets in any order.
    EXPECT_NEAR(NpvRoots({-1000, 1100}, {0, 365}, 1.0 / 365.0).at(0), 0.10, 1e-12);
    EXPECT_NEAR(NpvRoots({1210, -1000}, {730, 0}, 1.0 / 365.0).at(0), 0.10, 1e-12);
    EXPECT_NEAR(NpvRoots({-1000, 1100}, {-100, 265}, 1.0 / 365.0).at(0), 0.10, 1e-12);
}

TEST(IrrCheckTest, EffectiveAnnualRates)
{
    // (1 + r/m)^m - 1 by hand: 1.01^12, 1.015^4, 0.99^12.
    const struct {
        double nominal;
        double m;
        double effective;
    } cases[] = {
        {0.10, 1.0, 0.10},
        {0.12, 12.0, 0.12682503013196977},
        {0.06, 4.0, 0.061363550625},
        {-0.12, 12.0, -0.11361512828387077},
        {0.0, 52.0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EffectiveAnnualRate(c.nominal, c.m), c.effective, 1e-15) << c.nominal << " x " << c.m;
    EXPECT_DOUBLE_EQ(PeriodsPerYear(InvestmentPeriod::Quarterly), 4.0);
    EXPECT_NEAR(PeriodsPerYear(InvestmentPeriod::Monthly), 12.0, 1e-7);
    EXPECT_DOUBLE_EQ(PeriodsPerYear(InvestmentPeriod::NonPeriodic), 1.0);
}

// The example of the common spreadsheet programs' XIRR and XNPV
// documentation. Its XIRR, 0.373362535, is the spreadsheet's iteration
// stopped at its own tolerance (1e-8) and given to nine digits; the root
// itself, by 50-digit bisection, is 0.37336253351883151.
TEST(IrrCheckTest, XirrAndXnpvOfTheSpreadsheetDocumentationExample)
{
    const std::vector<double> flows = {-10000, 2750, 4250, 3250, 2750};
    const std::vector<QDate> dates = {QDate(2008, 1, 1), QDate(2008, 3, 1), QDate(2008, 10, 30), QDate(2009, 2, 15),
                                      QDate(2009, 4, 1)};
    const Measure xirr = Xirr(flows, dates);
    ASSERT_TRUE(xirr);
    EXPECT_NEAR(*xirr, 0.37336253351883151, 1e-12);
    EXPECT_NEAR(*xirr, 0.373362535, 1e-8 * 0.373362535);
    const Measure xnpv = Xnpv(flows, dates, 0.09);
    ASSERT_TRUE(xnpv);
    EXPECT_NEAR(*xnpv, 2086.647602, 1e-9 * 2086.647602);
    EXPECT_NEAR(Xnpv(flows, dates, *xirr).value_or(1.0), 0.0, 1e-12 * 10000);
}

TEST(IrrCheckTest, XirrOfHandCheckedSets)
{
    const QDate start(2001, 1, 1);
    // 365 days at 10 %; a leap year's 366 days give 1.1^(365/366) - 1; money in first.
    EXPECT_NEAR(Xirr({-1000, 1100}, {start, start.addDays(365)}).value_or(kNA), 0.10, 1e-12);
    EXPECT_NEAR(Xirr({-1000, 1100}, {QDate(2004, 1, 1), QDate(2005, 1, 1)}).value_or(kNA), 0.09971358593414137,
                1e-12);
    EXPECT_NEAR(Xirr({1000, -1100}, {start, start.addDays(365)}).value_or(kNA), 0.10, 1e-12);

    // 361 flows on irregular days, the first priced so that the XIRR is 8 %.
    std::vector<double> flows(361);
    std::vector<QDate> dates(361);
    dates[0] = start;
    double price = 0.0;
    for (std::size_t i = 1; i < flows.size(); ++i) {
        dates[i] = dates[i - 1].addDays(20 + int(i % 17));
        flows[i] = 100.0 + double(i % 7) * 13.5;
        price += flows[i] / std::pow(1.08, start.daysTo(dates[i]) / 365.0);
    }
    flows[0] = -price;
    EXPECT_NEAR(Xirr(flows, dates).value_or(kNA), 0.08, 1e-9 * 0.08);

    // Without a root, or with a date missing: N/A.
    EXPECT_FALSE(Xirr({100, 200}, {start, start.addDays(30)}));
    EXPECT_FALSE(Xirr({-100, 200}, {start, QDate()}));
    EXPECT_FALSE(Xnpv({-100, 200}, {start}, 0.1));
}

TEST(IrrCheckTest, SimplePaybackCountsFromTimeZeroWithoutDiscounting)
{
    using P = InvestmentPeriod;
    const QDate start(2002, 1, 1);
    const struct {
        const char* name;
        CashFlowSet set;
        double payback;
    } cases[] = {
        {"paid back exactly at period 2", MakeSet({-1000, 500, 500, 500}), 2.0},
        {"within period 3", MakeSet({-1000, 300, 400, 500}), 2.6},
        {"monthly counts months", MakeSet({-1000, 300, 400, 500}, P::Monthly), 2.6},
        {"first crossing of a two-root set", MakeSet({-100, 230, -132}), 100.0 / 230.0},
        {"zeros first", MakeSet({0, -100, 0, 150}), 2.0 + 100.0 / 150.0},
        {"money in first: nothing to pay back", MakeSet({1000, -1100}), kNA},
        {"never paid back", MakeSet({-1000, 100, 100}), kNA},
        {"dated: days from the first date",
         MakeSet({-1000, 600, 600}, P::NonPeriodic, {start, start.addDays(100), start.addDays(300)}),
         100.0 + 200.0 * 400.0 / 600.0},
        {"dated with a date missing", MakeSet({-1000, 1600}, P::NonPeriodic, {start, QDate()}), kNA},
    };
    for (const auto& c : cases)
        ExpectMeasure(SimplePayback(c.set), c.payback, 1e-12, c.name);
}

TEST(IrrCheckTest, CheckNamesTheRootTheShownIrrIs)
{
    const struct {
        const char* name;
        CashFlowSet set;
        std::vector<double> roots;
        std::optional<std::size_t> shown;
        std::size_t used;
    } cases[] = {
        {"one root, shown", MakeSet({-1000, 500, 500, 500}), {0.23375192852825879}, 0, 0},
        {"two roots, the search shows neither", MakeSet({-100, 230, -132}), {0.10, 0.20}, std::nullopt, 0},
        {"two roots, the search shows the upper", MakeSet({-1000, 5000, -6000}), {1.0, 2.0}, 1, 1},
        {"money in first, not shown", MakeSet({1000, -1100}), {0.10}, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const CashFlowResults results = RecalcCashFlows(c.set);
        const IrrCheck check = CheckIrr(c.set, results);
        EXPECT_EQ(check.signChanges, SignChanges(c.set.flows)) << c.name;
        ASSERT_EQ(check.roots.size(), c.roots.size()) << c.name;
        for (std::size_t i = 0; i < c.roots.size(); ++i)
            EXPECT_NEAR(check.roots[i], c.roots[i], 1e-10) << c.name;
        EXPECT_EQ(check.shownRoot, c.shown) << c.name;
        EXPECT_EQ(check.usedRoot, c.used) << c.name;
        // Yearly: the effective rate is the root itself.
        ExpectMeasure(check.irrEffective, c.roots[c.used], 1e-12, c.name);
        EXPECT_FALSE(check.xnpv) << c.name;
        EXPECT_FALSE(check.xirr) << c.name;
    }
}

TEST(IrrCheckTest, RootsAreKeptOnlyForTheSameFlowsTimingAndPeriod)
{
    const QDate start(2010, 1, 1);
    const CashFlowSet base = MakeSet({-100, 230, -132}, InvestmentPeriod::NonPeriodic,
                                     {start, start.addDays(365), start.addDays(730)}, "5");
    CashFlowSet otherRate = base;
    otherRate.discountRate = QStringLiteral("12");
    otherRate.reinvestRate = QStringLiteral("7");
    CashFlowSet otherFlow = base;
    otherFlow.flows[2] = -131;
    CashFlowSet otherDate = base;
    otherDate.dates[1] = start.addDays(366);
    CashFlowSet otherPeriod = base;
    otherPeriod.period = InvestmentPeriod::Yearly;
    CashFlowSet shorter = base;
    shorter.flows.pop_back();
    EXPECT_TRUE(SameRoots(base, otherRate));
    for (const CashFlowSet* other : {&otherFlow, &otherDate, &otherPeriod, &shorter})
        EXPECT_FALSE(SameRoots(base, *other)) << ::testing::PrintToString(other->flows);
    // Periodic sets ignore the dates.
    CashFlowSet yearly = otherPeriod;
    yearly.dates.clear();
    EXPECT_TRUE(SameRoots(otherPeriod, yearly));

    // Known roots give the check the search would.
    const CashFlowResults results = RecalcCashFlows(otherRate);
    const IrrCheck searched = CheckIrr(otherRate, results);
    const IrrCheck known = CheckIrr(otherRate, results, &searched.roots);
    EXPECT_EQ(known.roots, searched.roots);
    EXPECT_EQ(known.effectiveRoots, searched.effectiveRoots);
    EXPECT_EQ(known.usedRoot, searched.usedRoot);
    EXPECT_EQ(known.xnpv, searched.xnpv);
    EXPECT_EQ(known.xirr, searched.xirr);
}

TEST(IrrCheckTest, MonthlyRootsAreShownAsTheIrrIsAndCompoundedMonthly)
{
    const CashFlowSet set = MakeSet({-1000, 500, 500, 500}, InvestmentPeriod::Monthly);
    const CashFlowResults results = RecalcCashFlows(set);
    const IrrCheck check = CheckIrr(set, results);
    const double perMonth = NpvRoots(set.flows, Periods(4), 1.0).at(0);
    const double m = 365.0 / 30.41666666;
    ASSERT_EQ(check.roots.size(), 1u);
    EXPECT_NEAR(check.roots[0], perMonth * m, 1e-12);
    ASSERT_TRUE(results.irr);
    EXPECT_NEAR(*results.irr, 2.8050, 1e-4);  // the engine's own, nominal
    EXPECT_EQ(check.shownRoot, 0u);
    ExpectMeasure(check.irrEffective, std::pow(1.0 + perMonth, m) - 1.0, 1e-12, "effective IRR");
    ASSERT_TRUE(results.mirr);
    ExpectMeasure(check.mirrEffective, std::pow(1.0 + *results.mirr / m, m) - 1.0, 1e-12, "effective MIRR");
}

TEST(IrrCheckTest, DatedSetsGetXnpvAtTheDiscountRateAndXirr)
{
    const std::vector<QDate> dates = {QDate(2008, 1, 1), QDate(2008, 3, 1), QDate(2008, 10, 30), QDate(2009, 2, 15),
                                      QDate(2009, 4, 1)};
    const CashFlowSet set =
        MakeSet({-10000, 2750, 4250, 3250, 2750}, InvestmentPeriod::NonPeriodic, dates, "9");
    const IrrCheck check = CheckIrr(set, RecalcCashFlows(set));
    ExpectMeasure(check.xnpv, 2086.647602, 1e-6, "xnpv");
    ExpectMeasure(check.xirr, 0.37336253351883151, 1e-12, "xirr");
    // The shown IRR is the same root, found by the coarser search.
    EXPECT_EQ(check.shownRoot, 0u);
    ExpectMeasure(check.irrEffective, check.xirr.value_or(kNA), 0.0, "effective IRR of dated flows is the IRR");

    CashFlowSet unreadable = set;
    unreadable.discountRate = QStringLiteral("9x");
    EXPECT_FALSE(CheckIrr(unreadable, RecalcCashFlows(unreadable)).xnpv);
}

// Wherever a root lies in the range, none of the new rate figures is "N/A".
TEST(IrrCheckTest, NoNAWhereARootExists)
{
    const QDate start(2010, 6, 30);
    const CashFlowSet sets[] = {
        MakeSet({1000, -1100}),
        MakeSet({-100, 230, -132}),
        MakeSet({-1000, 5000, -6000}),
        MakeSet({-1e-9, 1.1e-9}, InvestmentPeriod::Quarterly),
        MakeSet({-1, 0.001}, InvestmentPeriod::Weekly),
        MakeSet({1000, -1100}, InvestmentPeriod::NonPeriodic, {start, start.addDays(400)}),
        MakeSet({-100, 230, -132}, InvestmentPeriod::NonPeriodic, {start, start.addDays(365), start.addDays(730)}),
    };
    for (const CashFlowSet& set : sets) {
        const IrrCheck check = CheckIrr(set, RecalcCashFlows(set));
        const std::string name = ::testing::PrintToString(set.flows);
        ASSERT_FALSE(check.roots.empty()) << name;
        EXPECT_TRUE(check.usedRoot) << name;
        EXPECT_TRUE(check.irrEffective) << name;
        if (!IsPeriodic(set.period)) {
            EXPECT_TRUE(check.xirr) << name;
            EXPECT_TRUE(check.xnpv) << name;
        }
    }
}

// The profile passes through every root with NPV 0 there, spans 0 and the
// roots, and elsewhere is the NPV at that rate (periodic: rate / m per period).
TEST(IrrCheckTest, NpvProfileRunsThroughEveryRoot)
{
    const QDate start(2010, 1, 1);
    const CashFlowSet sets[] = {
        MakeSet({-100, 230, -132}),
        MakeSet({-1000, 500, 500, 500}, InvestmentPeriod::Quarterly),
        MakeSet({-1000, 1100}, InvestmentPeriod::NonPeriodic, {start, start.addDays(365)}),
        MakeSet({100, 200}),
    };
    for (const CashFlowSet& set : sets) {
        const std::string name = ::testing::PrintToString(set.flows);
        const IrrCheck check = CheckIrr(set, RecalcCashFlows(set));
        const std::vector<NpvProfilePoint> profile = NpvProfile(set, check);
        ASSERT_GE(profile.size(), 21u) << name;
        EXPECT_LE(profile.front().rate, 0.0) << name;
        std::size_t roots = 0;
        for (std::size_t i = 0; i < profile.size(); ++i) {
            if (i > 0) {
                EXPECT_LT(profile[i - 1].rate, profile[i].rate) << name;
            }
            if (profile[i].root) {
                EXPECT_DOUBLE_EQ(profile[i].rate, check.roots.at(roots++)) << name;
                EXPECT_EQ(profile[i].npv, 0.0) << name;
                continue;
            }
            double expected = 0.0;
            if (IsPeriodic(set.period)) {
                const double m = PeriodsPerYear(set.period);
                for (std::size_t k = 0; k < set.flows.size(); ++k)
                    expected += set.flows[k] / std::pow(1.0 + profile[i].rate / m, double(k));
            } else {
                expected = *Xnpv(set.flows, set.dates, profile[i].rate);
            }
            EXPECT_NEAR(profile[i].npv, expected, 1e-9 * 1000) << name << " at " << profile[i].rate;
        }
        EXPECT_EQ(roots, check.roots.size()) << name;
        if (!check.roots.empty()) {
            EXPECT_GT(profile.back().rate, check.roots.back()) << name;
        }
    }
    EXPECT_TRUE(NpvProfile(MakeSet({-1, 2}, InvestmentPeriod::NonPeriodic, {start, QDate()}), IrrCheck{}).empty());
}

// Random sets of 2 to 361 flows of mixed signs and sizes: every root found
// makes NPV zero to rounding, roots are distinct and inside the range, and
// there are never more than sign changes (Descartes' rule in v = 1 / (1 + r)).
// Checked against a plain evaluation of NPV, not the solver's own.
TEST(IrrCheckTest, RandomSetsGiveTrueRootsNoMoreThanTheSignChanges)
{
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> count(2, 361);
    std::uniform_real_distribution<double> size(-3.0, 6.0);
    std::bernoulli_distribution negative(0.3);
    std::size_t found = 0;
    for (int trial = 0; trial < 60; ++trial) {
        std::vector<double> flows(std::size_t(count(random)));
        for (double& flow : flows)
            flow = (negative(random) ? -1.0 : 1.0) * std::pow(10.0, size(random));
        flows[0] = -std::fabs(flows[0]);
        const std::vector<double> roots = NpvRoots(flows, Periods(flows.size()), 1.0);
        const std::string name = "trial " + std::to_string(trial);
        EXPECT_LE(int(roots.size()), SignChanges(flows)) << name;
        found += roots.size();
        for (std::size_t i = 0; i < roots.size(); ++i) {
            EXPECT_GT(roots[i], kRootLowRate) << name;
            EXPECT_LT(roots[i], kRootHighRate) << name;
            if (i > 0) {
                EXPECT_GT(roots[i], roots[i - 1]) << name;
            }
            // NPV changes sign across the root within 1e-10 of it.
            const auto npv = [&flows](double rate) {
                long double sum = 0.0L;
                for (std::size_t k = 0; k < flows.size(); ++k)
                    sum += (long double)flows[k] / std::pow((long double)(1.0 + rate), (long double)k);
                return sum;
            };
            const double step = 1e-10 * std::max(1.0, std::fabs(roots[i]));
            EXPECT_LE(npv(roots[i] - step) * npv(roots[i] + step), 0.0L) << name << " root " << roots[i];
        }
    }
    // The sets must hold roots for the checks above to mean anything; several per set on average.
    EXPECT_GT(found, 60u);
}

}  // namespace
