/*
 * Tests how BuildProjectWorksheet turns a project definition, read from the shipped ProjectEval
 * grid, into an export sheet of year columns and formulas. The fixture loads that grid into fx
 * under an English (US) default locale. Definition ticks exactly the listed fx rows and sets the
 * year count as text, and Build turns that into a sheet. The tests check the header and its
 * formats, the formulas that follow the ticked lines, how tax rate and year texts are read, column
 * letters past Z, and the messages for input that cannot be used.
 */
#include "investment/project_worksheet.h"

#include "common/grid/grid_file.h"
#include "common/grid/grid_model.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

namespace {

// The shipped definition grid with exactly the given fx lines ticked and N years.
class ProjectWorksheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default locale is fixed so that reading texts such as "12,5" and writing figures do
        // not depend on the machine; TearDown puts the C locale back so later tests do not inherit
        // it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const GridFileResult loaded = LoadGridFile(QStringLiteral(QUILLMARK_SOURCE_DATA "/ProjectEval.twg"), fx);
        // A fatal failure in SetUp skips the test body, so no test runs against an empty fx.
        ASSERT_TRUE(loaded.ok) << loaded.message.toStdString();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // ticked holds fx rows (fxRow), not worksheet rows; every line not listed is unticked, so the
    // shipped ticks never leak into a case.
    ProjectDefinition Definition(std::initializer_list<int> ticked, const char* years = "10") const
    {
        ProjectDefinition definition = ReadProjectDefinition(fx);
        const std::set<int> on(ticked);
        for (ProjectLine& line : definition.lines)
            line.ticked = on.count(line.fxRow) > 0;
        definition.years = QString::fromLatin1(years);
        return definition;
    }
    // EXPECT rather than ASSERT because gtest's fatal asserts need a void function; the sheet is
    // returned either way, and the test's own checks then fail as well.
    ExportSheet Build(std::initializer_list<int> ticked, const char* years = "10") const
    {
        ProjectWorksheet built = BuildProjectWorksheet(Definition(ticked, years));
        EXPECT_TRUE(built) << built.error.toStdString();
        return built.sheet;
    }

    GridModel fx;
};

TEST_F(ProjectWorksheetTest, ShippedModelHasTheLinesTheFormulasRelyOn)
{
    const ProjectDefinition definition = ReadProjectDefinition(fx);
    EXPECT_EQ(definition.years, QStringLiteral("10"));
    EXPECT_EQ(definition.taxRate, QStringLiteral("35"));
    QStringList labels;
    for (const ProjectLine& line : definition.lines)
        labels << line.label;
    EXPECT_EQ(labels, (QStringList{"Units Sold", "x Unit Price", "Revenue", "+Other Income", "-Operating Costs",
                                   "-Overhead", "-Depreciation", "Taxable Income", "-Tax @35", "Net Income",
                                   "+Depreciation", "-Capital & Working Capital", "Cash Flow"}));
    // The builder relies on these fixed fx rows, and the label on the tax row must be exactly what
    // TaxLineLabel makes of the rate, e.g. "-Tax @35" for "35".
    EXPECT_EQ(definition.lines.front().fxRow, kFxFirstLineRow);
    EXPECT_EQ(fx.Text(kFxTaxLineRow, kFxLabelCol), TaxLineLabel(definition.taxRate));
}

TEST_F(ProjectWorksheetTest, UnitsTimesPriceOverTenYears)
{
    // fx rows 5, 6 and 7 are Units Sold, x Unit Price and Revenue. Ticked lines fill worksheet
    // rows from 3 in fx order, the ten years take B to K, and the total takes L.
    const ExportSheet sheet = Build({5, 6, 7});
    // Header: title, caption, years 1 ... 10 and the total column L.
    EXPECT_EQ(sheet.Text(1, 2), QStringLiteral("Project Cash Flow Evaluation"));
    EXPECT_TRUE(sheet.At(1, 2)->format.bold);
    EXPECT_EQ(sheet.At(1, 2)->format.fontSize, 18);
    EXPECT_EQ(sheet.Text(2, 1), QStringLiteral("Year"));
    EXPECT_EQ(sheet.At(2, 2)->number, 1);
    EXPECT_EQ(sheet.At(2, 11)->number, 10);
    EXPECT_EQ(sheet.Text(2, 12), QStringLiteral("Total"));
    EXPECT_EQ(sheet.At(2, 13), nullptr);
    for (int col : {1, 7, 12}) {
        const ExportFormat& header = sheet.At(2, col)->format;
        EXPECT_EQ(header.fill, 0xCCFFCCu);
        EXPECT_TRUE(header.centered);
        EXPECT_EQ(header.top, ExportBorder::Medium);
        EXPECT_EQ(header.bottom, ExportBorder::Medium);
    }

    EXPECT_EQ(sheet.Text(3, 1), QStringLiteral("Units Sold"));
    EXPECT_EQ(sheet.Text(4, 1), QStringLiteral("x Unit Price"));
    EXPECT_EQ(sheet.Text(5, 1), QStringLiteral("Revenue"));
    // Revenue multiplies the two rows above it in the same column, e.g. year 5 in column F gives
    // =F3*F4.
    EXPECT_EQ(sheet.Text(5, 2), QStringLiteral("=B3*B4"));
    EXPECT_EQ(sheet.Text(5, 6), QStringLiteral("=F3*F4"));
    EXPECT_EQ(sheet.Text(5, 11), QStringLiteral("=K3*K4"));
    EXPECT_EQ(sheet.Text(3, 2), QString());
    // Totals, but none for the unit price.
    EXPECT_EQ(sheet.Text(3, 12), QStringLiteral("=SUM(B3:K3)"));
    EXPECT_EQ(sheet.Text(4, 12), QString());
    EXPECT_EQ(sheet.Text(5, 12), QStringLiteral("=SUM(B5:K5)"));
    EXPECT_EQ(sheet.At(6, 1), nullptr);

    // Money format over B3:L5, not on the labels; the last row closed by
    // a medium line above and a double line below, B5 selected.
    for (int row : {3, 4, 5})
        for (int col : {2, 11, 12})
            EXPECT_EQ(sheet.At(row, col)->format.numberFormat, QStringLiteral("#,##0.00")) << row << ',' << col;
    EXPECT_TRUE(sheet.At(3, 1)->format.numberFormat.isEmpty());
    for (int col : {1, 2, 12}) {
        EXPECT_EQ(sheet.At(5, col)->format.top, ExportBorder::Medium);
        EXPECT_EQ(sheet.At(5, col)->format.bottom, ExportBorder::Double);
    }
    EXPECT_EQ(sheet.At(4, 2)->format.bottom, ExportBorder::None);
    EXPECT_EQ(sheet.Selected(), std::make_pair(5, 2));
}

TEST_F(ProjectWorksheetTest, TaxableIncomeIsTheIncomeLessTheLinesBetweenNeverBelowZero)
{
    struct Case {
        std::initializer_list<int> ticked;
        int row;  // worksheet row of the taxable income
        const char* formula;
    };
    // The taxable row is 3 plus the number of ticked lines above it. Revenue and other income are
    // added, and every ticked line between them and Taxable Income is subtracted. With
    // {5,6,7,9,11,12} the sheet holds units 3, price 4, revenue 5, operating costs 6, depreciation
    // 7 and taxable 8, which gives B5-B6-B7. In the last case neither Revenue nor Other Income is
    // ticked (Units Sold is no income), so the cell stays empty.
    const Case cases[] = {
        // Revenue and other income at rows 5 and 6, three costs at rows 7 to 9.
        {{5, 6, 7, 8, 9, 10, 11, 12}, 10, "=IF(B5+B6-B7-B8-B9<0,0,B5+B6-B7-B8-B9)"},
        {{5, 6, 7, 9, 11, 12}, 8, "=IF(B5-B6-B7<0,0,B5-B6-B7)"},
        {{8, 9, 12}, 5, "=IF(B3-B4<0,0,B3-B4)"},
        {{7, 12}, 4, "=IF(B3<0,0,B3)"},
        // No income line: the user fills the row in.
        {{5, 9, 11, 12}, 6, ""},
    };
    for (const Case& c : cases) {
        const ExportSheet sheet = Build(c.ticked);
        EXPECT_EQ(sheet.Text(c.row, 1), QStringLiteral("Taxable Income")) << c.formula;
        EXPECT_EQ(sheet.Text(c.row, 2), QString::fromLatin1(c.formula));
    }
}

TEST_F(ProjectWorksheetTest, TaxNetIncomeAndCashFlowFollowTheTicks)
{
    struct Case {
        std::initializer_list<int> ticked;
        const char* tax;
        const char* net;
        const char* cash;  // column C, to see the column follow
    };
    // With the shipped ticks the rows are tax 9, net income 10, +depreciation 11, capital 12 and
    // cash flow 13, so cash flow is net income plus depreciation less capital. Dropping fx 12
    // moves the rows below it up by one, which gives =C9+C10-C11.
    const Case cases[] = {
        // The shipped ticks: taxable income at row 8, cash flow at row 13.
        {{5, 6, 7, 9, 11, 12, 13, 14, 15, 16, 17}, "=C8*0.35", "=C8-C9", "=C10+C11-C12"},
        {{5, 6, 7, 9, 11, 12, 13, 14, 16, 17}, "=C8*0.35", "=C8-C9", "=C10-C11"},
        // Without the capital line nothing links the cash flow.
        {{5, 6, 7, 9, 11, 12, 13, 14, 15, 17}, "=C8*0.35", "=C8-C9", ""},
        // Without taxable income neither tax nor net income is linked.
        {{5, 6, 7, 9, 11, 13, 14, 15, 16, 17}, "", "", "=C9+C10-C11"},
    };
    for (const Case& c : cases) {
        const ExportSheet sheet = Build(c.ticked);
        int taxRow = 0;
        // The tax row moves with the ticks, so column A is scanned from row 3 up to the first
        // empty label. Net income is taken to be the row right below it.
        for (int row = 3; sheet.At(row, 1); ++row)
            if (sheet.Text(row, 1) == QStringLiteral("-Tax @35"))
                taxRow = row;
        ASSERT_GT(taxRow, 0);
        EXPECT_EQ(sheet.Text(taxRow, 3), QString::fromLatin1(c.tax)) << c.cash;
        EXPECT_EQ(sheet.Text(taxRow + 1, 3), QString::fromLatin1(c.net)) << c.cash;
        int cashRow = taxRow + 1;
        while (sheet.Text(cashRow, 1) != QStringLiteral("Cash Flow"))
            ++cashRow;
        EXPECT_EQ(sheet.Text(cashRow, 3), QString::fromLatin1(c.cash));
    }
}

TEST_F(ProjectWorksheetTest, TaxRateIsAPercentRoundedToTwoDecimals)
{
    // Rates are percents, a trailing % is allowed, and the factor is rounded to four decimals,
    // i.e. two in percent: 33.333 gives 0.3333. Ticking only fx 12 and 13 puts taxable income in
    // row 3 and tax in row 4.
    const std::pair<const char*, const char*> cases[] = {
        {"35", "=B3*0.35"}, {"35%", "=B3*0.35"}, {"33.333", "=B3*0.3333"}, {"0", "=B3*0"}, {"12.5", "=B3*0.125"},
        {"12,5", "=B3*0.125"}, {"100", "=B3*1"}};
    for (const auto& [rate, formula] : cases) {
        ProjectDefinition definition = Definition({12, 13});
        definition.taxRate = QString::fromLatin1(rate);
        const ProjectWorksheet built = BuildProjectWorksheet(definition);
        ASSERT_TRUE(built) << rate;
        EXPECT_EQ(built.sheet.Text(4, 2), QString::fromLatin1(formula)) << rate;
    }
}

TEST_F(ProjectWorksheetTest, YearCountsDecideTheColumns)
{
    struct Case {
        const char* years;
        int totalCol;
        const char* lastFormula;  // revenue in the last year column
        const char* total;
    };
    // The total column is the year count plus 2. Fractional counts round half to even (2.5 gives
    // 2, 3.5 gives 4), and a count of zero or below becomes one year. With 24 years the years fill
    // B to Y and the total lands in Z.
    const Case cases[] = {
        {"1", 3, "=B3*B4", "=SUM(B3:B3)"},
        {"2.5", 4, "=C3*C4", "=SUM(B3:C3)"},  // halves go to the even count
        {"3.5", 6, "=E3*E4", "=SUM(B3:E3)"},
        {"0", 3, "=B3*B4", "=SUM(B3:B3)"},  // raised to one year
        {"-4", 3, "=B3*B4", "=SUM(B3:B3)"},
        {"-1e300", 3, "=B3*B4", "=SUM(B3:B3)"},
        {"24", 26, "=Y3*Y4", "=SUM(B3:Y3)"},  // the total reaches Z
        {"30", 32, "=AE3*AE4", "=SUM(B3:AE3)"},
        {"1000", 1002, "=ALM3*ALM4", "=SUM(B3:ALM3)"},
    };
    for (const Case& c : cases) {
        const ExportSheet sheet = Build({5, 6, 7}, c.years);
        EXPECT_EQ(sheet.Text(2, c.totalCol), QStringLiteral("Total")) << c.years;
        EXPECT_EQ(sheet.At(2, c.totalCol + 1), nullptr) << c.years;
        EXPECT_EQ(sheet.Text(5, c.totalCol - 1), QString::fromLatin1(c.lastFormula)) << c.years;
        EXPECT_EQ(sheet.Text(3, c.totalCol), QString::fromLatin1(c.total)) << c.years;
        EXPECT_EQ(sheet.At(5, c.totalCol)->format.bottom, ExportBorder::Double) << c.years;
    }
}

TEST_F(ProjectWorksheetTest, CountsAndRatesThatCannotBeUsedSayWhy)
{
    // Only counts above 1000 are refused; negative counts are raised to one year, as the previous
    // test shows.
    const std::pair<const char*, const char*> years[] = {
        {"ten", "The number of years \"ten\" is not a number."},
        {"", "The number of years \"\" is not a number."},
        {"1001", "The number of years must not exceed 1000."},
        {"40000", "The number of years must not exceed 1000."},
    };
    for (const auto& [text, message] : years) {
        const ProjectWorksheet built = BuildProjectWorksheet(Definition({5}, text));
        EXPECT_EQ(built.error, QString::fromLatin1(message));
    }
    for (const char* rate : {"high", "1,2,3"}) {
        ProjectDefinition definition = Definition({5});
        definition.taxRate = QString::fromLatin1(rate);
        EXPECT_EQ(BuildProjectWorksheet(definition).error,
                  QStringLiteral("The tax rate \"%1\" is not a number.").arg(QString::fromLatin1(rate)));
    }
    // A tax rate below 0 % or above 100 % is no tax rate.
    for (const char* rate : {"-10", "150", "100.01", "1e308"}) {
        ProjectDefinition definition = Definition({5});
        definition.taxRate = QString::fromLatin1(rate);
        // "100" is accepted elsewhere while "100.01" is refused, so both bounds are inclusive.
        EXPECT_EQ(BuildProjectWorksheet(definition).error,
                  QStringLiteral("The tax rate \"%1\" must lie between 0 % and 100 %.").arg(QString::fromLatin1(rate)));
    }
}

TEST_F(ProjectWorksheetTest, NoTickedLineGivesTheHeaderAlone)
{
    // With nothing ticked the header row still closes with its medium bottom border.
    const ExportSheet sheet = Build({});
    EXPECT_EQ(sheet.Text(2, 12), QStringLiteral("Total"));
    EXPECT_EQ(sheet.At(3, 1), nullptr);
    EXPECT_EQ(sheet.At(2, 1)->format.bottom, ExportBorder::Medium);
}

}  // namespace
