#include "investment/irr_check_panel.h"

#include "investment_fixture.h"

namespace {

class IrrCheckPanelFixture : public InvestmentFixture {
protected:
    QString Field(const char* name) const { return Find<QLineEdit>(name)->text(); }
    QString Note() const { return Find<QLabel>("lblIrrNote")->text(); }
    bool Shown(const char* name) const { return Find<QLineEdit>(name)->isVisibleTo(window.get()); }
};

// Two roots, 10 % and 20 % ((1.1 x 1.2) x 100 = 132, 1.1 + 1.2 = 2.3): the
// IRR search shows "N/A" and stays so; the check lists both and says so.
TEST_F(IrrCheckPanelFixture, TwoRootsAreListedAndTheShownIrrNamed)
{
    TypeFlows({"-100", "230", "-132"});
    Mark(1, 3);
    EXPECT_EQ(Cell(1, 4, 2), QStringLiteral("N/A")) << "the IRR cell keeps its own search";
    EXPECT_EQ(Field("txtSignChanges"), QStringLiteral("2"));
    EXPECT_EQ(Field("txtRoots"), QStringLiteral("10.0000%; 20.0000%"));
    // The note as the user guide quotes it.
    EXPECT_EQ(Note(), QStringLiteral("2 rates make NPV zero: the IRR is ambiguous. The IRR shows N/A; the effective "
                                     "rate uses root 1 (10.00%), the nearest to 10%."));
    EXPECT_EQ(Field("txtIrrEffective"), QStringLiteral("10.00%"));
    EXPECT_EQ(Field("txtSimplePayback"), QStringLiteral("0.43"));  // 100 / 230 of the first year
    EXPECT_FALSE(Shown("txtXnpv"));
    EXPECT_FALSE(Shown("txtXirr"));

    // 100 % and 200 %: the search shows the upper one, and the note says which.
    TypeFlows({"-1000", "5000", "-6000"});
    Mark(1, 3);
    EXPECT_EQ(Cell(1, 4, 2), QStringLiteral("200.00%"));
    EXPECT_EQ(Field("txtRoots"), QStringLiteral("100.0000%; 200.0000%"));
    EXPECT_TRUE(Note().contains(QStringLiteral("root 2 (200.00%)"))) << Note().toStdString();
    EXPECT_EQ(Field("txtIrrEffective"), QStringLiteral("200.00%"));

    // A flow edited after the marking counts at the next rate change, roots included.
    TypeCell(3, 1, QStringLiteral("-7000"));
    TypeRate("txtDiscRate", QStringLiteral("5"));
    EXPECT_EQ(Field("txtRoots"), QStringLiteral("none"));

    // No sign change: no root, and the note says why.
    TypeFlows({"100", "200", "0"});
    Mark(1, 3);
    EXPECT_EQ(Field("txtRoots"), QStringLiteral("none"));
    EXPECT_EQ(Field("txtIrrEffective"), QStringLiteral("N/A"));
    EXPECT_TRUE(Note().contains(QStringLiteral("never change sign"))) << Note().toStdString();
}

// Monthly: the IRR cell is nominal, 280.50 % = r x 365 / 30.41666666 with r
// the monthly root 23.375 %; compounded monthly that is 1.23375^12.0000000131
// - 1 = 1,143.75 %. The undiscounted payback counts months from the first flow.
TEST_F(IrrCheckPanelFixture, MonthlyRatesGetTheirEffectiveAnnualRate)
{
    TypeFlows({"-1000", "500", "500", "500"});
    Choose(QStringLiteral("Monthly"));
    Mark(1, 4);
    EXPECT_EQ(Cell(1, 4, 2), QStringLiteral("280.50%"));
    EXPECT_EQ(Field("txtRoots"), QStringLiteral("280.5023%"));
    EXPECT_EQ(Field("txtIrrEffective"), QStringLiteral("1,143.75%"));
    EXPECT_TRUE(Note().contains(QStringLiteral("The IRR shown is that rate"))) << Note().toStdString();
    EXPECT_FALSE(Field("txtMirrEffective").isEmpty());
    EXPECT_EQ(Field("txtSimplePayback"), QStringLiteral("2.00"));
    EXPECT_EQ(Find<QLineEdit>("txtSimplePayback")->accessibleName(), QStringLiteral("Simple Payback, months from start"));
    // Beside it the discounted payback keeps its own count from period 1.
    EXPECT_EQ(Cell(2, 1, 1), QStringLiteral("Payback Month"));
}

// The spreadsheet documentation example of XNPV and XIRR, typed as dated flows.
TEST_F(IrrCheckPanelFixture, DatedFlowsShowXnpvAndXirr)
{
    Choose(QStringLiteral("Non-Periodic"));
    TypeFlows({"-10000", "2750", "4250", "3250", "2750"});
    TypeFlows({"1-1-2008", "3-1-2008", "10-30-2008", "2-15-2009", "4-1-2009"}, 2);
    TypeRate("txtDiscRate", QStringLiteral("9"));
    Mark(1, 5);
    ASSERT_TRUE(Shown("txtXnpv"));
    EXPECT_EQ(Find<QLineEdit>("txtXnpv")->accessibleName(), QStringLiteral("XNPV @ 9% (Actual/365)"));
    EXPECT_EQ(Field("txtXnpv"), QStringLiteral("2,086.65"));
    EXPECT_EQ(Field("txtXirr"), QStringLiteral("37.34%"));
    EXPECT_EQ(Field("txtRoots"), QStringLiteral("37.3363%"));

    // A rate edit follows in the caption and the figure; XIRR does not move.
    TypeRate("txtDiscRate", QStringLiteral("0"));
    EXPECT_EQ(Find<QLineEdit>("txtXnpv")->accessibleName(), QStringLiteral("XNPV @ 0% (Actual/365)"));
    EXPECT_EQ(Field("txtXnpv"), QStringLiteral("3,000.00"));
    EXPECT_EQ(Field("txtXirr"), QStringLiteral("37.34%"));

    // Back to a periodic type: the dated rows go.
    Choose(QStringLiteral("Yearly"));
    EXPECT_FALSE(Shown("txtXnpv"));
}

// With another page in front (an import feeds set after set through the
// page) the check waits, and is there as soon as the page shows.
TEST_F(IrrCheckPanelFixture, HiddenPanelChecksWhenShown)
{
    TypeFlows({"-100", "230", "-132"});
    Mark(1, 3);
    tabs.tabInvst->setCurrentIndex(1);
    Page().LoadFlowArray({1000, -1100}, QStringLiteral("5"));
    EXPECT_EQ(Field("txtRoots"), QStringLiteral("10.0000%; 20.0000%")) << "not checked while hidden";
    tabs.tabInvst->setCurrentIndex(0);
    EXPECT_EQ(Field("txtRoots"), QStringLiteral("10.0000%"));
    EXPECT_EQ(Field("txtSignChanges"), QStringLiteral("1"));
}

// In a comma-decimal locale the figures take its marks; "; " keeps the roots apart.
TEST_F(IrrCheckPanelFixture, GermanLocaleFigures)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TypeFlows({"-100", "230", "-132"});
    Mark(1, 3);
    EXPECT_EQ(Field("txtRoots"), QStringLiteral("10,0000%; 20,0000%"));
    EXPECT_EQ(Field("txtIrrEffective"), QStringLiteral("10,00%"));
    EXPECT_EQ(Field("txtSimplePayback"), QStringLiteral("0,43"));
}

TEST_F(IrrCheckPanelFixture, AccessibleNamesAreTheCaptionsAndClearAllEmpties)
{
    TypeFlows({"1000", "-1100"});
    Mark(1, 2);
    EXPECT_EQ(Field("txtRoots"), QStringLiteral("10.0000%")) << "money in first has its root";
    auto& panel = Page().CheckPanel();
    for (QLabel* label : panel.findChildren<QLabel*>()) {
        if (auto* field = qobject_cast<QLineEdit*>(label->buddy())) {
            EXPECT_EQ(field->accessibleName(), label->text()) << field->objectName().toStdString();
        }
    }
    // Copy from the panel's pop-up menu: caption and value per shown row.
    auto* copy = panel.findChild<QAction*>(QStringLiteral("mnuIrrCheckCopy"));
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    EXPECT_EQ(services.clipboard,
              QStringLiteral("Sign Changes\t1\r\nNPV = 0 at\t10.0000%\r\nNote\tOne rate makes NPV zero. The IRR "
                             "shows N/A; the effective rate uses root 1 (10.00%), the nearest to 10%.\r\n"
                             "Effective Annual IRR\t10.00%\r\nEffective Annual MIRR\tN/A\r\n"
                             "Simple Payback, years from start\tN/A\r\n"));

    services.answers.enqueue(DesktopServices::Answer::Yes);
    QTest::mouseClick(Find<QPushButton>("cmdClear(0)"), Qt::LeftButton);
    for (QLineEdit* field : panel.findChildren<QLineEdit*>())
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
    EXPECT_TRUE(Note().isEmpty());
}

}  // namespace
