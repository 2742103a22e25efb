#include "printing/print_layout.h"

#include "shell/active_sheet.h"

#include <gtest/gtest.h>

namespace {

const QString kSummary = QStringLiteral("&L \r\n\r\nAmount of Loan = $200,000\r\nTerm = 360  Months\r\n"
                                        "Annual Interest Rate = 7.5 %\r\nMonthly Payment = $1,398.43");

LoanSummaryTexts Loan200k()
{
    return {QStringLiteral("Amount of Loan"), QStringLiteral("200,000.00"), QStringLiteral("360  Months"),
            QStringLiteral("Annual Interest Rate"), QStringLiteral("7.5"), QStringLiteral("Monthly Payment"),
            QStringLiteral("1,398.43")};
}

QString AreaText(const PrintAreaInput& input)
{
    const std::optional<CellRange> area = PrintArea(input);
    return area ? RangeText(*area) : QStringLiteral("none");
}

TEST(PrintHeader, SummaryOfThe200kLoan)
{
    EXPECT_EQ(LoanSummarySection(Loan200k(), QLocale::c()), kSummary);
    // An amount that is no number goes in as typed.
    LoanSummaryTexts odd = Loan200k();
    odd.amount = QStringLiteral("N/A");
    EXPECT_TRUE(LoanSummarySection(odd, QLocale::c()).contains(QStringLiteral("Amount of Loan = $N/A\r\n")));
}

TEST(PrintHeader, EightCombinationsOfSummaryTitleAndDate)
{
    const QString s = kSummary;
    const QString t = QStringLiteral("&BAcme");
    const QString d = QStringLiteral("&R\r\n\r\n&D");
    struct Case {
        bool summary, title, date;
        QString header;
    };
    const Case cases[] = {
        {true, true, true, s + "&C" + t + d}, {true, false, true, s + d}, {true, true, false, s + "&C" + t},
        {true, false, false, s},           {false, true, true, "&C" + t + d}, {false, false, true, d},
        {false, true, false, "&C" + t},    {false, false, false, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintHeaderText(c.summary, c.title, c.date, s, QStringLiteral("Acme")), c.header)
            << c.summary << c.title << c.date;
    EXPECT_EQ(PrintFooterText(true), QStringLiteral("Page &P of &N"));
    const HeaderSections footer = ExpandHeaderFooter(PrintFooterText(true), {}, 2, 3);
    EXPECT_EQ(footer.center, QList<HeaderLine>({{{QStringLiteral("Page 2 of 3"), false}}}));
    EXPECT_EQ(PrintFooterText(false), QString());
}

TEST(PrintHeader, UserTextCannotTurnIntoCodes)
{
    // "&D" of "R&D" would print the date, "&P" the page number.
    EXPECT_EQ(HeaderLiteral(u"R&D Partners\tLtd\r\n"), QStringLiteral("R&&D Partners Ltd  "));
    const HeaderSections sections =
        ExpandHeaderFooter(PrintHeaderText(false, true, false, {}, QStringLiteral("R&D &P")), QStringLiteral("x"), 7);
    ASSERT_EQ(sections.center.size(), 1);
    EXPECT_EQ(sections.center[0], HeaderLine({{QStringLiteral("R&D &P"), true}}));
}

TEST(PrintHeader, SectionsLinesBoldDateAndPage)
{
    const QString header =
        PrintHeaderText(true, true, true, LoanSummarySection(Loan200k(), QLocale::c()), QStringLiteral("Acme"));
    const HeaderSections sections = ExpandHeaderFooter(header, QStringLiteral("03/09/2024"), 2);
    ASSERT_EQ(sections.left.size(), 6);
    EXPECT_EQ(sections.left[0], HeaderLine({{QStringLiteral(" "), false}}));
    EXPECT_TRUE(sections.left[1].isEmpty());
    EXPECT_EQ(sections.left[3], HeaderLine({{QStringLiteral("Term = 360  Months"), false}}));
    EXPECT_EQ(sections.center, QList<HeaderLine>({{{QStringLiteral("Acme"), true}}}));
    ASSERT_EQ(sections.right.size(), 3);
    EXPECT_EQ(sections.right[2], HeaderLine({{QStringLiteral("03/09/2024"), false}}));

    // Text before any section code is centred; "&B" switches on and off.
    const HeaderSections footer = ExpandHeaderFooter(u"Page &P of &Bten&B!&Q", {}, 3);
    EXPECT_EQ(footer.center, QList<HeaderLine>({{{QStringLiteral("Page 3 of "), false},
                                                 {QStringLiteral("ten"), true},
                                                 {QStringLiteral("!&Q"), false}}}));
    EXPECT_TRUE(ExpandHeaderFooter(u"", {}, 1).IsEmpty());
}

TEST(PrintArea, RulesPerSheetAndRange)
{
    using Code = int;
    const CellRange highlighted{{3, 2}, {40, 4}};
    struct Case {
        Code code;
        PrintRange range;
        int from, to;
        bool extra;
        const char* area;
    };
    const Case cases[] = {
        // Loan schedule: All A to H, I with the extra column; Specify cut to the last row.
        {ActiveSheetCode::LoanSchedule, PrintRange::All, 0, 0, false, "A1:H360"},
        {ActiveSheetCode::LoanSchedule, PrintRange::All, 0, 0, true, "A1:I360"},
        {ActiveSheetCode::LoanSchedule, PrintRange::Specify, 5, 9999, false, "A5:H360"},
        {ActiveSheetCode::LoanSchedule, PrintRange::Specify, 5, 12, true, "A5:I12"},
        {ActiveSheetCode::LoanSchedule, PrintRange::Selected, 0, 0, false, "B3:D40"},
        {ActiveSheetCode::LoanSchedule, PrintRange::None, 1, 12, false, "none"},
        // Reversed, zero and past-the-end rows give no area.
        {ActiveSheetCode::LoanSchedule, PrintRange::Specify, 20, 10, false, "none"},
        {ActiveSheetCode::LoanSchedule, PrintRange::Specify, 0, 10, false, "none"},
        {ActiveSheetCode::LoanSchedule, PrintRange::Specify, 400, 500, false, "none"},
        // APR schedule: the four shown columns; nothing chosen prints the Specify rows.
        {ActiveSheetCode::AprSchedule, PrintRange::All, 0, 0, false, "A1:D360"},
        {ActiveSheetCode::AprSchedule, PrintRange::None, 1, 12, false, "A1:D12"},
        {ActiveSheetCode::AprSchedule, PrintRange::Specify, 13, 24, false, "A13:D24"},
        {ActiveSheetCode::AprSchedule, PrintRange::Selected, 0, 0, false, "B3:D40"},
        // Any other sheet: its page's area A1:F50, whatever the loan's row count.
        {ActiveSheetCode::None, PrintRange::All, 0, 0, false, "A1:F50"},
        {ActiveSheetCode::FixedTerm, PrintRange::None, 0, 0, false, "A1:F50"},
        {ActiveSheetCode::InflationTable, PrintRange::Specify, 5, 9999, false, "A5:F50"},
        {ActiveSheetCode::None, PrintRange::Selected, 0, 0, false, "B3:D40"},
        {ActiveSheetCode::None, PrintRange::Specify, 60, 70, false, "none"},
    };
    for (const Case& c : cases) {
        PrintAreaInput input;
        input.code = c.code;
        input.range = c.range;
        input.rowCount = 360;
        input.selection = highlighted;
        input.fromRow = c.from;
        input.toRow = c.to;
        input.addPrincipal = c.extra;
        input.pageArea = {{1, 1}, {50, 6}};
        EXPECT_EQ(AreaText(input), QString::fromLatin1(c.area)) << c.code << int(c.range) << c.from << c.to;
    }

    // An empty schedule has nothing to print.
    PrintAreaInput empty;
    empty.code = ActiveSheetCode::LoanSchedule;
    empty.range = PrintRange::All;
    EXPECT_EQ(AreaText(empty), QStringLiteral("none"));

    // The APR case report: rows 1 to 27 up to the last case's column.
    PrintAreaInput report;
    report.code = ActiveSheetCode::AprSummary;
    report.lastCaseColumn = 4;
    EXPECT_EQ(AreaText(report), QStringLiteral("A1:D27"));
    report.lastCaseColumn = 21;
    EXPECT_EQ(AreaText(report), QStringLiteral("A1:U27"));
}

TEST(PrintRows, BoxChecks)
{
    struct Case {
        const char* from;
        const char* to;
        const char* onChange;   // FromRowChangeProblem
        const char* onLeave;    // FromRowProblem on 360 rows
        const char* beforePrint;  // SpecifyRowsProblem on 360 rows
    };
    const QString greaterThanTo = QStringLiteral("Cannot be greater than To row.");
    const Case cases[] = {
        {"5", "9999", "", "", ""},
        {"12", "5", "Cannot be greater than To row.", "", "Cannot be greater than To row."},
        {"12", "", "", "", "Cannot be greater than To row."},  // no To yet: no message while typing
        {"0", "12", "", "Cannot be zero ", "Cannot be zero "},
        {"", "12", "", "Cannot be zero ", "Cannot be zero "},
        {"361", "400", "", "Cannot be greater than 360", "Cannot be greater than 360"},
        // Beyond 16 and 32 bits: still read as the large numbers they are.
        {"40000", "70000", "", "Cannot be greater than 360", "Cannot be greater than 360"},
        {"360", "99999999999999999999", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString from = QString::fromLatin1(c.from);
        const QString to = QString::fromLatin1(c.to);
        EXPECT_EQ(FromRowChangeProblem(from, to), QString::fromLatin1(c.onChange)) << c.from << " " << c.to;
        EXPECT_EQ(FromRowProblem(from, 360), QString::fromLatin1(c.onLeave)) << c.from;
        EXPECT_EQ(SpecifyRowsProblem(from, to, 360), QString::fromLatin1(c.beforePrint)) << c.from << " " << c.to;
    }
    EXPECT_EQ(RowBoxNumber(u"99999999999999999999"), std::optional<qint64>(2147483647));
    EXPECT_EQ(RowBoxNumber(u"12a"), std::nullopt);
}

TEST(PrintPages, DownThenOverCentred)
{
    PrintGrid grid;
    grid.rowCount = 100;
    grid.columnWidths = {100, 100, 100, 100, 300};
    grid.rowHeight = 10;
    grid.headingHeight = 10;
    grid.rowHeadingWidth = 20;
    // 40 rows below the heading; 480 wide: three 100s beside the row numbers, then the 100, then the 300 alone.
    const QList<PrintPage> pages = PaginateGrid(grid, QSizeF(400, 410), true);
    const QList<PrintPage> expected{
        {0, 40, 0, 3, 40},  {40, 40, 0, 3, 40},  {80, 20, 0, 3, 40},   {0, 40, 3, 1, 140},
        {40, 40, 3, 1, 140}, {80, 20, 3, 1, 140}, {0, 40, 4, 1, 40},   {40, 40, 4, 1, 40},
        {80, 20, 4, 1, 40},
    };
    EXPECT_EQ(pages, expected);

    // Not centred: every block at the left margin; a column wider than the page still prints.
    grid.columnWidths = {900};
    const QList<PrintPage> wide = PaginateGrid(grid, QSizeF(400, 410), false);
    ASSERT_EQ(wide.size(), 3);
    EXPECT_EQ(wide[0], (PrintPage{0, 40, 0, 1, 0}));
    // A page too short for one row still takes one row per page.
    EXPECT_EQ(PaginateGrid(grid, QSizeF(400, 5), false).size(), 100);
    EXPECT_TRUE(PaginateGrid(PrintGrid{}, QSizeF(400, 400), true).isEmpty());
}

// Pages across after the first start with the label columns; the first
// page holds them in their place.
TEST(PrintPages, LabelColumnsRepeatOnEveryPageAcross)
{
    PrintGrid grid;
    grid.rowCount = 10;
    grid.columnWidths = {50, 100, 100, 100, 100, 100};
    grid.rowHeight = 10;
    grid.rowHeadingWidth = 20;
    // 280 for columns: 50 + 100 + 100 on the first page, then 230 beside the label: two 100s, then one.
    grid.labelColumns = 1;
    const QList<PrintPage> pages = PaginateGrid(grid, QSizeF(300, 500), false);
    const QList<PrintPage> expected{{0, 10, 0, 3, 0, 0}, {0, 10, 3, 2, 0, 1}, {0, 10, 5, 1, 0, 1}};
    EXPECT_EQ(pages, expected);

    // Without repeated labels the second page takes a column more and nothing is left for a third.
    grid.labelColumns = 0;
    const QList<PrintPage> plain = PaginateGrid(grid, QSizeF(300, 500), false);
    EXPECT_EQ(plain, (QList<PrintPage>{{0, 10, 0, 3, 0, 0}, {0, 10, 3, 2, 0, 0}, {0, 10, 5, 1, 0, 0}}));
    grid.columnWidths = {50, 100, 100};
    EXPECT_EQ(PaginateGrid(grid, QSizeF(200, 500), false).size(), 2);

    // A grid of labels alone has nothing to repeat them beside.
    grid.columnWidths = {300};
    grid.labelColumns = 1;
    const QList<PrintPage> alone = PaginateGrid(grid, QSizeF(200, 500), false);
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(alone[0].labelColumns, 0);
}

TEST(PrintPages, FitScaleShrinksToTheWidthDownToItsFloor)
{
    PrintGrid grid;
    grid.columnWidths = {100, 200, 200};
    grid.rowHeadingWidth = 100;
    EXPECT_DOUBLE_EQ(GridWidth(grid), 600);
    const struct {
        double width;
        double minimum;
        double scale;
    } cases[] = {{600, 0.4, 1}, {900, 0.4, 1}, {300, 0.4, 0.5}, {120, 0.4, 0.4}, {150, 0.2, 0.25}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FitScale(grid, c.width, c.minimum), c.scale) << c.width << ' ' << c.minimum;
    EXPECT_DOUBLE_EQ(FitScale(PrintGrid{}, 100, 0.4), 1);
}

}  // namespace
