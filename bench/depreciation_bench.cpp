// Fifty years of daily depreciation is the largest General schedule:
// 18,250 rows computed, formatted and read back as the page shows them.
#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"
#include "depreciation/depreciation_methods.h"

#include <benchmark/benchmark.h>

static void BM_DailyScheduleFiftyYears(benchmark::State& state)
{
    DeprInputs inputs;
    inputs.cost = 30000;
    inputs.salvage = 7500;
    inputs.lifeYears = 50;
    inputs.type = DeprPeriodType::Day;
    inputs.method = DeprMethod(state.range(0));
    for (auto _ : state) {
        const DeprSchedule schedule = DeprScheduleRows(inputs);
        double total = 0;
        for (double amount : schedule.amounts)
            total += DeprNumber(FormatNumber(amount, u"##,##0.00"));
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DailyScheduleFiftyYears)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
