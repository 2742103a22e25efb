#include "annuity/annuity_tab.h"

#include "annuity_fixture.h"

namespace {

using AnnuityTabTest = AnnuityFixture;

TEST_F(AnnuityTabTest, SharedButtonsSitOnTheirPages)
{
    for (int index : {11, 12, 13})
        EXPECT_TRUE(tabs.tabAnn->widget(0)->isAncestorOf(buttons->Button(index))) << index;
    for (int index : {14, 15, 16})
        EXPECT_TRUE(tabs.tabAnn->widget(1)->isAncestorOf(buttons->Button(index))) << index;
    EXPECT_TRUE(buttons->Button(13)->isEnabled());
    EXPECT_TRUE(buttons->Button(16)->isEnabled());

    // Calc on either page fills the shared grid and says whose it is.
    Type("txtEachDep", QStringLiteral("100"));
    Type("txtNumYears", QStringLiteral("3"));
    buttons->DispatchButton(13);
    EXPECT_EQ(Text("lblGridTitle"), QStringLiteral("Savings"));
    EXPECT_EQ(Grid().Cols(), 4);
    tabs.tabAnn->setCurrentIndex(1);
    Click("optCalculated_dd(0)");
    Type("txtPV_d", QStringLiteral("1200"));
    Type("txtNumYears_d", QStringLiteral("1"));
    buttons->DispatchButton(16);
    EXPECT_EQ(Text("lblGridTitle"), QStringLiteral("Distributions"));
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
    EXPECT_EQ(Text("txtIncreaseRate"), QStringLiteral("0"));
    EXPECT_EQ(Text("txtIncreaseAmount"), QStringLiteral("0"));
    EXPECT_EQ(Find<QComboBox>("cboDepPerYear")->currentText(), QStringLiteral("Monthly (12)"));
    EXPECT_EQ(Find<QComboBox>("cboDepPerYear_d")->currentText(), QStringLiteral("Monthly (12)"));
    EXPECT_EQ(Find<QComboBox>("cboBegEndPeriod")->currentText(), QStringLiteral("Beginning of Period"));
    EXPECT_EQ(Find<QComboBox>("cboDepositType")->currentText(), QStringLiteral("Level Deposits"));
    EXPECT_FALSE(Find<QWidget>("fmIncreaseType")->isVisible());
    EXPECT_EQ(Rows(), 30);
    EXPECT_EQ(Grid().Cols(), 4);
    EXPECT_EQ(Text("lbFix(73)"), QStringLiteral("# of Years = "));
}

}  // namespace
