#include "annuity/annuity_chart_window.h"

#include "annuity_fixture.h"
#include "common/chart/chart_view.h"
#include "common/format/number_format.h"
#include "settings/settings_store.h"

#include <QAction>

namespace {

class AnnuityChartWindowTest : public AnnuityFixture {
protected:
    void SaveTenYears()
    {
        Choose("cboBegEndPeriod", QStringLiteral("End of Period"));
        Type("txtPV", QStringLiteral("1000"));
        Type("txtEachDep", QStringLiteral("100"));
        Type("txtInstRate", QStringLiteral("6"));
        Type("txtNumYears", QStringLiteral("10"));
        ClickCalc(13);
    }
    void PayOut(const char* rate)
    {
        Type("txtPV_d", QStringLiteral("12,000"));
        Type("txtEachDep_d", QStringLiteral("1,000"));
        Type("txtInstRate_d", QString::fromLatin1(rate));
        ClickCalc(16);
    }
    AnnuityChartWindow* Window() const { return tab->ChartWindow(); }
    ChartModel& Chart(int k) const { return Window()->Chart(k)->Model(); }
    // "$#,##0", as the summary shows amounts.
    static QString SummaryAmountFor(double amount) { return FormatNumber(amount, u"$#,##0"); }
    QString WindowText(const char* name) const
    {
        return Window()->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
};

TEST_F(AnnuityChartWindowTest, SavingsChart)
{
    // Nothing to chart yet: no window, and a message says so.
    ClickCalc(12);
    Type("txtEachDep", QStringLiteral("100"));
    ClickCalc(12);  // a deposit but no calculation gave years
    EXPECT_EQ(Window(), nullptr);
    ASSERT_EQ(services.messages.size(), 2);
    EXPECT_TRUE(services.messages[1].text.startsWith(QStringLiteral("There is no savings schedule to chart.")));
    services.messages.clear();

    SaveTenYears();
    ClickCalc(12);
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Annuity - Savings"));
    ASSERT_EQ(Chart(1).Rows(), 10);
    EXPECT_EQ(Chart(1).SeriesCount(), 2);
    EXPECT_EQ(Chart(1).RowLabel(0), QStringLiteral("1"));
    EXPECT_EQ(Chart(1).RowLabel(9), QStringLiteral("10"));
    EXPECT_EQ(Chart(1).Type(), ChartType::Bar);
    EXPECT_EQ(Chart(2).Type(), ChartType::Pie);
    // The pie: total deposits and the interest on top of them.
    const double deposits = QLocale::c().toDouble(QString(Cell(10, 2)).remove(u','));
    const double value = QLocale::c().toDouble(QString(Cell(10, 3)).remove(u','));
    EXPECT_EQ(Chart(2).Value(0, 0), deposits);
    EXPECT_NEAR(*Chart(2).Value(0, 1), value - deposits, 0.005);  // the grid shows cents
    EXPECT_EQ(WindowText("Label1(2)"), QStringLiteral("Total Interest"));
    EXPECT_EQ(WindowText("lbTot(2)"), SummaryAmountFor(value - deposits));
    EXPECT_EQ(WindowText("lbPayment"),
              QStringLiteral("Total Deposits: $13,000    Actual Value: ") + SummaryAmountFor(value));
    EXPECT_FALSE(Window()->findChild<QLabel*>(QStringLiteral("lbPer(0)"))->isVisible());

    // The type options switch the charts.
    QTest::mouseClick(Window()->findChild<QRadioButton*>(QStringLiteral("optChartType(1)")), Qt::LeftButton);
    EXPECT_EQ(Chart(1).Type(), ChartType::Line);
    Window()->findChild<QRadioButton*>(QStringLiteral("optChartTypeSum(1)"))->click();
    EXPECT_EQ(Chart(2).Type(), ChartType::Bar);
}

TEST_F(AnnuityChartWindowTest, EachChartButtonRecalculatesItsOwnPage)
{
    SaveTenYears();
    tabs.tabAnn->setCurrentIndex(1);
    PayOut("");
    ClickCalc(15);
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Annuity - Distributions"));
    EXPECT_EQ(Chart(1).SeriesLabel(0), QStringLiteral("Balance"));
    EXPECT_EQ(Chart(1).Rows(), 1);
    // No interest: the payouts are the present value.
    EXPECT_EQ(WindowText("lbTot(0)"), QStringLiteral("$12,000"));
    EXPECT_EQ(WindowText("lbTot(2)"), QStringLiteral("$0"));

    // The savings chart button while distributions are shown: the savings
    // calculation runs first and the grid is the savings schedule again.
    ClickCalc(12);
    EXPECT_EQ(Text("lblGridTitle"), QStringLiteral("Savings"));
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Annuity - Savings"));
    EXPECT_EQ(Chart(1).Rows(), 10);

    // And the other way round, with the window closed in between: the grid
    // alone says the distributions must be calculated.
    Window()->close();
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Annuity"));
    ClickCalc(15);
    EXPECT_EQ(Text("lblGridTitle"), QStringLiteral("Distributions"));
    EXPECT_EQ(Chart(1).SeriesCount(), 1);

    // cmdBtn(4) charts whatever the grid holds.
    ClickCalc(13);
    Click("cmdBtn(4)");
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Annuity - Savings"));
}

// Charts of nothing say so instead of drawing totals of an empty grid, and a
// distributions calculation without years does not keep the savings chart
// from its own schedule.
TEST_F(AnnuityChartWindowTest, ChartsOfNothingSaySo)
{
    tabs.tabAnn->setCurrentIndex(1);
    Type("txtPV_d", QStringLiteral("12,000"));
    Type("txtInstRate_d", QStringLiteral("6"));
    Click("optCalculated_dd(0)");
    ClickCalc(16);  // the payout wanted, but no years
    EXPECT_EQ(Text("lblGridTitle"), QStringLiteral("Distributions"));
    ASSERT_EQ(Rows(), 1);
    Click("cmdBtn(4)");
    ClickCalc(15);
    EXPECT_EQ(Window(), nullptr);
    ASSERT_EQ(services.messages.size(), 2);
    for (const auto& message : services.messages)
        EXPECT_TRUE(message.text.startsWith(QStringLiteral("There is no distributions schedule to chart.")))
            << message.text.toStdString();

    services.messages.clear();
    SaveTenYears();
    ClickCalc(16);
    EXPECT_EQ(Text("lblGridTitle"), QStringLiteral("Distributions"));
    ClickCalc(12);
    EXPECT_TRUE(services.messages.isEmpty());
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Annuity - Savings"));
    EXPECT_EQ(Chart(1).Rows(), 10);
}

TEST_F(AnnuityChartWindowTest, DistributionsChartNeedsItsOwnFields)
{
    SaveTenYears();
    tabs.tabAnn->setCurrentIndex(1);
    Type("txtPV_d", QString());  // the savings page filled it
    Type("txtInstRate_d", QStringLiteral("6"));
    ClickCalc(15);
    EXPECT_EQ(Window(), nullptr);
    ASSERT_EQ(services.messages.size(), 1);
    PayOut("6");
    ClickCalc(15);
    ASSERT_NE(Window(), nullptr);
    // Interest is what the payouts bring beyond the present value.
    double paid = 0;
    for (int row = 1; row < Rows(); ++row)
        paid += QLocale::c().toDouble(QString(Cell(row, 1)).remove(u','));
    EXPECT_EQ(WindowText("lbTot(0)"), SummaryAmountFor(paid));
    EXPECT_EQ(WindowText("lbTot(1)"), QStringLiteral("$12,000"));
    EXPECT_EQ(Chart(2).Value(0, 0), 12000.0);
}

TEST_F(AnnuityChartWindowTest, CopyTakesTheChartRightClicked)
{
    SaveTenYears();
    ClickCalc(12);
    auto* copy = Window()->findChild<QAction*>(QStringLiteral("mnuChartAnCopy"));
    ASSERT_NE(copy, nullptr);
    emit Window()->Chart(2)->RightClicked();
    copy->trigger();
    EXPECT_EQ(services.clipboard, Chart(2).DataText());
    EXPECT_FALSE(services.clipboardImage.isNull());
    emit Window()->Chart(1)->RightClicked();
    copy->trigger();
    EXPECT_EQ(services.clipboard, Chart(1).DataText());
}

TEST_F(AnnuityChartWindowTest, PlaceAndSizeLiveInTheSettings)
{
    SaveTenYears();
    ClickCalc(12);
    // Nothing stored: the top-left corner, with room for the charts.
    EXPECT_EQ(Window()->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(Window()->size(), QSize(820, 540));
    Window()->resize(800, 600);
    Window()->close();
    EXPECT_EQ(settings->GetRegValue(u"frmChartAn", u"WIDTH"), QStringLiteral("800"));
    EXPECT_EQ(settings->GetRegValue(u"frmChartAn", u"HEIGHT"), QStringLiteral("600"));
    EXPECT_FALSE(settings->GetRegValue(u"frmChartAn", u"TOP").isEmpty());
    // Too small a size does not go below what keeps the charts readable.
    Window()->resize(100, 100);
    EXPECT_GE(Window()->width(), 560);
    EXPECT_GE(Window()->height(), 400);
}

}  // namespace
