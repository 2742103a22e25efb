/*
 * Drives the loan tab through LoanTabFixture as a user would and checks what it shows. Typed
 * fields, the Calc button, combo boxes, checkboxes and sheet cells go in; field texts, colours,
 * read-only state, sheet cells, clipboard text, beeps and the harness's recorded messages come
 * out. Most tests type three of amount, rate, term and payment, press Calc, then check the fourth
 * field and the schedule on sheet 4. Sheets 5 to 7 hold the sensitivity tables and sheet 12 the
 * year summary. Loops over cases call SetUp again so each case starts on a fresh harness, and the
 * answer to a question box must be queued before the click that asks it.
 */
#include "loan/loan_tab.h"

#include "common/numbers/typed_field.h"
#include "loan/loan_entry_page.h"
#include "loan_tab_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QUndoStack>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Answer = DesktopServices::Answer;

// Monthly payment of the closed form P i / (1 - (1+i)^-n).
double MonthlyPayment(double amount, double annualPercent, double n)
{
    // The annual percent becomes a fraction per month: 7.5 / 1200 = 0.00625. A rate of 0 would
    // make the formula 0 / 0, so it is only called with nonzero rates.
    const double i = annualPercent / 1200.0;
    // For 200,000 at 7.5 % over 360 months this gives about 1,398.429017. The tests use it as the
    // unrounded reference payment.
    return amount * i / (1.0 - std::pow(1.0 + i, -n));
}

// Adds the helpers that fill the four loan fields, press Calc and type into sheet cells on top of
// the shared fixture.
class LoanTabTest : public LoanTabFixture {
protected:
    // Types the given fields in order (empty ones are left alone).
    void Loan(const QString& amount, const QString& rate, const QString& term, const QString& payment)
    {
        // The order is amount, rate, term, payment. The one left empty is the field Calc solves:
        // once the other three are typed, that field turns read-only and yellow.
        const std::pair<const char*, QString> fields[] = {
            {"txtP", amount}, {"txtI", rate}, {"txtN", term}, {"txtA", payment}};
        for (const auto& [name, text] : fields)
            if (!text.isEmpty())
                Type(name, text);
    }
    // Calc is button 8 of the harness's button strip.
    void Calc() { QTest::mouseClick(harness->buttons->Button(8), Qt::LeftButton); }
    // Types text into cell (row, col) of a view: select, type, Enter.
    void TypeInto(SheetView* view, int row, int col, const QString& text)
    {
        // Focus goes to the view first so that the key clicks reach it and not whatever field held
        // focus before.
        view->setFocus();
        // Row and column are counted from 1, as the Sheet accessors count them, while the model
        // counts from 0.
        view->setCurrentIndex(view->model()->index(row - 1, col - 1));
        for (QChar ch : text) {
            // The first key opens a cell editor, which takes the focus. The later keys must go to
            // that editor, so the target is looked up again for each character.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view;
            QTest::keyClick(target, ch.toLatin1());
        }
        // Return is sent only when an editor took the focus; it commits the typed value. With no
        // editor, nothing was typed into a cell and there is nothing to commit.
        if (QWidget* editor = QApplication::focusWidget(); editor && editor != view)
            QTest::keyClick(editor, Qt::Key_Return);
        // Lets the events queued by the commit be handled before the caller reads the sheet.
        QApplication::processEvents();
    }
};

// A 30-year loan of 200,000 at 7.5 %, with the monthly payment as the field to solve.
TEST_F(LoanTabTest, TypicalMortgage)
{
    Loan("200000", "7.5", "30", {});
    auto* txtA = Find<QLineEdit>("txtA");
    // Leaving txtA empty after typing the other three marks it as the result: read-only, yellow
    // background and a red label.
    EXPECT_TRUE(txtA->isReadOnly());
    EXPECT_EQ(txtA->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(Find<QLabel>("lbA")->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    Calc();
    // The reference payment 1,398.429017 is shown rounded to two places with a thousands
    // separator.
    EXPECT_EQ(Text("txtA"), QStringLiteral("1,398.43"));
    EXPECT_EQ(Text("lblN(0)"), QStringLiteral("360  Months"));
    // 30 years of monthly payments give 360 schedule rows.
    EXPECT_EQ(SheetOf(4).MaxRow(), 360);
    const QString summary = QStringLiteral("$200,000;  30 Years;  7.5%.");
    // The three sensitivity pages repeat one summary of amount, term and rate.
    for (const char* name : {"lblN(1)", "lblN(2)", "lblN(3)"})
        EXPECT_EQ(Text(name), summary) << name;
    EXPECT_EQ(Text("lblFixed(0)"), QStringLiteral("Fixed Term 30 Years   Payment Sensitivity"));
    EXPECT_EQ(Text("lblFixed(1)"), QStringLiteral("Fixed Loan $200,000   Payment Sensitivity"));
    EXPECT_EQ(Text("lblFixed(2)"), QStringLiteral("Fixed Interest Rate 7.5%   Payment Sensitivity"));
    EXPECT_EQ(Text("lblPeriUnit"), QStringLiteral("Months"));
    for (int sheet : {5, 6, 7})
        EXPECT_EQ(SheetOf(sheet).ShownText(8, 4), QStringLiteral("1,398.43")) << sheet;
    // Schedule columns run Date, Principal, cumulative principal, Interest, cumulative interest,
    // Payment, cumulative payment, Balance, extra principal. At row 360 the balance is 0 and the
    // cumulative principal is the whole loan.
    EXPECT_NEAR(SheetOf(4).Number(360, 8), 0.0, 0.01);
    EXPECT_NEAR(SheetOf(4).Number(360, 3), 200000, 0.01);
    // The cumulative payment matches 360 unrounded payments within 1e-6, so the schedule uses the
    // full payment and not the 1,398.43 shown.
    EXPECT_NEAR(SheetOf(4).Number(360, 7), 360 * MonthlyPayment(200000, 7.5, 360), 1e-6);
    // Calc, printing, the calculator button and the chart buttons work from the page.
    EXPECT_TRUE(harness->buttons->Button(7)->isEnabled());
    // The chart and print buttons on the page are enabled once a loan is computed, and button 6 of
    // the strip sits inside the entry page.
    EXPECT_TRUE(Find<QPushButton>("cmdBtn(7)")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("cmdBtn(5)")->isEnabled());
    EXPECT_TRUE(harness->tabs.tabLoan->widget(0)->isAncestorOf(harness->buttons->Button(6)));
}

// One case per field to solve, including rate 0 and loans that cannot be solved, where "N/A" is
// shown.
TEST_F(LoanTabTest, EachFieldSolved)
{
    struct Case {
        const char* what;
        QString amount, rate, term, payment;
        const char* field;
        QString expected;
    };
    // The full payment is typed with six places. On leaving txtA it reads back as 1,398.43, so the
    // solved amount comes out as 200,000.14 rather than 200,000.
    const double a = MonthlyPayment(200000, 7.5, 360);
    // Worked cases: at rate 0, 12,000 over 1 year is 12 payments of 1,000. 100 per month for 12
    // months cannot reach 200,000 at any rate. A payment of 1,000 on a loan of 100 has no term.
    // 200,000 x 1 % = 2,000 only covers the interest, so the loan never ends. A term of 0.05 years
    // is 0.6 months, which floors to 0 periods.
    const Case cases[] = {
        {"payment", "200000", "7.5", "30", {}, "txtA", "1,398.43"},
        // Leaving txtA for the Calc button shows it as 1,398.43, the amount read back.
        {"amount", {}, "7.5", "30", QString::number(a, 'f', 6), "txtP", "200,000.14"},
        {"term", "200000", "7.5", {}, QString::number(a, 'f', 6), "txtN", "30.00"},
        {"rate", "200000", {}, "30", QString::number(a, 'f', 6), "txtI", "7.500"},
        {"payment at rate 0", "12000", "0", "1", {}, "txtA", "1,000.00"},
        {"amount at rate 0", {}, "0", "1", "1000", "txtP", "12,000.00"},
        {"term at rate 0", "12000", "0", {}, "1000", "txtN", "1.00"},
        {"rate 0: n x A = P", "12000", {}, "1", "1000", "txtI", "0"},
        {"rate unreachable", "200000", {}, "1", "100", "txtI", "N/A"},
        {"term: P < A", "100", "5", {}, "1000", "txtN", "N/A"},
        {"term: P x i = A", "200000", "12", {}, "2000", "txtN", "N/A"},
        {"term floors to 0 periods", "1000", "5", "0.05", {}, "txtA", "N/A"},
        // A text that is no amount is marked, not taken as 0: no payment at all.
        {"amount with two points", "200.000.5", "7.5", "30", {}, "txtA", ""},
    };
    for (const Case& c : cases) {
        // SetUp builds a new harness and tab for each case, replacing the one held by the fixture,
        // so no case sees the fields of the one before.
        SetUp();
        Loan(c.amount, c.rate, c.term, c.payment);
        Calc();
        EXPECT_EQ(Text(c.field), c.expected) << c.what;
        // Whatever the outcome, the solved field stays read-only as the result field.
        EXPECT_TRUE(Find<QLineEdit>(c.field)->isReadOnly()) << c.what;
        // An unsolvable loan shows "N/A" quietly: no schedule, the summary label back at its
        // default text and no message box.
        if (c.expected == QStringLiteral("N/A")) {
            EXPECT_EQ(SheetOf(4).MaxRow(), 0) << c.what << ": no schedule without a loan";
            EXPECT_EQ(Text("lblN(1)"), QStringLiteral("Loan Summary")) << c.what;
            EXPECT_TRUE(harness->services.messages.isEmpty()) << c.what;
        }
    }
}

// A term of 2.5 years is 30 monthly periods.
TEST_F(LoanTabTest, TermUnitsAndPeriodCounts)
{
    Loan("12000", "6", "2.5", {});
    Calc();
    EXPECT_EQ(SheetOf(4).MaxRow(), 30);
    EXPECT_EQ(Text("lblN(0)"), QStringLiteral("30  Months"));

    // Months: "." beeps; a text with a point typed before still reads its whole part.
    Find<QLineEdit>("txtN")->setText(QStringLiteral("7.9"));
    // Index 1 of the unit box is Months. Switching recalculates at once and reads only the whole
    // part of "7.9", giving 7 rows.
    Choose("cboPeri2(0)", 1);
    EXPECT_EQ(SheetOf(4).MaxRow(), 7);
    const int beeps = harness->services.beeps;
    // In months a point is refused with a beep and the text stays as it was.
    Type("txtN", QStringLiteral("."));
    EXPECT_EQ(harness->services.beeps, beeps + 1);
    EXPECT_EQ(Text("txtN"), QStringLiteral("7.9"));

    // A grouped term reads whole: "1,560" is 1,560 months.
    Find<QLineEdit>("txtN")->setText(QStringLiteral("1,560"));
    Calc();
    EXPECT_EQ(SheetOf(4).MaxRow(), 1560);
}

// Amounts and rates as people type them, in a full-stop and a comma locale:
// each is read as meant, or its field is marked and no payment, table or
// schedule is shown until it is mended.
TEST_F(LoanTabTest, TypedNumbersReadAsMeantOrMarked)
{
    // Each case pairs a locale with an amount and a rate as typed. It gives the payment expected
    // in that locale's format, or the field that should be marked unreadable.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Case {
        const QLocale* locale;
        const char* amount;
        const char* rate;
        const char* payment;  // empty: nothing shown
        const char* marked;   // the field marked, or none
    };
    // Ambiguous texts are refused rather than guessed: in German "200,000" could be 200 or
    // 200,000, and in English "7,500" could be 7.5 % or 7,500 %.
    const Case cases[] = {
        {&us, "200,000", "7.5", "1,398.43", nullptr},
        {&us, "$200,000", "7,5", "1,398.43", nullptr},
        {&us, "200000", "7.5%", "1,398.43", nullptr},
        {&de, "200.000", "7.5", "1.398,43", nullptr},
        {&de, "200000 €", "7,5 %", "1.398,43", nullptr},
        {&de, "200,000", "7,5", "", "txtP"},  // 200 or 200,000?
        {&us, "200000", "abc", "", "txtI"},
        {&us, "200000", "7,500", "", "txtI"},  // 7.5 % or 7,500 %?
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale->name().toStdString() << ' ' << c.amount << ' ' << c.rate);
        SetUp();
        // SetUp resets the default locale to C, so the case's locale must be set after it.
        QLocale::setDefault(*c.locale);
        // Set replaces the whole text, as a paste would, so the key filter does not touch the
        // symbols and separators.
        Set("txtP", QString::fromUtf8(c.amount));
        Set("txtI", QString::fromUtf8(c.rate));
        Set("txtN", QStringLiteral("30"));
        emit Find<QLineEdit>("txtP")->editingFinished();  // leaving the field reformats an amount it reads
        if (c.marked) {
            // A marked field keeps the text as typed; only a field that is read gets reformatted.
            EXPECT_EQ(Text(c.marked), QString::fromUtf8(QByteArray(c.marked) == "txtP" ? c.amount : c.rate));
        }
        Calc();
        EXPECT_EQ(Text("txtA"), QString::fromUtf8(c.payment));
        // While a field is marked, Calc shows no payment and builds no schedule.
        EXPECT_EQ(SheetOf(4).MaxRow(), c.marked ? 0 : 360);
        for (const char* name : {"txtP", "txtI", "txtN", "txtA"}) {
            const bool marked = c.marked && QByteArray(name) == c.marked;
            // Only the unreadable field is marked, and its status tip quotes the text that could
            // not be read.
            EXPECT_EQ(IsMarkedUnreadable(Find<QLineEdit>(name)), marked) << name;
            if (marked) {
                EXPECT_TRUE(Find<QLineEdit>(name)->statusTip().contains(QString::fromUtf8(name == QByteArray("txtP") ? c.amount : c.rate)));
            }
        }
        if (c.marked) {
            // Mended, the mark goes and the loan is computed.
            Set(c.marked, QStringLiteral("200000"));
            if (QByteArray(c.marked) == "txtI")
                Set("txtI", QStringLiteral("7"));
            Calc();
            EXPECT_FALSE(IsMarkedUnreadable(Find<QLineEdit>(c.marked)));
            EXPECT_FALSE(Text("txtA").isEmpty());
            EXPECT_EQ(SheetOf(4).MaxRow(), 360);
        }
    }
    // Puts the C locale back, since the loop left the last case's locale as the default.
    QLocale::setDefault(QLocale::c());
}

TEST_F(LoanTabTest, SolvedTermRoundsTheSchedule)
{
    // A payment that pays off 200,000 in 359.6 months. The solved term, 359.6 / 12 = 29.97 years,
    // is shown to two places, while the schedule needs whole periods and has 360 rows.
    const double a = MonthlyPayment(200000, 7.5, 359.6);
    Loan("200000", "7.5", {}, QString::number(a, 'f', 8));
    Calc();
    EXPECT_EQ(Text("txtN"), QStringLiteral("29.97"));
    EXPECT_EQ(Text("lblN(0)"), QStringLiteral("360  Months"));
    EXPECT_EQ(SheetOf(4).MaxRow(), 360);
}

TEST_F(LoanTabTest, FrequencyChangeRecalculates)
{
    Loan("200000", "7.5", "30", {});
    Calc();
    // Index 3 is Bi-Weekly: 30 years x 26 = 780 periods, and the unit box offers two units, the
    // second being Bi-Weeks.
    Choose("cmboPeriodLoan(0)", 3);  // Bi-Weekly
    EXPECT_EQ(Text("lbA"), QStringLiteral("Bi-Weekly Payment"));
    auto* units = Find<QComboBox>("cboPeri2(0)");
    ASSERT_EQ(units->count(), 2);
    EXPECT_EQ(units->itemText(1), QStringLiteral("Bi-Weeks"));
    EXPECT_EQ(Text("lblN(0)"), QStringLiteral("780  Bi-weeks"));
    EXPECT_EQ(SheetOf(4).MaxRow(), 780);
    EXPECT_EQ(Text("txtA"), QStringLiteral("645.14"));  // 200,000 x q / (1 - (1+q)^-780), q = 7.5 % / 26
    // Index 6 is Yearly, where the only unit left is years.
    Choose("cmboPeriodLoan(0)", 6);  // Yearly
    EXPECT_EQ(units->count(), 1);
    EXPECT_EQ(Text("lblN(0)"), QStringLiteral("30  Years"));
}

TEST_F(LoanTabTest, ScheduleDates)
{
    // A start on the 31st: February has no 31st and shows the 28th. March shows the 31st again, so
    // each date keeps the start date's day where the month has it rather than building on the row
    // before.
    Find<QLineEdit>("txtStartDate")->setText(QStringLiteral("01/31/2003"));
    Loan("200000", "7.5", "30", {});
    Calc();
    EXPECT_EQ(SheetOf(4).ShownText(1, 1), QStringLiteral("01/31/2003"));
    EXPECT_EQ(SheetOf(4).ShownText(2, 1), QStringLiteral("02/28/2003"));
    EXPECT_EQ(SheetOf(4).ShownText(3, 1), QStringLiteral("03/31/2003"));

    Find<QLineEdit>("txtStartDate")->setText(QStringLiteral("12/18/2003"));
    // Choosing Weekly recalculates with the new start date. Weeks step by 7 days across the year
    // end.
    Choose("cmboPeriodLoan(0)", 2);  // Weekly
    EXPECT_EQ(SheetOf(4).ShownText(2, 1), QStringLiteral("12/25/2003"));
    EXPECT_EQ(SheetOf(4).ShownText(3, 1), QStringLiteral("01/01/2004"));
}

// The starting date is read as every typed date is: month/day/year with
// "/", "-" or ".", years 00-29 in this century; leaving the field shows it in full.
TEST_F(LoanTabTest, StartDateReadsTwoDigitYearsAndShowsTheDateInFull)
{
    // Two-digit years 00 to 29 fall in 2000 to 2029 and 30 falls in 1930. Dashes, dots and
    // surrounding spaces are accepted.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"1/31/03", "01/31/2003"},
        {"1-31-29", "01/31/2029"},
        {"12.1.30", "12/01/1930"},
        {" 2/3/2004 ", "02/03/2004"},
    };
    auto* date = Find<QLineEdit>("txtStartDate");
    Loan("200000", "7.5", "30", {});
    for (const auto& c : cases) {
        date->setText(QString::fromLatin1(c.typed));
        // Leaving the field rewrites the date as MM/dd/yyyy, and Calc then starts the schedule on
        // it.
        emit date->editingFinished();
        EXPECT_EQ(date->text(), QString::fromLatin1(c.shown)) << c.typed;
        Calc();
        EXPECT_EQ(SheetOf(4).ShownText(1, 1), QString::fromLatin1(c.shown)) << c.typed;
    }
    // The last start, 02/03/2004, is followed a month later by 03/03/2004. No date in the loop
    // raised a message.
    EXPECT_EQ(SheetOf(4).ShownText(2, 1), QStringLiteral("03/03/2004"));
    EXPECT_TRUE(harness->services.messages.isEmpty());

    // Typed and calculated at once, without leaving the field first.
    date->setText(QStringLiteral("1/31/03"));
    Calc();
    EXPECT_EQ(SheetOf(4).ShownText(1, 1), QStringLiteral("01/31/2003"));
    EXPECT_EQ(SheetOf(4).ShownText(2, 1), QStringLiteral("02/28/2003"));
}

TEST_F(LoanTabTest, InvalidStartDateIsReplacedByToday)
{
    auto* date = Find<QLineEdit>("txtStartDate");
    // Month 13 and day 45 do not exist. Leaving the field shows one message and puts today's date
    // in its place.
    date->setText(QStringLiteral("13/45/2003"));
    emit date->editingFinished();
    ASSERT_EQ(harness->services.messages.size(), 1);
    EXPECT_EQ(harness->services.messages[0].text, QStringLiteral("Not a valid date. Try again."));
    EXPECT_EQ(date->text(), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
}

TEST_F(LoanTabTest, ExtraPrincipalIsLive)
{
    Loan("200000", "7.5", "30", {});
    Calc();
    // The extra principal column is worked on the schedule page, index 1 of the loan tabs;
    // checking the box shows the note label lblN(6).
    harness->tabs.tabLoan->setCurrentIndex(1);
    Find<QCheckBox>("chkAddPrincipal")->setChecked(true);
    EXPECT_TRUE(Find<QLabel>("lblN(6)")->isVisible());
    Sheet& schedule = SheetOf(4);
    // Monthly rate 0.00625, used to predict how an extra payment changes the next row.
    const double i = 0.075 / 12;
    const double d13 = schedule.Number(13, 4), b13 = schedule.Number(13, 2), h13 = schedule.Number(13, 8);

    // 10,000 typed as extra principal at row 12 lowers row 13's interest by 62.50 (10,000 x
    // 0.00625) and raises its principal by the same. Row 13's balance falls by 10,062.50.
    TypeInto(View(4), 12, 9, QStringLiteral("10000"));
    EXPECT_DOUBLE_EQ(schedule.Number(12, 9), 10000);
    EXPECT_NEAR(schedule.Number(13, 4), d13 - i * 10000, 1e-6);
    EXPECT_NEAR(schedule.Number(13, 2), b13 + i * 10000, 1e-6);
    EXPECT_NEAR(schedule.Number(13, 8), h13 - 10000 - i * 10000, 1e-6);
    // The extra shortens the loan and the note says where it ends.
    const int end = schedule.MaxRow();
    EXPECT_LT(end, 360);
    EXPECT_EQ(Text("lblN(7)"), QStringLiteral("-> %1 Months").arg(end));
}

TEST_F(LoanTabTest, PayoffAtRow287)
{
    Loan("200000", "7.5", "30", {});
    Calc();
    harness->tabs.tabLoan->setCurrentIndex(1);
    Find<QCheckBox>("chkAddPrincipal")->setChecked(true);
    Sheet& schedule = SheetOf(4);
    // All but 500 of the balance paid as an extra at row 286.
    const long long extra = std::llround(std::floor(schedule.Number(286, 8) - 500));
    TypeInto(View(4), 286, 9, QString::number(extra));
    // The schedule stops at row 287 with a balance of exactly 0, that row's payment being its
    // principal plus its interest. The view's row count shrinks with it.
    EXPECT_EQ(schedule.MaxRow(), 287);
    EXPECT_EQ(schedule.Number(287, 8), 0.0);
    EXPECT_NEAR(schedule.Number(287, 6), schedule.Number(287, 2) + schedule.Number(287, 4), 1e-9);
    EXPECT_EQ(Text("lblN(7)"), QStringLiteral("-> 287 Months"));
    EXPECT_EQ(View(4)->model()->rowCount(), 287);

    // The next run rebuilds the full schedule and clears the note.
    Calc();
    EXPECT_EQ(schedule.MaxRow(), 360);
    EXPECT_EQ(Text("lblN(7)"), QString());
}

TEST_F(LoanTabTest, YearSummaryToggle)
{
    // A November start puts two payments in 2003, so the first year's total payment is twice the
    // monthly one.
    Find<QLineEdit>("txtStartDate")->setText(QStringLiteral("11/15/2003"));
    Loan("200000", "7.5", "30", {});
    Calc();
    harness->tabs.tabLoan->setCurrentIndex(1);
    // cmdBtn(8) swaps the schedule view (sheet 4) for the year view (sheet 12) and back. Its
    // caption names the view the next press shows. The extra principal box is disabled while years
    // are shown.
    Click("cmdBtn(8)");
    EXPECT_TRUE(View(12)->isVisible());
    EXPECT_FALSE(View(4)->isVisible());
    EXPECT_EQ(Find<QPushButton>("cmdBtn(8)")->text(), QStringLiteral("Date"));
    EXPECT_FALSE(Find<QCheckBox>("chkAddPrincipal")->isEnabled());
    Sheet& years = SheetOf(12);
    EXPECT_EQ(years.ShownText(1, 1), QStringLiteral("2003"));
    EXPECT_NEAR(years.Number(1, 6), 2 * MonthlyPayment(200000, 7.5, 360), 1e-6);
    EXPECT_EQ(years.ShownText(2, 1), QStringLiteral("2004"));

    // Copy All copies the visible year summary.
    Click("cmdBtn(6)");
    EXPECT_TRUE(harness->services.clipboard.startsWith(QStringLiteral("Year\tPrincipal\tInterest\tPayment\tBalance\r\n2003\t")));

    Click("cmdBtn(8)");
    EXPECT_TRUE(View(4)->isVisible());
    EXPECT_EQ(Find<QPushButton>("cmdBtn(8)")->text(), QStringLiteral("Year"));
}

TEST_F(LoanTabTest, CopyAllColumnSets)
{
    Loan("200000", "7.5", "30", {});
    Calc();
    struct Case {
        bool addPrincipal, cumulatives;
        const char* heading;
    };
    // The copied columns depend on both checkboxes: the extra principal column comes last, and
    // each cumulative column follows its own column.
    const Case cases[] = {
        {false, false, "Date\tPrincipal\tInterest\tPayment\tBalance"},
        {true, false, "Date\tPrincipal\tInterest\tPayment\tBalance\tAdd. Prncpl"},
        {false, true, "Date\tPrincipal\tCumulative\tInterest\tCumulative\tPayment\tCumulative\tBalance"},
        {true, true, "Date\tPrincipal\tCumulative\tInterest\tCumulative\tPayment\tCumulative\tBalance\tAdd. Prncpl"},
    };
    for (const Case& c : cases) {
        Find<QCheckBox>("chkAddPrincipal")->setChecked(c.addPrincipal);
        Find<QCheckBox>("chkCumulative(0)")->setChecked(c.cumulatives);
        Item("PopupSched", "mnuPopupSchedCopyAll")->trigger();
        // SkipEmptyParts drops the empty piece after the last CR LF, leaving a heading plus 360
        // rows, 361 lines.
        const QStringList lines = harness->services.clipboard.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 361);
        EXPECT_EQ(lines[0], QString::fromLatin1(c.heading));
        // Each data row has as many tabs as the heading, so the rows carry the same columns.
        EXPECT_EQ(lines[1].count(u'\t'), QString::fromLatin1(c.heading).count(u'\t'));
    }
}

TEST_F(LoanTabTest, CopySelectionWarnsAboutHiddenColumnsAndTotals)
{
    Find<QLineEdit>("txtStartDate")->setText(QStringLiteral("01/15/2003"));
    Loan("200000", "7.5", "30", {});
    Calc();
    harness->tabs.tabLoan->setCurrentIndex(1);
    SheetView* view = View(4);
    // Ranges are given as (row, column) corners counted from 1: rows 1 to 12 of the Principal,
    // cumulative principal and Interest columns. Copying it shows one warning and 12 CR LF-ended
    // lines.
    view->SelectRange({{1, 2}, {12, 4}});
    Item("PopupSched", "mnuPopupSchedCopy")->trigger();
    ASSERT_EQ(harness->services.messages.size(), 1);
    EXPECT_EQ(harness->services.messages[0].text, QStringLiteral("Copied data may contain cumulative columns."));
    EXPECT_EQ(harness->services.clipboard.count(QStringLiteral("\r\n")), 12);

    // The total of the highlighted payments follows the Decimal menu.
    view->SelectRange({{1, 6}, {12, 6}});
    // Releasing the button over the first selected cell totals the selected payments into
    // txtSUM(0).
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 5)).center());
    // 12 x 1,398.429017 = 16,781.148
    EXPECT_NEAR(12 * MonthlyPayment(200000, 7.5, 360), 16781.148, 0.001);
    EXPECT_EQ(Text("txtSUM(0)"), QStringLiteral("$16,781.15"));
    // Changing the decimal places reformats the total and the shown numbers of sheets 4, 5, 6 and
    // 12 at once. The year summary's 2003 holds 12 payments from the January start, hence 16,781.
    harness->context->setDecimalPlaces(0);
    EXPECT_EQ(Text("txtSUM(0)"), QStringLiteral("$16,781"));
    EXPECT_EQ(SheetOf(4).ShownText(1, 6), QStringLiteral("1,398"));
    EXPECT_EQ(SheetOf(12).ShownText(1, 6), QStringLiteral("16,781"));
    EXPECT_EQ(SheetOf(5).ShownText(8, 4), QStringLiteral("1,398"));
    harness->context->setDecimalPlaces(1);
    EXPECT_EQ(Text("txtSUM(0)"), QStringLiteral("$16,781.1"));
    EXPECT_EQ(SheetOf(6).ShownText(8, 4), QStringLiteral("1,398.4"));
}

TEST_F(LoanTabTest, StatusLineShowsTheSelectedFormula)
{
    Loan("200000", "7.5", "30", {});
    Calc();
    harness->tabs.tabLoan->setCurrentIndex(1);
    // Records the last status tip that reaches the window. It returns false so the event is still
    // handled as usual.
    struct TipCatcher : QObject {
        QString last;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::StatusTip)
                last = static_cast<QStatusTipEvent*>(event)->tip();
            return false;
        }
    } catcher;
    harness->window->installEventFilter(&catcher);
    // Model index (4, 3) is row 5, column 4 counted from 1, the interest column. The status line
    // shows its formula, which refers to columns H and I, the balance and extra principal of row
    // 4.
    View(4)->setCurrentIndex(View(4)->model()->index(4, 3));
    EXPECT_EQ(catcher.last, QStringLiteral("=(H4-I4)*$j$1"));
    harness->window->removeEventFilter(&catcher);
}

TEST_F(LoanTabTest, TwinStepListsMirrorWithoutRecomputing)
{
    Loan("200000", "7.5", "30", {});
    Calc();
    const QString fixedLoanHeader = SheetOf(6).ShownText(1, 2);
    EXPECT_EQ(fixedLoanHeader, QStringLiteral("5.500%"));
    // Page 2 and page 3 have twin interest step boxes. Choosing on page 2 rebuilds sheet 5 and
    // copies the choice to cboIntIncr2, but sheet 6 keeps its old heading until page 3 is shown.
    harness->tabs.tabLoan->setCurrentIndex(2);
    Choose("cboIntIncr", 1);  // 0.25
    EXPECT_EQ(SheetOf(5).ShownText(1, 2), QStringLiteral("7.000%"));
    EXPECT_EQ(Find<QComboBox>("cboIntIncr2")->currentText(), QStringLiteral("0.25"));
    EXPECT_EQ(SheetOf(6).ShownText(1, 2), fixedLoanHeader);
    harness->tabs.tabLoan->setCurrentIndex(3);  // showing the page rebuilds it
    EXPECT_EQ(SheetOf(6).ShownText(1, 2), QStringLiteral("7.000%"));

    // A typed step with Enter: "2,000" steps the amounts by two thousand, in both twins.
    harness->tabs.tabLoan->setCurrentIndex(4);
    auto* amounts = Find<QComboBox>("cboLoanIncr2");
    amounts->setEditText(QString());
    amounts->lineEdit()->setFocus();
    // Keys typed into the line edit go through the filter; the "x" is dropped and the step reads
    // as 2,000.
    QTest::keyClicks(amounts->lineEdit(), QStringLiteral("2,000x"));  // "x" is refused
    QTest::keyClick(amounts->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(amounts->currentText(), QStringLiteral("2,000"));
    // Row 2 of the amount table is six steps below the loan: 200,000 - 6 x 2,000 = 188,000, and
    // the twin box takes the same step.
    EXPECT_EQ(SheetOf(7).ShownText(2, 1), QStringLiteral("$188,000"));
    EXPECT_EQ(Find<QComboBox>("cboLoanIncr")->currentText(), QStringLiteral("2,000"));

    // Keys typed at the box itself, where the focus is, meet the filter too.
    const int beeps = harness->services.beeps;
    amounts->setEditText(QString());
    amounts->setFocus();
    // The three letters are refused with one beep each. A step of 3,000 gives 200,000 - 6 x 3,000
    // = 182,000.
    QTest::keyClicks(amounts, QStringLiteral("abc3,000"));
    EXPECT_EQ(amounts->currentText(), QStringLiteral("3,000"));
    EXPECT_EQ(harness->services.beeps, beeps + 3);
    QTest::keyClick(amounts, Qt::Key_Return);
    EXPECT_EQ(SheetOf(7).ShownText(2, 1), QStringLiteral("$182,000"));

    // A pasted step that cannot be read leaves the table empty and the box marked.
    amounts->setEditText(QStringLiteral("abc"));
    QTest::keyClick(amounts, Qt::Key_Return);
    EXPECT_TRUE(IsMarkedUnreadable(amounts->lineEdit()));
    EXPECT_EQ(SheetOf(7).ShownText(2, 1), QString());
    amounts->setEditText(QStringLiteral("1,000"));
    QTest::keyClick(amounts, Qt::Key_Return);
    EXPECT_FALSE(IsMarkedUnreadable(amounts->lineEdit()));
    EXPECT_EQ(SheetOf(7).ShownText(2, 1), QStringLiteral("$194,000"));
}

TEST_F(LoanTabTest, ClearAsksAndBlocksCalc)
{
    Loan("200000", "7.5", "30", {});
    Calc();
    // Answering No to the reset question leaves every field as it was.
    harness->services.answers.enqueue(Answer::No);
    Click("cmdClear(1)");
    EXPECT_EQ(Text("txtP"), QStringLiteral("200,000.00"));  // as shown after leaving the field

    harness->services.answers.enqueue(Answer::Yes);
    Click("cmdClear(1)");
    // Both clicks asked the question, so two messages were recorded, with Yes, No and Cancel
    // buttons.
    ASSERT_EQ(harness->services.messages.size(), 2);
    EXPECT_EQ(harness->services.messages[1].text, QStringLiteral("Reset all fields?"));
    EXPECT_EQ(harness->services.messages[1].buttons, DesktopServices::Buttons::YesNoCancel);
    for (const char* name : {"txtP", "txtI", "txtN", "txtA"}) {
        EXPECT_TRUE(Text(name).isEmpty()) << name;
        EXPECT_FALSE(Find<QLineEdit>(name)->isReadOnly()) << name;
    }
    EXPECT_EQ(Find<QLabel>("lbA")->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // With every field empty Calc does nothing: the last schedule stays and no message is shown.
    Calc();  // nothing to calculate until a field is typed
    EXPECT_EQ(SheetOf(4).MaxRow(), 360);
    EXPECT_EQ(harness->services.messages.size(), 2);

    // Now the amount is the one left over.
    Loan({}, "7.5", "30", "1398.43");
    EXPECT_TRUE(Find<QLineEdit>("txtP")->isReadOnly());
    Calc();
    EXPECT_EQ(Text("txtP"), QStringLiteral("200,000.14"));  // 1,398.43 (1 - 1.00625^-360) / 0.00625
}

TEST_F(LoanTabTest, TooManyPeriodsKeepsThePreviousTables)
{
    Loan("200000", "7.5", "30", {});
    Calc();
    // 501 years is 6,012 monthly periods, over the 6,000 limit. Calc shows the message and keeps
    // the previous schedule and tables.
    Find<QLineEdit>("txtN")->setText(QStringLiteral("501"));
    Calc();
    ASSERT_EQ(harness->services.messages.size(), 1);
    EXPECT_EQ(harness->services.messages[0].text,
              QStringLiteral("The number of periods exceeds 6000. The amortization table and payment sensitivity "
                             "analyses will not be updated."));
    EXPECT_EQ(SheetOf(4).MaxRow(), 360);
    // Showing a sensitivity page rebuilds it from the last loan that was built, so its payment is
    // still 1,398.43.
    harness->tabs.tabLoan->setCurrentIndex(2);  // a rebuild still describes the last built loan
    EXPECT_EQ(SheetOf(5).ShownText(8, 4), QStringLiteral("1,398.43"));

    // 6,001 periods still build.
    Choose("cboPeri2(0)", 1);
    Find<QLineEdit>("txtN")->setText(QStringLiteral("6001"));
    Calc();
    EXPECT_EQ(SheetOf(4).MaxRow(), 6001);

    // Rate solver beyond 32,767 periods: "N/A" and the message.
    SetUp();
    // 3,000 years is 36,000 monthly periods. Solving for the rate past 32,767 periods gives "N/A"
    // and one message.
    Loan("200000", {}, "3000", "2000");
    Calc();
    EXPECT_EQ(Text("txtI"), QStringLiteral("N/A"));
    EXPECT_EQ(harness->services.messages.size(), 1);
}

TEST_F(LoanTabTest, KeyFiltersAndPastedText)
{
    // The "a" is refused with one beep and the digits are kept.
    Type("txtP", QStringLiteral("2a0"));
    EXPECT_EQ(Text("txtP"), QStringLiteral("20"));
    EXPECT_EQ(harness->services.beeps, 1);
    // Return is no refused key: it presses Calc (which waits for the other fields).
    QTest::keyClick(Find<QLineEdit>("txtP"), Qt::Key_Return);
    EXPECT_EQ(harness->services.beeps, 1);
    EXPECT_EQ(Text("txtA"), QString());

    // Pasted text passes the filter; the calculation copes with it.
    Find<QLineEdit>("txtP")->setText(QStringLiteral("1e308"));
    Loan({}, "7.5", "30", {});
    Calc();
    EXPECT_NE(Text("txtA"), QString());
    EXPECT_EQ(SheetOf(4).MaxRow(), 360);
}

TEST_F(LoanTabTest, FormulaPanelFollowsTheUnit)
{
    auto* p = Find<QLabel>("lbFormula(0)");
    EXPECT_TRUE(p->isHidden());
    // cmdF(0) shows and hides the formula panel with its notes, picture and frame.
    Click("cmdF(0)");
    for (const char* name : {"lbFormula(0)", "lbFormula(4)", "lbFormula(5)", "lbFormula(6)", "imgF(0)"})
        EXPECT_FALSE(Find<QLabel>(name)->isHidden()) << name;
    EXPECT_FALSE(Find<QFrame>("frameF(0)")->isHidden());
    // With the term in months, notes 4 to 6 are hidden while the rest of the panel stays.
    Choose("cboPeri2(0)", 1);  // Months: the notes go
    for (const char* name : {"lbFormula(4)", "lbFormula(5)", "lbFormula(6)"})
        EXPECT_TRUE(Find<QLabel>(name)->isHidden()) << name;
    EXPECT_FALSE(p->isHidden());
    Click("cmdF(0)");
    EXPECT_TRUE(p->isHidden());
}

TEST_F(LoanTabTest, StatusTipsOfTheStrips)
{
    // Each strip's status tip follows its current page: page 3 of the loan tabs and page 1 of
    // tabLoan0 give their own tips.
    EXPECT_EQ(harness->tabs.tabLoan->statusTip(), QStringLiteral("Simple Fixed Interest Rate Loan Calculator (Ctrl+Shift+E)"));
    harness->tabs.tabLoan->setCurrentIndex(3);
    EXPECT_EQ(harness->tabs.tabLoan->statusTip(), QStringLiteral("Payment sensitivity on Term Period and Interest Rate"));
    harness->tabs.tabLoan0->setCurrentIndex(1);
    EXPECT_EQ(harness->tabs.tabLoan0->statusTip(), QStringLiteral("Balloon payment calculator"));
    EXPECT_EQ(Find<QLineEdit>("txtP")->statusTip(), QStringLiteral("Total amount of loan"));
    EXPECT_EQ(Find<QLineEdit>("txtN")->statusTip(), QStringLiteral("Number of periods"));
    EXPECT_EQ(Find<QPushButton>("cmdClear(1)")->statusTip(), QStringLiteral("Clear and reset all fields"));
}

}  // namespace

namespace {

// Calc, a new payment frequency and Clear are steps of the entry page's
// history: undo puts back the fields, the calculated mark and the tables
// that went with them; redo the result.
TEST_F(LoanTabTest, CalcAndClearAreTakenBackWithTheirResults)
{
    // The entry page's undo stack records Calc, payment frequency changes and Clear as named
    // steps.
    QUndoStack* history = tab->Entry().History();
    Loan("200000", "7.5", "30", {});
    Calc();
    ASSERT_EQ(Text("txtA"), QStringLiteral("1,398.43"));
    EXPECT_EQ(history->undoText(), QStringLiteral("Calc"));

    Choose("cmboPeriodLoan(0)", 3);  // Bi-Weekly
    ASSERT_EQ(SheetOf(4).MaxRow(), 780);
    EXPECT_EQ(history->undoText(), QStringLiteral("Payment Frequency"));
    // Undoing the frequency change puts back Monthly, its payment, its unit label and the 360-row
    // schedule.
    history->undo();
    EXPECT_EQ(Text("lbA"), QStringLiteral("Monthly Payment"));
    EXPECT_EQ(Find<QComboBox>("cmboPeriodLoan(0)")->currentIndex(), 0);
    EXPECT_EQ(Text("txtA"), QStringLiteral("1,398.43"));
    EXPECT_EQ(Text("lblN(0)"), QStringLiteral("360  Months"));
    EXPECT_EQ(SheetOf(4).MaxRow(), 360);

    // Clear asks first, so a Yes is queued before the click.
    harness->services.answers.enqueue(DesktopServices::Answer::Yes);
    Click("cmdClear(1)");
    ASSERT_EQ(Text("txtP"), QString());
    EXPECT_EQ(history->undoText(), QStringLiteral("Clear"));
    // Undoing Clear restores the fields as last shown and marks the payment as the result again:
    // read-only and yellow.
    history->undo();
    EXPECT_EQ(Text("txtP"), QStringLiteral("200,000.00"));
    EXPECT_EQ(Text("txtA"), QStringLiteral("1,398.43"));
    EXPECT_TRUE(Find<QLineEdit>("txtA")->isReadOnly());
    EXPECT_EQ(Find<QLineEdit>("txtA")->palette().color(QPalette::Base), QColor(255, 255, 0));
    // Calc works on the fields brought back.
    Calc();
    EXPECT_EQ(Text("txtA"), QStringLiteral("1,398.43"));

    // Taking back the first Calc leaves the payment to be found and the tables empty.
    ASSERT_EQ(history->index(), 1);
    ASSERT_EQ(history->undoText(), QStringLiteral("Calc"));
    // Undoing the first Calc empties the payment and the unit label, while txtA stays yellow as
    // the field to solve. Redo brings back the payment and the 360 rows.
    history->undo();
    EXPECT_EQ(Text("txtA"), QString());
    EXPECT_EQ(Text("lblN(0)"), QString());
    EXPECT_EQ(Find<QLineEdit>("txtA")->palette().color(QPalette::Base), QColor(255, 255, 0));
    history->redo();
    EXPECT_EQ(Text("txtA"), QStringLiteral("1,398.43"));
    EXPECT_EQ(SheetOf(4).MaxRow(), 360);
}

}  // namespace
