/*
 * Tests the cash flow chart window through the investment fixture. Take writes a set of flows into
 * the sheet, sets the discount rate text and takes the rows. Open clicks the first button and gets
 * the window from the investment tab. The tests read the window's charts 1 to 4 (flows, cumulative
 * discounted value, benefit-cost and NPV profile) through their models, and check its labels, the
 * messages shown when there is nothing to chart, the chart type options and the size written to
 * settings on close.
 */
#include "investment_fixture.h"

#include "common/chart/chart_view.h"
#include "investment/cash_flow_chart_window.h"
#include "settings/settings_store.h"
#include "settings/window_geometry.h"

#include <QRadioButton>

namespace {

class CashFlowChartWindowTest : public InvestmentFixture {
protected:
    // Writes flow k into row k + 1, column 1 of the first view's sheet, so the rows taken are 1
    // through flows.size(). The rate text is set before TakeRows, so the rows are taken with that
    // rate in the field.
    void Take(const std::vector<double>& flows, const char* rate = "10")
    {
        Sheet& sheet = View(0)->GetSheet();
        for (size_t k = 0; k < flows.size(); ++k)
            sheet.SetNumber(int(k) + 1, 1, flows[k]);
        Find<QLineEdit>("txtDiscRate")->setText(QString::fromLatin1(rate));
        Page().TakeRows(1, int(flows.size()));
    }
    CashFlowChartWindow* Open()
    {
        buttons->Button(0)->click();
        return tab->CashFlowChart();
    }
    // Reads series 0 of every row. A missing value reads as -99999, which none of the expected
    // flows equals, so a gap makes the comparison fail.
    static std::vector<double> Values(const ChartModel& chart)
    {
        std::vector<double> values;
        for (int row = 0; row < chart.Rows(); ++row)
            values.push_back(chart.Value(row, 0).value_or(-99999));
        return values;
    }
    QLabel* Label(CashFlowChartWindow* window, const char* name) const
    {
        return window->findChild<QLabel*>(QString::fromLatin1(name));
    }
};

TEST_F(CashFlowChartWindowTest, NothingToChartBeforeACalculation)
{
    buttons->Button(0)->click();
    tabs.tabMain->setCurrentIndex(MainTabs::Investment);
    menus.mnuChart->trigger();
    // Both the button click and the Chart menu run with nothing calculated, and each of them gives
    // one plain OK message.
    ASSERT_EQ(services.messages.size(), 2);
    for (const auto& message : services.messages) {
        EXPECT_EQ(message.text, QStringLiteral("No charts. Enter cash flows data and select range to run DCFROR calculation."));
        EXPECT_EQ(message.icon, DesktopServices::Icon::None);
        EXPECT_EQ(message.buttons, DesktopServices::Buttons::Ok);
    }
    EXPECT_EQ(tab->CashFlowChart(), nullptr);
    // On another tab View "&Chart" belongs to the loan charts.
    tabs.tabMain->setCurrentIndex(MainTabs::Loan);
    menus.mnuChart->trigger();
    // The count stays at 2, so the loan tab's chart command adds no message.
    EXPECT_EQ(services.messages.size(), 2);
}

TEST_F(CashFlowChartWindowTest, CumulativeDcfCrossesZeroAtThePayback)
{
    struct Example {
        std::vector<double> flows;
        std::vector<double> cumulative;  // to the cent
        const char* payback;
    };
    // Traced for the first set: -1000 + 500 / 1.1 = -545.45, then -545.45 + 500 / 1.21 = -132.23.
    // The second set stays below zero through its last row, so its payback label reads N/A.
    const Example examples[] = {
        {{-1000, 500, 500, 500}, {-1000, -545.45, -132.23, 243.43}, "Payback Year = 3.35"},
        {{-1000, 300, 400, 500}, {-1000, -727.27, -396.69, -21.04}, "Payback Year = N/A"},
    };
    for (const Example& e : examples) {
        Take(e.flows);
        CashFlowChartWindow* window = Open();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("DCFROR"));
        const ChartModel& cumulative = window->Chart(2)->Model();
        ASSERT_EQ(cumulative.Rows(), 4);
        for (int row = 0; row < 4; ++row) {
            // A tolerance of 0.005 matches the cumulative values to the cent.
            EXPECT_NEAR(*cumulative.Value(row, 0), e.cumulative[size_t(row)], 0.005) << row;
            EXPECT_EQ(cumulative.RowLabel(row), QString::number(row + 1));
        }
        EXPECT_EQ(Values(window->Chart(1)->Model()), e.flows);
        EXPECT_EQ(Label(window, "lbPayback")->text(), QString::fromLatin1(e.payback));
        window->close();
    }
}

TEST_F(CashFlowChartWindowTest, BenefitCostChartAndLabel)
{
    Take({-1000, 500, 500, 500});
    CashFlowChartWindow* window = Open();
    const ChartModel& bc = window->Chart(3)->Model();
    ASSERT_EQ(bc.Rows(), 1);
    EXPECT_EQ(bc.SeriesLabel(0), QStringLiteral("Cost"));
    EXPECT_EQ(bc.SeriesLabel(1), QStringLiteral("Benefit"));
    EXPECT_NEAR(*bc.Value(0, 0), 1000.0, 1e-9);
    // Benefit is the present worth of the revenues, 500 / 1.1 + 500 / 1.21 + 500 / 1.331 =
    // 1243.43. The label rounds this to whole dollars and gives the ratio as 1243.43 / 1000 =
    // 1.24.
    EXPECT_NEAR(*bc.Value(0, 1), 1243.43, 0.005);
    EXPECT_EQ(Label(window, "lbBC")->text(),
              QStringLiteral("Present Worth Cost = $1,000; Present Worth Rev = $1,243; Benefit-Cost Ratio = 1.24"));
}

// Roots 10 % and 20 %: the profile's rows run from below 0 % to above 20 %,
// its two root rows read NPV 0 and say so in their labels, and it follows
// the next set taken.
TEST_F(CashFlowChartWindowTest, NpvProfileRunsThroughEveryRoot)
{
    // With x = 1 + r, the NPV is zero where -100x^2 + 230x - 132 = 0, that is at x = 1.1 and x =
    // 1.2.
    Take({-100, 230, -132});
    CashFlowChartWindow* window = Open();
    const ChartModel& profile = window->Chart(4)->Model();
    EXPECT_EQ(profile.SeriesLabel(0), QStringLiteral("NPV"));
    EXPECT_EQ(profile.Type(), ChartType::Line);
    QStringList roots;
    for (int row = 0; row < profile.Rows(); ++row) {
        if (profile.RowLabel(row).endsWith(QStringLiteral(" root"))) {
            roots << profile.RowLabel(row);
            EXPECT_EQ(profile.Value(row, 0).value_or(-1.0), 0.0);
        }
    }
    EXPECT_EQ(roots, QStringList({"10.00% root", "20.00% root"}));
    EXPECT_EQ(profile.RowLabel(0), QStringLiteral("0.00%"));
    // At 0 % the NPV is the plain sum, -2.
    EXPECT_NEAR(profile.Value(0, 0).value_or(0.0), -2.0, 1e-9);

    // The profile reference from the first set is read again. At 0 % the new set sums to -1000 +
    // 1100 = 100.
    Take({-1000, 1100});
    ASSERT_GT(profile.Rows(), 0);
    EXPECT_NEAR(profile.Value(0, 0).value_or(0.0), 100.0, 1e-9);

    // Closed, the profile waits for the window to show again, then follows.
    window->close();
    Take({-100, 230, -132});
    Open();
    EXPECT_NEAR(profile.Value(0, 0).value_or(0.0), -2.0, 1e-9);
    // This option button switches the profile chart from line to bar.
    window->findChild<QRadioButton*>(QStringLiteral("optChartType4(1)"))->click();
    EXPECT_EQ(profile.Type(), ChartType::Bar);
}

TEST_F(CashFlowChartWindowTest, HiddenChartsFollowEveryRecalculation)
{
    Take({-1000, 500, 500, 500});
    CashFlowChartWindow* window = Open();
    window->close();
    // A rate change while the window is closed refills it.
    Find<QLineEdit>("txtDiscRate")->setText(QStringLiteral("0"));
    // At 0 % the cumulative value at the last row is the plain sum, -1000 + 500 * 3 = 500.
    EXPECT_NEAR(*window->Chart(2)->Model().Value(3, 0), 500.0, 1e-9);
    // Once a chart window was closed, opening runs the NPV pass again: a flow
    // edited after the range was taken counts.
    View(0)->GetSheet().SetNumber(4, 1, 900);
    Open();
    EXPECT_NEAR(*window->Chart(2)->Model().Value(3, 0), 900.0, 1e-9);
    // The page also shows the edited flow as 900.00.
    EXPECT_EQ(Cell(1, 2, 2), QStringLiteral("900.00"));
}

TEST_F(CashFlowChartWindowTest, TypeOptionsAndGeometry)
{
    Take({-1000, 500, 500, 500});
    CashFlowChartWindow* window = Open();
    // An empty settings sub-key gives 5600 x 4600 twips.
    EXPECT_EQ(window->size(), QSize(TwipsToPixels(5600), TwipsToPixels(4600)));
    EXPECT_EQ(window->Chart(1)->Model().Type(), ChartType::Bar);
    window->findChild<QRadioButton*>(QStringLiteral("optChartType(1)"))->click();
    EXPECT_EQ(window->Chart(1)->Model().Type(), ChartType::Line);
    window->findChild<QRadioButton*>(QStringLiteral("optChartType2(1)"))->click();
    EXPECT_EQ(window->Chart(2)->Model().Type(), ChartType::Line);
    // After the type switches, chart 1 still shows no legend.
    EXPECT_FALSE(window->Chart(1)->Model().Legend());

    window->resize(500, 400);
    window->close();
    // Closing the window stores its last size under the frmChartCF key.
    EXPECT_EQ(settings->GetRegValue(u"frmChartCF", u"WIDTH"), QStringLiteral("500"));
    EXPECT_EQ(settings->GetRegValue(u"frmChartCF", u"HEIGHT"), QStringLiteral("400"));
}

}  // namespace
