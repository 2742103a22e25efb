/*
 * Tests the worksheet functions behind the depreciation Summary page. They build the
 * header-and-total grid, place an item's yearly amounts under their calendar years, and count the
 * amounts an axis would drop. They also add up totals in a given locale, fold monthly or daily
 * schedules into years, reshape the year axis, move and clear items, and check typed years and the
 * shape of loaded grids. The helpers follow the dialog's order: NewDeprWorksheet lays the axis,
 * then AddDeprItem appends an item row and the total row shows the sums. The layout asserted
 * throughout is number, title and basis in columns 0 to 2, then one column per year, with a header
 * row on top and the total row at the bottom.
 */
#include "depreciation/depr_worksheet.h"

#include "common/format/number_format.h"
#include "depreciation/depreciation_methods.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

#include <optional>
#include <vector>

namespace {

// Money pattern handed to AddDeprItem and DeprTotals; under the C locale it prints 22500 as
// "22,500.00".
const QString kMoney = QStringLiteral("##,##0.00");

// The General page's defaults (30,000 cost, 7,500 salvage, ten years of
// double-declining balance) as its grid shows them.
const std::vector<QString> kDefaultSchedule{
    QStringLiteral("6,000.00"), QStringLiteral("4,800.00"), QStringLiteral("3,840.00"), QStringLiteral("3,072.00"),
    QStringLiteral("2,457.60"), QStringLiteral("1,966.08"), QStringLiteral("364.32"),   QStringLiteral("0.00"),
    QStringLiteral("0.00"),     QStringLiteral("0.00")};

// Fixture for the worksheet functions; its static helpers build items and read rows back as text
// lists, so each expectation compares a whole row at once.
class DeprWorksheetTest : public ::testing::Test {
protected:
    // The C locale as default makes the comma group separator and dot decimal point of kMoney and
    // of the expected texts hold on any machine; the German cases pass their locale explicitly.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }

    // Builds an item with the default ten-year schedule and its 22,500.00 basis unless amounts or
    // basis are given; startYear is the calendar year of the first amount.
    static DeprItem Item(const QString& title, int startYear, std::vector<QString> amounts = kDefaultSchedule,
                         const QString& basis = QStringLiteral("22,500.00"))
    {
        return DeprItem{title, basis, std::move(amounts), startYear};
    }
    // The worksheet after laying the axis and adding item, as the dialog's OK does.
    static GridModel SheetWith(const DeprItem& item, int baseYear, int years)
    {
        GridModel sheet = NewDeprWorksheet(baseYear, years);
        // The base year given here decides which column each amount lands in, so it matches the
        // one the axis was laid with.
        AddDeprItem(sheet, item, baseYear, kMoney);
        return sheet;
    }
    // Texts of one row from column `from` on.
    static QStringList RowTexts(const GridModel& sheet, int row, int from = 0)
    {
        QStringList texts;
        // Reads up to the last column, so with from at kDeprFirstYearColumn the list holds exactly
        // the year columns and its length checks their count.
        for (int c = from; c < sheet.Cols(); ++c)
            texts << sheet.Text(row, c);
        return texts;
    }
    // Texts of the year columns: kDefaultSchedule entries by index, -1 for empty.
    static QStringList Years(std::initializer_list<int> scheduleIndexes)
    {
        QStringList texts;
        for (int i : scheduleIndexes)
            texts << (i < 0 ? QString() : kDefaultSchedule[size_t(i)]);
        return texts;
    }
};

TEST_F(DeprWorksheetTest, FirstItemFromTheGeneralDefaults)
{
    // The default schedule is double-declining at 20 % a year: 6,000 is 20 % of 30,000 and 4,800
    // of the remaining 24,000. After six years 22,135.68 is written off, so the seventh year takes
    // only 364.32 to reach the 22,500 basis and the rest are zero.
    const GridModel sheet = SheetWith(Item(QStringLiteral("Delivery van"), 2001), 2001, 15);
    // Header, the one item and the total row.
    ASSERT_EQ(sheet.Rows(), 3);
    // Three fixed columns plus fifteen year columns.
    ASSERT_EQ(sheet.Cols(), 18);
    EXPECT_EQ(sheet.FixedRows(), 1);

    // Column 0, the item number, has an empty header.
    QStringList header{QString(), QStringLiteral("Property Title"), QStringLiteral("Basis")};
    for (int year = 2001; year <= 2015; ++year)
        header << QString::number(year);
    EXPECT_EQ(RowTexts(sheet, 0), header);

    // 2001 to 2010 filled, 2011 to 2015 empty; the total row repeats the amounts.
    const QStringList years = Years({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -1, -1, -1, -1});
    EXPECT_EQ(RowTexts(sheet, 1), QStringList({QStringLiteral("1"), QStringLiteral("Delivery van"),
                                               QStringLiteral("22,500.00")}) + years);
    // The total row leaves its number cell empty and totals the basis too; with one item every
    // total equals that item's cell.
    EXPECT_EQ(RowTexts(sheet, 2), QStringList({QString(), QStringLiteral("Total"), QStringLiteral("22,500.00")}) + years);
}

TEST_F(DeprWorksheetTest, ScheduleRowsLandInTheirCalendarYears)
{
    // Schedule row i is the year start + i - 1, in column i + start - base + 2;
    // rows before the base year or after the last year column are left out.
    struct Case {
        const char* what;
        int start;
        int base;
        int years;
        QStringList expected;  // the year columns of the asset row
    };
    // In the first case schedule entry 0 (2003) goes to year column 2003 - 2001 = 2, so two blanks
    // lead, entries 0 to 9 fill columns 2 to 11 and three stay empty. In the fifty-year case 2040
    // is 39 columns in, so entries 0 to 9 fill columns 39 to 48 and 2050 stays empty.
    const Case cases[] = {
        {"start 2003 shifts two columns", 2003, 2001, 15, Years({-1, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -1, -1})},
        {"ten years drop the last two", 2003, 2001, 10, Years({-1, -1, 0, 1, 2, 3, 4, 5, 6, 7})},
        {"start before base drops the first", 2000, 2001, 15, Years({1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -1, -1, -1, -1, -1})},
        {"one year axis", 2001, 2001, 1, Years({0})},
        {"axis of fifty years", 2040, 2001, 50,
         Years({-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0,
                1,  2,  3,  4,  5,  6,  7,  8,  9,  -1})},
    };
    for (const Case& c : cases) {
        const GridModel sheet = SheetWith(Item(QStringLiteral("Van"), c.start), c.base, c.years);
        EXPECT_EQ(RowTexts(sheet, 1, kDeprFirstYearColumn), c.expected) << c.what;
        // Number, title and basis are never overwritten by amounts.
        EXPECT_EQ(RowTexts(sheet, 1, 0).mid(0, 3),
                  QStringList({QStringLiteral("1"), QStringLiteral("Van"), QStringLiteral("22,500.00")}))
            << c.what;
    }
}

TEST_F(DeprWorksheetTest, AmountsOnAxisCountsWhatWouldLand)
{
    const DeprItem item = Item(QStringLiteral("Van"), 2003);
    // Van spans 2003 to 2012, and the axis 2001 to 2015 covers all ten amounts.
    EXPECT_EQ(DeprAmountsOnAxis(item, 2001, 15), 10);
    // The axis 2001 to 2010 ends before 2011 and 2012, which leaves eight.
    EXPECT_EQ(DeprAmountsOnAxis(item, 2001, 10), 8);
    EXPECT_EQ(DeprAmountsOnAxis(item, 2013, 15), 0);  // ends the year before the axis
    // Axis years 0 to 49 lie far before 2003.
    EXPECT_EQ(DeprAmountsOnAxis(item, 0, 50), 0);     // an empty base year read as 0
    // Empty texts count as no amount even when their years are on the axis.
    EXPECT_EQ(DeprAmountsOnAxis(Item(QStringLiteral("Van"), 2001, {QString(), QString()}), 2001, 15), 0);
    // Years as far apart as the dialog allows.
    EXPECT_EQ(DeprAmountsOnAxis(Item(QStringLiteral("Van"), 9999), 0, 50), 0);
    // Like start 9999 on the axis 0 to 49 above, start 0 on the axis 9999 to 10048 lies wholly off
    // it.
    EXPECT_EQ(DeprAmountsOnAxis(Item(QStringLiteral("Van"), 0), 9999, 50), 0);
}

TEST_F(DeprWorksheetTest, AmountsOffAxisNameEveryAssetThatLosesYears)
{
    // "5-Year Property", half-year, of 30,000: 20, 32, 19.2, 11.52, 11.52 and 5.76 %.
    const std::vector<QString> macrs{QStringLiteral("6,000.00"), QStringLiteral("9,600.00"), QStringLiteral("5,760.00"),
                                     QStringLiteral("3,456.00"), QStringLiteral("3,456.00"), QStringLiteral("1,728.00")};
    // Each case makes one call of DeprAmountsOffAxis. The worksheet's items are checked against
    // the new axis, and so is the item about to be added, which has no row yet and reports row 0.
    struct Case {
        const char* what;
        bool withVan;  // the worksheet holds Van, 2001 to 2010 on the axis 2001, 15 years
        DeprItem item;
        int base;
        int years;
        std::vector<DeprOffAxis> expected;
    };
    // Entries come back with the worksheet rows first and the new item last. Empty and zero
    // amounts are not counted, so in "fewer years" Van loses 1,966.08 and 364.32 in 2006 and 2007
    // (2,330.40), while its zero years 2008 to 2010 add nothing. In "a start before the base year"
    // Desk, starting in 2000, loses 6,000, 4,800 and 3,840 (14,640) in 2000 to 2002.
    const Case cases[] = {
        {"all fits", true, Item(QStringLiteral("Desk"), 2001), 2001, 15, {}},
        {"years past the last column", false, Item(QStringLiteral("Computers"), 2012, macrs), 2001, 15,
         {{0, QStringLiteral("Computers"), 2, 2016, 2017, 5184}}},  // 3,456 + 1,728
        {"a later base year", true, Item(QStringLiteral("Desk"), 2003), 2003, 15,
         {{1, QStringLiteral("Van"), 2, 2001, 2002, 10800}}},  // 6,000 + 4,800
        {"fewer years", true, Item(QStringLiteral("Desk"), 2001), 2001, 5,
         {{1, QStringLiteral("Van"), 2, 2006, 2007, 2330.4}, {0, QStringLiteral("Desk"), 2, 2006, 2007, 2330.4}}},
        {"a start before the base year", true, Item(QStringLiteral("Desk"), 2000), 2003, 15,
         {{1, QStringLiteral("Van"), 2, 2001, 2002, 10800}, {0, QStringLiteral("Desk"), 3, 2000, 2002, 14640}}},
        {"empty and zero amounts are not counted", false,
         Item(QStringLiteral("Desk"), 2001, {QStringLiteral("1.00"), QString(), QStringLiteral("0.00")}), 2001, 1, {}},
        {"texts that are no number are", false, Item(QStringLiteral("Desk"), 2001, {QStringLiteral("1.00"), QStringLiteral("N/A")}),
         2001, 1, {{0, QStringLiteral("Desk"), 1, 2002, 2002, 0}}},
    };
    for (const Case& c : cases) {
        // Without Van the worksheet is a bare axis, so only the new item can be reported.
        const GridModel sheet = c.withVan ? SheetWith(Item(QStringLiteral("Van"), 2001), 2001, 15) : NewDeprWorksheet(2001, 15);
        // The second argument is the base year the worksheet was laid with; the item and the last
        // two arguments describe the axis the dialog would change to.
        const std::vector<DeprOffAxis> dropped = DeprAmountsOffAxis(sheet, 2001, &c.item, c.base, c.years);
        ASSERT_EQ(dropped.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < dropped.size(); ++i) {
            const DeprOffAxis& got = dropped[i];
            const DeprOffAxis& want = c.expected[i];
            EXPECT_EQ(got.row, want.row) << c.what;
            EXPECT_EQ(got.title, want.title) << c.what;
            EXPECT_EQ(got.count, want.count) << c.what;
            EXPECT_EQ(got.firstYear, want.firstYear) << c.what;
            EXPECT_EQ(got.lastYear, want.lastYear) << c.what;
            // Sums are doubles built from formatted amounts, so they are compared with a tolerance
            // rather than exactly.
            EXPECT_NEAR(got.sum, want.sum, 1e-9) << c.what;
        }
    }

    // Amounts are read in the locale that shows them.
    const QLocale german(QLocale::German, QLocale::Germany);
    const DeprItem shownInGerman = Item(QStringLiteral("Van"), 2001,
                                        {QStringLiteral("6.000,00"), QStringLiteral("4.800,00"), QStringLiteral("3.840,50")});
    // The axis 2001 to 2002 drops the third amount; read with the German locale passed last,
    // "3.840,50" gives 3,840.5.
    const std::vector<DeprOffAxis> dropped = DeprAmountsOffAxis(NewDeprWorksheet(2001, 2), 2001, &shownInGerman, 2001, 2, german);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_DOUBLE_EQ(dropped[0].sum, 3840.5);
}

TEST_F(DeprWorksheetTest, TotalsAddTheShownNumbersOfEachColumn)
{
    GridModel sheet = NewDeprWorksheet(2001, 4);
    AddDeprItem(sheet, Item(QStringLiteral("Van"), 2001, {QStringLiteral("1,000.50"), QStringLiteral("250.25")}), 2001,
                kMoney);
    AddDeprItem(sheet,
                Item(QStringLiteral("Desk"), 2002, {QStringLiteral("99.50"), QStringLiteral("n/a")},
                     QStringLiteral("1,200.00")),
                2001, kMoney);
    // Header, Van, Desk and the total row. The basis total is 22,500 + 1,200 = 23,700. The 2001
    // column holds only Van's 1,000.50, and 2002 adds Van's 250.25 and Desk's 99.50 into 349.75,
    // skipping "n/a". 2003 and 2004 have no numbers.
    ASSERT_EQ(sheet.Rows(), 4);
    EXPECT_EQ(RowTexts(sheet, 1, 0).first(2), QStringList({QStringLiteral("1"), QStringLiteral("Van")}));
    EXPECT_EQ(RowTexts(sheet, 2, 0).first(2), QStringList({QStringLiteral("2"), QStringLiteral("Desk")}));
    // A text that is no number is left out; a column without numbers stays empty.
    EXPECT_EQ(RowTexts(sheet, 3, 1),
              QStringList({QStringLiteral("Total"), QStringLiteral("23,700.00"), QStringLiteral("1,000.50"),
                           QStringLiteral("349.75"), QString(), QString()}));

    // Totals follow the money format of the moment.
    DeprTotals(sheet, u"##,##0");
    // Totalled again with a pattern without decimals, the 349.75 of the 2002 column shows rounded
    // as 350.
    EXPECT_EQ(sheet.Text(3, 4), QStringLiteral("350"));
}

TEST_F(DeprWorksheetTest, TotalsReadTheLocalesOwnNumbers)
{
    struct Case {
        QLocale locale;
        QStringList cells;
        QString total;
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    // In the C case the spaces around " -250.25 " are ignored, "n/a" is skipped, and "1e3" and
    // "12." count as 1,000 and 12: 1,000.50 - 250.25 + 1,000 + 12 = 1,762.25. The German case
    // reaches the same sum, so there "1,000.50" is skipped as no German number.
    const Case cases[] = {
        {QLocale::c(),
         {QStringLiteral("1,000.50"), QStringLiteral(" -250.25 "), QStringLiteral("n/a"), QStringLiteral("1e3"),
          QStringLiteral("12.")},
         QStringLiteral("1,762.25")},
        {german,
         {QStringLiteral("1.000,50"), QStringLiteral("-250,25"), QStringLiteral("1,000.50"), QStringLiteral("1e3"),
          QStringLiteral("12,")},
         QStringLiteral("1.762,25")},
    };
    for (const Case& c : cases) {
        GridModel sheet = NewDeprWorksheet(2001, 1);
        // One row per cell, between the header and the last row, which DeprTotals fills as the
        // total.
        sheet.SetRows(int(c.cells.size()) + 2);
        for (int i = 0; i < c.cells.size(); ++i)
            sheet.SetText(i + 1, kDeprFirstYearColumn, c.cells[i]);
        DeprTotals(sheet, kMoney, c.locale);
        EXPECT_EQ(sheet.Text(sheet.Rows() - 1, kDeprFirstYearColumn), c.total) << c.locale.name().toStdString();
    }
    const std::vector<double> months(12, 100.25);
    // Twelve months of 100.25 make one year of 1,203, formatted with the German separators.
    EXPECT_EQ(DeprYearlyAmounts(months, DeprPeriodType::Month, kMoney, german),
              std::vector<QString>{QStringLiteral("1.203,00")});
}

TEST_F(DeprWorksheetTest, MonthsAndDaysAreAddedUpIntoYears)
{
    std::vector<double> months(25, 100.0);
    months[24] = 12.34;  // a fixed-declining extra period
    // Every twelve months form one year; the 25th month starts a third year of its own.
    EXPECT_EQ(DeprYearlyAmounts(months, DeprPeriodType::Month, kMoney),
              std::vector<QString>({QStringLiteral("1,200.00"), QStringLiteral("1,200.00"), QStringLiteral("12.34")}));

    // Yearly schedules go over one amount a year.
    EXPECT_EQ(DeprYearlyAmounts({6000.0, 0.0}, DeprPeriodType::Year, kMoney),
              std::vector<QString>({QStringLiteral("6,000.00"), QStringLiteral("0.00")}));
    // An empty schedule gives no years rather than one empty year.
    EXPECT_TRUE(DeprYearlyAmounts({}, DeprPeriodType::Month, kMoney).empty());
}

// The General page's schedules of 30,000 cost and 7,500 salvage over ten
// years, by month and by day: each year is its periods' unrounded amounts
// added up (in long double here) and rounded once, so the years add up to
// the basis, 22,500.00, within their own ten roundings; the periods rounded
// one by one drifted (22,500.03, 22,499.95, and 2,248.40 a year for straight
// line by day). Straight line gives the basis / 10 every year.
TEST_F(DeprWorksheetTest, YearsOfMonthsAndDaysAddUpToTheBasis)
{
    for (const DeprMethod method : {DeprMethod::FixedDeclining, DeprMethod::DoubleDeclining,
                                    DeprMethod::StraightLine, DeprMethod::SumOfYearsDigits}) {
        for (const DeprPeriodType type : {DeprPeriodType::Month, DeprPeriodType::Day}) {
            SCOPED_TRACE(testing::Message() << "method " << int(method) << " type " << int(type));
            const DeprSchedule schedule = DeprScheduleRows({30000.0, 7500.0, 10, type, method, 12});
            const std::vector<QString> years = DeprYearlyAmounts(schedule.amounts, type, kMoney);
            ASSERT_EQ(years.size(), 10u);
            // The periods per year follow from the schedule's length over its ten years; each
            // year's slice is added again in long double and must match the function's rounded
            // figure exactly.
            const size_t perYear = schedule.amounts.size() / 10;
            for (size_t y = 0; y < 10; ++y) {
                long double sum = 0;
                for (size_t p = y * perYear; p < (y + 1) * perYear; ++p)
                    sum += schedule.amounts[p];
                EXPECT_EQ(years[y], FormatNumber(double(sum), kMoney)) << y;
            }
            GridModel sheet = NewDeprWorksheet(2001, 10);
            AddDeprItem(sheet, Item(QStringLiteral("Van"), 2001, years), 2001, kMoney);
            double total = 0;
            for (int c = kDeprFirstYearColumn; c < sheet.Cols(); ++c)
                total += QLocale::c().toDouble(sheet.Text(2, c).remove(u','));
            // Ten roundings of at most half a cent each can shift the total by at most 10 × 0.005
            // = 0.05.
            EXPECT_NEAR(total, 22500.0, 0.05);
            if (method == DeprMethod::StraightLine) {
                // 22,500 / 10 = 2,250 each year.
                EXPECT_EQ(years, std::vector<QString>(10, QStringLiteral("2,250.00")));
            }
        }
    }
}

TEST_F(DeprWorksheetTest, ChangingTheAxisKeepsAmountsUnderTheirYears)
{
    GridModel sheet = SheetWith(Item(QStringLiteral("Van"), 2001), 2001, 15);

    // Fewer years drop the last columns, more years add empty ones.
    AdjustDeprFrame(sheet, 2001, 8);
    // Columns beyond the eighth are gone, together with the amounts of 2009 and 2010.
    EXPECT_EQ(RowTexts(sheet, 1, kDeprFirstYearColumn), Years({0, 1, 2, 3, 4, 5, 6, 7}));
    AdjustDeprFrame(sheet, 2001, 10);
    // Widening back to ten does not restore them; 2009 and 2010 come back empty.
    EXPECT_EQ(RowTexts(sheet, 1, kDeprFirstYearColumn), Years({0, 1, 2, 3, 4, 5, 6, 7, -1, -1}));
    // Column 12 is the tenth year column, one of those just added: its header is centred, the item
    // cell right-aligned and the total cell in the total colour.
    EXPECT_EQ(sheet.Cell(0, 12).align, CellAlign::Center);  // new columns are formatted
    EXPECT_EQ(sheet.Cell(1, 12).align, CellAlign::Right);
    EXPECT_EQ(sheet.Cell(2, 12).foreground, kDeprTotalColor);

    // A later base year moves the amounts left and drops the years before it.
    EXPECT_EQ(ShiftDeprYears(sheet, 2001, 2003), 2);
    AdjustDeprFrame(sheet, 2003, 10);
    EXPECT_EQ(sheet.Text(0, kDeprFirstYearColumn), QStringLiteral("2003"));
    EXPECT_EQ(RowTexts(sheet, 1, kDeprFirstYearColumn), Years({2, 3, 4, 5, 6, 7, -1, -1, -1, -1}));
    // The total row moves with the amounts.
    EXPECT_EQ(RowTexts(sheet, 2, kDeprFirstYearColumn), Years({2, 3, 4, 5, 6, 7, -1, -1, -1, -1}));
    // An earlier one moves them right; nothing falls off the end here.
    EXPECT_EQ(ShiftDeprYears(sheet, 2003, 2002), 0);
    EXPECT_EQ(RowTexts(sheet, 1, kDeprFirstYearColumn), Years({-1, 2, 3, 4, 5, 6, 7, -1, -1, -1}));
    // The fixed columns stay where they were.
    EXPECT_EQ(RowTexts(sheet, 1, 0).first(3),
              QStringList({QStringLiteral("1"), QStringLiteral("Van"), QStringLiteral("22,500.00")}));
}

TEST_F(DeprWorksheetTest, FormattingMarksBasisAndTotals)
{
    GridModel sheet = SheetWith(Item(QStringLiteral("Van"), 2001), 2001, 3);
    AddDeprItem(sheet, Item(QStringLiteral("Desk"), 2001), 2001, kMoney);
    // Row 3 is the total row below the two items.
    const int total = 3;
    for (int row = 1; row <= 2; ++row) {
        EXPECT_FALSE(sheet.Cell(row, kDeprTitleColumn).bold) << row;
        EXPECT_FALSE(sheet.Cell(row, 3).bold) << row;
        EXPECT_FALSE(sheet.Cell(row, 3).foreground.IsSet()) << row;
        EXPECT_TRUE(sheet.Cell(row, kDeprBasisColumn).bold) << row;
        EXPECT_EQ(sheet.Cell(row, 0).align, CellAlign::Center) << row;
        EXPECT_EQ(sheet.Cell(row, kDeprTitleColumn).align, CellAlign::Left) << row;
        EXPECT_EQ(sheet.Cell(row, 4).align, CellAlign::Right) << row;
    }
    for (int col = 1; col < sheet.Cols(); ++col) {
        EXPECT_TRUE(sheet.Cell(total, col).bold) << col;
        EXPECT_EQ(sheet.Cell(total, col).foreground, kDeprTotalColor) << col;
        EXPECT_EQ(sheet.Cell(0, col).align, CellAlign::Center) << col;
    }
    // The total row centres its "Total" label, unlike the left-aligned titles above it, while its
    // amounts stay right-aligned.
    EXPECT_EQ(sheet.Cell(total, kDeprTitleColumn).align, CellAlign::Center);
    EXPECT_EQ(sheet.Cell(total, 3).align, CellAlign::Right);
}

TEST_F(DeprWorksheetTest, MoveStaysBetweenTheFirstAndTheLastItem)
{
    GridModel sheet = NewDeprWorksheet(2001, 2);
    for (const char* title : {"A", "B", "C"})
        AddDeprItem(sheet, Item(QString::fromLatin1(title), 2001), 2001, kMoney);
    // Rows: 0 header, 1 A, 2 B, 3 C, 4 Total.
    struct Case {
        int row;
        int step;
        std::optional<int> moved;
    };
    // Refused moves return nullopt: those starting on the header or total row, and those landing
    // outside the item rows 1 to 3, as 2 by 2 would on the total row. Allowed moves return the row
    // the item went to.
    const Case cases[] = {
        {1, -1, std::nullopt}, {0, 1, std::nullopt}, {3, 1, std::nullopt}, {4, -1, std::nullopt},
        {4, 1, std::nullopt},  {2, 2, std::nullopt}, {2, -1, 1},            {2, 1, 3},
    };
    for (const Case& c : cases) {
        // Each case works on a copy, so every move starts from A, B, C.
        GridModel copy = sheet;
        EXPECT_EQ(MoveDeprItem(copy, c.row, c.step), c.moved) << c.row << " by " << c.step;
        if (!c.moved) {
            // A refused move leaves items and totals as they were.
            EXPECT_EQ(RowTexts(copy, 1, 0) + RowTexts(copy, 2, 0) + RowTexts(copy, 3, 0) + RowTexts(copy, 4, 0),
                      RowTexts(sheet, 1, 0) + RowTexts(sheet, 2, 0) + RowTexts(sheet, 3, 0) + RowTexts(sheet, 4, 0))
                << c.row << " by " << c.step;
        }
    }
    // The item number moves with its row; totals are not recomputed.
    ASSERT_EQ(MoveDeprItem(sheet, 3, -1), 2);
    // C keeps its number 3 on row 2, so items are not numbered again after a move.
    EXPECT_EQ(RowTexts(sheet, 2, 0).first(2), QStringList({QStringLiteral("3"), QStringLiteral("C")}));
    EXPECT_EQ(RowTexts(sheet, 3, 0).first(2), QStringList({QStringLiteral("2"), QStringLiteral("B")}));
}

TEST_F(DeprWorksheetTest, ClearLeavesTheHeaderAndOneEmptyRow)
{
    GridModel sheet = SheetWith(Item(QStringLiteral("Van"), 2001), 2001, 15);
    ClearDeprWorksheet(sheet);
    // Only the header and one blank item row remain.
    ASSERT_EQ(sheet.Rows(), 2);
    // The year axis survives, so items can be added on the same axis.
    EXPECT_EQ(sheet.Cols(), 18);
    EXPECT_EQ(sheet.Text(0, 3), QStringLiteral("2001"));
    EXPECT_EQ(RowTexts(sheet, 1).join(QString()), QString());
    // "Total" comes back with the next item, which is item 1 again.
    AddDeprItem(sheet, Item(QStringLiteral("Desk"), 2001), 2001, kMoney);
    EXPECT_EQ(sheet.Rows(), 3);
    // Numbering starts again at 1 after the clear.
    EXPECT_EQ(sheet.Text(1, 0), QStringLiteral("1"));
    EXPECT_EQ(sheet.Text(2, kDeprTitleColumn), QStringLiteral("Total"));
}

TEST_F(DeprWorksheetTest, TypedYears)
{
    const QLocale c = QLocale::c();
    // Years are read in the given locale: surrounding spaces and the C group separator are
    // accepted and 0 to 9999 is the range, while negatives, fractions, empty and mixed texts give
    // nullopt.
    const std::pair<const char*, std::optional<int>> years[] = {
        {"2001", 2001}, {" 2,001 ", 2001}, {"0", 0},  {"9999", 9999},        {"10000", std::nullopt},
        {"-1", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}, {"2001.5", std::nullopt}, {"20x1", std::nullopt},
    };
    for (auto [text, expected] : years)
        EXPECT_EQ(ReadDeprYear(QString::fromLatin1(text), c), expected) << text;
    // A life is a whole number of years from 1 to 50.
    const std::pair<const char*, std::optional<int>> lives[] = {
        {"1", 1}, {"15", 15}, {"50", 50}, {"0", std::nullopt}, {"51", std::nullopt}, {"", std::nullopt}, {"x", std::nullopt},
    };
    for (auto [text, expected] : lives)
        EXPECT_EQ(ReadDeprYears(QString::fromLatin1(text), c), expected) << text;
}

TEST_F(DeprWorksheetTest, WorksheetShapeOfLoadedGrids)
{
    struct Case {
        int rows;
        int cols;
        bool ok;
    };
    // Rows may run from 2 to 1001 and columns from 3 to 53, that is the three fixed columns plus
    // up to 50 year columns.
    const Case cases[] = {{2, 3, true},   {1001, 53, true},  {1, 18, false},
                          {1002, 18, false}, {3, 2, false}, {3, 54, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsDeprWorksheetShape(GridModel(c.rows, c.cols)), c.ok) << c.rows << " x " << c.cols;
}

}  // namespace
