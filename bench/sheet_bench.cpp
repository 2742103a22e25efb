// The live sheets of the loan calculator: the amortization schedule is
// rebuilt on every calculation and recalculated on every edit of its
// additional-principal column; the APR model is recalculated on every ReCalc.
#include "sheet_bench_models.h"

#include <benchmark/benchmark.h>

namespace {

double SumBalances(const Sheet& sheet, int rows)
{
    double sum = 0.0;
    for (int r = 1; r <= rows; ++r)
        sum += sheet.Number(r, 8);
    return sum;
}

// 200,000 at 7.5 % for N months; N = 6,001 is the longest schedule allowed.
void BM_LoanScheduleBuild(benchmark::State& state)
{
    const auto loan = sheet_models::MonthlyLoan(200000.0, 7.5, int(state.range(0)));
    for (auto _ : state) {
        Sheet sheet;
        sheet_models::BuildLoanSchedule(sheet, loan);
        benchmark::DoNotOptimize(SumBalances(sheet, loan.periods));
    }
}
BENCHMARK(BM_LoanScheduleBuild)->Arg(360)->Arg(6001)->Unit(benchmark::kMillisecond);

// The same sheet with a text of its own in every formula cell (36,000 texts
// compiled one by one), the way a sheet without fills is built.
void BM_LoanScheduleBuildCellByCell(benchmark::State& state)
{
    const auto loan = sheet_models::MonthlyLoan(200000.0, 7.5, int(state.range(0)));
    for (auto _ : state) {
        Sheet sheet;
        sheet_models::BuildLoanSchedule(sheet, loan, true);
        benchmark::DoNotOptimize(SumBalances(sheet, loan.periods));
    }
}
BENCHMARK(BM_LoanScheduleBuildCellByCell)->Arg(6001)->Unit(benchmark::kMillisecond);

// One extra principal payment typed into I12, then every balance read.
void BM_LoanScheduleEdit(benchmark::State& state)
{
    const auto loan = sheet_models::MonthlyLoan(200000.0, 7.5, int(state.range(0)));
    Sheet sheet;
    sheet_models::BuildLoanSchedule(sheet, loan);
    benchmark::DoNotOptimize(SumBalances(sheet, loan.periods));
    double extra = 0.0;
    for (auto _ : state) {
        extra = extra == 10000.0 ? 5000.0 : 10000.0;
        sheet.SetNumber(12, 9, extra);
        benchmark::DoNotOptimize(SumBalances(sheet, loan.periods));
    }
}
BENCHMARK(BM_LoanScheduleEdit)->Arg(360)->Arg(6001)->Unit(benchmark::kMillisecond);

void BM_AprModelBuild(benchmark::State& state)
{
    for (auto _ : state) {
        Sheet sheet;
        sheet_models::BuildAprModel(sheet);
        benchmark::DoNotOptimize(sheet.Number(15, 5));
    }
}
BENCHMARK(BM_AprModelBuild)->Unit(benchmark::kMillisecond);

// A new loan amount in E1, then the effective APR read again.
void BM_AprModelEdit(benchmark::State& state)
{
    Sheet sheet;
    sheet_models::BuildAprModel(sheet);
    benchmark::DoNotOptimize(sheet.Number(15, 5));
    double amount = 120000.0;
    for (auto _ : state) {
        amount = amount == 120000.0 ? 125000.0 : 120000.0;
        sheet.SetNumber(1, 5, amount);
        benchmark::DoNotOptimize(sheet.Number(15, 5));
    }
}
BENCHMARK(BM_AprModelEdit)->Unit(benchmark::kMicrosecond);

} // namespace
