/*
 * Tests the investment tab as the fixture mounts it: where its buttons, sheets, fields and second
 * page sit and what they start with, how File New asks before clearing the flows, the status and
 * tool tips of page strips and controls, the web label's click, and the reformatting of the entry
 * column when the decimal places change. Each test gets a fresh fixture with a freshly loaded tab
 * in the US locale.
 */
#include "investment_fixture.h"

#include "shell/active_sheet.h"
#include "shell/shell_tools.h"

namespace {

using InvestmentTabTest = InvestmentFixture;

TEST_F(InvestmentTabTest, PagePlacesItsControlsAndRegistersItsSheets)
{
    QWidget* entryPage = tabs.tabInvst->widget(0);
    // Index 0..3 pairs each of the first four buttons with the sheet registered under that index
    // and the view named F1Book(index).
    for (int index = 0; index <= 3; ++index) {
        EXPECT_TRUE(entryPage->isAncestorOf(buttons->Button(index))) << index;
        EXPECT_EQ(sheets.value(index), View(index)) << index;
    }
    EXPECT_TRUE(entryPage->isAncestorOf(tabs.tabInvstOut));
    EXPECT_TRUE(tabs.tabInvstOut->widget(2)->isAncestorOf(Find<QLineEdit>("txtReinvRate")));
    for (const char* name : {"cmboPeriod", "txtDiscRate", "cmdClear(0)", "lbFix(36)"})
        EXPECT_TRUE(entryPage->isAncestorOf(Find<QWidget>(name))) << name;
    // Charts and "Add to Summary" are live; the report fills the second page.
    EXPECT_TRUE(buttons->Button(0)->isEnabled());
    EXPECT_TRUE(buttons->Button(2)->isEnabled());
    EXPECT_TRUE(tabs.tabInvst->widget(1)->isAncestorOf(Find<QWidget>("fa")));

    EXPECT_EQ(Find<QComboBox>("cmboPeriod")->currentText(), QStringLiteral("Yearly"));
    EXPECT_EQ(Find<QComboBox>("cmboPeriod")->count(), 5);
    EXPECT_EQ(Find<QLineEdit>("txtDiscRate")->text(), QStringLiteral("0"));
    EXPECT_EQ(Find<QLineEdit>("txtReinvRate")->text(), QStringLiteral("0"));
    EXPECT_EQ(Find<QLabel>("lbFix(36)")->text(), QStringLiteral(" "));
    // Rows and columns count from 1, so the entry sheet starts with only A1 selected.
    EXPECT_EQ(View(0)->SelectedRange(), (CellRange{{1, 1}, {1, 1}}));
    // Result-sheet labels are compared exactly, trailing space included.
    EXPECT_EQ(Cell(3, 1, 1), QStringLiteral("M. NPV @ 0% "));
    EXPECT_EQ(Cell(1, 1, 1), QStringLiteral("# of Years "));
}

TEST_F(InvestmentTabTest, FileNewClearsLikeClearAll)
{
    ASSERT_TRUE(menus.mnuFileNew->isEnabled());
    View(0)->GetSheet().SetNumber(3, 1, 42);
    // The queued No answers the reset question, so 42 stays, shown with two decimals; the Yes that
    // follows empties the cell.
    services.answers.enqueue(DesktopServices::Answer::No);
    menus.mnuFileNew->trigger();
    EXPECT_EQ(Cell(0, 3, 1), QStringLiteral("42.00"));
    services.answers.enqueue(DesktopServices::Answer::Yes);
    menus.mnuFileNew->trigger();
    EXPECT_EQ(Cell(0, 3, 1), QString());
    // Both triggers asked, so two messages are recorded; the second is the reset question.
    ASSERT_EQ(services.messages.size(), 2);
    EXPECT_EQ(services.messages[1].text, QStringLiteral("Reset all cash flows data?"));
}

TEST_F(InvestmentTabTest, StatusTipsOfThePageStripsAndControls)
{
    const QStringList pages{"Investment cash flow entry (Ctrl+Shift+E)", "Portfolios summary table",
                            "Generate Excel cash flow worksheet template",
                            "Import cash flow data from Excel workbook (Ctrl+Shift+I)"};
    // Walking down from the last page makes each call a real change of page, so page 0 is checked
    // after a switch and not only in its starting state.
    for (int page = 3; page >= 0; --page) {
        tabs.tabInvst->setCurrentIndex(page);
        EXPECT_EQ(tabs.tabInvst->statusTip(), pages[page]);
    }
    const QStringList outPages{" Net Present Value, Future Value, Internal Rate of Return",
                               "Payback Period, Present Worth Cost, Present Worth Revenue", "Modified IRR"};
    for (int page = 2; page >= 0; --page) {
        tabs.tabInvstOut->setCurrentIndex(page);
        EXPECT_EQ(tabs.tabInvstOut->statusTip(), outPages[page]);
    }

    struct Tip {
        const char* name;
        const char* statusTip;
        const char* toolTip;
    };
    // An empty string means the widget must carry no such tip: the label has only a status tip,
    // the combo box only a tool tip.
    const Tip tips[] = {
        {"lbFix(0)", "Select Period Type", ""},
        {"cmboPeriod", "", "Select Period Type"},
        {"lbFix(1)", "Discount Rate of Return or Required ROR", ""},
        {"txtDiscRate", "Discount Rate or Required ROR", "Change this to refresh NPV and FV"},
        {"txtReinvRate", "Expected Rate of Return from reinvestment on revenues", "Change this to refresh data"},
        {"cmdClear(0)", "Clear cash flows and all financial parameters", ""},
    };
    for (const Tip& tip : tips) {
        QWidget* widget = Find<QWidget>(tip.name);
        EXPECT_EQ(widget->statusTip(), QString::fromLatin1(tip.statusTip)) << tip.name;
        EXPECT_EQ(widget->toolTip(), QString::fromLatin1(tip.toolTip)) << tip.name;
    }
    EXPECT_EQ(Find<QComboBox>("cmboPeriod")->accessibleName(), QStringLiteral("Period Type:"));
    EXPECT_EQ(Find<QLineEdit>("txtDiscRate")->accessibleName(), QStringLiteral("Discount Rate"));
    EXPECT_EQ(Find<QLineEdit>("txtReinvRate")->accessibleName(), QStringLiteral("Reinvestment Rate of Return"));
}

TEST_F(InvestmentTabTest, WebAddressLabelOpensTheProductPage)
{
    QLabel* web = Find<QLabel>("lbFix(16)");
    EXPECT_TRUE(tabs.tabMain->widget(MainTabs::Investment)->isAncestorOf(web));
    EXPECT_TRUE(web->isVisible());
    EXPECT_FALSE(web->statusTip().isEmpty());
    QTest::mouseClick(web, Qt::LeftButton);
    // One click must open exactly one address, the product page.
    ASSERT_EQ(services.openedUrls.size(), 1);
    EXPECT_EQ(services.openedUrls.first(), QUrl(ProductWebAddress()));
}

TEST_F(InvestmentTabTest, DecimalSlotReformatsTheEntryColumn)
{
    View(0)->GetSheet().SetNumber(1, 1, 1234.5);
    // With no decimals 1234.5 shows as 1,235; the two-decimal format then shows 1,234.50, so the
    // format changes only the display and the stored number stays 1234.5.
    tab->OnDecimalPlacesChanged(QStringLiteral("##,##0"));
    EXPECT_EQ(Cell(0, 1, 1), QStringLiteral("1,235"));
    tab->OnDecimalPlacesChanged(QStringLiteral("##,##0.00"));
    EXPECT_EQ(Cell(0, 1, 1), QStringLiteral("1,234.50"));
}

}  // namespace
