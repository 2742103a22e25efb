/*
 * Drives the loan tab's APR entry page through its fixture. Fields are set or typed, and ReCalc
 * and Add to Summary are pressed through numbered buttons. The tests then read back the outputs,
 * the three inclusion boxes, the schedule sheet and the case report sheet. Each test starts from
 * the initial offer, and tests with several cases rerun SetUp so that each case starts from it
 * too. Locale, decimal places and the case count are state the tests change and, where needed, set
 * back. The last test checks ReCalc and the boxes against the page's undo history.
 */
#include "loan/apr_entry_page.h"

#include "loan/apr_model.h"
#include "loan_tab_fixture.h"
#include "common/numbers/typed_field.h"
#include "shell/active_sheet.h"
#include "support/undo_steps.h"

#include <QCheckBox>


namespace {

// Figures of the initial offer: see apr_model_test.cpp.
class AprPageTest : public LoanTabFixture {
protected:
    void SetUp() override
    {
        LoanTabFixture::SetUp();
        // Index 2 of the loan tab widget is the page under test; without this, clicks and typing
        // would reach a hidden page.
        harness->tabs.tabLoan0->setCurrentIndex(2);
    }

    // Buttons 19 and 20 sit on the first page of tabAPR, as the first test checks.
    void ReCalc() { ClickButton(19); }
    void AddCase() { ClickButton(20); }
    QCheckBox* Box(const char* name) { return Find<QCheckBox>(name); }
    Sheet& Report() { return SheetOf(11); }
    // Joins the three outputs with single spaces, so a page whose outputs were cleared reads as
    // exactly two spaces.
    QString Outputs() { return Text("OutPut(1)") + u' ' + Text("OutPut(0)") + u' ' + Text("OutPut(2)"); }
};

TEST_F(AprPageTest, StartsWithTheInitialOfferAndCaseOne)
{
    // Entry(18) is 1,000 + 2 % of 120,000 = 3,400.00, and Entry(19) is 120,000 x 0.25 % / 12 =
    // 25.00. A 7-year term gives the 84 months.
    const std::pair<const char*, const char*> texts[] = {
        {"Entry(0)", "120,000.00"}, {"Entry(1)", "2"},       {"Entry(2)", "1,000.00"}, {"Entry(3)", "8.125"},
        {"Entry(4)", "30"},         {"Entry(5)", "7"},       {"Entry(6)", "0.250"},    {"Entry(22)", "200"},
        {"Entry(18)", "3,400.00"},  {"Entry(19)", "25.00"},  {"OutPut(1)", "1,116.00"}, {"OutPut(0)", "111,158.03"},
        {"OutPut(2)", "11.041%"},   {"Label14(16)", "84 Months"}, {"lbCase(1)", "+ 1"},
        {"Label1(31)", "(included)"},
    };
    for (auto [name, text] : texts)
        EXPECT_EQ(Text(name), QString::fromLatin1(text)) << name;
    // Before the first ReCalc the boxes are ticked but locked; a successful ReCalc unlocks them.
    for (const char* name : {"chkTotalCost", "chkInsurance", "chkOtherMonthlyCosts"}) {
        EXPECT_TRUE(Box(name)->isChecked()) << name;
        EXPECT_FALSE(Box(name)->isEnabled()) << name;
    }
    // Entry(18) is derived from Entry(1) and Entry(2), so it cannot be typed into.
    EXPECT_TRUE(Find<QLineEdit>("Entry(18)")->isReadOnly());
    EXPECT_EQ(SheetOf(10).MaxRow(), 84);
    EXPECT_EQ(SheetOf(10).ShownText(84, 4), QStringLiteral("111,158.03"));
    // Column 1 of the report holds the row captions, so MaxCol is one more than the number of
    // cases.
    EXPECT_EQ(Report().MaxCol(), 2);
    EXPECT_EQ(Report().ColumnCaption(2), QStringLiteral("Case 1"));
    EXPECT_EQ(Report().ShownText(27, 2), QStringLiteral("11.041%"));
    EXPECT_TRUE(harness->tabs.tabAPR->widget(0)->isAncestorOf(harness->buttons->Button(19)));
    EXPECT_TRUE(harness->tabs.tabAPR->widget(0)->isAncestorOf(harness->buttons->Button(20)));
}

TEST_F(AprPageTest, UntickingTheBoxesGivesTheNominalRate)
{
    ReCalc();
    EXPECT_EQ(Outputs(), QStringLiteral("1,116.00 111,158.03 11.041%"));
    for (const char* name : {"chkTotalCost", "chkInsurance", "chkOtherMonthlyCosts"}) {
        ASSERT_TRUE(Box(name)->isEnabled()) << name;
        QTest::mouseClick(Box(name), Qt::LeftButton);
    }
    // Unticking takes out 25.00 of insurance and 200.00 of other monthly costs: 1,116.00 - 25.00 -
    // 200.00 = 891.00. With no costs left, the APR falls to the 8.125 % note rate.
    EXPECT_EQ(Text("OutPut(1)"), QStringLiteral("891.00"));
    EXPECT_EQ(Text("OutPut(2)"), QStringLiteral("8.125%"));
    for (const char* name : {"Label1(31)", "Label1(32)", "Label1(33)"})
        EXPECT_EQ(Text(name), QStringLiteral("(not included)")) << name;

    // A case added now records the boxes.
    AddCase();
    EXPECT_EQ(Text("lbCase(1)"), QStringLiteral("+ 2"));
    EXPECT_EQ(Report().ShownText(7, 3), QStringLiteral("120,000.00"));  // costs not taken off
    EXPECT_EQ(Report().ShownText(17, 3), QStringLiteral("0.00"));       // no insurance
    EXPECT_EQ(Report().ShownText(27, 3), QStringLiteral("8.125%"));
}

TEST_F(AprPageTest, InvalidPeriodsAreRefused)
{
    struct Case {
        const char* amortization;
        const char* term;
    };
    // A term longer than the amortization, an amortization of 41, and a term of 7.1 years (85.2
    // months, unlike the 7.5 years or 90 months accepted further down).
    const Case cases[] = {{"30", "35"}, {"41", "7"}, {"30", "7.1"}};
    for (const Case& c : cases) {
        // Rerunning the fixture's SetUp resets the page, so each refused case is judged alone.
        SetUp();
        Set("Entry(4)", QString::fromLatin1(c.amortization));
        Set("Entry(5)", QString::fromLatin1(c.term));
        ReCalc();
        ASSERT_EQ(Messages(), 1) << c.amortization << "/" << c.term;
        EXPECT_EQ(LastMessage(), QStringLiteral("Invalid data entry. Please try again."));
        EXPECT_EQ(harness->services.messages.last().title, QStringLiteral("Data Entry"));
        EXPECT_EQ(harness->services.messages.last().icon, DesktopServices::Icon::Warning);
        // A refused ReCalc keeps the previous results and leaves the boxes locked.
        EXPECT_EQ(Outputs(), QStringLiteral("1,116.00 111,158.03 11.041%"));
        EXPECT_FALSE(Box("chkInsurance")->isEnabled());
    }
}

TEST_F(AprPageTest, EntriesTheModelCannotComputeShowNotAvailable)
{
    struct Case {
        const char* field;
        const char* text;
    };
    // A 100 % fee is 1,000 + 120,000 = 121,000 in costs, more than the loan amount, so the APR has
    // no value. This is shown as N/A with no message, unlike a refused period.
    const Case cases[] = {{"Entry(1)", "100"}};  // nothing received
    for (const Case& c : cases) {
        SetUp();
        Set(c.field, QString::fromLatin1(c.text));
        ReCalc();
        EXPECT_EQ(Text("OutPut(2)"), QStringLiteral("N/A")) << c.field << " " << c.text;
        for (const char* name : {"OutPut(0)", "OutPut(1)", "OutPut(2)", "Entry(18)", "Entry(19)"}) {
            // Neither a spreadsheet error marker nor a NaN may leak into any shown figure.
            EXPECT_FALSE(Text(name).contains(u'#')) << name;
            EXPECT_FALSE(Text(name).contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << name;
        }
        EXPECT_TRUE(harness->services.messages.isEmpty());
    }
}

// An entry that cannot be read is marked and nothing is computed from it;
// under de_DE "7.5" and "7,5" are the same rate.
// "Add to Summary" adds the offer on screen: entries typed since the last
// ReCalc are recalculated first; an entry that cannot be read adds nothing.
// An offer at 0 % has figures like any other.
TEST_F(AprPageTest, AddToSummaryRecalculatesTheOfferOnScreen)
{
    struct Case {
        const char* field;
        const char* text;
        int reportRow;
        const char* shown;  // in the new case's column, and in the entry page's output
        const char* output;
    };
    const Case cases[] = {
        {"Entry(0)", "200000", 2, "200,000.00", "OutPut(1)"},
        {"Entry(3)", "0", 8, "0.000%", "OutPut(1)"},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.field);
        // The output is captured before the edit, to prove that Add to Summary recalculated the
        // page and did not only copy the old figures.
        const QString before = Text(c.output);
        Set(c.field, QString::fromLatin1(c.text));
        AddCase();
        ASSERT_EQ(Report().MaxCol(), 3);
        EXPECT_EQ(Report().ShownText(c.reportRow, 3), QString::fromLatin1(c.shown));
        EXPECT_NE(Text(c.output), before);  // the page shows what was added
        for (int row : {19, 24, 27})
            EXPECT_NE(Report().ShownText(row, 3), QStringLiteral("N/A")) << row;
        // The report's APR row and the page's APR output must agree for the case just added.
        EXPECT_EQ(Report().ShownText(27, 3), Text("OutPut(2)"));
    }

    SetUp();
    // An amount that cannot be read makes Add to Summary add no column.
    Set("Entry(0)", QStringLiteral("12x"));
    AddCase();
    EXPECT_EQ(Report().MaxCol(), 2);  // Case 1 only
}

TEST_F(AprPageTest, EntriesAreReadAsTypedOrMarked)
{
    struct Case {
        const char* field;
        const char* text;
        const char* mended;
    };
    const Case unreadable[] = {
        {"Entry(0)", "12o,000", "120,000"}, {"Entry(3)", "8.1.25", "8.125%"}, {"Entry(5)", "7y", "7"}};
    for (const Case& c : unreadable) {
        SetUp();
        Set(c.field, QString::fromLatin1(c.text));
        ReCalc();
        EXPECT_TRUE(IsMarkedUnreadable(Find<QLineEdit>(c.field))) << c.text;
        // An unreadable entry clears all three outputs rather than keeping stale ones.
        EXPECT_EQ(Outputs(), QStringLiteral("  ")) << c.text;
        EXPECT_FALSE(Box("chkInsurance")->isEnabled()) << c.text;
        // Mended, the offer computes again and the mark goes.
        Set(c.field, QString::fromLatin1(c.mended));
        ReCalc();
        EXPECT_FALSE(IsMarkedUnreadable(Find<QLineEdit>(c.field))) << c.text;
        EXPECT_EQ(Outputs(), QStringLiteral("1,116.00 111,158.03 11.041%")) << c.text;
    }

    // "8.125" could be 8,125 % grouped: a rate that far apart is refused, not guessed.
    struct Rate {
        const char* typed;
        const char* apr;
    };
    // Under de_DE the comma is the decimal mark, so "8,125" reads as 8.125 %. "8.125" would be
    // 8125 grouped, which is refused: its APR is empty and the field is marked. An empty expected
    // APR means a marked field.
    for (const Rate& r : {Rate{"8,125", "11,041%"}, Rate{"8,125%", "11,041%"}, Rate{"8.125", ""}}) {
        SetUp();
        // QLocale::setDefault is process-wide, which is why it is set back to C at the end.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Set("Entry(0)", QStringLiteral("120.000,00"));
        Set("Entry(2)", QStringLiteral("1.000"));
        Set("Entry(3)", QString::fromLatin1(r.typed));
        Set("Entry(5)", QStringLiteral("7"));
        Set("Entry(6)", QStringLiteral("0,25"));
        ReCalc();
        EXPECT_EQ(Text("OutPut(2)"), QString::fromLatin1(r.apr)) << r.typed;
        EXPECT_EQ(IsMarkedUnreadable(Find<QLineEdit>("Entry(3)")), !*r.apr) << r.typed;
    }
    // The other decimal mark where it cannot be grouping.
    Set("Entry(3)", QStringLiteral("7.5"));
    ReCalc();
    EXPECT_EQ(Text("OutPut(1)"), QStringLiteral("1.064,06"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(AprPageTest, TermChangesTheScheduleAndLiveTotalsFollowTheEntries)
{
    Set("Entry(5)", QStringLiteral("7.5"));
    ReCalc();
    EXPECT_EQ(Text("Label14(16)"), QStringLiteral("90 Months"));
    EXPECT_EQ(SheetOf(10).MaxRow(), 90);

    // Keys: digits, ".", ",", "%"; a letter beeps.
    auto* amount = Find<QLineEdit>("Entry(0)");
    amount->clear();
    Type("Entry(0)", QStringLiteral("200,000x"));
    EXPECT_EQ(amount->text(), QStringLiteral("200,000"));
    EXPECT_EQ(harness->services.beeps, 1);
    // Entry(18) and Entry(19) follow each keystroke without a ReCalc.
    EXPECT_EQ(Text("Entry(18)"), QStringLiteral("5,000.00"));  // 1,000 + 2 % of 200,000
    EXPECT_EQ(Text("Entry(19)"), QStringLiteral("41.67"));     // 200,000 x 0.25 % / 12
    // A typed "%" is kept as text and the fee still reads as 2 %, so Entry(18) does not change.
    Type("Entry(1)", QStringLiteral("%"));
    EXPECT_EQ(Text("Entry(1)"), QStringLiteral("2%"));
    EXPECT_EQ(Text("Entry(18)"), QStringLiteral("5,000.00"));
}

TEST_F(AprPageTest, TwentyCasesThenClearAllCases)
{
    // Case 1 already exists, so nineteen more presses reach the limit of 20 cases.
    for (int k = 2; k <= 20; ++k)
        AddCase();
    EXPECT_EQ(Text("lbCase(1)"), QStringLiteral("+ 20"));
    EXPECT_EQ(Report().MaxCol(), 21);
    EXPECT_TRUE(harness->services.messages.isEmpty());

    // The first press past the limit and the next one give different messages under different
    // titles, and neither adds a column.
    AddCase();
    ASSERT_EQ(Messages(), 1);
    EXPECT_EQ(LastMessage(), QStringLiteral("Number of Cases cannot exceed 20"));
    EXPECT_EQ(harness->services.messages.last().title, QStringLiteral("Case Analysis"));
    AddCase();
    EXPECT_EQ(LastMessage(), QStringLiteral("Exceed the maximum number. Please clear the Cases on the Summary tab."));
    EXPECT_EQ(harness->services.messages.last().title, QStringLiteral("Add to Summary"));
    EXPECT_EQ(Report().MaxCol(), 21);
    EXPECT_EQ(Text("lbCase(1)"), QStringLiteral("+ 20"));

    // Clearing removes every case column and empties the counter, and numbering restarts at Case
    // 1.
    Click("cmdClearCase");
    EXPECT_EQ(Report().MaxCol(), 1);
    EXPECT_TRUE(Text("lbCase(1)").isEmpty());
    AddCase();
    EXPECT_EQ(Report().MaxCol(), 2);
    EXPECT_EQ(Report().ColumnCaption(2), QStringLiteral("Case 1"));
    EXPECT_EQ(Text("lbCase(1)"), QStringLiteral("+ 1"));
}

TEST_F(AprPageTest, CopyTotalZoomAndDecimals)
{
    Click("cmdBtn(11)");
    // Copy puts rows separated by CRLF and cells by tabs on the clipboard: one line for each of
    // the 84 schedule months.
    QStringList lines = harness->services.clipboard.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 84);
    EXPECT_EQ(lines[83], QStringLiteral("137.43\t753.56\t1,116.00\t111,158.03"));
    harness->services.clipboard.clear();
    Item("PopupF1Book_R", "mnuPopupF1Book_R")->trigger();
    EXPECT_EQ(harness->services.clipboard.count(QStringLiteral("\r\n")), 84);

    AddCase();
    Click("cmdBtn(12)");
    lines = harness->services.clipboard.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 27);
    EXPECT_EQ(lines[26], QStringLiteral("    Effective APR\t11.041%\t11.041%"));
    Item("PopupF1Book_R2", "mnuPopupF1Book_R2")->trigger();
    EXPECT_TRUE(harness->services.clipboard.startsWith(QStringLiteral("Entry\t\t\r\n    Loan Amount\t120,000.00\t")));
    // Print hands the shell each sheet with its code; the report's area ends at the last case.
    Item("PopupF1Book_R", "mnuPopupF1Book_RPrint")->trigger();
    Item("PopupF1Book_R2", "mnuPopupF1Book_R2Print")->trigger();
    ASSERT_EQ(harness->printRequests.size(), 2);
    EXPECT_EQ(harness->printRequests[0].code, ActiveSheetCode::AprSchedule);
    EXPECT_EQ(harness->printRequests[0].view, View(10));
    EXPECT_EQ(harness->printRequests[1].code, ActiveSheetCode::AprSummary);
    EXPECT_EQ(harness->printRequests[1].view, View(11));
    // After one AddCase the report has Case 1 and Case 2, so the print area ends at column 3.
    EXPECT_EQ(harness->printRequests[1].lastCaseColumn, 3);

    SheetView* schedule = View(10);
    SelectAndRelease(schedule, {{1, 3}, {12, 3}});
    // The sum uses the stored values: twelve shown 1,116.00 would give 13,392.00, but the total is
    // 13,391.96.
    EXPECT_EQ(Text("txtSUM(1)"), QStringLiteral("$13,391.96"));
    // Changing the decimal places reformats both the total and the schedule cells.
    harness->context->setDecimalPlaces(1);
    EXPECT_EQ(Text("txtSUM(1)"), QStringLiteral("$13,392.0"));
    EXPECT_EQ(SheetOf(10).ShownText(1, 3), QStringLiteral("1,116.0"));
    EXPECT_EQ(SheetOf(10).SelectionText(), QStringLiteral("A1"));

    // Each zoom-minus button steps its own view down by 5.
    for (auto [index, view] : {std::pair{2, View(10)}, std::pair{3, View(11)}}) {
        const int zoom = view->Zoom();
        Click(qPrintable(QStringLiteral("cmdZoomMinus(%1)").arg(index)));
        EXPECT_EQ(view->Zoom(), zoom - 5) << index;
    }
}

// ReCalc and each box are steps of the page's history: undo leaves the
// entries, boxes, outputs and the schedule sheet as before, redo as after.
TEST_F(AprPageTest, ReCalcAndTheBoxesAreTakenBackWithTheSchedule)
{
    // Snapshots everything the history must restore: each entry's text and unreadable mark, the
    // labels, each box's ticked and enabled state, and every schedule cell.
    auto state = [this] {
        QString text;
        for (const char* name : {"Entry(0)", "Entry(1)", "Entry(2)", "Entry(3)", "Entry(4)", "Entry(5)", "Entry(6)",
                                 "Entry(22)", "Entry(18)", "Entry(19)", "OutPut(0)", "OutPut(1)", "OutPut(2)"})
            text += QString::fromLatin1(name) + u'=' + Text(name) + u' '
                  + QString::number(IsMarkedUnreadable(Find<QLineEdit>(name))) + u'\n';
        for (const char* name : {"Label14(16)", "Label1(31)", "Label1(32)", "Label1(33)"})
            text += QString::fromLatin1(name) + u'=' + Text(name) + u'\n';
        for (const char* name : {"chkTotalCost", "chkInsurance", "chkOtherMonthlyCosts"})
            text += QStringLiteral("%1=%2%3\n").arg(QString::fromLatin1(name)).arg(Box(name)->isChecked()).arg(Box(name)->isEnabled());
        const Sheet& schedule = SheetOf(10);
        for (int row = 0; row <= schedule.MaxRow(); ++row)
            for (int col = 0; col <= schedule.MaxCol(); ++col)
                text += schedule.ShownText(row, col) + u'|';
        return text.toStdString();
    };
    QUndoStack* history = tab->Apr().History();
    // Each step has a caption, an optional preparation and the action. The fourth ReCalc runs on
    // an unreadable amount, so the history must also bring the mark back.
    const UndoStep steps[] = {
        {"ReCalc", [&] { Set("Entry(3)", QStringLiteral("6.5")); Set("Entry(5)", QStringLiteral("5")); },
         [&] { ReCalc(); }},
        {"Include costs", {}, [&] { QTest::mouseClick(Box("chkTotalCost"), Qt::LeftButton); }},
        {"Include insurance", {}, [&] { QTest::mouseClick(Box("chkInsurance"), Qt::LeftButton); }},
        {"ReCalc", [&] { Set("Entry(0)", QStringLiteral("abc")); }, [&] { ReCalc(); }},
        {"ReCalc", [&] { Set("Entry(0)", QStringLiteral("150000")); }, [&] { ReCalc(); }},
    };
    ExpectEachStepTakenBack(history, steps, state);
}

}  // namespace
