/*
 * Tests the summary report grid: adding a case writes one column of formatted measures and flows,
 * and a Non-Periodic case adds a second column of dates. The tests also cover alternating shades,
 * deleting and moving a case as one span, the 256-column limit, growing and trimming rows, reading
 * a case back, and turning report cells into chart numbers. Each test loads the template with
 * Template(), adds inputs built by Case(), and checks texts with Column() and the case order with
 * Layout(). The fixture sets a US English locale so texts such as "1,000.00" and "10.00%" do not
 * depend on the machine.
 */
#include "investment/summary_report.h"

#include "common/dates/typed_date.h"
#include "common/format/number_format.h"
#include "common/grid/grid_file.h"
#include "investment/investment_charts.h"
#include "support/grid_dump.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Background of every other case span, starting with Case 1. The band colour fills rows 1, 14 and
// 19 in every column, captions included.
constexpr CellColor kShade = CellColor::FromRgb(249, 253, 189);
constexpr CellColor kBand = CellColor::FromRgb(128, 255, 128);

// The shipped report template: captions in column 0, no cases.
GridModel Template()
{
    GridModel grid;
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void. A failed load still returns the grid and logs the loader's message.
    const GridFileResult loaded = LoadGridFile(QStringLiteral(QUILLMARK_SOURCE_DATA "/Reports/Report.twg"), grid);
    EXPECT_TRUE(loaded.ok) << loaded.message.toStdString();
    return grid;
}

// A case as the entry page hands it over: the measures as calculated.
ReportCaseInput Case(std::vector<double> flows, const char* period = "Yearly")
{
    ReportCaseInput input;
    input.flows = std::move(flows);
    input.periodText = QString::fromLatin1(period);
    input.discountRate = QStringLiteral("10");
    input.reinvestRate = QStringLiteral("10");
    // The measures are fixed whatever the flows, so the tests check placement and formatting, not
    // calculation; every case shows an NPV of 243.43, for example.
    input.results.sum = 500.0;
    input.results.npv = 243.4259954;
    input.results.fv = 324.0;
    input.results.irr = 0.2337751;
    input.results.payback = 3.3502;
    input.results.pwc = 1000.0;
    input.results.pwr = 1243.4259954;
    input.results.bcRatio = 1.2434;
    input.results.pvRatio = 0.2434;
    input.results.mnpv = 243.4259954;
    input.results.mfv = 324.0;
    input.results.mirr = 0.1829;
    // Only Non-Periodic cases get dates, one per flow: three flows give "1/1/2002", "1/2/2002" and
    // "1/3/2002", which the report shows as "1/1/02" and so on.
    if (input.periodText == QLatin1String("Non-Periodic"))
        for (size_t k = 0; k < input.flows.size(); ++k)
            input.dateTexts.push_back(QStringLiteral("1/%1/2002").arg(k + 1));
    return input;
}

// Collects one column's texts from row 0 to the last row, so a comparison also checks the row
// count.
QStringList Column(const GridModel& grid, int col)
{
    QStringList texts;
    for (int row = 0; row < grid.Rows(); ++row)
        texts << grid.Text(row, col);
    return texts;
}

// Case titles from column 1 on, date columns shown as "|".
QString Layout(const GridModel& grid)
{
    QStringList cols;
    for (int col = 1; col < grid.Cols(); ++col)
        cols << (IsReportDateColumn(grid, col) ? QStringLiteral("|") : grid.Text(0, col));
    return cols.join(u' ');
}

class SummaryReportTest : public ::testing::Test {
protected:
    // The default locale decides group and decimal marks, and TearDown puts the C locale back so
    // other tests are not affected.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(SummaryReportTest, AddWritesTheCaseColumnInTheReportForms)
{
    GridModel report = Template();
    ReportCaseInput input = Case({-1000, 500, 500, 500});
    // firstRow is the flow's row on the entry sheet: with 3, the four flows in rows 20 to 23 are
    // numbered 3 to 6 in column 0.
    input.firstRow = 3;
    ASSERT_EQ(AddCaseToReport(report, input), 1);
    // Row by row: title, band, count, period, sum, discount rate, NPV, FV, IRR, payback, the two
    // present worths, B-C and PV ratios, band, reinvest rate, MNPV, MFV, MIRR, band, then the
    // flows from row 20. IRR 0.2337751 shows as "23.38%", and the PV ratio 0.2434 shows as ".24"
    // with no leading zero.
    EXPECT_EQ(Column(report, 1),
              (QStringList{"Case 1", "", "4", "Yearly", "500.00", "10.00%", "243.43", "324.00", "23.38%", "3.35",
                           "1,000.00", "1,243.43", "1.24", ".24", "", "10.00%", "243.43", "324.00", "18.29%", "",
                           "-1,000.00", "500.00", "500.00", "500.00"}));
    // Column 0 numbers the flows by their entry-sheet rows.
    EXPECT_EQ(report.Text(20, 0), QStringLiteral("3"));
    EXPECT_EQ(report.Text(23, 0), QStringLiteral("6"));
    EXPECT_EQ(report.Text(6, 0), QStringLiteral("NPV")) << "captions stay";
}

TEST_F(SummaryReportTest, MeasuresWithoutValueKeepTheirForms)
{
    GridModel report = Template();
    ReportCaseInput input = Case({100, 200});
    input.results.irr = std::nullopt;  // no IRR: "N/A", never 0.00%
    input.results.payback = std::nullopt;
    input.results.bcRatio = std::nullopt;
    // Text that is not a plain number counts as no rate and shows "N/A". An empty rate is
    // different and shows "0.00%".
    input.discountRate = QStringLiteral("7.5abc");  // no rate: its results were "N/A" too
    input.reinvestRate = QString();
    AddCaseToReport(report, input);
    EXPECT_EQ(report.Text(ReportRow::Irr, 1), QStringLiteral("N/A"));
    EXPECT_EQ(report.Text(ReportRow::Payback, 1), QStringLiteral("N/A"));
    EXPECT_EQ(report.Text(ReportRow::BcRatio, 1), QStringLiteral("N/A"));
    EXPECT_EQ(report.Text(ReportRow::DiscountRate, 1), QStringLiteral("N/A"));
    EXPECT_EQ(report.Text(ReportRow::ReinvestRate, 1), QStringLiteral("0.00%"));  // empty: 0 %
}

TEST_F(SummaryReportTest, CasesAlternateShadingUnderTheBandsAndColours)
{
    GridModel report = Template();
    AddCaseToReport(report, Case({-1000, 500}));
    // The dated case takes columns 2 and 3, so Case 3 lands in column 4 and is shaded again as the
    // third case.
    AddCaseToReport(report, Case({-1000, 500, 600}, "Non-Periodic"));
    AddCaseToReport(report, Case({-5, 5}));
    ASSERT_EQ(Layout(report), QStringLiteral("Case 1 Case 2 | Case 3"));
    EXPECT_EQ(report.Cell(ReportRow::Count, 1).background, kShade);
    EXPECT_EQ(report.Cell(ReportRow::Count, 2).background, CellColor());
    EXPECT_EQ(report.Cell(ReportRow::FirstFlow, 3).background, CellColor()) << "dates take their case's shade";
    EXPECT_EQ(report.Cell(ReportRow::Count, 4).background, kShade);
    // Bands, the bold blue NPV row, the red IRR row and centred titles hold in every column,
    // including column 0 and date columns.
    for (int col = 0; col < report.Cols(); ++col) {
        for (int row : {1, 14, 19})
            EXPECT_EQ(report.Cell(row, col).background, kBand) << row << "," << col;
        EXPECT_TRUE(report.Cell(ReportRow::Npv, col).bold);
        EXPECT_EQ(report.Cell(ReportRow::Npv, col).foreground, CellColor::FromRgb(0, 0, 255));
        EXPECT_EQ(report.Cell(ReportRow::Irr, col).foreground, CellColor::FromRgb(255, 0, 0));
        EXPECT_EQ(report.Cell(0, col).align, CellAlign::Center);
    }
    EXPECT_EQ(report.Cell(ReportRow::Period, 2).align, CellAlign::Center);
    EXPECT_EQ(report.Cell(ReportRow::FirstFlow, 2).align, CellAlign::Right);
    EXPECT_EQ(report.Cell(ReportRow::FirstFlow, 0).align, CellAlign::Center);
    EXPECT_EQ(report.ColumnWidth(2), kReportValueWidth);
    EXPECT_EQ(report.ColumnWidth(3), kReportDateWidth);
    // The dates column: row 3 empty, dates in "m/d/yy", nothing else.
    EXPECT_EQ(report.Text(ReportRow::FirstFlow + 2, 3), QStringLiteral("1/3/02"));
    EXPECT_EQ(report.Text(ReportRow::Npv, 3), QString());
    EXPECT_EQ(report.Text(0, 4), QStringLiteral("Case 3"));
}

TEST_F(SummaryReportTest, DeletingEitherColumnOfADatedCaseRemovesBoth)
{
    // Each entry builds cases with two flows in the given periods, deletes one column, and gives
    // the order left afterwards.
    struct Deletion {
        const char* name;
        std::vector<const char*> periods;  // cases in order
        int col;                           // column deleted
        const char* layoutAfter;
    };
    const Deletion deletions[] = {
        {"value column in the middle", {"Yearly", "Non-Periodic", "Monthly"}, 2, "Case 1 Case 3"},
        {"date column in the middle", {"Yearly", "Non-Periodic", "Monthly"}, 3, "Case 1 Case 3"},
        {"value column of the last case", {"Yearly", "Non-Periodic"}, 2, "Case 1"},
        {"date column of the last case", {"Yearly", "Non-Periodic"}, 3, "Case 1"},
        {"dated case before a dated case, by value", {"Non-Periodic", "Non-Periodic"}, 1, "Case 2 |"},
        {"dated case before a dated case, by dates", {"Non-Periodic", "Non-Periodic"}, 2, "Case 2 |"},
        {"dated case after a dated case, by dates", {"Non-Periodic", "Non-Periodic"}, 4, "Case 1 |"},
        {"plain case before a dated case", {"Yearly", "Non-Periodic"}, 1, "Case 2 |"},
        {"plain case after a dated case", {"Non-Periodic", "Yearly"}, 3, "Case 1 |"},
        {"the only dated case", {"Non-Periodic"}, 2, ""},
    };
    // A fresh template per entry keeps deletions from affecting one another. The returned span's
    // count must match the columns actually removed: two for a dated case, one for a plain case.
    for (const Deletion& d : deletions) {
        GridModel report = Template();
        for (const char* period : d.periods)
            AddCaseToReport(report, Case({-10, 20}, period));
        const int colsBefore = report.Cols();
        const std::optional<ReportCaseSpan> removed = DeleteReportCase(report, d.col);
        EXPECT_EQ(Layout(report), QString::fromLatin1(d.layoutAfter)) << d.name;
        ASSERT_TRUE(removed.has_value()) << d.name;
        EXPECT_EQ(report.Cols(), colsBefore - removed->count) << d.name;
    }
    GridModel report = Template();
    // In a bare template, column 0 holds captions and column 1 does not exist, so neither can be
    // deleted.
    EXPECT_FALSE(DeleteReportCase(report, 0).has_value());
    EXPECT_FALSE(DeleteReportCase(report, 1).has_value());
}

TEST_F(SummaryReportTest, TheLastColumnLimitRefusesUntilCasesAreDeleted)
{
    GridModel report = Template();
    // Plain cases take one column each, so the caption column plus kReportLastColumnLimit cases
    // come to exactly 256 columns.
    for (int i = 0; i < kReportLastColumnLimit; ++i)
        ASSERT_TRUE(AddCaseToReport(report, Case({-1, 1})).has_value()) << i;
    EXPECT_EQ(report.Cols(), 256);
    EXPECT_FALSE(AddCaseToReport(report, Case({-1, 1})).has_value());
    EXPECT_EQ(report.Cols(), 256);
    // Deleting all case columns leaves the caption column, and the next add is numbered "Case 1"
    // again.
    DeleteAllReportColumns(report);
    EXPECT_EQ(report.Cols(), 1);
    EXPECT_EQ(report.Text(6, 0), QStringLiteral("NPV"));
    EXPECT_EQ(AddCaseToReport(report, Case({-1, 1})), 1);
    EXPECT_EQ(report.Text(0, 1), QStringLiteral("Case 1"));
}

// Open refuses more than 256 columns, so no add may make more: a dated case
// needs two free columns.
TEST_F(SummaryReportTest, ACaseThatWouldNotFitIsRefusedSoEveryReportOpens)
{
    struct Fill {
        int plainCases;      // yearly cases already in the report
        const char* period;  // the case added
        bool added;
    };
    // Columns are 1 for captions, plus one per plain case, plus two for a dated one. 1 + 254 + 2 =
    // 257 is refused and 1 + 253 + 2 = 256 fits. With 255 plain cases the grid is already full.
    const Fill fills[] = {
        {254, "Non-Periodic", false},  // would make 257 columns
        {254, "Yearly", true},
        {253, "Non-Periodic", true},   // exactly 256
        {255, "Yearly", false},
    };
    for (const Fill& f : fills) {
        SCOPED_TRACE(testing::Message() << f.plainCases << " + " << f.period);
        GridModel report = Template();
        for (int i = 0; i < f.plainCases; ++i)
            ASSERT_TRUE(AddCaseToReport(report, Case({-1, 1})).has_value()) << i;
        const int cols = report.Cols();
        EXPECT_EQ(AddCaseToReport(report, Case({-1, 1}, f.period)).has_value(), f.added);
        // A first letter of 'N' marks the Non-Periodic case, the only period here that takes two
        // columns. A refused add must leave the column count unchanged.
        EXPECT_EQ(report.Cols(), f.added ? cols + (f.period[0] == 'N' ? 2 : 1) : cols);
        // An empty problem text means the grid passes the same check that opening a report uses.
        EXPECT_TRUE(ReportGridProblem(report).isEmpty()) << ReportGridProblem(report).toStdString();
    }
}

// What one cell can hold is capped where texts come in.
TEST_F(SummaryReportTest, LongTextsAreCutToWhatACellHolds)
{
    const QString fits(kMaxCellChars, u'x');
    const QString longer = fits + QStringLiteral("yz");
    // The flag starts true to show that a text that fits sets it back to false.
    bool cut = true;
    EXPECT_EQ(CapReportText(fits, &cut), fits);
    EXPECT_FALSE(cut);
    EXPECT_EQ(CapReportText(longer, &cut), fits);
    EXPECT_TRUE(cut);
}

TEST_F(SummaryReportTest, RowsFollowTheLongestCaseAndTrimAfterItsDeletion)
{
    GridModel report = Template();
    // The template has 20 rows above the flows plus one flow row. Twelve flows make 32 rows.
    EXPECT_EQ(report.Rows(), 21);
    AddCaseToReport(report, Case(std::vector<double>(12, 1.0)));
    AddCaseToReport(report, Case({-1, 1, 2}));
    EXPECT_EQ(report.Rows(), 20 + 12);
    // Deleting the 12-flow case does not shrink the rows. The next add sets the rows from the
    // longest case present, 4 flows, giving 24.
    DeleteReportCase(report, 1);
    EXPECT_EQ(report.Rows(), 32) << "deleting does not trim";
    AddCaseToReport(report, Case({-1, 1, 2, 3}));
    EXPECT_EQ(report.Rows(), 20 + 4);
    // After the deletion, column 1 still holds "Case 2", and the new case in column 2 is also
    // titled "Case 2".
    EXPECT_EQ(report.Text(0, 2), QStringLiteral("Case 2")) << "numbers can repeat after deletions";
    DeleteAllReportColumns(report);
    // With no cases left, trimming stops at the template's 21 rows.
    TrimReportRows(report);
    EXPECT_EQ(report.Rows(), 21) << "never below the template";
}

TEST_F(SummaryReportTest, MoveSwapsTextsAndLeavesColours)
{
    GridModel report = Template();
    AddCaseToReport(report, Case({-1, 1}));
    AddCaseToReport(report, Case({-2, 2, 3}));
    // The return value is the moved case's new value column. Texts move, but backgrounds stay with
    // the positions, so column 1 stays shaded.
    EXPECT_EQ(MoveReportCase(report, 2, -1), 1);
    EXPECT_EQ(Layout(report), QStringLiteral("Case 2 Case 1"));
    EXPECT_EQ(report.Text(ReportRow::FirstFlow + 2, 1), QStringLiteral("3.00"));
    EXPECT_EQ(report.Cell(ReportRow::Count, 1).background, kShade);
    // The first case cannot move left past the captions, and the last case cannot move right.
    EXPECT_FALSE(MoveReportCase(report, 1, -1)) << "column 0 holds the captions";
    EXPECT_FALSE(MoveReportCase(report, 2, 1));
}

// A case moves whole: a dated case with its dates, past a dated case as a
// whole; the shading goes on alternating and the widths go with the columns.
TEST_F(SummaryReportTest, MovesTakeADatedCaseWithItsDates)
{
    // The case order is checked after one move of the case at col by step. newCol is where its
    // value column ends up.
    struct Move {
        const char* name;
        std::vector<const char*> periods;  // cases in order, "Case 1" first
        int col;                           // current column
        int step;
        const char* layoutAfter;
        int newCol;                        // the moved case's value column
    };
    const Move moves[] = {
        {"plain right past a dated case", {"Yearly", "Non-Periodic", "Yearly"}, 1, 1, "Case 2 | Case 1 Case 3", 3},
        {"plain left past a dated case", {"Yearly", "Non-Periodic", "Yearly"}, 4, -1, "Case 1 Case 3 Case 2 |", 2},
        {"dated case right, chosen by its dates", {"Non-Periodic", "Yearly"}, 2, 1, "Case 2 Case 1 |", 2},
        {"dated case left, chosen by its dates", {"Yearly", "Non-Periodic"}, 3, -1, "Case 2 | Case 1", 1},
        {"dated past dated", {"Non-Periodic", "Non-Periodic"}, 1, 1, "Case 2 | Case 1 |", 3},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        GridModel report = Template();
        std::vector<QStringList> dates;  // the dates of each case, by case number
        for (const char* period : m.periods) {
            ReportCaseInput input = Case({-10, 20, 30}, period);
            for (QString& date : input.dateTexts)
                date.replace(QStringLiteral("2002"), QString::number(2002 + int(dates.size())));
            dates.push_back({});
            for (const QString& date : input.dateTexts)
                dates.back() << date;
            AddCaseToReport(report, input);
        }
        ASSERT_EQ(MoveReportCase(report, m.col, m.step), m.newCol);
        EXPECT_EQ(Layout(report), QString::fromLatin1(m.layoutAfter));
        for (int col = 1; col < report.Cols(); ++col) {
            const std::optional<ReportCaseColumn> c = ReadReportCase(report, col);
            // Date columns and columns that do not read as a case are skipped. Each value column
            // is checked against the case its title names.
            if (IsReportDateColumn(report, col) || !c)
                continue;
            // Dropping the first five characters, "Case ", leaves the case number.
            const int number = report.Text(0, col).mid(5).toInt();
            EXPECT_EQ(c->periodText, QString::fromLatin1(m.periods[size_t(number - 1)])) << col;
            QStringList read;
            for (const QString& date : c->dateTexts)
                if (!date.isEmpty())
                    read << date;
            QStringList expected;
            // The report shows dates as "m/d/yy", so the expected texts are formatted the same
            // way.
            for (const QString& date : dates[size_t(number - 1)])
                expected << FormatDate(*TypedDate(date), u"m/d/yy");
            EXPECT_EQ(read, expected) << col;
            EXPECT_EQ(report.ColumnWidth(col), kReportValueWidth) << col;
        }
        // Shaded, plain, shaded...: every column of a case shares its shade.
        bool shaded = false;
        for (int col = 1; col < report.Cols(); ++col) {
            if (!IsReportDateColumn(report, col))
                shaded = !shaded;
            EXPECT_EQ(report.Cell(ReportRow::Count, col).background, shaded ? kShade : CellColor()) << col;
            EXPECT_EQ(report.Cell(1, col).background, kBand) << col;
        }
    }
}

TEST_F(SummaryReportTest, ReadBackTakesTheValueColumnAndItsDates)
{
    GridModel report = Template();
    ReportCaseInput input = Case({-1000, 300, 400}, "Non-Periodic");
    input.discountRate = QStringLiteral("12.5");
    AddCaseToReport(report, input);
    // Reading either column of the dated case gives the same case, anchored at value column 1.
    // Rates come back with two decimals and no percent sign, so "12.5" reads as "12.50".
    for (int col : {1, 2}) {
        const std::optional<ReportCaseColumn> c = ReadReportCase(report, col);
        ASSERT_TRUE(c.has_value()) << col;
        EXPECT_EQ(c->valueCol, 1);
        EXPECT_EQ(c->count, 3);
        EXPECT_EQ(c->periodText, QStringLiteral("Non-Periodic"));
        EXPECT_EQ(c->discountRate, QStringLiteral("12.50"));
        EXPECT_EQ(c->reinvestRate, QStringLiteral("10.00"));
        ASSERT_EQ(c->flows.size(), 3u);
        EXPECT_EQ(c->flows[0], -1000.0);
        EXPECT_EQ(c->dateTexts, (std::vector<QString>{"1/1/02", "1/2/02", "1/3/02"}));
    }
    EXPECT_FALSE(ReadReportCase(report, 0).has_value());
    // Column 3 is past the last column of the only case.
    EXPECT_FALSE(ReadReportCase(report, 3).has_value());
}

TEST_F(SummaryReportTest, GridsThatAreNoReportAreNamed)
{
    EXPECT_TRUE(ReportGridProblem(Template()).isEmpty());
    // Without the template file the report starts from the same captions.
    const GridModel builtIn = EmptyReport();
    EXPECT_EQ(Column(builtIn, 0), Column(Template(), 0));
    EXPECT_EQ(builtIn.Cell(ReportRow::Npv, 0), Template().Cell(ReportRow::Npv, 0));
    // Too few rows, no columns or more than 256 columns are rejected. 21 rows by 256 columns is
    // accepted.
    EXPECT_FALSE(ReportGridProblem(GridModel(3, 2)).isEmpty()) << "a links list, say";
    EXPECT_FALSE(ReportGridProblem(GridModel(21, 0)).isEmpty());
    EXPECT_FALSE(ReportGridProblem(GridModel(21, 257)).isEmpty());
    EXPECT_TRUE(ReportGridProblem(GridModel(21, 256)).isEmpty());
}

TEST_F(SummaryReportTest, ReportCellsReadAsChartNumbers)
{
    struct Cell {
        const char* text;
        std::optional<double> value;
    };
    // A cell without a figure is left out of a chart, never plotted as 0.
    const Cell cells[] = {
        {"12.50%", 0.125},         {"1,243.43", 1243.43},         {".24", 0.24}, {"-1,000.00", -1000.0},
        {"N/A", std::nullopt},     {"3.35 years", std::nullopt},  {"", std::nullopt}, {"0.00%", 0.0},
        {"-1.000,00", -1000.0},  // a report from a German machine written before the marks were stored
    };
    for (const Cell& c : cells) {
        const std::optional<double> read = ReportCellNumber(QString::fromLatin1(c.text));
        ASSERT_EQ(read.has_value(), c.value.has_value()) << c.text;
        if (read) {
            EXPECT_DOUBLE_EQ(*read, *c.value) << c.text;
        }
    }
}

TEST_F(SummaryReportTest, CrossCaseChartLeavesOutCasesWithoutTheCell)
{
    GridModel report = Template();
    for (int i = 0; i < 3; ++i)
        AddCaseToReport(report, Case({-1000, 500.0 * (i + 1)}));
    // With column 2's NPV cleared, the NPV chart has only Case 1 and Case 3. Setting column 3's
    // IRR to "12.50%" gives the IRR chart a value to check.
    report.SetText(ReportRow::Npv, 2, QString());
    report.SetText(ReportRow::Irr, 3, QStringLiteral("12.50%"));

    ChartModel chart;
    ASSERT_TRUE(FillCrossCaseChart(report, ReportRow::Npv, chart));
    ASSERT_EQ(chart.Rows(), 2);
    EXPECT_EQ(chart.RowLabel(0), QStringLiteral("Case 1"));
    EXPECT_EQ(chart.RowLabel(1), QStringLiteral("Case 3"));
    EXPECT_EQ(chart.Value(1, 0), 243.43);
    EXPECT_EQ(chart.Title(), QStringLiteral("NPV"));
    EXPECT_EQ(chart.AxisFormat(ChartAxis::Primary), QStringLiteral("#,###"));

    report.SetText(ReportRow::Irr, 1, QStringLiteral("N/A"));
    // In the NPV and IRR chart, series 0 is IRR on the secondary percent axis and series 1 is NPV.
    // Case 1's IRR is set to "N/A" and must show as a gap.
    FillNpvIrrChart(report, ReportRow::Npv, chart);
    ASSERT_EQ(chart.Rows(), 2);
    EXPECT_EQ(chart.Value(1, 0), 0.125) << "12.50% enters as 0.125";
    EXPECT_EQ(chart.Value(0, 0), std::nullopt) << "an IRR of N/A is a gap, not 0 %";
    EXPECT_EQ(chart.Value(0, 1), 243.43);
    EXPECT_EQ(chart.SeriesAxis(0), ChartAxis::Secondary);
    EXPECT_EQ(chart.AxisFormat(ChartAxis::Secondary), QStringLiteral("###%"));

    // Title, band, period and flow rows are not measures, so no cross-case chart can be filled
    // from them.
    for (int row : {0, 1, 3, 14, 19, 20, 25})
        EXPECT_FALSE(FillCrossCaseChart(report, row, chart)) << row;
    EXPECT_EQ(CrossCaseMeasureOf(ReportRow::Irr)->axisFormat, QStringLiteral("###%"));
    EXPECT_EQ(CrossCaseMeasureOf(ReportRow::BcRatio)->caption, QStringLiteral("B-C Ratio"));
}

TEST_F(SummaryReportTest, DcfrorCaptions)
{
    EXPECT_EQ(PaybackCaption(QStringLiteral("Payback Year"), 3.3502), QStringLiteral("Payback Year = 3.35"));
    EXPECT_EQ(PaybackCaption(QStringLiteral("Payback Day"), std::nullopt), QStringLiteral("Payback Day = N/A"));
    // Money is rounded to whole dollars with a "$" and group marks, and the ratio has two
    // decimals. A zero cost still gives the ratio as "0.00".
    EXPECT_EQ(BenefitCostCaption(QStringLiteral("Present Worth Cost"), 1000, QStringLiteral("Present Worth Rev"),
                                 1243.43, QStringLiteral("Benefit-Cost Ratio")),
              QStringLiteral("Present Worth Cost = $1,000; Present Worth Rev = $1,243; Benefit-Cost Ratio = 1.24"));
    EXPECT_EQ(BenefitCostCaption(QStringLiteral("C"), 0, QStringLiteral("R"), 50, QStringLiteral("B")),
              QStringLiteral("C = $0; R = $50; B = 0.00"));
}

// An add formats only what it added, yet leaves the report as a format of
// the whole grid would: flows shorter and longer than the report's rows,
// dated cases, and a template whose flow rows were never formatted.
TEST_F(SummaryReportTest, AnAddFormatsWhatItAddedAsAWholeFormatWould)
{
    GridModel report = Template();
    // Flow counts go above and below the rows the report already has, and include dated cases, so
    // each add has to both grow the rows and format rows other cases left unformatted.
    const std::pair<int, const char*> cases[] = {{3, "Yearly"},        {40, "Monthly"}, {2, "Non-Periodic"},
                                                 {361, "Quarterly"}, {5, "Yearly"},   {361, "Non-Periodic"},
                                                 {1, "Weekly"}};
    for (const auto& [count, period] : cases) {
        std::vector<double> flows(size_t(count), 100.0);
        flows[0] = -1000.0;
        ASSERT_TRUE(AddCaseToReport(report, Case(flows, period)).has_value()) << count;
        // A copy formatted as a whole must dump exactly like the report after the add alone.
        GridModel whole = report;
        FormatReport(whole);
        ASSERT_EQ(GridDump(report), GridDump(whole)) << count << " " << period;
    }
}

}  // namespace
