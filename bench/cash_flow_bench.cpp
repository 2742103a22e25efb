// The full cash-flow analysis runs on every range the user marks and on every
// keystroke in a rate box; the entry sheet holds at most 361 flows.
#include "investment/cash_flow_engine.h"
#include "investment/irr_check.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kFlows = 361;

// A 30-year monthly project: an investment, varying revenues and a
// maintenance cost every five years.
CashFlowSet ProjectSet(InvestmentPeriod period)
{
    CashFlowSet set;
    set.period = period;
    set.discountRate = QStringLiteral("8");
    set.reinvestRate = QStringLiteral("6");
    set.locale = QLocale::c();
    const QDate start(2002, 1, 1);
    for (int i = 0; i < kFlows; ++i) {
        double flow = 2500.0 + 15.25 * (i % 12);
        if (i == 0)
            flow = -250000.0;
        else if (i % 60 == 0)
            flow = -12000.0;
        set.flows.push_back(flow);
        if (period == InvestmentPeriod::NonPeriodic)
            set.dates.push_back(start.addMonths(i).addDays(i % 3));
    }
    return set;
}

void BM_RecalcPeriodic361(benchmark::State& state)
{
    const CashFlowSet set = ProjectSet(InvestmentPeriod::Monthly);
    for (auto _ : state)
        benchmark::DoNotOptimize(RecalcCashFlows(set));
}
BENCHMARK(BM_RecalcPeriodic361)->Unit(benchmark::kMicrosecond);

void BM_RecalcDated361(benchmark::State& state)
{
    const CashFlowSet set = ProjectSet(InvestmentPeriod::NonPeriodic);
    for (auto _ : state)
        benchmark::DoNotOptimize(RecalcCashFlows(set));
}
BENCHMARK(BM_RecalcDated361)->Unit(benchmark::kMicrosecond);

// Worst case: every flow a cost, so both searches run all 100 halvings and
// every flow is a cost term of the MIRR search.
void BM_RecalcDated361NoRoot(benchmark::State& state)
{
    CashFlowSet set = ProjectSet(InvestmentPeriod::NonPeriodic);
    for (double& flow : set.flows)
        flow = -std::fabs(flow);
    for (auto _ : state)
        benchmark::DoNotOptimize(RecalcCashFlows(set));
}
BENCHMARK(BM_RecalcDated361NoRoot)->Unit(benchmark::kMicrosecond);

// The IRR check beside the results: the scan for every root, Brent in each
// bracket, the effective rates, XNPV/XIRR and the simple payback. Monthly
// steps are periods; dated steps are days.
void BM_IrrCheck361(benchmark::State& state)
{
    const CashFlowSet set = ProjectSet(static_cast<InvestmentPeriod>(state.range(0)));
    const CashFlowResults results = RecalcCashFlows(set);
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckIrr(set, results));
}
BENCHMARK(BM_IrrCheck361)
    ->Arg(int(InvestmentPeriod::Monthly))
    ->Arg(int(InvestmentPeriod::NonPeriodic))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
