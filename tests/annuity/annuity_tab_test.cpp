/*
 * Checks the annuity tab as a whole. The savings page owns buttons 11–13 and the distributions
 * page owns 14–16, and both fill one shared grid. The tests also check what the pages show on
 * load, and that every step on either page can be undone and redone. PagesState flattens every
 * named field, list, option and label on the pages, plus a dump of the grid, into one string.
 * ExpectEachStepTakenBack compares that string before and after each step in the step table.
 */
#include "annuity/annuity_tab.h"

#include "support/grid_dump.h"
#include "support/undo_steps.h"

#include "annuity_fixture.h"

#include <string>

namespace {

using AnnuityTabTest = AnnuityFixture;

TEST_F(AnnuityTabTest, SharedButtonsSitOnTheirPages)
{
    for (int index : {11, 12, 13})
        EXPECT_TRUE(tabs.tabAnn->widget(0)->isAncestorOf(buttons->Button(index))) << index;
    // Buttons 14–16 must be descendants of page 1, the distributions page.
    for (int index : {14, 15, 16})
        EXPECT_TRUE(tabs.tabAnn->widget(1)->isAncestorOf(buttons->Button(index))) << index;
    EXPECT_TRUE(buttons->Button(13)->isEnabled());
    EXPECT_TRUE(buttons->Button(16)->isEnabled());

    // Calc on either page fills the shared grid and says whose it is.
    Type("txtEachDep", QStringLiteral("100"));
    Type("txtNumYears", QStringLiteral("3"));
    // On the savings page, 100 a month for 3 years is enough input for Calc to fill the grid in
    // the savings layout.
    buttons->DispatchButton(13);
    EXPECT_EQ(Text("lblGridTitle"), QStringLiteral("Savings"));
    EXPECT_EQ(Grid().Cols(), 4);
    tabs.tabAnn->setCurrentIndex(1);
    // Option 0 makes the payout the calculated field. So 1,200 over 1 year, with no rate and the
    // default monthly payouts, gives 1,200 / 12 = 100.00 in the next check.
    Click("optCalculated_dd(0)");
    Type("txtPV_d", QStringLiteral("1200"));
    Type("txtNumYears_d", QStringLiteral("1"));
    buttons->DispatchButton(16);
    EXPECT_EQ(Text("lblGridTitle"), QStringLiteral("Distributions"));
    // The same grid now has the three-column distributions layout: year, payouts, balance.
    EXPECT_EQ(Grid().Cols(), 3);
    EXPECT_EQ(Text("txtEachDep_d"), QStringLiteral("100.00"));
}

TEST_F(AnnuityTabTest, StartsAsLoaded)
{
    // Load step 13: empty fields, increases "0", first list entries, the
    // grid in the savings layout with 30 rows.
    for (const char* name : {"txtPV", "txtEachDep", "txtInstRate", "txtNumYears", "txtFV", "txtPV_d", "txtEachDep_d",
                             "txtInstRate_d", "txtNumYears_d"})
        EXPECT_EQ(Text(name), QString()) << name;
    // The two increase fields start at "0", unlike the other fields, which start empty.
    EXPECT_EQ(Text("txtIncreaseRate"), QStringLiteral("0"));
    EXPECT_EQ(Text("txtIncreaseAmount"), QStringLiteral("0"));
    EXPECT_EQ(Find<QComboBox>("cboDepPerYear")->currentText(), QStringLiteral("Monthly (12)"));
    EXPECT_EQ(Find<QComboBox>("cboDepPerYear_d")->currentText(), QStringLiteral("Monthly (12)"));
    EXPECT_EQ(Find<QComboBox>("cboBegEndPeriod")->currentText(), QStringLiteral("Beginning of Period"));
    EXPECT_EQ(Find<QComboBox>("cboDepositType")->currentText(), QStringLiteral("Level Deposits"));
    // The increase-type frame stays hidden while "Level Deposits" is the deposit type.
    EXPECT_FALSE(Find<QWidget>("fmIncreaseType")->isVisible());
    // Before any Calc, the grid already has the savings layout with 30 rows.
    EXPECT_EQ(Rows(), 30);
    EXPECT_EQ(Grid().Cols(), 4);
    // No years have been calculated yet, so the caption has nothing after "# of Years = ".
    EXPECT_EQ(Text("lbFix(73)"), QStringLiteral("# of Years = "));
}

// Everything the two pages and the schedule show: fields with their locks
// and marks, lists, options, notes, titles and the whole grid.
std::string PagesState(const QTabWidget* pages, const GridModel& grid)
{
    QString text;
    for (const QWidget* widget : pages->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        // Unnamed widgets and Qt's own "qt_" children are skipped, so only the page controls
        // count.
        if (name.isEmpty() || name.startsWith(u"qt_"))
            continue;
        // A field's base colour and tooltip are recorded as well, so a lost yellow mark or an
        // unreadable-input note shows as a difference.
        if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            text += QStringLiteral("%1=%2 ro%3 %4 %5\n")
                        .arg(name, field->text())
                        .arg(field->isReadOnly())
                        .arg(field->palette().color(QPalette::Base).name(), field->toolTip());
        else if (const auto* box = qobject_cast<const QComboBox*>(widget))
            text += QStringLiteral("%1=%2 %3\n").arg(name).arg(box->currentIndex()).arg(box->isEnabled());
        else if (const auto* option = qobject_cast<const QRadioButton*>(widget))
            text += QStringLiteral("%1=%2\n").arg(name).arg(option->isChecked());
        else if (const auto* label = qobject_cast<const QLabel*>(widget))
            text += QStringLiteral("%1=%2 %3\n").arg(name, label->text()).arg(label->isVisibleTo(pages));
    }
    // The grid dump is appended, so undo must restore the schedule as well as the fields.
    return text.toStdString() + GridDump(grid);
}

// Each Calc, list change, choice of the calculated field and Clear on the
// savings and distributions pages is one step: undo leaves the pages and the
// schedule exactly as before it, redo as after it.
TEST_F(AnnuityTabTest, EveryPageStepIsTakenBackWithItsResults)
{
    // An option as a click on its caption picks it (the row may be wider).
    auto Pick = [this](const char* name) { Find<QRadioButton>(name)->click(); };
    // Each step has a name, then preparation that runs before it ({} for none), then the action
    // that forms the step. Typing and answering the Clear prompt are preparation, not steps of
    // their own.
    const UndoStep steps[] = {
        {"Calc",
         [&] {
             Type("txtPV", QStringLiteral("1000"));
             Type("txtEachDep", QStringLiteral("100"));
             Type("txtInstRate", QStringLiteral("5"));
             Type("txtNumYears", QStringLiteral("10"));
         },
         [&] { ClickCalc(13); }},
        {"Deposit Type", {}, [&] { Choose("cboDepositType", QStringLiteral("Percentage Increase")); }},
        {"Increase", [&] { Type("txtIncreaseRate", QStringLiteral("3")); }, [&] { Pick("optIncrease(1)"); }},
        {"Deposit Period", {}, [&] { Choose("cboDepPerYear", QStringLiteral("Quarterly (4)")); }},
        {"Deposit Timing", {}, [&] { Choose("cboBegEndPeriod", QStringLiteral("End of Period")); }},
        {"Calculated Field", {}, [&] { Pick("optCalculated(0)"); }},
        {"Calc", [&] { Type("txtFV", QStringLiteral("50000")); }, [&] { ClickCalc(13); }},
        {"Calculated Field", {}, [&] { Pick("optCalculated(1)"); }},
        {"Calc", [&] { Type("txtFV", QStringLiteral("80000")); }, [&] { ClickCalc(13); }},
        {"Clear", [&] { services.answers.enqueue(DesktopServices::Answer::Yes); },
         [&] { Click("cmdClear(3)"); }},
        {"Calc",
         [&] {
             // Switching to the distributions page is part of the preparation, so the step itself
             // is only Calc 16.
             tabs.tabAnn->setCurrentIndex(1);
             Type("txtPV_d", QStringLiteral("100000"));
             Type("txtInstRate_d", QStringLiteral("5"));
             Type("txtEachDep_d", QStringLiteral("1000"));
         },
         [&] { ClickCalc(16); }},
        {"Payout Period", {}, [&] { Choose("cboDepPerYear_d", QStringLiteral("Annually (1)")); }},
        {"Calculated Field", {}, [&] { Pick("optCalculated_dd(0)"); }},
        {"Calc", [&] { Type("txtNumYears_d", QStringLiteral("20")); }, [&] { ClickCalc(16); }},
        {"Clear", [&] { services.answers.enqueue(DesktopServices::Answer::Yes); },
         [&] { Click("cmdClear(4)"); }},
    };
    // Each snapshot is taken through the lambda, so the comparison always reads the current pages
    // and grid.
    ExpectEachStepTakenBack(tab->History(), steps, [this] { return PagesState(tabs.tabAnn, Grid()); });
}

}  // namespace
