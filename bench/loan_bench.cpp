// The regular loan at the largest term the page builds (6,001 monthly
// periods): a whole calculation run, and one extra principal payment typed
// into the live schedule with its pay-off cut. The balloon schedule at
// 6,001 periods, and the APR model's recalculation.

#include "common/sheet/sheet.h"
#include "loan/apr_model.h"
#include "loan/balloon.h"
#include "loan/balloon_schedule.h"
#include "loan/loan_schedule.h"
#include "loan/loan_sensitivity.h"
#include "loan/loan_solver.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kPeriodsPerYear = 12.0;

struct LoanSheets {
    Sheet schedule;
    Sheet summary;
    Sheet fixedTerm;
    Sheet fixedLoan;
    Sheet fixedRate;
};

// What the Calc button runs after reading the fields: solve the payment,
// the three tables, the schedule with its formulas and the year summary.
void CalcLoan(LoanSheets& sheets)
{
    const LoanFieldTexts texts{QStringLiteral("200,000"), QStringLiteral("7.5"), QStringLiteral("6001"), QString()};
    const LoanReading reading = ReadLoanFields(texts, false, kPeriodsPerYear);
    const LoanSolution solution = SolveLoan(CalculatedField::Payment, reading, false, kPeriodsPerYear);
    const LoanReading& loan = solution.values;
    const double annualPercent = kPeriodsPerYear * loan.ratePerPeriod * 100.0;
    const QString format = SensitivityPaymentFormat(2);
    BuildFixedTermTable(sheets.fixedTerm, loan.amount, loan.periods, annualPercent, 1.0, 1000.0, kPeriodsPerYear,
                        format);
    BuildFixedLoanTable(sheets.fixedLoan, loan.amount, loan.periods, annualPercent, 1.0, 12.0, kPeriodsPerYear,
                        format);
    BuildFixedRateTable(sheets.fixedRate, loan.amount, loan.periods, loan.ratePerPeriod, 1000.0, 12.0, format);
    ScheduleInputs inputs;
    inputs.amount = loan.amount;
    inputs.payment = loan.payment;
    inputs.ratePerPeriod = loan.ratePerPeriod;
    inputs.periods = loan.periods;
    inputs.dateStep = DateStep::Monthly;
    inputs.startDate = QDate(2003, 1, 31);
    BuildLoanSchedule(sheets.schedule, inputs);
    BuildYearSummary(sheets.schedule, sheets.summary);
}

void BM_CalcLoan6001(benchmark::State& state)
{
    LoanSheets sheets;
    PrepareScheduleSheet(sheets.schedule);
    PrepareYearSummarySheet(sheets.summary);
    CalcLoan(sheets);  // a run replaces the previous schedule, as on the page
    for (auto _ : state) {
        CalcLoan(sheets);
        benchmark::DoNotOptimize(sheets.summary.Number(sheets.summary.MaxRow(), 8));
    }
    state.counters["rows"] = sheets.schedule.MaxRow();
    state.counters["years"] = sheets.summary.MaxRow();
}
BENCHMARK(BM_CalcLoan6001)->Unit(benchmark::kMillisecond);

// 150,000 extra in I12 leaves a balance that the level payment clears within
// a few years: every later row recalculates, then the schedule is cut.
void BM_ExtraPaymentWithPayoff6001(benchmark::State& state)
{
    LoanSheets sheets;
    PrepareScheduleSheet(sheets.schedule);
    PrepareYearSummarySheet(sheets.summary);
    int payoffRow = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CalcLoan(sheets);
        sheets.schedule.Recalculate();
        state.ResumeTiming();
        sheets.schedule.EnterTyped(12, ScheduleCol::Extra, QStringLiteral("150000"));
        payoffRow = ApplyPayoff(sheets.schedule);
        benchmark::DoNotOptimize(sheets.schedule.Number(payoffRow, ScheduleCol::CumPayment));
    }
    state.counters["payoffRow"] = payoffRow;
}
BENCHMARK(BM_ExtraPaymentWithPayoff6001)->Unit(benchmark::kMillisecond);

// The balloon page's run at 6,001 monthly periods: solve the payment, then
// the schedule with its six formulas a row.
void BM_BalloonCalc6001(benchmark::State& state)
{
    Sheet schedule;
    PrepareBalloonScheduleSheet(schedule);
    const BalloonFieldTexts texts{QStringLiteral("100,000"), QStringLiteral("6"), QStringLiteral("6001"), QString(),
                                  QStringLiteral("50,000")};
    for (auto _ : state) {
        const BalloonReading reading = ReadBalloonFields(texts, false, kPeriodsPerYear);
        const BalloonReading loan = SolveBalloon(BalloonField::Payment, reading).values;
        BuildBalloonSchedule(schedule, {loan.payment, EffectivePrincipal(loan), loan.ratePerPeriod, loan.periods});
        benchmark::DoNotOptimize(schedule.Number(6001, BalloonCol::Balance));
    }
    state.counters["rows"] = schedule.MaxRow();
}
BENCHMARK(BM_BalloonCalc6001)->Unit(benchmark::kMillisecond);

// ReCalc of the APR page: the entries and flags written, the 481-row model
// and its IRR recalculated, the outputs read back. The rate alternates so
// every run recalculates the whole model.
void BM_RecalcApr(benchmark::State& state)
{
    Sheet model;
    PrepareAprModel(model);
    AprEntries entries = AprEntriesOf(model);
    const QString rates[] = {QStringLiteral("8.125"), QStringLiteral("8.25")};
    int k = 0;
    for (auto _ : state) {
        entries.rate = rates[k++ % 2];
        {
            Sheet::Batch batch(model);
            WriteAprEntries(model, ReadAprEntries(entries).values);
            for (AprFlag flag : {AprFlag::Insurance, AprFlag::TotalCost, AprFlag::OtherMonthlyCosts})
                SetAprFlag(model, flag, true);
        }
        const AprOutputs out = ReadAprOutputs(model);
        benchmark::DoNotOptimize(out.apr.size());
    }
}
BENCHMARK(BM_RecalcApr)->Unit(benchmark::kMicrosecond);

}  // namespace
