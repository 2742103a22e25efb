// Export of the project-evaluation workbook: the user waits for the worksheet
// to be built and written before the spreadsheet program opens it, at the
// most years the export takes.
#include "common/xlsx/xlsx_writer.h"
#include "investment/project_worksheet.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The shipped model with every one of its 13 lines ticked.
ProjectDefinition FullModel(int years)
{
    ProjectDefinition definition;
    definition.years = QString::number(years);
    definition.yearCaption = QStringLiteral("Year");
    definition.title = QStringLiteral("Project Cash Flow Evaluation");
    definition.taxRate = QStringLiteral("35");
    const char* labels[] = {"Units Sold", "x Unit Price", "Revenue", "+Other Income", "-Operating Costs",
                            "-Overhead", "-Depreciation", "Taxable Income", "-Tax @35", "Net Income",
                            "+Depreciation", "-Capital & Working Capital", "Cash Flow"};
    int row = kFxFirstLineRow;
    for (const char* label : labels)
        definition.lines.push_back({row++, QString::fromLatin1(label), true});
    return definition;
}

void BM_BuildWorksheet(benchmark::State& state)
{
    const ProjectDefinition definition = FullModel(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildProjectWorksheet(definition));
}
BENCHMARK(BM_BuildWorksheet)->Arg(10)->Arg(100)->Arg(kProjectMaxYears)->Unit(benchmark::kMillisecond);

// Build and write, as Export does.
void BM_ExportWorkbook(benchmark::State& state)
{
    const ProjectDefinition definition = FullModel(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("worksheet.xlsx"));
    for (auto _ : state) {
        const ProjectWorksheet built = BuildProjectWorksheet(definition);
        if (!WriteXlsxFile(built.sheet, path))
            state.SkipWithError("the workbook was not written");
    }
}
BENCHMARK(BM_ExportWorkbook)->Arg(10)->Arg(100)->Arg(kProjectMaxYears)->Unit(benchmark::kMillisecond);

}  // namespace
