/*
 * Drives the General depreciation page through the DepreciationFixture helpers, addressing widgets
 * by object name: it types into line edits, chooses combo items, clicks spinners and Calc, and
 * highlights grid rows, then reads back texts, grid cells and the messages recorded by the
 * fixture's services. The schedule grid "fd" has a header row 0, so a life of N periods gives N+1
 * rows, and Values returns the N amounts. Choosing from a list or clicking a spinner recalculates
 * at once, while typed cost and salvage only take effect on Calc. The tests cover the defaults,
 * each method and period type, totals of highlighted rows, the reading and reformatting of typed
 * amounts (including a German locale), both spinners, the copy popup, and undo and redo of every
 * step.
 */
#include "depreciation/depr_general_page.h"
#include "common/numbers/typed_field.h"

#include "depreciation/depreciation_tab.h"
#include "support/grid_dump.h"
#include "support/undo_steps.h"

#include "depreciation_fixture.h"




namespace {

using GeneralPageTest = DepreciationFixture;

// Returns a list that holds text count times, for schedules in which many periods share one
// amount; a count of zero or less gives an empty list.
QStringList Repeat(const QString& text, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << text;
    return list;
}

TEST_F(GeneralPageTest, DefaultsGiveTheDoubleDecliningSchedule)
{
    EXPECT_EQ(Text("txtCost"), QStringLiteral("30,000"));
    EXPECT_EQ(Text("txtSalvage"), QStringLiteral("7,500"));
    EXPECT_EQ(Text("lbLife"), QStringLiteral("10"));
    EXPECT_EQ(Find<QComboBox>("cboType")->currentText(), QStringLiteral("Year"));
    EXPECT_EQ(Find<QComboBox>("cboMethod")->currentText(), QStringLiteral("Double-Declining Balance"));
    EXPECT_EQ(Find<QComboBox>("cboMethod")->count(), 4);
    EXPECT_EQ(Find<QComboBox>("cboMonth")->currentText(), QStringLiteral("12"));
    EXPECT_EQ(Text("lbDecimal2"), QStringLiteral("2"));
    EXPECT_EQ(Text("lbDepr(4)"), QStringLiteral("Depreciation over 10 years:"));
    EXPECT_EQ(Find<QLineEdit>("txtCost")->accessibleName(), QStringLiteral("Cost of Asset"));
    EXPECT_EQ(Find<QComboBox>("cboMonth")->accessibleName(), QStringLiteral("Placed in Service Month"));

    // Book value times 2/10 each year, stopping at the salvage value in year 7.
    EXPECT_EQ(Rows("fd"), 11);
    EXPECT_EQ(Cell("fd", 0, 0), QStringLiteral("Yr"));
    EXPECT_EQ(Cell("fd", 0, 1), QStringLiteral("Value"));
    EXPECT_EQ(Cell("fd", 3, 0), QStringLiteral("3"));
    // Year 7 would take 1,572.86 of the 7,864.32 left, but only 364.32 remains above the 7,500
    // salvage value, and every later year takes 0.
    EXPECT_EQ(Values("fd"), (QStringList{"6,000.00", "4,800.00", "3,840.00", "3,072.00", "2,457.60", "1,966.08",
                                         "364.32", "0.00", "0.00", "0.00"}));
    // Nothing highlighted yet: no total.
    EXPECT_EQ(Text("txtSUM(3)"), QString());
    EXPECT_EQ(Text("txtWO"), QString());
    EXPECT_EQ(Text("lbDepr(6)"), QStringLiteral("Book value after Year"));
}

// Built in a comma locale, the default amounts are written as that locale
// writes them and read back as the same 30,000 and 7,500, not as 30 and 7.5.
class GeneralPageGermanTest : public DepreciationFixture {
protected:
    // The locale is set in the constructor, before the fixture's SetUp builds the page; TearDown
    // resets the process-wide default to C so that later tests in the same run format with '.'
    // decimals again.
    GeneralPageGermanTest() { locale = QLocale(QLocale::German, QLocale::Germany); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(GeneralPageGermanTest, DefaultsAreWrittenAndReadInTheLocale)
{
    EXPECT_EQ(Text("txtCost"), QStringLiteral("30.000"));
    EXPECT_EQ(Text("txtSalvage"), QStringLiteral("7.500"));
    EXPECT_EQ(Text("txtCost2"), QStringLiteral("30.000"));
    const QStringList values = Values("fd");
    ASSERT_GE(values.size(), 2);
    EXPECT_EQ(values[0], QStringLiteral("6.000,00"));
    EXPECT_EQ(values[1], QStringLiteral("4.800,00"));
}

// Amounts typed as the locale writes them; one that reads a thousand times
// apart two ways is refused rather than guessed.
TEST_F(GeneralPageGermanTest, AmountsAreReadAsTypedInTheLocale)
{
    // In German '.' groups thousands, so 40.000 is forty thousand and row 1 is 40,000 x 2/10 =
    // 8,000.
    Type("txtCost", QStringLiteral("40.000"));
    ClickCalc(4);
    EXPECT_EQ(Cell("fd", 1, 1), QStringLiteral("8.000,00"));
    // ',' is the German decimal point: 40,000.5 x 2/10 = 8,000.10.
    Type("txtCost", QStringLiteral("40000,5"));
    ClickCalc(4);
    EXPECT_EQ(Cell("fd", 1, 1), QStringLiteral("8.000,10"));
    // Cleared so that only the warning from the next Calc is counted.
    services.messages.clear();
    // Read as German, "30,000" is 30, but read as English it is 30,000, so the field is marked,
    // only the header row remains and Calc names the ambiguity.
    Type("txtCost", QStringLiteral("30,000"));
    ClickCalc(4);
    EXPECT_TRUE(IsMarkedUnreadable(Find<QLineEdit>("txtCost")));
    EXPECT_EQ(Rows("fd"), 1);
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].text.startsWith(QStringLiteral("Cost of asset: \"30,000\" could be")));
}

TEST_F(GeneralPageTest, EachMethodFromTheList)
{
    Choose("cboMethod", QStringLiteral("Straight-Line"));
    // (30,000 - 7,500) / 10 = 2,250 in each of the ten years.
    EXPECT_EQ(Values("fd"), Repeat(QStringLiteral("2,250.00"), 10));

    // (30,000 - 7,500) x 10 x 2 / 110 and x 1 x 2 / 110
    Choose("cboMethod", QStringLiteral("Sum-of-years' Digits"));
    ASSERT_EQ(Rows("fd"), 11);
    EXPECT_EQ(Cell("fd", 1, 1), QStringLiteral("4,090.91"));
    EXPECT_EQ(Cell("fd", 10, 1), QStringLiteral("409.09"));

    // r = 1 - 0.25^(1/10) = 0.129449...
    Choose("cboMethod", QStringLiteral("Fixed-Declining Balance"));
    EXPECT_EQ(Rows("fd"), 11);
    // 30,000 x 0.129449 = 3,883.48, where 0.25 is 7,500 / 30,000.
    EXPECT_EQ(Cell("fd", 1, 1), QStringLiteral("3,883.48"));
    Choose("cboMonth", QStringLiteral("3"));
    EXPECT_EQ(Rows("fd"), 12);  // one more period for the nine months left over
    // Placed in month 3, the first period takes 3/12 of a full year's rate: 3,883.48 x 3/12 =
    // 970.87.
    EXPECT_EQ(Cell("fd", 1, 1), QStringLiteral("970.87"));
    EXPECT_EQ(Cell("fd", 11, 0), QStringLiteral("11"));
}

TEST_F(GeneralPageTest, ServiceMonthRecalculatesOnlyTheFixedDecliningMethod)
{
    Type("txtCost", QStringLiteral("60000"));
    Choose("cboMonth", QStringLiteral("3"));
    // 6,000 is still the default cost's first year, 30,000 x 2/10; a recalculation with the typed
    // 60,000 would give 12,000.
    EXPECT_EQ(Cell("fd", 1, 1), QStringLiteral("6,000.00")) << "double-declining ignores the month";
    Choose("cboMethod", QStringLiteral("Fixed-Declining Balance"));
    // Switching to fixed-declining applies month 3 and adds the partial period; going back to
    // month 12 removes it.
    EXPECT_EQ(Rows("fd"), 12);
    Choose("cboMonth", QStringLiteral("12"));
    EXPECT_EQ(Rows("fd"), 11);
}

TEST_F(GeneralPageTest, SalvageZeroWithFixedDeclining)
{
    Type("txtSalvage", QStringLiteral("0"));
    Choose("cboMethod", QStringLiteral("Fixed-Declining Balance"));
    // With salvage 0 the rate is 1 - 0^(1/10) = 1, so the whole cost goes in year 1.
    EXPECT_EQ(Values("fd"), QStringList{"30,000.00"} + Repeat(QStringLiteral("0.00"), 9));
    Choose("cboMonth", QStringLiteral("3"));
    // Month 3 takes 3/12 of 30,000 = 7,500 in the first period, and the remaining 22,500 goes in
    // the second.
    EXPECT_EQ(Values("fd"), (QStringList{"7,500.00", "22,500.00"} + Repeat(QStringLiteral("0.00"), 9)));
}

TEST_F(GeneralPageTest, MonthPeriodsUseTwelveTimesTheLife)
{
    Choose("cboType", QStringLiteral("Month"));
    EXPECT_EQ(Rows("fd"), 121);
    EXPECT_EQ(Cell("fd", 0, 0), QStringLiteral("Mo"));
    EXPECT_EQ(Text("lbDepr(4)"), QStringLiteral("Depreciation over 120 months:"));
    EXPECT_EQ(Cell("fd", 1, 1), QStringLiteral("500.00"));  // 30,000 x 2 / 120

    Highlight("fd", {7});
    EXPECT_EQ(Text("lbDepr(6)"), QStringLiteral("Book value after Month 7:"));
    // Days use 365 a year: 10 x 365 = 3,650 periods plus the header row.
    Choose("cboType", QStringLiteral("Day"));
    EXPECT_EQ(Rows("fd"), 3651);
    EXPECT_EQ(Text("lbDepr(4)"), QStringLiteral("Depreciation over 3650 days:"));
}

TEST_F(GeneralPageTest, HighlightedRowsGiveTotalAndBookValue)
{
    Highlight("fd", {2, 5});
    EXPECT_EQ(Grid("fd")->HighlightedRows(), (std::vector<int>{2, 5}));
    EXPECT_EQ(Text("txtSUM(3)"), QStringLiteral("7,257.60"));  // 4,800 + 2,457.60
    EXPECT_EQ(Text("txtWO"), QStringLiteral("9,830.40"));      // 30,000 - rows 1 to 5
    EXPECT_EQ(Text("lbDepr(6)"), QStringLiteral("Book value after Year 5:"));

    // A new schedule keeps the highlight and totals it at once.
    Choose("cboMethod", QStringLiteral("Straight-Line"));
    // Straight-line rows 2 and 5 are 2,250 each, and the book value after year 5 is 30,000 - 5 x
    // 2,250.
    EXPECT_EQ(Text("txtSUM(3)"), QStringLiteral("4,500.00"));
    EXPECT_EQ(Text("txtWO"), QStringLiteral("18,750.00"));

    // Clearing the highlight blanks both totals, but the caption keeps the last row it named.
    Grid("fd")->clearSelection();
    EXPECT_EQ(Text("txtSUM(3)"), QString());
    EXPECT_EQ(Text("txtWO"), QString());
    EXPECT_EQ(Text("lbDepr(6)"), QStringLiteral("Book value after Year 5:"));
}

TEST_F(GeneralPageTest, TotalsAddTheAmountsAsShown)
{
    // Sum-of-years' digits at 0 decimals: 4,091 + 3,682 + 3,273 as shown,
    // where the unrounded amounts add up to 11,045.45.
    sFormat = QStringLiteral("##,##0");
    // sFormat is the number format the fixture shares with the tab; this one has no decimals, so
    // the grid shows whole amounts.
    tab->OnDecimalPlacesChanged(sFormat);
    Choose("cboMethod", QStringLiteral("Sum-of-years' Digits"));
    Highlight("fd", {1, 2, 3});
    EXPECT_EQ(Text("txtSUM(3)"), QStringLiteral("11,046"));
    // The book value also uses the shown amounts: 30,000 - 11,046.
    EXPECT_EQ(Text("txtWO"), QStringLiteral("18,954"));
}

TEST_F(GeneralPageTest, LifeSpinnerStopsAtOneAndFiftyAndResetsThePeriodType)
{
    Choose("cboType", QStringLiteral("Month"));
    // Stepping the life from 10 to 9 also switches a Month type back to Year: 9 periods plus the
    // header give 10 rows.
    Click("UpDown1Down");
    EXPECT_EQ(Text("lbLife"), QStringLiteral("9"));
    EXPECT_EQ(Find<QComboBox>("cboType")->currentText(), QStringLiteral("Year"));
    EXPECT_EQ(Rows("fd"), 10);
    for (int i = 0; i < 10; ++i)
        Click("UpDown1Down");
    EXPECT_EQ(Text("lbLife"), QStringLiteral("1"));
    // With a one-year life, double-declining would take 2 x 30,000, so it is capped at 30,000 -
    // 7,500.
    EXPECT_EQ(Values("fd"), QStringList{"22,500.00"});

    Choose("cboType", QStringLiteral("Month"));
    Click("UpDown1Down");  // at the bound: same life, but Year again and recalculated
    EXPECT_EQ(Text("lbLife"), QStringLiteral("1"));
    EXPECT_EQ(Find<QComboBox>("cboType")->currentText(), QStringLiteral("Year"));
    // Even at the bound the click counts as a change: Year with a life of 1 gives the header plus
    // one row.
    EXPECT_EQ(Rows("fd"), 2);

    QTest::keyClick(Find<QWidget>("UpDown1"), Qt::Key_Up);  // the arrow keys work too
    EXPECT_EQ(Text("lbLife"), QStringLiteral("2"));
    // Sixty clicks from 2 would pass 50, but the life stops there without raising any message.
    for (int i = 0; i < 60; ++i)
        Click("UpDown1Up");
    EXPECT_EQ(Text("lbLife"), QStringLiteral("50"));
    EXPECT_EQ(Rows("fd"), 51);
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(GeneralPageTest, CorruptLifeWarnsAndKeepsTheSchedule)
{
    // Writing 0 straight into the label produces a life the spinner cannot give, so Calc must
    // refuse it and leave the previous schedule standing.
    Find<QLabel>("lbLife")->setText(QStringLiteral("0"));
    ClickCalc(4);
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("Invalid asset life years."));
    EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Warning);
    EXPECT_EQ(Rows("fd"), 11);
    EXPECT_EQ(Cell("fd", 1, 1), QStringLiteral("6,000.00"));
    // A busy depth back at 0 shows that a busy state entered during Calc was left again on the
    // error path.
    EXPECT_EQ(services.busyDepth, 0);
}

TEST_F(GeneralPageTest, CostChangesWaitForCalc)
{
    Type("txtCost", QStringLiteral("50000"));
    EXPECT_EQ(Text("txtCost"), QStringLiteral("50,000.00"));  // reformatted on leaving the field
    // The schedule still shows the old cost, 30,000 x 2/10, until Calc is clicked.
    EXPECT_EQ(Cell("fd", 1, 1), QStringLiteral("6,000.00"));
    ClickCalc(4);
    // 50,000 x 2/10 = 10,000.
    EXPECT_EQ(Cell("fd", 1, 1), QStringLiteral("10,000.00"));
}

TEST_F(GeneralPageTest, LeavingAFieldReformatsOnlyNumbers)
{
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Zero shows as ".00" with no leading digit, a minus sign is kept, and any text that is not
    // wholly a number stays exactly as typed.
    const Case cases[] = {
        {"30000", "30,000.00"}, {"1234.567", "1,234.57"}, {"0", ".00"}, {"abc", "abc"}, {"12abc", "12abc"},
        {"-5", "-5.00"},
    };
    for (const Case& c : cases) {
        Type("txtSalvage", QString::fromLatin1(c.typed));
        EXPECT_EQ(Text("txtSalvage"), QString::fromLatin1(c.shown)) << c.typed;
    }
}

// Whatever is typed: the amount as meant, or a refusal that says why (a
// marked field, no schedule, and Calc's warning), never a crash, a value
// that is not a number, or a schedule of a misread amount.
TEST_F(GeneralPageTest, BadCostAndSalvageTexts)
{
    // 308 nines and a value close to the largest double check that products and sums in the
    // schedule neither overflow into inf nor turn into nan.
    const std::string nines(308, '9');                          // about 1e308
    const std::string largest = "17976931348623" + std::string(295, '0');  // near the largest double
    struct Case {
        std::string cost;
        std::string salvage;
        const char* method;
        const char* row1;     // nullptr: any number will do
        const char* refusal;  // Calc's warning; nullptr: a schedule
    };
    // Salvage above cost gives the fixed-declining rate 1 - 1.5^(1/10) = -0.041380, so row 1 is
    // 1,000 x -0.041380 = -41.38; double-declining takes 0 because the book value already lies
    // below the salvage value.
    const Case cases[] = {
        {"abc", "7,500", "Straight-Line", nullptr, "Cost of asset: \"abc\" is not an amount."},
        {"12abc", "0", "Straight-Line", nullptr, "Cost of asset: \"12abc\" is not an amount."},
        {"30,000", "7.5.0", "Straight-Line", nullptr, "Salvage value: \"7.5.0\" is not an amount."},
        {"", "0", "Fixed-Declining Balance", "0.00", nullptr},                // an empty cost is 0
        {"$1,000", "0", "Straight-Line", "100.00", nullptr},                 // a currency sign
        {"1,000", "1,500", "Fixed-Declining Balance", "-41.38", nullptr},   // salvage above cost
        {"1,000", "1,500", "Double-Declining Balance", "0.00", nullptr},
        {nines, "0", "Sum-of-years' Digits", nullptr, nullptr},
        {nines, "0", "Fixed-Declining Balance", nullptr, nullptr},
        {largest, "0", "Straight-Line", nullptr, nullptr},
        {largest, nines, "Sum-of-years' Digits", nullptr, nullptr},
        {"-30,000", "7,500", "Straight-Line", nullptr, "Cost of asset and salvage value cannot be negative."},
        {"30,000", "-1", "Double-Declining Balance", nullptr, "Cost of asset and salvage value cannot be negative."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost + " / " + c.salvage);
        services.messages.clear();
        Type("txtCost", QString::fromStdString(c.cost));
        Type("txtSalvage", QString::fromStdString(c.salvage));
        Choose("cboMethod", QString::fromLatin1(c.method));
        if (c.refusal) {
            EXPECT_TRUE(services.messages.isEmpty()) << "only Calc warns";
            ClickCalc(4);
            ASSERT_EQ(services.messages.size(), 1);
            EXPECT_EQ(services.messages[0].text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(Rows("fd"), 1) << "no schedule";
            EXPECT_EQ(Text("txtSUM(3)"), QString());
            // A negative amount can still be read, so only the "is not an amount" refusals mark
            // one of the two fields.
            const bool unreadable = !QString::fromUtf8(c.refusal).contains(QStringLiteral("negative"));
            EXPECT_EQ(IsMarkedUnreadable(Find<QLineEdit>("txtCost")) || IsMarkedUnreadable(Find<QLineEdit>("txtSalvage")),
                      unreadable);
            continue;
        }
        EXPECT_TRUE(services.messages.isEmpty());
        EXPECT_FALSE(IsMarkedUnreadable(Find<QLineEdit>("txtCost")));
        ASSERT_EQ(Rows("fd"), 11);
        if (c.row1) {
            EXPECT_EQ(Cell("fd", 1, 1), QString::fromLatin1(c.row1)) << c.method;
        }
        // Highlighting the last row makes the page compute the total and the book value, so they
        // are checked as well.
        Highlight("fd", {10});
        for (const QString& text : Values("fd") + QStringList{Text("txtSUM(3)"), Text("txtWO")}) {
            // Only an empty text or one showing N/A, nan or inf fails; any other text is taken as
            // a number.
            const bool number = !text.isEmpty() && !text.contains(QStringLiteral("N/A")) &&
                                !text.contains(QStringLiteral("nan"), Qt::CaseInsensitive) &&
                                !text.contains(QStringLiteral("inf"), Qt::CaseInsensitive);
            EXPECT_TRUE(number) << c.method << ": " << text.toStdString();
        }
    }
}

TEST_F(GeneralPageTest, FiftyYearsOfDaysStayUsable)
{
    // Forty clicks take the life from 10 to the bound of 50 years.
    for (int i = 0; i < 40; ++i)
        Click("UpDown1Up");
    Choose("cboMethod", QStringLiteral("Fixed-Declining Balance"));
    Choose("cboMonth", QStringLiteral("3"));
    Choose("cboType", QStringLiteral("Day"));
    // 50 x 365 = 18,250 days; month 3 adds one partial period, so there are 18,251 periods and,
    // with the header, 18,252 rows.
    EXPECT_EQ(Rows("fd"), 18'252);
    EXPECT_EQ(Text("lbDepr(4)"), QStringLiteral("Depreciation over 18250 days:"));

    // The last row, after the 18,250 whole days: highlight it with the mouse.
    Highlight("fd", {18'251});
    EXPECT_EQ(Text("lbDepr(6)"), QStringLiteral("Book value after Day 18251:"));
    EXPECT_FALSE(Text("txtWO").isEmpty());
    EXPECT_FALSE(Text("txtWO").contains(QStringLiteral("N/A")));
}

TEST_F(GeneralPageTest, PopupCopiesTheHighlightedRows)
{
    Highlight("fd", {2, 5});
    Trigger("mnuFdCopy");
    // Copy puts the highlighted values one per line, separated by carriage returns; the transposed
    // copy puts them in one row, separated by tabs.
    EXPECT_EQ(services.clipboard, QStringLiteral("4,800.00\r2,457.60"));
    Trigger("mnuFdCopyTranspose");
    EXPECT_EQ(services.clipboard, QStringLiteral("4,800.00\t2,457.60"));
    // The grid's popup holds exactly the two copy actions.
    EXPECT_EQ(menus.popups.value(QStringLiteral("mnuEditFd"))->actions().size(), 2);
}

TEST_F(GeneralPageTest, DecimalSpinnerRunsTheSharedCommand)
{
    // Each click runs the shared decimal command with the new number of places, which the fixture
    // records in decimalCommands; 2,457.60 at one place shows as 2,457.6.
    Click("UpDownDeci2Down");
    EXPECT_EQ(decimalCommands, (std::vector<int>{1}));
    EXPECT_EQ(Text("lbDecimal2"), QStringLiteral("1"));
    EXPECT_EQ(Cell("fd", 5, 1), QStringLiteral("2,457.6"));
    Click("UpDownDeci2Down");
    Click("UpDownDeci2Down");  // at 0 the command still runs with 0
    EXPECT_EQ(decimalCommands, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Cell("fd", 5, 1), QStringLiteral("2,458"));
    for (int i = 0; i < 3; ++i)
        Click("UpDownDeci2Up");
    // Up from 0 gives 1, then 2, then 2 again at the upper bound.
    EXPECT_EQ(decimalCommands, (std::vector<int>{1, 0, 0, 1, 2, 2}));
    EXPECT_EQ(Text("lbDecimal2"), QStringLiteral("2"));
    EXPECT_EQ(Cell("fd", 5, 1), QStringLiteral("2,457.60"));
}

// Calc, the lists and the life are steps: undo leaves the amounts with their
// marks, the lists, the schedule, its highlight and totals as before the
// step, redo as after it.
TEST_F(GeneralPageTest, EveryStepIsTakenBackWithTheSchedule)
{
    // Gathers all the page state a step can change into one string (field texts with their
    // unreadable marks, captions, list choices, highlighted rows and the dumped grid), so that
    // equal strings mean equal state.
    auto state = [this] {
        QString text;
        for (const char* name : {"txtCost", "txtSalvage", "txtSUM(3)", "txtWO"})
            text += QStringLiteral("%1=%2 %3\n")
                        .arg(QString::fromLatin1(name), Text(name))
                        .arg(IsMarkedUnreadable(Find<QLineEdit>(name)));
        for (const char* name : {"lbLife", "lbDepr(4)", "lbDepr(6)"})
            text += QString::fromLatin1(name) + u'=' + Text(name) + u'\n';
        for (const char* name : {"cboType", "cboMethod", "cboMonth"})
            text += QString::fromLatin1(name) + u'=' + Find<QComboBox>(name)->currentText() + u'\n';
        for (int row : Grid("fd")->HighlightedRows())
            text += QString::number(row) + u' ';
        return text.toStdString() + GridDump(Grid("fd")->Grid());
    };
    QUndoStack* history = tab->General().History();
    // Each entry gives the step's name, a preparation that runs first and is not itself a step ({}
    // for none), and the action that makes the step.
    const UndoStep steps[] = {
        {"Calc", [&] { Find<QLineEdit>("txtCost")->setText(QStringLiteral("40000")); }, [&] { ClickCalc(4); }},
        {"Method", [&] { Highlight("fd", {2, 4}); }, [&] { Choose("cboMethod", QStringLiteral("Fixed-Declining Balance")); }},
        {"Month in Service", {}, [&] { Choose("cboMonth", QStringLiteral("6")); }},
        {"Period Type", {}, [&] { Choose("cboType", QStringLiteral("Month")); }},
        {"Life", {}, [&] { Click("UpDown1Up"); }},
        {"Calc", [&] { Find<QLineEdit>("txtSalvage")->setText(QStringLiteral("abc")); }, [&] { ClickCalc(4); }},
        {"Calc", [&] { Find<QLineEdit>("txtSalvage")->setText(QStringLiteral("5000")); }, [&] { ClickCalc(4); }},
    };
    ExpectEachStepTakenBack(history, steps, state);
}

}  // namespace
