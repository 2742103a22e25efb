/*
 * Drives the loan tab through the fixture's named fields and numbered buttons and checks the chart
 * window it opens. The window holds three charts, numbered 1 to 3: cumulative by year, a one-row
 * summary pie and one row per payment. The tests cover their labels, the chart-type radio buttons,
 * copying to the clipboard, the cases where no window is made, and the geometry stored on close.
 * Button 8 is used as Calc and button 7 opens the chart, so each test calculates before charting.
 */
#include "loan/loan_chart_window.h"

#include "common/chart/chart_view.h"
#include "loan_tab_fixture.h"
#include "settings/settings_store.h"

#include <QAction>
#include <QRadioButton>

namespace {

class LoanChartWindowTest : public LoanTabFixture {
protected:
    // 200,000 at 7.5 % over years (monthly), then Calc.
    void Loan(const QString& years)
    {
        Set("txtP", QStringLiteral("200000"));
        Set("txtI", QStringLiteral("7.5"));
        Set("txtN", years);
        ClickButton(8);
    }
    // Null until the tab has created a chart window; the tests use that to detect that nothing was
    // charted.
    LoanChartWindow* Window() const { return tab->ChartWindow(); }
    ChartModel& Chart(int index) { return Window()->Chart(index)->Model(); }
    QString WindowText(const char* name) const
    {
        return Window()->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
};

TEST_F(LoanChartWindowTest, ThirtyYearLoanInThreeCharts)
{
    Loan(QStringLiteral("30"));
    ClickButton(7);
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Loan - Payments"));
    // Chart 1 is cumulative with one row per year, chart 2 is the summary and chart 3 has one row
    // per payment.
    EXPECT_EQ(Chart(1).Rows(), 30);
    EXPECT_EQ(Chart(1).RowLabel(29), QStringLiteral("30"));
    EXPECT_NEAR(*Chart(1).Value(29, 0), 200000.0, 0.01);
    EXPECT_EQ(Chart(3).Rows(), 360);
    EXPECT_EQ(Chart(2).Rows(), 1);
    EXPECT_EQ(Chart(2).RowLabel(0), QStringLiteral("Total Payment"));
    EXPECT_EQ(Chart(2).Type(), ChartType::Pie);
    EXPECT_EQ(Chart(1).AxisFormat(ChartAxis::Primary), QStringLiteral("#,###"));
    EXPECT_EQ(Chart(2).AxisFormat(ChartAxis::Secondary), QStringLiteral("#,###"));

    // The same texts the chart model tests compute, now read from the window's labels by object
    // name.
    const std::pair<const char*, const char*> labels[] = {
        {"lbPayment3", "360 Months, Monthly Payment= $1,398.43"},
        {"lbPayment", "Total Principal: $200,000  Total Interest: $303,434"},
        {"lbTot(0)", "$200,000"}, {"lbTot(1)", "$303,434"}, {"lbTot(2)", "$503,434"},
        {"lbPer(0)", "40%"},      {"lbPer(1)", "60%"},      {"lbPer(2)", "100%"},
        {"Label1(2)", "Total Payment"},
    };
    for (auto [name, text] : labels)
        EXPECT_EQ(WindowText(name), QString::fromLatin1(text)) << name;

    // Chart types.
    Window()->findChild<QRadioButton*>(QStringLiteral("optChartType(1)"))->click();
    EXPECT_EQ(Chart(1).Type(), ChartType::Line);
    Window()->findChild<QRadioButton*>(QStringLiteral("optChart3(1)"))->click();
    EXPECT_EQ(Chart(3).Type(), ChartType::Line);
    Window()->findChild<QRadioButton*>(QStringLiteral("optChartTypeSum(1)"))->click();
    EXPECT_EQ(Chart(2).Type(), ChartType::Bar);

    // Copy: the picture and the data.
    Window()->Chart(1)->Copy();
    EXPECT_FALSE(harness->services.clipboardImage.isNull());
    EXPECT_TRUE(harness->services.clipboard.startsWith(QStringLiteral("\tPrincipal\tInterest\n1\t")));
}

TEST_F(LoanChartWindowTest, TenAndAHalfYearsAndAShortLoan)
{
    Loan(QStringLiteral("10.5"));
    ClickButton(7);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Chart(1).Rows(), 11);
    EXPECT_EQ(Chart(1).RowLabel(10), QStringLiteral("11"));
    // The check expects column 5 of SheetOf(4) to hold the cumulative interest that the last chart
    // row shows; row 126 is the last payment of 10.5 years.
    EXPECT_DOUBLE_EQ(*Chart(1).Value(10, 1), SheetOf(4).Number(126, 5));

    // Six monthly payments: the "Months" unit, one row per payment.
    Choose("cboPeri2(0)", 1);
    Set("txtN", QStringLiteral("6"));
    ClickButton(8);
    // After the new Calc, cmdBtn(5) is expected to leave the chart showing the six-payment
    // schedule rather than the 126-payment one.
    Click("cmdBtn(5)");
    EXPECT_EQ(Chart(1).Rows(), 6);
    EXPECT_EQ(WindowText("lbPayment3").left(9), QStringLiteral("6 Months,"));
}

TEST_F(LoanChartWindowTest, NothingToChart)
{
    ClickButton(7);
    EXPECT_EQ(Window(), nullptr);

    // A loan, then a Calc beyond the largest schedule: no chart of the stale table.
    Loan(QStringLiteral("30"));
    Set("txtN", QStringLiteral("501"));
    // An Ok answer is queued ahead of this Calc, which asks the desktop services for a reply.
    harness->services.answers.enqueue(DesktopServices::Answer::Ok);
    ClickButton(8);
    ClickButton(7);
    EXPECT_EQ(Window(), nullptr);

    // A loan without a solution.
    SetUp();
    Set("txtP", QStringLiteral("100"));
    Set("txtI", QStringLiteral("5"));
    Set("txtA", QStringLiteral("1000"));
    // A payment of 1000 on 100 at 5 %, with no term entered, is expected to leave the loan
    // unsolved, so no chart window appears.
    ClickButton(8);
    ClickButton(7);
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(LoanChartWindowTest, ChartMenuOffTheInvestmentTabAndGeometry)
{
    Loan(QStringLiteral("30"));
    QAction* chart = harness->menus.mnuChart;
    EXPECT_TRUE(chart->isEnabled());
    // On tab index 0 the chart menu makes no window; on index 1, the loan tab, it opens one.
    harness->tabs.tabMain->setCurrentIndex(0);
    chart->trigger();
    EXPECT_EQ(Window(), nullptr);
    harness->tabs.tabMain->setCurrentIndex(1);
    chart->trigger();
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->isVisible());

    // First run: the default size; closing stores the geometry.
    EXPECT_EQ(Window()->width(), 720);
    EXPECT_EQ(Window()->height(), 520);
    Window()->resize(500, 400);
    Window()->close();
    EXPECT_EQ(harness->settings->GetRegValue(u"frmChart", u"WIDTH"), QStringLiteral("500"));
    EXPECT_EQ(harness->settings->GetRegValue(u"frmChart", u"HEIGHT"), QStringLiteral("400"));
}

}  // namespace
