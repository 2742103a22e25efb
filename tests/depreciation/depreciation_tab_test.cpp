/*
 * Drives the depreciation tab through the fixture's shell with clicks, typing and shell commands,
 * then reads back grid cells, labels, status tips, enabled states and the messages the fake
 * services record. The General page (calc button 4, grid fd) and the cost-recovery page (calc
 * button 5, grid fd2(0)) share one decimal setting, and the tests follow how both grids and both
 * labels keep in step with it. They also check that only Calc reports bad inputs and that the
 * links buttons depend on the shell's links window. The last case builds the tab by hand to set
 * the decimal places before Load.
 */
#include "depreciation/depreciation_tab.h"

#include "depreciation/depr_general_page.h"
#include "depreciation_fixture.h"

#include <QRadioButton>

namespace {

using DepreciationTabTest = DepreciationFixture;

TEST_F(DepreciationTabTest, CalcButtonsSitOnTheirPages)
{
    QPushButton* calc4 = buttons->Button(4);
    QPushButton* calc5 = buttons->Button(5);
    EXPECT_TRUE(calc4->isEnabled());
    EXPECT_TRUE(calc5->isEnabled());
    EXPECT_TRUE(tabs.tabDpr2->widget(0)->isAncestorOf(calc4));
    EXPECT_TRUE(tabs.tabDpr2->widget(1)->isAncestorOf(calc5));
    EXPECT_TRUE(tabs.tabDpr2->widget(1)->isAncestorOf(tabs.tabByClass));
    EXPECT_TRUE(tabs.tabByClass->widget(1)->isAncestorOf(Find<QComboBox>("cboRecovery")));

    Type("txtCost", QStringLiteral("10000"));
    ClickCalc(4);
    // The first cell is a fifth of the typed 10,000, shown with two decimal places.
    EXPECT_EQ(Cell("fd", 1, 1), QStringLiteral("2,000.00"));
    ClickCalc(5);
    // fd2(0) uses its own cost input, so typing on the General page does not change its 6,000.00.
    EXPECT_EQ(Cell("fd2(0)", 1, 1), QStringLiteral("6,000.00"));
}

TEST_F(DepreciationTabTest, StatusTipsFollowThePage)
{
    EXPECT_EQ(tabs.tabDpr2->statusTip(), QStringLiteral("General depreciation calculations"));
    tabs.tabDpr2->setCurrentIndex(1);
    // Pages 1 and 2 share the cost-recovery tip, and returning to page 0 restores the general tip.
    EXPECT_EQ(tabs.tabDpr2->statusTip(), QStringLiteral("Modified Accelerated Cost Recovery System"));
    tabs.tabDpr2->setCurrentIndex(2);
    EXPECT_EQ(tabs.tabDpr2->statusTip(), QStringLiteral("Modified Accelerated Cost Recovery System"));
    tabs.tabDpr2->setCurrentIndex(0);
    EXPECT_EQ(tabs.tabDpr2->statusTip(), QStringLiteral("General depreciation calculations"));

    for (const char* name : {"cmdDpr(0)", "cmdDpr(3)"})
        EXPECT_EQ(Find<QPushButton>(name)->statusTip(), QStringLiteral("Popup the web site links window")) << name;
    for (const char* name : {"cmdDpr(1)", "cmdDpr(4)"}) {
        EXPECT_EQ(Find<QPushButton>(name)->statusTip(), QStringLiteral("Add the depreciations to the Summary tab"));
        EXPECT_TRUE(Find<QPushButton>(name)->isEnabled()) << name;
    }
    EXPECT_EQ(buttons->Button(4)->statusTip(), QStringLiteral("Calculate depreciations with this Cost value"));
}

TEST_F(DepreciationTabTest, LinksButtonsShowTheLinksWindow)
{
    Click("cmdDpr(3)");
    tabs.tabDpr2->setCurrentIndex(1);
    Click("cmdDpr(0)");
    // One click on each page's links button gives two showings.
    EXPECT_EQ(linksShown, 2);
}

class DepreciationWithoutLinksTest : public DepreciationFixture {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which reads it to clear the shell's showLinksWindow.
        withLinks = false;
        DepreciationFixture::SetUp();
    }
};

TEST_F(DepreciationWithoutLinksTest, LinksButtonsWaitForTheLinksWindow)
{
    EXPECT_FALSE(Find<QPushButton>("cmdDpr(0)")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("cmdDpr(3)")->isEnabled());
}

TEST_F(DepreciationTabTest, DecimalMenuKeepsBothGridsInStep)
{
    // Rows 2 and 5 are highlighted so their sum appears in txtSUM(3).
    Highlight("fd", {2, 5});
    context->setDecimalPlaces(0);  // what "&0" of the Decimal menu runs
    EXPECT_EQ(Text("lbDecimal2"), QStringLiteral("0"));
    // Year 5 is 2,457.60, which rounds to 2,458 at zero places.
    EXPECT_EQ(Cell("fd", 5, 1), QStringLiteral("2,458"));
    EXPECT_EQ(Text("txtSUM(3)"), QStringLiteral("7,258"));  // 4,800 + 2,458 as shown
    // 9,830 is 30,000 less the first five years (9,830.40), rounded to zero places.
    EXPECT_EQ(Text("txtWO"), QStringLiteral("9,830"));
    // Percentages keep their own places and come back to the label.
    EXPECT_EQ(Cell("fd2(0)", 1, 1), QStringLiteral("20.00%"));
    EXPECT_EQ(Text("lbDecimal"), QStringLiteral("2"));

    tabs.tabDpr2->setCurrentIndex(1);
    // optDpr(1) switches fd2(0) from percentages to amounts, which then take the shared 0 places.
    Click("optDpr(1)");
    EXPECT_EQ(Text("lbDecimal"), QStringLiteral("0"));
    EXPECT_EQ(Cell("fd2(0)", 1, 1), QStringLiteral("6,000"));
    // From here on, one command moves both labels and both grids.
    context->setDecimalPlaces(1);
    EXPECT_EQ(Text("lbDecimal"), QStringLiteral("1"));
    EXPECT_EQ(Text("lbDecimal2"), QStringLiteral("1"));
    EXPECT_EQ(Cell("fd2(0)", 1, 1), QStringLiteral("6,000.0"));
    EXPECT_EQ(Cell("fd", 1, 1), QStringLiteral("6,000.0"));
}

// A negative cost waits on the General page while the user works elsewhere:
// recalculations they did not ask for stay silent; Calc tells them.
TEST_F(DepreciationTabTest, OnlyCalcWarnsAboutTheInputs)
{
    Type("txtCost", QStringLiteral("-30,000"));
    Type("txtCost2", QStringLiteral("-30,000"));
    context->setDecimalPlaces(0);  // the Decimal menu, from any tab
    context->setDecimalPlaces(2);
    Choose("cboMethod", QStringLiteral("Straight-Line"));
    Click("UpDown1Up");
    tabs.tabDpr2->setCurrentIndex(1);
    tabs.tabByClass->setCurrentIndex(1);
    EXPECT_TRUE(services.messages.isEmpty());
    // Only the header row is left, so the bad cost silently held back the schedule.
    EXPECT_EQ(Rows("fd"), 1) << "the page still shows no schedule for a negative cost";

    ClickCalc(4);
    ClickCalc(5);
    // One message for each Calc, and each page words it differently.
    ASSERT_EQ(services.messages.size(), 2);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("Cost of asset and salvage value cannot be negative."));
    EXPECT_EQ(services.messages[1].text, QStringLiteral("Cost of asset cannot be negative."));
}

TEST(DepreciationTabStartTest, DecimalsBeforeLoadAreKeptForTheFirstSchedule)
{
    // The main window sets the decimal places (load step 11) before the tab
    // loads (step 14).
    QLocale::setDefault(QLocale::c());
    ShellHarness shell;
    // With the command emptied, the tab's own handler and spinner are the only ways the places
    // change.
    shell.context->setDecimalPlaces = {};  // and a shell without the command
    auto* tab = new DepreciationTab(shell.tabs, *shell.context, shell.window.get());
    // The format has no decimals, so the first schedule shows whole numbers and lbDecimal2 reads
    // 0.
    shell.sFormat = QStringLiteral("##,##0");
    tab->OnDecimalPlacesChanged(shell.sFormat);
    tab->Load();
    auto* grid = shell.window->findChild<GridView*>(QStringLiteral("fd"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Grid().Text(1, 1), QStringLiteral("6,000"));
    EXPECT_EQ(shell.window->findChild<QLabel*>(QStringLiteral("lbDecimal2"))->text(), QStringLiteral("0"));

    // Without the shell's command the spinner still changes the places.
    QTest::mouseClick(shell.window->findChild<QToolButton*>(QStringLiteral("UpDownDeci2Up")), Qt::LeftButton);
    // One step up from 0 gives one decimal place.
    EXPECT_EQ(grid->Grid().Text(1, 1), QStringLiteral("6,000.0"));
}

}  // namespace
