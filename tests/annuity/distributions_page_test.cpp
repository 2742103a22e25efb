#include "annuity/distributions_page.h"

#include "annuity_fixture.h"
#include "common/numbers/typed_field.h"

#include <array>

namespace {

class DistributionsPageTest : public AnnuityFixture {
protected:
    void SetUp() override
    {
        AnnuityFixture::SetUp();
        tabs.tabAnn->setCurrentIndex(1);
    }
    void Fill(const char* pv, const char* payout, const char* rate, const char* years)
    {
        for (auto [name, text] : {std::pair{"txtPV_d", pv}, std::pair{"txtEachDep_d", payout},
                                  std::pair{"txtInstRate_d", rate}, std::pair{"txtNumYears_d", years}})
            if (!Locked(name))
                Type(name, QString::fromLatin1(text));
    }
};

// Payout W = P i (1+i)^n / ((1+i)^(n+1) - (1+i)), payouts at the beginning
// of each period: 100,000 at 6 % over n = 99, 96 monthly and 8 yearly payouts.
TEST_F(DistributionsPageTest, PayoutOverFractionalYears)
{
    Click("optCalculated_dd(0)");
    EXPECT_TRUE(Locked("txtEachDep_d"));
    EXPECT_TRUE(Yellow("txtEachDep_d"));
    EXPECT_FALSE(Locked("txtNumYears_d"));
    struct Case {
        const char* years;
        const char* period;
        const char* payout;
        int rows;           // grid rows, heading included
        const char* last;   // the closing row
    };
    const Case cases[] = {
        {"8.25", "Monthly (12)", "1,276.73", 10, "9\t3,830.19\t.00"},     // 8 years and 3 payouts
        {"8", "Monthly (12)", "1,307.60", 9, "8\t15,691.26\t.00"},        // 7 years and 12 payouts
        {"8.4", "Annually (1)", "15,192.07", 9, "8\t15,192.07\t.00"},     // 8 payouts, no ninth row
    };
    for (const Case& c : cases) {
        Choose("cboDepPerYear_d", QString::fromLatin1(c.period));
        Fill("100,000", "", "6", c.years);
        ClickCalc(16);
        EXPECT_EQ(Text("txtEachDep_d"), QString::fromLatin1(c.payout)) << c.years;
        ASSERT_EQ(Rows(), c.rows) << c.years;
        EXPECT_EQ(Row(c.rows - 1), QString::fromLatin1(c.last)) << c.years;
        EXPECT_EQ(Cell(1, 0), QStringLiteral("1"));
        EXPECT_EQ(Text("lbFix(73)"), QStringLiteral("# of Years = ") + QString::fromLatin1(c.years));
    }
    EXPECT_EQ(Row(0), QStringLiteral("Year\tAnnual Payouts\tBalance"));
    EXPECT_EQ(Text("lblGridTitle"), QStringLiteral("Distributions"));
    // Zero interest: P / n.
    Choose("cboDepPerYear_d", QStringLiteral("Monthly (12)"));
    Fill("12,000", "", "", "10");
    ClickCalc(16);
    EXPECT_EQ(Text("txtEachDep_d"), QStringLiteral("100.00"));
    EXPECT_EQ(Row(10), QStringLiteral("10\t1,200.00\t.00"));
    // An empty present value pays nothing; years of 0 give no payout period.
    for (const char* years : {"10", "0"}) {
        Fill("", "", "6", years);
        ClickCalc(16);
        EXPECT_EQ(Text("txtEachDep_d"), QStringLiteral(".00")) << years;
    }
    EXPECT_EQ(Rows(), 1);
    // Past 32,767 payouts there is no payout.
    Fill("12,000", "", "6", "1e308");
    ClickCalc(16);
    EXPECT_EQ(Text("txtEachDep_d"), QStringLiteral("N/A"));
    EXPECT_EQ(Rows(), 1);
}

// A payout from "$100,000" at "6%" over 8 years reads as 100,000 at 6 %
// (1,307.60 a month, as above); a rate that cannot be read marks its field
// and shows no payout and no schedule.
TEST_F(DistributionsPageTest, TypedNumbersReadAsMeantOrMarked)
{
    Click("optCalculated_dd(0)");
    Choose("cboDepPerYear_d", QStringLiteral("Monthly (12)"));
    Find<QLineEdit>("txtPV_d")->setText(QStringLiteral("$100,000"));
    Find<QLineEdit>("txtInstRate_d")->setText(QStringLiteral("6%"));
    Find<QLineEdit>("txtNumYears_d")->setText(QStringLiteral("8"));
    ClickCalc(16);
    EXPECT_EQ(Text("txtEachDep_d"), QStringLiteral("1,307.60"));
    EXPECT_EQ(Rows(), 9);

    Find<QLineEdit>("txtInstRate_d")->setText(QStringLiteral("6 percent"));
    ClickCalc(16);
    EXPECT_TRUE(IsMarkedUnreadable(Find<QLineEdit>("txtInstRate_d")));
    EXPECT_FALSE(IsMarkedUnreadable(Find<QLineEdit>("txtPV_d")));
    EXPECT_EQ(Text("txtEachDep_d"), QString());
    EXPECT_EQ(Rows(), 1);
}

TEST_F(DistributionsPageTest, TimeAPayoutLasts)
{
    EXPECT_TRUE(Yellow("txtNumYears_d"));
    EXPECT_FALSE(Locked("txtNumYears_d"));  // nothing locked before the first switch
    EXPECT_EQ(buttons->Button(16)->statusTip(),
              QStringLiteral("Calculate the Time length based on the Payout Amount for each period"));
    // Nothing typed: only the headings.
    ClickCalc(16);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Text("txtNumYears_d"), QString());

    // ln(W v / (W v - i P)) / ln v = 137.98 months of 1,000 from 100,000 at 6 %.
    Fill("100,000", "1,000", "6", "");
    ClickCalc(16);
    EXPECT_EQ(Text("txtNumYears_d"), QStringLiteral("11.498"));
    ASSERT_EQ(Rows(), 13);
    EXPECT_EQ(Cell(11, 1), QStringLiteral("12,000.00"));
    EXPECT_EQ(Cell(12, 0), QStringLiteral("12"));
    EXPECT_EQ(Cell(12, 2), QStringLiteral(".00"));
    EXPECT_EQ(Grid().Cell(12, 0).align, CellAlign::Center);
    EXPECT_EQ(Grid().Cell(12, 1).align, CellAlign::Right);
    // The last year pays what is left with its interest: 1,000 at the start
    // of each month while the balance covers it, then the rest.
    double balance = QLocale::c().toDouble(QString(Cell(11, 2)).remove(u','));
    double lastYear = 0;
    while (balance > 0) {
        const double payout = std::min(balance, 1000.0);
        lastYear += payout;
        balance = (balance - payout) * 1.005;
    }
    EXPECT_NEAR(QLocale::c().toDouble(QString(Cell(12, 1)).remove(u',')), lastYear, 0.011);

    // Zero interest: the whole periods in P / W.
    Fill("1,000", "300", "", "");
    ClickCalc(16);
    EXPECT_EQ(Text("txtNumYears_d"), QStringLiteral(".250"));
    EXPECT_EQ(Row(1), QStringLiteral("1\t1,000.00\t.00"));
}

TEST_F(DistributionsPageTest, GrowingBalanceShowsNA)
{
    EXPECT_FALSE(Find<QLabel>("lbNA2")->isVisible());
    // Below the interest, none, and the interest itself (1 % of 101,000 is
    // 1,010, paid 1,000 at the start of the month and 10 of interest on it).
    const std::array<std::array<const char*, 3>, 3> cases{
        {{"100,000", "400", "6"}, {"100,000", "", "6"}, {"101,000", "1,000", "12"}}};
    for (const auto& [pv, payout, rate] : cases) {
        Fill(pv, payout, rate, "");
        ClickCalc(16);
        EXPECT_EQ(Text("txtNumYears_d"), QStringLiteral("N/A")) << payout;
        EXPECT_TRUE(Find<QLabel>("lbNA2")->isVisible());
        EXPECT_EQ(Rows(), 61) << payout;  // 60 years, no closing row
        EXPECT_EQ(Cell(60, 0), QStringLiteral("60"));
    }
    // Switching to the payout: the years have nothing to give back.
    Click("optCalculated_dd(0)");
    EXPECT_EQ(Text("txtNumYears_d"), QString());
    EXPECT_FALSE(Find<QLabel>("lbNA2")->isVisible());
    // A payout lasting longer than 60 years shows 60 of them.
    Click("optCalculated_dd(1)");
    Fill("100,000", "510", "6", "");
    ClickCalc(16);
    EXPECT_EQ(Text("txtNumYears_d"), QStringLiteral("61.982"));
    EXPECT_EQ(Rows(), 61);
}

TEST_F(DistributionsPageTest, SwitchingPutsTheLastTextsBack)
{
    Fill("100,000", "1,000", "6", "");
    ClickCalc(16);
    const QString years = Text("txtNumYears_d");
    Click("optCalculated_dd(0)");
    EXPECT_EQ(Text("txtEachDep_d"), QString());
    EXPECT_EQ(Text("txtNumYears_d"), years);
    EXPECT_EQ(buttons->Button(16)->statusTip(),
              QStringLiteral("Calculate the Amount of each Payout based on the Time length"));
    Type("txtNumYears_d", QStringLiteral("10"));
    ClickCalc(16);
    EXPECT_EQ(Text("txtEachDep_d"), QStringLiteral("1,104.68"));
    Click("optCalculated_dd(1)");
    EXPECT_EQ(Text("txtNumYears_d"), QString());
    EXPECT_EQ(Text("txtEachDep_d"), QStringLiteral("1,104.68"));
    EXPECT_FALSE(Locked("txtEachDep_d"));
    EXPECT_TRUE(Locked("txtNumYears_d"));
    // A different payout period recalculates at once.
    Choose("cboDepPerYear_d", QStringLiteral("Quarterly (4)"));
    EXPECT_EQ(Text("txtNumYears_d"), QStringLiteral("N/A"));  // 1,104.68 a quarter is below the interest
}

TEST_F(DistributionsPageTest, ClearAsksThenResets)
{
    Click("cmdClear(4)");
    EXPECT_TRUE(services.messages.isEmpty());
    Click("optCalculated_dd(0)");
    Choose("cboDepPerYear_d", QStringLiteral("Weekly (52)"));
    Fill("100,000", "", "6", "5");
    ClickCalc(16);
    services.answers.enqueue(DesktopServices::Answer::Cancel);
    Click("cmdClear(4)");
    EXPECT_EQ(Text("txtPV_d"), QStringLiteral("100,000"));
    services.answers.enqueue(DesktopServices::Answer::Yes);
    Click("cmdClear(4)");
    ASSERT_EQ(services.messages.size(), 2);
    EXPECT_EQ(services.messages[1].text, QStringLiteral("Reset all fields?"));
    for (const char* name : {"txtPV_d", "txtEachDep_d", "txtInstRate_d", "txtNumYears_d"})
        EXPECT_EQ(Text(name), QString()) << name;
    EXPECT_EQ(Find<QComboBox>("cboDepPerYear_d")->currentIndex(), 0);
    EXPECT_TRUE(Find<QRadioButton>("optCalculated_dd(1)")->isChecked());
    EXPECT_TRUE(Locked("txtNumYears_d"));
    EXPECT_FALSE(Locked("txtEachDep_d"));
    EXPECT_EQ(Rows(), 1);
    // Monthly again: 12,000 over 1 year at no interest pays 1,000.
    Click("optCalculated_dd(0)");
    Fill("12,000", "", "", "1");
    ClickCalc(16);
    EXPECT_EQ(Text("txtEachDep_d"), QStringLiteral("1,000.00"));
}

}  // namespace
