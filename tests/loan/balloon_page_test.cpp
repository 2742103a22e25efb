#include "loan/balloon_page.h"

#include "common/numbers/typed_field.h"
#include "loan/balloon_schedule.h"
#include "loan_tab_fixture.h"

#include <QCheckBox>
#include <QUndoStack>

namespace {

using namespace BalloonCol;
using Answer = DesktopServices::Answer;

const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);

class BalloonPageTest : public LoanTabFixture {
protected:
    void SetUp() override
    {
        LoanTabFixture::SetUp();
        harness->tabs.tabLoan0->setCurrentIndex(1);
    }

    // Types the given fields (empty ones are left alone), then Calc.
    void Balloon(const QString& amount, const QString& rate, const QString& term, const QString& payment,
                 const QString& balloon)
    {
        const std::pair<const char*, QString> fields[] = {
            {"txtP2", amount}, {"txtI2", rate}, {"txtN2", term}, {"txtA2", payment}, {"txtB", balloon}};
        for (const auto& [name, text] : fields)
            if (!text.isEmpty())
                Type(name, text);
        ClickButton(18);
    }
    Sheet& Schedule() { return SheetOf(9); }
};

TEST_F(BalloonPageTest, PaymentOfTheExampleLoan)
{
    Balloon("100000", "6", "5", {}, "50000");
    EXPECT_EQ(Text("txtA2"), QStringLiteral("1,216.64"));
    EXPECT_EQ(Background("txtA2"), kYellow);
    EXPECT_EQ(Background("txtP2"), kWhite);
    EXPECT_EQ(Text("lblN(4)"), QStringLiteral("60  Months"));
    EXPECT_EQ(Text("lblN(5)"),
              QStringLiteral("Effective loan principal = $62,931; Additional final payment = $50,000"));
    // The leaving of the fields reformatted what was typed.
    EXPECT_EQ(Text("txtP2"), QStringLiteral("100,000.00"));
    EXPECT_EQ(Text("txtB"), QStringLiteral("50,000.00"));

    EXPECT_EQ(Schedule().MaxRow(), 60);
    EXPECT_NEAR(Schedule().Number(60, Balance), 0.0, 1e-6);
    EXPECT_NEAR(Schedule().Number(1, Helper), 0.005, 1e-15);
    EXPECT_EQ(Schedule().ShownText(1, Payment), QStringLiteral("1,216.64"));
    EXPECT_TRUE(harness->services.messages.isEmpty());
    EXPECT_TRUE(harness->tabs.tabBalloon->widget(0)->isAncestorOf(harness->buttons->Button(18)));
    EXPECT_TRUE(harness->tabs.tabBalloon->widget(0)->isAncestorOf(harness->buttons->Button(17)));
}

TEST_F(BalloonPageTest, EachFieldSolved)
{
    struct Case {
        const char* what;
        QString amount, rate, term, payment, balloon;
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"amount from payment and balloon", {}, "6", "5", "1216.6400764714", "50000", "txtP2", "100,000.00"},
        {"balloon from amount and payment", "100000", "6", "5", "1000", {}, "txtB", "65,114.98"},
        {"payment at rate 0, rate left empty", "100000", {}, "5", {}, "40000", "txtA2", "1,000.00"},
        {"amount at rate 0", {}, "0", "5", "1000", "40000", "txtP2", "100,000.00"},
        {"balloon at rate 0", "100000", "0", "5", "1000", {}, "txtB", "40,000.00"},
        {"payment, balloon left empty becomes 0", "60000", "0", "5", {}, {}, "txtA2", "1,000.00"},
    };
    for (const Case& c : cases) {
        SetUp();
        Balloon(c.amount, c.rate, c.term, c.payment, c.balloon);
        EXPECT_EQ(Text(c.field), QString::fromLatin1(c.expected)) << c.what;
        EXPECT_EQ(Background(c.field), kYellow) << c.what;
        EXPECT_FALSE(Text("txtI2").isEmpty()) << c.what;
        EXPECT_EQ(Schedule().MaxRow(), 60) << c.what;
        EXPECT_NEAR(Schedule().Number(60, Balance), 0.0, 1e-6) << c.what;
    }
}

TEST_F(BalloonPageTest, EmptyRateBecomesZero)
{
    Balloon("100000", {}, "5", {}, "40000");
    EXPECT_EQ(Text("txtI2"), QStringLiteral("0"));
    EXPECT_EQ(Text("txtA2"), QStringLiteral("1,000.00"));
    EXPECT_EQ(Text("lblN(5)"),
              QStringLiteral("Effective loan principal = $60,000; Additional final payment = $40,000"));
}

TEST_F(BalloonPageTest, SemiAnnualPaymentsOverTenYears)
{
    Choose("cmboPeriodLoan(1)", 5);
    EXPECT_EQ(Text("lbA2"), QStringLiteral("Semi-annual Payment"));
    EXPECT_EQ(Find<QComboBox>("cboPeri2(1)")->itemText(1), QStringLiteral("Semi-annuals"));
    Balloon("100000", "8", "10", {}, "50000");
    EXPECT_EQ(Text("lblN(4)"), QStringLiteral("20  Semi-annuals"));
    EXPECT_EQ(Text("txtA2"), QStringLiteral("5,679.09"));
    EXPECT_EQ(Schedule().MaxRow(), 20);
    EXPECT_DOUBLE_EQ(Schedule().Number(1, Helper), 0.04);

    // The regular loan keeps its own caption.
    harness->tabs.tabLoan0->setCurrentIndex(0);
    Choose("cmboPeriodLoan(0)", 5);
    EXPECT_EQ(Text("lbA"), QStringLiteral("Semi-annualy Payment"));
}

TEST_F(BalloonPageTest, ListChangesRecalculateWhileTermOrRateIsThere)
{
    Balloon("100000", "6", "5", {}, "50000");
    // The term read in months: 5 periods.
    Choose("cboPeri2(1)", 1);
    EXPECT_EQ(Schedule().MaxRow(), 5);
    EXPECT_EQ(Text("lblN(4)"), QStringLiteral("5  Months"));
    // Quarterly, "Years" again: 20 quarters.
    Choose("cmboPeriodLoan(1)", 4);
    EXPECT_EQ(Text("lbA2"), QStringLiteral("Qarterly Payment"));
    EXPECT_EQ(Text("lblN(4)"), QStringLiteral("20  Quarters"));

    // Without term and rate a list change leaves everything alone.
    SetUp();
    Type("txtP2", QStringLiteral("1000"));
    Choose("cmboPeriodLoan(1)", 2);
    EXPECT_TRUE(Text("txtI2").isEmpty());
    EXPECT_TRUE(Text("lblN(4)").isEmpty());
}

TEST_F(BalloonPageTest, BadInput)
{
    // A term left empty: the message, the focus in the term field, nothing solved or lost.
    Balloon("100000", "6", {}, "1000", {});
    EXPECT_EQ(LastMessage(), QStringLiteral("You need to enter a number for the term period."));
    EXPECT_EQ(Text("txtB"), QString());
    EXPECT_EQ(Text("txtA2"), QStringLiteral("1,000.00"));
    EXPECT_EQ(Schedule().MaxRow(), 0);
    EXPECT_TRUE(Find<QLineEdit>("txtN2")->hasFocus());

    // An amount, payment and balloon of zero: nothing to calculate, nothing coloured.
    SetUp();
    Balloon("0", "6", "5", "0", "0");
    EXPECT_EQ(tab->Balloon().CalculatedField(), BalloonField::None);
    for (const char* name : {"txtP2", "txtA2", "txtB"})
        EXPECT_EQ(Background(name), kWhite) << name;
    EXPECT_TRUE(harness->services.messages.isEmpty());

    // A payment over no periods has no value.
    SetUp();
    Choose("cboPeri2(1)", 1);
    Balloon("100000", "6", "0", {}, "50000");
    EXPECT_EQ(Text("txtA2"), QStringLiteral("N/A"));
    EXPECT_EQ(Schedule().MaxRow(), 0);
    EXPECT_EQ(Text("lblN(5)"),
              QStringLiteral("Effective loan principal = $50,000; Additional final payment = $50,000"));

    // More than 6,001 periods: the payment is shown, then the message; labels and schedule stay.
    SetUp();
    Balloon("100000", "6", "5", {}, "50000");
    Set("txtN2", QStringLiteral("501"));
    ClickButton(18);
    EXPECT_EQ(LastMessage(), QStringLiteral("The number of periods exceeds 6000. The amortization table and payment "
                                            "sensitivity analyses will not be updated."));
    EXPECT_EQ(Schedule().MaxRow(), 60);
    EXPECT_EQ(Text("lblN(4)"), QStringLiteral("60  Months"));
    // 6,001 periods still build.
    Choose("cboPeri2(1)", 1);
    Set("txtN2", QStringLiteral("6001"));
    const int messages = Messages();
    ClickButton(18);
    EXPECT_EQ(Messages(), messages);
    EXPECT_EQ(Schedule().MaxRow(), 6001);
    EXPECT_FALSE(Text("txtA2").contains(QStringLiteral("nan"), Qt::CaseInsensitive));

    // Letters beep; "." in the term only while it reads in years.
    const int beeps = harness->services.beeps;
    Type("txtB", QStringLiteral("x"));
    Type("txtN2", QStringLiteral("."));
    EXPECT_EQ(harness->services.beeps, beeps + 2);

    // A pasted balloon that cannot be read is marked, never taken as 0:
    // no payment and no schedule until it is mended.
    SetUp();
    Balloon("100000", "6", "5", {}, "50000");
    Set("txtB", QStringLiteral("50.000,00x"));
    ClickButton(18);
    EXPECT_TRUE(IsMarkedUnreadable(Find<QLineEdit>("txtB")));
    EXPECT_EQ(Text("txtA2"), QString());
    EXPECT_EQ(Schedule().MaxRow(), 0);
    Set("txtB", QStringLiteral("$50,000"));
    ClickButton(18);
    EXPECT_FALSE(IsMarkedUnreadable(Find<QLineEdit>("txtB")));
    EXPECT_EQ(Text("txtA2"), QStringLiteral("1,216.64"));
    EXPECT_EQ(Schedule().MaxRow(), 60);
}

TEST_F(BalloonPageTest, CalculatedFieldFollowsTheChoice)
{
    Balloon({}, "6", "5", "1000", "20000");
    EXPECT_EQ(Background("txtP2"), kYellow);
    // All five hold values: the same field again, after an edit of the payment.
    Set("txtA2", QStringLiteral("1216.6400764714"));
    Set("txtB", QStringLiteral("50000"));
    ClickButton(18);
    EXPECT_EQ(Text("txtP2"), QStringLiteral("100,000.00"));
    // The balloon emptied: it is solved now, and the amount is an entry again.
    Set("txtB", QString());
    Set("txtA2", QStringLiteral("1000"));
    ClickButton(18);
    EXPECT_EQ(Text("txtB"), QStringLiteral("65,114.98"));
    EXPECT_EQ(Background("txtB"), kYellow);
    EXPECT_EQ(Background("txtP2"), kWhite);
}

TEST_F(BalloonPageTest, ClearAsksThenEmptiesTheFields)
{
    // Nothing typed: no question.
    Click("cmdClear(2)");
    EXPECT_TRUE(harness->services.messages.isEmpty());

    Balloon("100000", "6", "5", {}, "50000");
    harness->services.answers.enqueue(Answer::No);
    Click("cmdClear(2)");
    EXPECT_EQ(LastMessage(), QStringLiteral("Reset all fields?"));
    EXPECT_EQ(Text("txtA2"), QStringLiteral("1,216.64"));

    harness->services.answers.enqueue(Answer::Yes);
    Click("cmdClear(2)");
    for (const char* name : {"txtP2", "txtI2", "txtN2", "txtA2", "txtB"})
        EXPECT_TRUE(Text(name).isEmpty()) << name;
    EXPECT_EQ(Background("txtA2"), kWhite);
}

// After Clear the next run chooses again: five typed fields are all kept
// (nothing is calculated), not overwritten by the choice from before.
// A payment or balloon that comes out negative is said, not only shown.
TEST_F(BalloonPageTest, ClearForgetsTheChoiceAndNegativeResultsAreSaid)
{
    Balloon("100000", "6", "5", {}, "50000");
    EXPECT_EQ(Background("txtA2"), kYellow);
    harness->services.answers.enqueue(Answer::Yes);
    Click("cmdClear(2)");
    harness->services.messages.clear();
    Balloon("100000", "6", "5", "900", "60000");
    EXPECT_EQ(Text("txtA2"), QStringLiteral("900.00"));
    EXPECT_EQ(Text("txtB"), QStringLiteral("60,000.00"));
    for (const char* name : {"txtP2", "txtA2", "txtB"})
        EXPECT_EQ(Background(name), kWhite) << name;
    EXPECT_TRUE(harness->services.messages.isEmpty());

    struct Case {
        const char* payment;
        const char* balloon;
        const char* solved;   // the field's text
        const char* warning;  // start of the message, "" for none
    };
    // v = 1.005^60 = 1.34885: B = v 100,000 - (v - 1) A / 0.005, A = 0.005 (v 100,000 - B) / (v - 1).
    const Case cases[] = {
        {"3000", "", "-74,425.08", "The balloon payment comes out negative"},
        {"", "200000", "-933.28", "The payment comes out negative"},
        {"1000", "", "65,114.98", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.solved);
        harness->services.answers.enqueue(Answer::Yes);
        Click("cmdClear(2)");
        harness->services.messages.clear();
        Balloon("100000", "6", "5", QString::fromLatin1(c.payment), QString::fromLatin1(c.balloon));
        EXPECT_EQ(Text(*c.payment ? "txtB" : "txtA2"), QString::fromLatin1(c.solved));
        if (*c.warning) {
            ASSERT_EQ(harness->services.messages.size(), 1);
            EXPECT_TRUE(LastMessage().startsWith(QString::fromLatin1(c.warning))) << LastMessage().toStdString();
        } else {
            EXPECT_TRUE(harness->services.messages.isEmpty());
        }
    }
}

TEST_F(BalloonPageTest, FormulaPanelFollowsTheTermUnit)
{
    auto shown = [this](int k) { return !Find<QLabel>(qPrintable(QStringLiteral("lbFormula(%1)").arg(k)))->isHidden(); };
    EXPECT_FALSE(shown(7));
    Click("cmdF(1)");
    for (int k = 7; k <= 15; ++k)
        EXPECT_TRUE(shown(k)) << k;
    EXPECT_FALSE(Find<QWidget>("imgF(1)")->isHidden());
    EXPECT_EQ(Text("lbFormula(12)"), QStringLiteral("÷ 12"));
    EXPECT_EQ(Text("lbFormula(14)"), QStringLiteral("interest compounded every month"));

    Choose("cboPeri2(1)", 1);  // months: the notes go
    for (int k : {12, 13, 14})
        EXPECT_FALSE(shown(k)) << k;
    Click("cmdF(1)");  // off
    Click("cmdF(1)");  // on again with months: "(final payment)" stays hidden
    EXPECT_FALSE(shown(15));
    EXPECT_TRUE(shown(10));

    Choose("cmboPeriodLoan(1)", 6);  // yearly: empty notes
    EXPECT_TRUE(Text("lbFormula(12)").isEmpty());
    EXPECT_TRUE(Text("lbFormula(13)").isEmpty());
}

TEST_F(BalloonPageTest, ScheduleCopyTotalZoomAndDecimals)
{
    Balloon("100000", "6", "5", {}, "50000");
    SheetView* view = View(9);
    ASSERT_NE(view, nullptr);

    // Cumulative columns are hidden until asked for.
    EXPECT_TRUE(view->isColumnHidden(CumPrincipal - 1));
    Find<QCheckBox>("chkCumulative(1)")->setChecked(true);
    EXPECT_FALSE(view->isColumnHidden(CumPrincipal - 1));

    Click("cmdBtn(10)");
    const QStringList lines = harness->services.clipboard.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 60);
    EXPECT_EQ(lines[0].count(QLatin1Char('\t')), 6);
    EXPECT_TRUE(lines[59].endsWith(QStringLiteral("\t0.00")));
    harness->services.clipboard.clear();
    Item("PopupF1BookBallon", "mnuPopupF1BookBallon")->trigger();
    EXPECT_EQ(harness->services.clipboard.count(QStringLiteral("\r\n")), 60);

    // The total of twelve payments follows the Decimal menu.
    SelectAndRelease(view, {{1, Payment}, {12, Payment}});
    EXPECT_EQ(Text("txtSUM(2)"), QStringLiteral("$14,599.68"));
    harness->context->setDecimalPlaces(0);
    EXPECT_EQ(Text("txtSUM(2)"), QStringLiteral("$14,600"));
    EXPECT_EQ(Schedule().ShownText(1, Payment), QStringLiteral("1,217"));
    EXPECT_EQ(Schedule().SelectionText(), QStringLiteral("A1"));
    harness->context->setDecimalPlaces(2);

    const int zoom = view->Zoom();
    Click("cmdZoomPlus(1)");
    EXPECT_EQ(view->Zoom(), zoom + 5);
    for (int k = 0; k < 20; ++k)
        Click("cmdZoomMinus(1)");
    EXPECT_EQ(view->Zoom(), 60);
}

}  // namespace

namespace {

// Calc and Clear are steps: undo brings back the five fields, the yellow
// mark and the schedule that went with them.
TEST_F(BalloonPageTest, CalcAndClearAreTakenBackWithTheSchedule)
{
    QUndoStack* history = tab->Balloon().History();
    const int emptyRows = Schedule().MaxRow();
    Balloon("100000", "6", "5", {}, "50000");
    ASSERT_EQ(Text("txtA2"), QStringLiteral("1,216.64"));
    EXPECT_EQ(history->undoText(), QStringLiteral("Calc"));

    harness->services.answers.enqueue(Answer::Yes);
    Click("cmdClear(2)");
    ASSERT_EQ(Text("txtP2"), QString());
    history->undo();
    EXPECT_EQ(Text("txtP2"), QStringLiteral("100,000.00"));
    EXPECT_EQ(Text("txtA2"), QStringLiteral("1,216.64"));
    EXPECT_EQ(Background("txtA2"), kYellow);
    EXPECT_EQ(Schedule().MaxRow(), 60);

    history->undo();  // the Calc
    EXPECT_EQ(Text("txtA2"), QString());
    EXPECT_EQ(Text("lblN(4)"), QString());
    EXPECT_EQ(Schedule().MaxRow(), emptyRows);
    EXPECT_NE(Schedule().ShownText(1, Payment), QStringLiteral("1,216.64"));
    history->redo();
    EXPECT_EQ(Text("txtA2"), QStringLiteral("1,216.64"));
    EXPECT_EQ(Schedule().ShownText(1, Payment), QStringLiteral("1,216.64"));
}

}  // namespace
