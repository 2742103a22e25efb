#include "annuity/savings_page.h"

#include "annuity_fixture.h"
#include "common/numbers/typed_field.h"

namespace {

using SavingsPageTest = AnnuityFixture;

// Expected values: the closed forms A ((1+i)^n - 1) / i (end of period),
// (1+i) times that (beginning), P (1+i)^n for the opening balance, and
// P + n A at zero interest; 100 a month at 6 % for 30 years is the textbook
// 100,451.50.
TEST_F(SavingsPageTest, FutureValueOfLevelDeposits)
{
    struct Case {
        const char* pv;
        const char* deposit;
        const char* rate;
        const char* years;
        const char* timing;
        const char* futureValue;
        const char* totalDeposits;
    };
    const Case cases[] = {
        {"", "100", "6", "30", "End of Period", "100,451.50", "36,000.00"},
        {"", "100", "6", "30", "Beginning of Period", "100,953.76", "36,000.00"},
        {"10000", "200", "5", "20", "End of Period", "109,333.14", "58,000.00"},
        {"1,000", "100", "", "10", "End of Period", "13,000.00", "13,000.00"},  // zero interest: the deposits
        {"1,000", "100", "0", "10", "Beginning of Period", "13,000.00", "13,000.00"},
    };
    for (const Case& c : cases) {
        Choose("cboBegEndPeriod", QString::fromLatin1(c.timing));
        Type("txtPV", QString::fromLatin1(c.pv));
        Type("txtEachDep", QString::fromLatin1(c.deposit));
        Type("txtInstRate", QString::fromLatin1(c.rate));
        Type("txtNumYears", QString::fromLatin1(c.years));
        ClickCalc(13);
        const int years = QString::fromLatin1(c.years).toInt();
        EXPECT_EQ(Text("txtFV"), QString::fromLatin1(c.futureValue)) << c.timing << " " << c.deposit;
        ASSERT_EQ(Rows(), years + 1) << c.deposit;
        EXPECT_EQ(Cell(years, 0), QString::number(years));
        EXPECT_EQ(Cell(years, 2), QString::fromLatin1(c.totalDeposits));
        EXPECT_EQ(Cell(years, 3), QString::fromLatin1(c.futureValue));
        EXPECT_EQ(Text("lblGridTitle"), QStringLiteral("Savings"));
        EXPECT_EQ(Text("lbFix(73)"), QStringLiteral("# of Years = ") + QString::fromLatin1(c.years));
    }
    EXPECT_EQ(Row(0), QStringLiteral("Year\tAnnual Deposits\tTotal Deposits\tActual Value"));
}

TEST_F(SavingsPageTest, DepositAndTimeForATarget)
{
    Choose("cboBegEndPeriod", QStringLiteral("End of Period"));
    Click("optCalculated(0)");
    struct DepositCase {
        const char* pv;
        const char* rate;
        const char* years;
        const char* fv;
        const char* deposit;
    };
    // (FV - PV) / n at zero interest; the closed form inverted otherwise.
    for (const DepositCase& c : {DepositCase{"1,000", "", "10", "13,000", "100.00"},
                                 DepositCase{"", "6", "30", "100,451.50", "100.00"},
                                 DepositCase{"", "6", "", "100,451.50", "N/A"}}) {  // no years: no deposit
        Type("txtPV", QString::fromLatin1(c.pv));
        Type("txtInstRate", QString::fromLatin1(c.rate));
        Type("txtNumYears", QString::fromLatin1(c.years));
        Type("txtFV", QString::fromLatin1(c.fv));
        ClickCalc(13);
        EXPECT_EQ(Text("txtEachDep"), QString::fromLatin1(c.deposit)) << c.fv << " " << c.years;
    }
    EXPECT_EQ(Rows(), 1);  // and no schedule

    Click("optCalculated(1)");
    struct YearsCase {
        const char* pv;
        const char* rate;
        const char* deposit;
        const char* fv;
        const char* years;
        int rows;
        const char* note;  // start of lbNA1, "" when it is hidden
    };
    // Zero interest: the whole periods in (FV - PV) / A, 120.5 giving 120.
    // At 6 %: ln 2 / ln 1.005 = 138.98 months, 11.58 years, shown in 12 rows.
    // A balance that moves away from the target never reaches it (N/A and
    // why); a target it is past already is reached (0 years and a note); a
    // lower target that withdrawals come down to takes 10.84 months.
    const YearsCase cases[] = {
        {"1,000", "", "-10", "2,000", "N/A", 1, "N/A: the balance falls"},
        {"1,000", "6", "-10", "2,000", "N/A", 1, "N/A: the balance falls"},
        {"5,000", "6", "100", "1,000", ".00", 1, "Already reached"},
        {"1,000", "6", "-5", "2,000", "N/A", 1, "N/A: the deposits only make up for the interest"},
        {"2,000", "6", "-100", "1,000", ".90", 2, ""},
        {"1,000", "", "100", "13,050", "10.00", 11, ""},
        {"", "6", "100", "20,000", "11.58", 13, ""},
    };
    for (const YearsCase& c : cases) {
        SCOPED_TRACE(c.years);
        Type("txtPV", QString::fromLatin1(c.pv));
        Type("txtInstRate", QString::fromLatin1(c.rate));
        Type("txtEachDep", QString::fromLatin1(c.deposit));
        Type("txtFV", QString::fromLatin1(c.fv));
        ClickCalc(13);
        EXPECT_EQ(Text("txtNumYears"), QString::fromLatin1(c.years));
        EXPECT_EQ(Rows(), c.rows);
        const QLabel* note = Find<QLabel>("lbNA1");
        EXPECT_EQ(note->isVisible(), *c.note != 0);
        if (*c.note) {
            EXPECT_TRUE(note->text().startsWith(QString::fromLatin1(c.note))) << note->text().toStdString();
        }
    }
    EXPECT_EQ(Text("lbFix(73)"), QStringLiteral("# of Years = 11.58"));
    EXPECT_EQ(Cell(12, 0), QStringLiteral("12"));
}

TEST_F(SavingsPageTest, GrowingDeposits)
{
    // 1 % more with every deposit, 1,000 to start, 6 %: the year's deposits
    // sum 100 x 1.01^k over its deposits k (year 1 with the 1,000), and the
    // value is each deposit compounded on its own (3,978.66 after 2 years).
    Choose("cboBegEndPeriod", QStringLiteral("End of Period"));
    Type("txtPV", QStringLiteral("1000"));
    Type("txtEachDep", QStringLiteral("100"));
    Type("txtInstRate", QStringLiteral("6"));
    Type("txtNumYears", QStringLiteral("2"));
    Choose("cboDepositType", QStringLiteral("Percentage Increase"));
    EXPECT_TRUE(Find<QLineEdit>("txtIncreaseRate")->isVisible());
    EXPECT_FALSE(Find<QLineEdit>("txtIncreaseAmount")->isVisible());
    EXPECT_EQ(Text("lblIncreaseType"), QStringLiteral("Increase Rate:"));
    Type("txtIncreaseRate", QStringLiteral("1"));
    ClickCalc(13);
    EXPECT_EQ(Row(1), QStringLiteral("1\t2,268.25\t2,268.25\t") + Cell(1, 3));
    EXPECT_EQ(Row(2), QStringLiteral("2\t1,429.10\t3,697.35\t3,978.66"));
    EXPECT_EQ(Text("txtFV"), QStringLiteral("3,978.66"));
    // Once a year instead: every deposit of year 2 is 101.
    Click("optIncrease(1)");
    EXPECT_EQ(Cell(2, 1), QStringLiteral("1,212.00"));
    Click("optIncrease(0)");

    // 10 more every year at 12 deposits, no interest: 12 (A + (y-1) a).
    Choose("cboDepositType", QStringLiteral("Dollars Increase"));
    EXPECT_EQ(Text("lblIncreaseType"), QStringLiteral("Increase Amount:"));
    EXPECT_FALSE(Find<QLineEdit>("txtIncreaseRate")->isVisible());
    EXPECT_EQ(Text("txtIncreaseAmount"), QStringLiteral(".00"));  // "0" reformatted
    Type("txtPV", QString());
    Type("txtEachDep", QStringLiteral("200"));
    Type("txtInstRate", QString());
    Type("txtNumYears", QStringLiteral("3"));
    Type("txtIncreaseAmount", QStringLiteral("10"));
    Click("optIncrease(1)");  // runs the calculation
    EXPECT_EQ(Cell(1, 1), QStringLiteral("2,400.00"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("2,520.00"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("2,640.00"));
    EXPECT_EQ(Text("txtFV"), QStringLiteral("7,560.00"));
    // Per deposit instead: every deposit is 10 more than the one before.
    Click("optIncrease(0)");
    EXPECT_EQ(Cell(1, 1), QStringLiteral("3,060.00"));  // 12 x 200 + 10 x (0 + ... + 11)

    // An emptied increase field counts as no increase.
    Type("txtIncreaseAmount", QString());
    ClickCalc(13);
    EXPECT_EQ(Cell(3, 1), QStringLiteral("2,400.00"));

    Choose("cboDepositType", QStringLiteral("Level Deposits"));
    EXPECT_FALSE(Find<QWidget>("fmIncreaseType")->isVisible());
    EXPECT_FALSE(Find<QLabel>("lblIncreaseType")->isVisible());
}

TEST_F(SavingsPageTest, WholeYearsOnly)
{
    Type("txtEachDep", QStringLiteral("100"));
    Type("txtNumYears", QStringLiteral("8.75"));
    ClickCalc(13);
    EXPECT_EQ(Text("txtNumYears"), QStringLiteral("8"));
    EXPECT_EQ(Rows(), 9);
    EXPECT_EQ(Text("txtFV"), QStringLiteral("9,600.00"));
    // No years: the value is the opening balance.
    Type("txtPV", QStringLiteral("1,250"));
    Type("txtNumYears", QString());
    ClickCalc(13);
    EXPECT_EQ(Text("txtFV"), QStringLiteral("1,250.00"));
    EXPECT_EQ(Rows(), 1);
}

TEST_F(SavingsPageTest, SwitchingTheCalculatedFieldPutsTextsBack)
{
    EXPECT_TRUE(Yellow("txtFV"));
    EXPECT_FALSE(Locked("txtFV"));  // nothing locked before the first switch
    EXPECT_EQ(buttons->Button(13)->statusTip(), QStringLiteral("Calculate the Future Value"));
    Choose("cboBegEndPeriod", QStringLiteral("End of Period"));

    Type("txtEachDep", QStringLiteral("100"));
    Type("txtInstRate", QStringLiteral("6"));
    Type("txtNumYears", QStringLiteral("10"));
    ClickCalc(13);
    EXPECT_EQ(Text("txtFV"), QStringLiteral("16,387.93"));

    // To the deposit: it is calculated at once from the future value.
    Click("optCalculated(0)");
    EXPECT_TRUE(Locked("txtEachDep"));
    EXPECT_TRUE(Yellow("txtEachDep"));
    EXPECT_FALSE(Locked("txtFV"));
    EXPECT_FALSE(Yellow("txtFV"));
    EXPECT_FALSE(Find<QComboBox>("cboDepositType")->isEnabled());
    EXPECT_EQ(Text("txtEachDep"), QStringLiteral("100.00"));
    EXPECT_EQ(Text("txtNumYears"), QStringLiteral("10"));
    EXPECT_EQ(Text("txtFV"), QStringLiteral("16,387.93"));
    EXPECT_EQ(buttons->Button(13)->statusTip(),
              QStringLiteral("Calculate the Amount of each Deposit needed to reach the Future Value"));

    // To the years: calculated at once, the deposit put back.
    Click("optCalculated(1)");
    EXPECT_TRUE(Locked("txtNumYears"));
    EXPECT_FALSE(Locked("txtEachDep"));
    EXPECT_EQ(Text("txtNumYears"), QStringLiteral("10.00"));
    EXPECT_EQ(Text("txtEachDep"), QStringLiteral("100.00"));
    EXPECT_EQ(buttons->Button(13)->statusTip(), QStringLiteral("Calculate the time needed to reach the Future Value"));

    // Back to the future value: emptied, the whole years and the deposit put back.
    Click("optCalculated(2)");
    EXPECT_TRUE(Locked("txtFV"));
    EXPECT_TRUE(Find<QComboBox>("cboDepositType")->isEnabled());
    EXPECT_EQ(Text("txtFV"), QString());
    EXPECT_EQ(Text("txtNumYears"), QStringLiteral("10"));
    EXPECT_EQ(Text("txtEachDep"), QStringLiteral("100.00"));

    // A remembered years text that is no number is not put back.
    Type("txtNumYears", QStringLiteral("ten"));
    ClickCalc(13);
    EXPECT_EQ(Text("txtNumYears"), QStringLiteral("ten"));
    Click("optCalculated(0)");
    EXPECT_EQ(Text("txtNumYears"), QString());
    EXPECT_EQ(Text("txtEachDep"), QString());  // no years, no deposit
    EXPECT_FALSE(IsMarkedUnreadable(Find<QLineEdit>("txtNumYears")));  // its text went
    // An "N/A" does not stay in a field that becomes an entry: for the time
    // an empty deposit counts as 0.
    Click("optCalculated(1)");
    EXPECT_EQ(Text("txtEachDep"), QStringLiteral("0"));
}

// Only a future value that Calc worked out goes over, and it keeps going
// over until the user types into txtPV_d.
TEST_F(SavingsPageTest, FutureValueAndRateGoToTheDistributionsPage)
{
    Type("txtInstRate", QStringLiteral("6.5"));
    EXPECT_EQ(Text("txtInstRate_d"), QStringLiteral("6.5"));
    // A half-filled page recalculated by a list change carries nothing.
    Type("txtPV", QStringLiteral("1000"));
    Choose("cboDepPerYear", QStringLiteral("Quarterly (4)"));
    EXPECT_EQ(Text("txtFV"), QStringLiteral("1,000.00"));
    EXPECT_EQ(Text("txtPV_d"), QString());
    Choose("cboDepPerYear", QStringLiteral("Monthly (12)"));

    Type("txtEachDep", QStringLiteral("100"));
    Type("txtNumYears", QStringLiteral("10"));
    ClickCalc(13);
    const QString first = Text("txtFV");
    EXPECT_EQ(Text("txtPV_d"), first);
    // A new result replaces the one carried before.
    Type("txtNumYears", QStringLiteral("20"));
    ClickCalc(13);
    const QString second = Text("txtFV");
    EXPECT_NE(second, first);
    EXPECT_EQ(Text("txtPV_d"), second);
    // A list change after it does not overwrite it with its own figure.
    Type("txtEachDep", QStringLiteral("5"));
    Choose("cboBegEndPeriod", QStringLiteral("End of Period"));
    EXPECT_EQ(Text("txtPV_d"), second);
    // The rate always follows.
    Type("txtInstRate", QStringLiteral("4"));
    EXPECT_EQ(Text("txtInstRate_d"), QStringLiteral("4"));

    // What the user types there stays.
    Type("txtPV_d", QStringLiteral("7777"));
    ClickCalc(13);
    EXPECT_EQ(Text("txtPV_d"), QStringLiteral("7777"));
    // A typed future value is no result of Calc.
    Type("txtPV_d", QString());
    Click("optCalculated(0)");
    Type("txtFV", QStringLiteral("5000"));
    ClickCalc(13);
    EXPECT_EQ(Text("txtPV_d"), QString());
}

TEST_F(SavingsPageTest, ClearAsksThenResetsThePage)
{
    Click("cmdClear(3)");
    EXPECT_TRUE(services.messages.isEmpty());  // nothing to clear

    Type("txtPV", QStringLiteral("500"));
    Type("txtEachDep", QStringLiteral("100"));
    Type("txtNumYears", QStringLiteral("5"));
    Choose("cboDepPerYear", QStringLiteral("Quarterly (4)"));
    Choose("cboDepositType", QStringLiteral("Percentage Increase"));
    Click("optCalculated(1)");
    services.answers.enqueue(DesktopServices::Answer::No);
    Click("cmdClear(3)");
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("Reset all fields?"));
    EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Question);
    EXPECT_EQ(services.messages[0].buttons, DesktopServices::Buttons::YesNoCancel);
    EXPECT_EQ(Text("txtPV"), QStringLiteral("500.00"));

    services.answers.enqueue(DesktopServices::Answer::Yes);
    Click("cmdClear(3)");
    for (const char* name : {"txtPV", "txtEachDep", "txtInstRate", "txtNumYears", "txtFV"})
        EXPECT_EQ(Text(name), QString()) << name;
    EXPECT_EQ(Text("txtIncreaseRate"), QStringLiteral("0"));
    EXPECT_EQ(Text("txtIncreaseAmount"), QStringLiteral("0"));
    for (const char* name : {"cboDepositType", "cboDepPerYear", "cboBegEndPeriod"})
        EXPECT_EQ(Find<QComboBox>(name)->currentIndex(), 0) << name;
    EXPECT_TRUE(Find<QRadioButton>("optCalculated(2)")->isChecked());
    EXPECT_TRUE(Locked("txtFV"));
    EXPECT_FALSE(Locked("txtNumYears"));
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Text("lbFix(73)"), QStringLiteral("# of Years = "));
    // Monthly again.
    Type("txtEachDep", QStringLiteral("100"));
    Type("txtNumYears", QStringLiteral("1"));
    ClickCalc(13);
    EXPECT_EQ(Text("txtFV"), QStringLiteral("1,200.00"));
}

// Amounts and rates as people type them, in a full-stop and a comma locale:
// 1,000 opening and 100 a month at 6 % for 30 years grow to 106,474.08
// (100,451.50 from the deposits and 1,000 x 1.005^360). A text that cannot
// be read marks its field, and neither a future value nor a schedule shows.
TEST_F(SavingsPageTest, TypedNumbersReadAsMeantOrMarked)
{
    struct Case {
        QLocale locale;
        const char* pv;
        const char* rate;
        const char* fv;      // empty: nothing shown
        const char* marked;  // the field marked, or none
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const Case cases[] = {
        {us, "$1,000", "6%", "106,474.08", nullptr},
        {us, "1000", "6,0", "106,474.08", nullptr},
        {de, "1.000 €", "6 %", "106.474,08", nullptr},
        {de, "1000", "6.0", "106.474,08", nullptr},
        {us, "1,000", "six", "", "txtInstRate"},
        {de, "1,000", "6", "", "txtPV"},  // 1 or 1,000?
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale.name().toStdString() << ' ' << c.pv << ' ' << c.rate);
        QLocale::setDefault(c.locale);
        Choose("cboBegEndPeriod", QStringLiteral("End of Period"));
        Click("optCalculated(2)");
        Find<QLineEdit>("txtPV")->setText(QString::fromUtf8(c.pv));
        Find<QLineEdit>("txtEachDep")->setText(QStringLiteral("100"));
        Find<QLineEdit>("txtInstRate")->setText(QString::fromUtf8(c.rate));
        Find<QLineEdit>("txtNumYears")->setText(QStringLiteral("30"));
        ClickCalc(13);
        EXPECT_EQ(Text("txtFV"), QString::fromUtf8(c.fv));
        EXPECT_EQ(Rows(), c.marked ? 1 : 31);
        for (const char* name : {"txtPV", "txtEachDep", "txtInstRate", "txtNumYears"})
            EXPECT_EQ(IsMarkedUnreadable(Find<QLineEdit>(name)), c.marked && QByteArray(name) == c.marked) << name;
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(SavingsPageTest, AbsurdInputsShowNoNaN)
{
    struct Case {
        int calculated;  // optCalculated index
        const char* pv;
        const char* deposit;
        const char* rate;
        const char* years;
        const char* fv;
        const char* field;     // the calculated field
        const char* expected;  // its text
        int rows;
    };
    const Case cases[] = {
        {2, "", "100", "6", "1e308", "", "txtFV", "N/A", 1},
        {2, "", "100", "6", "2731", "", "txtFV", "N/A", 1},  // past 32,767 monthly deposits
        {2, "", "100", "-5", "10", "", "txtFV", "9,419.05", 11},  // deposits at the beginning
        {2, "", "100", "1e308", "30", "", "txtFV", "N/A", 31},
        {2, "", "100", "6", "-3", "", "txtFV", "N/A", 1},
        {0, "", "", "6", "1e308", "5000", "txtEachDep", "N/A", 1},
        {1, "", "100", "-5", "", "1,000,000", "txtNumYears", "N/A", 1},  // never reached at -5 %
        {1, "1000", "0", "", "", "5000", "txtNumYears", "N/A", 1},        // nothing makes it grow
        {1, "", "0.01", "6", "", "1e300", "txtNumYears", "11530.02", 1},  // too many years to show
    };
    for (const Case& c : cases) {
        Click(QStringLiteral("optCalculated(%1)").arg(c.calculated).toLatin1().constData());
        for (auto [name, text] : {std::pair{"txtPV", c.pv}, std::pair{"txtEachDep", c.deposit},
                                  std::pair{"txtInstRate", c.rate}, std::pair{"txtNumYears", c.years},
                                  std::pair{"txtFV", c.fv}})
            if (!Locked(name))
                Type(name, QString::fromLatin1(text));
        ClickCalc(13);
        EXPECT_EQ(Text(c.field), QString::fromLatin1(c.expected)) << c.years << " " << c.rate;
        EXPECT_EQ(Rows(), c.rows) << c.years << " " << c.rate;
        for (int row = 0; row < Rows(); ++row)
            for (int col = 0; col < Grid().Cols(); ++col)
                EXPECT_FALSE(Cell(row, col).contains(QStringLiteral("nan"), Qt::CaseInsensitive) ||
                             Cell(row, col).contains(QStringLiteral("inf"), Qt::CaseInsensitive))
                    << row << "," << col << ": " << Cell(row, col).toStdString();
    }
    // 2,730 years of monthly deposits is the longest schedule.
    Click("optCalculated(2)");
    Type("txtNumYears", QStringLiteral("2730"));
    Type("txtInstRate", QStringLiteral("1"));
    ClickCalc(13);
    EXPECT_EQ(Rows(), 2731);
    EXPECT_NE(Text("txtFV"), QStringLiteral("N/A"));
}

}  // namespace
