// Formatting money cells is on every sheet's paint path: a 6,001-row
// schedule shows about 50,000 formatted numbers.
#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"

#include <benchmark/benchmark.h>

static void BM_FormatMoney(benchmark::State& state)
{
    // The C locale fixes the separators, so the times do not depend on the machine's locale.
    const QLocale locale = QLocale::c();
    double value = 1398.4345;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatNumber(value, u"##,##0.00", locale));
        // Stepping by 1.01 gives each call a different value with changing cents, unlike the fixed
        // inputs of the other two cases.
        value += 1.01;
    }
}
BENCHMARK(BM_FormatMoney);

static void BM_FormatPercent(benchmark::State& state)
{
    const QLocale locale = QLocale::c();
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatNumber(0.23375, u"0.00%", locale));
}
BENCHMARK(BM_FormatPercent);

static void BM_ReadLocaleNumber(benchmark::State& state)
{
    const QLocale locale = QLocale::c();
    // The text has the shape the money format produces: thousands separators and two decimals.
    for (auto _ : state)
        benchmark::DoNotOptimize(LocaleNumber(u"200,000.00", locale));
}
BENCHMARK(BM_ReadLocaleNumber);
