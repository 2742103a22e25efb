// The regular loan at the largest term the page builds (6,001 monthly
// periods): a whole calculation run, and one extra principal payment typed
// into the live schedule with its pay-off cut.

#include "common/sheet/sheet.h"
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

}  // namespace
