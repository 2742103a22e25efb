/*
 * Fills the savings page through the fixture, runs Calc 13 and switches to the schedule page. It
 * then checks that the copy button and the pop-up menu's Copy both put the whole grid on the
 * clipboard. Cells are separated by tabs and lines end in carriage returns. It also checks that
 * the button highlights the grid rows below the headings.
 */
#include "annuity/annuity_schedule_page.h"

#include "annuity_fixture.h"

#include <QAction>
#include <QMenu>

namespace {

using AnnuitySchedulePageTest = AnnuityFixture;

TEST_F(AnnuitySchedulePageTest, CopyTakesTheWholeGrid)
{
    Choose("cboBegEndPeriod", QStringLiteral("End of Period"));
    Type("txtPV", QStringLiteral("1000"));
    Type("txtEachDep", QStringLiteral("100"));
    Type("txtNumYears", QStringLiteral("2"));
    ClickCalc(13);
    tabs.tabAnn->setCurrentIndex(2);
    // No rate is typed and deposits are monthly by default, so the value equals the deposits: year
    // 1 is the 1,000 opening balance plus 12 × 100 (2,200), and year 2 adds another 1,200 for
    // 3,400.
    const QString expected = QStringLiteral("Year\tAnnual Deposits\tTotal Deposits\tActual Value\r"
                                            "1\t2,200.00\t2,200.00\t2,200.00\r"
                                            "2\t1,200.00\t3,400.00\t3,400.00");
    Click("cmdBtn(9)");
    EXPECT_EQ(services.clipboard, expected);
    // The visible highlight covers the grid below its headings.
    auto* view = Find<GridView>("vsFlexGrid1");
    // Row 0 holds the headings, so only rows 1 and 2 are highlighted.
    EXPECT_EQ(view->HighlightedRows(), (std::vector<int>{1, 2}));

    // The pop-up's "Copy" does the same; "Print" is not offered.
    services.clipboard.clear();
    QMenu* menu = menus.popups.value(QStringLiteral("PopupAnnSch"));
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* action : menu->actions())
        items << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    // A disabled action is listed with " (off)", so this pins both the order of the entries and
    // the disabled Print.
    EXPECT_EQ(items, (QStringList{QStringLiteral("Copy"), QStringLiteral("Print (off)")}));
    // The clipboard was emptied above, so this check proves the menu's Copy filled it again, not
    // the earlier button click.
    menu->actions().first()->trigger();
    EXPECT_EQ(services.clipboard, expected);
}

}  // namespace
