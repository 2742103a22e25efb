#include "common/numbers/typed_field.h"
#include "investment_fixture.h"

#include "common/sheet/sheet_undo.h"

#include <QRegularExpression>
#include <QUndoStack>

namespace {

using CashFlowEntryPageTest = InvestmentFixture;

// The worked example of the analysis: yearly -1000, 500, 500, 500. Expected
// texts are the closed forms at 10 %: NPV = -1000 + 500 (1.1^-1 + 1.1^-2 +
// 1.1^-3) = 243.43; FV = NPV * 1.1^3 = 324.00; IRR 23.38 %; payback 3 +
// 132.23 / (132.23 + 243.43) = 3.35; PWR 1,243.43; MIRR = (1655 / 1000)^(1/3)
// - 1 = 18.29 %, with 1655 = 500 (1.21 + 1.1 + 1).
TEST_F(CashFlowEntryPageTest, MarkingTheExampleFillsAllThreeResultSheets)
{
    TypeFlows({"-1000", "500", "500", "500"});
    EXPECT_EQ(Cell(0, 1, 1), QStringLiteral("-1,000.00"));
    TypeRate("txtDiscRate", QStringLiteral("10"));
    TypeRate("txtReinvRate", QStringLiteral("10"));
    // Rate edits before any marking only relabel.
    EXPECT_EQ(Values(1), QStringList({"", "", "", "", ""}));

    Mark(1, 4);
    EXPECT_EQ(Labels(1), QStringList({"# of Years ", "NPV @ 10% ", "FV @ 10% ", "IRR ", "Sum "}));
    EXPECT_EQ(Values(1), QStringList({"4", "243.43", "324.00", "23.38%", "500.00"}));
    EXPECT_EQ(Labels(2), QStringList({"Payback Year", "Present Worth Cost", "Present Worth Rev",
                                      "Benefit-Cost Ratio", "Present Value Ratio"}));
    EXPECT_EQ(Values(2), QStringList({"3.35", "1,000.00", "1,243.43", "1.24", "0.24"}));
    EXPECT_EQ(Labels(3, 3), QStringList({"Eqv NPV @ 10% ", "Eqv FV @ 10% ", "Modified IRR"}));
    EXPECT_EQ(Values(3, 3), QStringList({"243.43", "324.00", "18.29%"}));

    // The taken rows stay marked, and what the charts and the report need is kept.
    EXPECT_EQ(View(0)->SelectedRange(), (CellRange{{1, 1}, {4, 1}}));
    const TakenFlows& taken = Page().Taken();
    EXPECT_EQ(taken.firstRow, 1);
    EXPECT_EQ(taken.lastRow, 4);
    EXPECT_EQ(taken.count, 4);
    const CashFlowResults& results = Page().LastResults();
    ASSERT_EQ(results.series.size(), 4u);
    EXPECT_EQ(results.series[3].label, QStringLiteral("4"));
    EXPECT_NEAR(results.series[3].cumulative, 243.426, 0.001);
    EXPECT_TRUE(menus.mnuCut->isEnabled());

    // A flow edited after the marking counts at the next rate change.
    TypeCell(4, 1, QStringLiteral("0"));
    EXPECT_EQ(Cell(1, 2, 2), QStringLiteral("243.43"));
    TypeRate("txtReinvRate", QStringLiteral("0"));
    EXPECT_EQ(Cell(1, 2, 2), QStringLiteral("-132.23"));  // -1000 + 500 / 1.1 + 500 / 1.21
    EXPECT_EQ(Cell(1, 5, 2), QStringLiteral("500.00")) << "the sum is taken with the range";
}

// A rate typed as people write it is the rate the results use; one that
// cannot be read marks the box and gives no figure ("N/A"), never 0 %.
TEST_F(CashFlowEntryPageTest, RatesReadAsTypedOrMarked)
{
    TypeFlows({"-1000", "500", "500", "500"});
    Mark(1, 4);
    QLineEdit* box = Find<QLineEdit>("txtDiscRate");
    for (const char* typed : {"10%", "10,0", " 10 % "}) {
        box->setText(QString::fromUtf8(typed));
        EXPECT_EQ(Cell(1, 2, 2), QStringLiteral("243.43")) << typed;
        EXPECT_FALSE(IsMarkedUnreadable(box)) << typed;
        EXPECT_FALSE(Labels(1)[1].contains(QStringLiteral("%%"))) << Labels(1)[1].toStdString();
    }
    EXPECT_EQ(Labels(1)[1], QStringLiteral("NPV @ 10% "));
    box->setText(QStringLiteral("ten"));
    EXPECT_EQ(Cell(1, 2, 2), QStringLiteral("N/A"));
    EXPECT_TRUE(IsMarkedUnreadable(box));
    EXPECT_TRUE(box->statusTip().contains(QStringLiteral("\"ten\"")));
    box->setText(QStringLiteral("10"));
    EXPECT_FALSE(IsMarkedUnreadable(box));
    EXPECT_EQ(Cell(1, 2, 2), QStringLiteral("243.43"));
}

TEST_F(CashFlowEntryPageTest, EveryKeyInTheDiscountBoxRecalculates)
{
    TypeFlows({"-1000", "500", "500", "500"});
    Mark(1, 4);
    EXPECT_EQ(Cell(1, 2, 2), QStringLiteral("500.00"));  // at 0 %
    QLineEdit* box = Find<QLineEdit>("txtDiscRate");
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_1);
    EXPECT_EQ(Cell(1, 2, 1), QStringLiteral("NPV @ 1% "));
    EXPECT_EQ(Cell(1, 2, 2), QStringLiteral("470.49"));  // 500 (1.01^-1 + 1.01^-2 + 1.01^-3) - 1000
    QTest::keyClick(box, Qt::Key_2);
    EXPECT_EQ(Labels(1, 3), QStringList({"# of Years ", "NPV @ 12% ", "FV @ 12% "}));
    EXPECT_EQ(Cell(1, 2, 2), QStringLiteral("200.92"));  // 500 (1.12^-1 + 1.12^-2 + 1.12^-3) - 1000
    EXPECT_EQ(Cell(1, 3, 2), QStringLiteral("282.27"));  // 500 (1.12^2 + 1.12 + 1) - 1000 * 1.12^3
    EXPECT_EQ(Labels(3, 2), QStringList({"Eqv NPV @ 12% ", "Eqv FV @ 12% "}));
    EXPECT_EQ(Cell(1, 4, 2), QStringLiteral("23.38%")) << "IRR does not depend on the rate";
}

TEST_F(CashFlowEntryPageTest, PeriodTypeSetsTheLabelsAndTheDateColumn)
{
    struct Case {
        const char* period;
        const char* count;
        const char* payback;
        bool dated;
    };
    const Case cases[] = {
        {"Quarterly", "# of Quarters ", "Payback Quarter", false}, {"Monthly", "# of Months ", "Payback Month", false},
        {"Weekly", "# of Weeks ", "Payback Week", false},          {"Non-Periodic", "# of Days ", "Payback Day", true},
        {"Yearly", "# of Years ", "Payback Year", false},
    };
    SheetView* entry = View(0);
    const int narrow = entry->width();
    EXPECT_TRUE(entry->isColumnHidden(1));
    EXPECT_EQ(entry->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cash Flow"));
    for (const Case& c : cases) {
        Choose(QString::fromLatin1(c.period));
        EXPECT_EQ(Cell(1, 1, 1), QString::fromLatin1(c.count)) << c.period;
        EXPECT_EQ(Cell(2, 1, 1), QString::fromLatin1(c.payback)) << c.period;
        EXPECT_EQ(entry->isColumnHidden(1), !c.dated) << c.period;
        EXPECT_EQ(entry->width() > narrow, c.dated) << c.period;
        if (c.dated) {
            EXPECT_EQ(entry->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Date"));
        }
    }

    // The example set as monthly flows: NPV 475.34 and payback 3.03 months
    // (the engine's worked example for "Monthly").
    TypeFlows({"-1000", "500", "500", "500"});
    TypeRate("txtDiscRate", QStringLiteral("10"));
    Mark(1, 4);
    Choose(QStringLiteral("Monthly"));
    EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("4"));
    EXPECT_EQ(Cell(1, 2, 2), QStringLiteral("475.34"));
    EXPECT_EQ(Cell(2, 1, 2), QStringLiteral("3.03"));
}

// The dated example of the analysis: -1000, 300, 500, 600 on 1 Jan 2002,
// 1 Jul 2002, 1 Jan 2003 and 1 Jan 2004 at 10 %, reinvestment 8 %: 730 days,
// NPV 229.165 (shown 229.16), IRR 30.32 %, payback 559.73 days, MNPV 212.08,
// MIRR 21.63 %; FV = NPV (1 + 0.1 / 365)^730 = 279.89.
TEST_F(CashFlowEntryPageTest, NonPeriodicFlowsUseTheirDates)
{
    Choose(QStringLiteral("Non-Periodic"));
    TypeFlows({"-1000", "300", "500", "600"});
    TypeFlows({"1-1-2002", "7-1-2002", "1-1-2003", "1-1-2004"}, 2);
    TypeRate("txtDiscRate", QStringLiteral("10"));
    TypeRate("txtReinvRate", QStringLiteral("8"));
    Mark(1, 4);
    EXPECT_EQ(Values(1), QStringList({"730", "229.16", "279.89", "30.32%", "400.00"}));
    EXPECT_EQ(Cell(2, 1, 2), QStringLiteral("559.73"));
    EXPECT_EQ(Values(3, 3).at(0), QStringLiteral("212.08"));
    EXPECT_EQ(Values(3, 3).at(2), QStringLiteral("21.63%"));
    ASSERT_EQ(Page().LastResults().series.size(), 4u);
    EXPECT_EQ(Page().LastResults().series[1].label, QStringLiteral("07/01/2002"));

    // Switching away and back keeps the dates of the taken range.
    Choose(QStringLiteral("Yearly"));
    EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("4"));
    Choose(QStringLiteral("Non-Periodic"));
    EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("730"));
    EXPECT_EQ(Cell(1, 2, 2), QStringLiteral("229.16"));
}

TEST_F(CashFlowEntryPageTest, KeyFiltersRefuseWithABeep)
{
    TypeCell(1, 1, QStringLiteral("5"));
    TypeCell(1, 1, QStringLiteral("/"));
    EXPECT_EQ(services.beeps, 1);
    EXPECT_EQ(Cell(0, 1, 1), QStringLiteral("5.00"));
    TypeCell(1, 1, QStringLiteral("-7a"));  // "a" is refused inside the editor too
    EXPECT_EQ(services.beeps, 2);
    EXPECT_EQ(Cell(0, 1, 1), QStringLiteral("-7.00"));

    struct Case {
        const char* box;
        const char* typed;
        const char* kept;
        int beeps;
    };
    const Case cases[] = {
        {"txtDiscRate", "1,2.5", "1,2.5", 0},
        {"txtDiscRate", "12%x", "12%", 1},
        {"txtReinvRate", "1,2.5", "1,2.5", 0},
        {"txtReinvRate", "-3", "3", 1},
    };
    for (const Case& c : cases) {
        services.beeps = 0;
        TypeRate(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(Find<QLineEdit>(c.box)->text(), QString::fromLatin1(c.kept)) << c.box << " " << c.typed;
        EXPECT_EQ(services.beeps, c.beeps) << c.box << " " << c.typed;
    }
}

TEST_F(CashFlowEntryPageTest, ClearAllAsksAndOnlyYesClears)
{
    TypeFlows({"-1000", "500", "500", "500"});
    TypeRate("txtDiscRate", QStringLiteral("10"));
    TypeRate("txtReinvRate", QStringLiteral("10"));
    Mark(1, 4);
    const QStringList general = Values(1);
    QPushButton* clear = Find<QPushButton>("cmdClear(0)");

    for (auto answer : {DesktopServices::Answer::No, DesktopServices::Answer::Cancel}) {
        services.answers.enqueue(answer);
        QTest::mouseClick(clear, Qt::LeftButton);
        EXPECT_EQ(Cell(0, 1, 1), QStringLiteral("-1,000.00"));
        EXPECT_EQ(Find<QLineEdit>("txtDiscRate")->text(), QStringLiteral("10"));
        EXPECT_EQ(Values(1), general);
    }
    ASSERT_EQ(services.messages.size(), 2);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("Reset all cash flows data?"));
    EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Question);
    EXPECT_EQ(services.messages[0].buttons, DesktopServices::Buttons::YesNoCancel);

    services.answers.enqueue(DesktopServices::Answer::Yes);
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(Cell(0, 1, 1), QString());
    EXPECT_EQ(Find<QLineEdit>("txtDiscRate")->text(), QStringLiteral("0"));
    EXPECT_EQ(Find<QLineEdit>("txtReinvRate")->text(), QStringLiteral("0"));
    EXPECT_EQ(Values(1), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(Values(2), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(Values(3, 3), QStringList({"", "", ""}));
    EXPECT_EQ(Labels(1, 2).at(1), QStringLiteral("NPV @ 0% "));
    EXPECT_EQ(View(3)->GetSheet().ShownText(4, 1), QStringLiteral("Growth ROR "));
    EXPECT_EQ(Page().EntryTip(), QStringLiteral("Input cash flows. Negative for investment (out). Positive for return (in)."));

    // The taken range survives: new flows count at the next rate change.
    EXPECT_EQ(Page().Taken().count, 4);
    TypeFlows({"-100", "60", "60", "0"});
    TypeRate("txtDiscRate", QStringLiteral("0"));
    TypeRate("txtDiscRate", QStringLiteral("5"));
    EXPECT_EQ(Cell(1, 2, 2), QStringLiteral("11.56"));  // -100 + 60 / 1.05 + 60 / 1.05^2
    EXPECT_EQ(Cell(1, 5, 2), QString()) << "the sum waits for the next marking";
}

// Clear All is one step of the entry sheet's history: undo brings back the
// flows, both rates and the results that went with them; redo clears again.
TEST_F(CashFlowEntryPageTest, ClearAllIsTakenBackWithItsRatesAndResults)
{
    TypeFlows({"-1000", "500", "500", "500"});
    TypeRate("txtDiscRate", QStringLiteral("10"));
    TypeRate("txtReinvRate", QStringLiteral("10"));
    Mark(1, 4);
    const QStringList before[] = {Values(1), Values(2), Values(3, 3)};
    services.answers.enqueue(DesktopServices::Answer::Yes);
    QTest::mouseClick(Find<QPushButton>("cmdClear(0)"), Qt::LeftButton);
    QUndoStack* history = View(0)->Undo().Stack();
    ASSERT_TRUE(history->canUndo());
    EXPECT_EQ(history->undoText(), QStringLiteral("Clear All"));

    history->undo();
    EXPECT_EQ(Cell(0, 4, 1), QStringLiteral("500.00"));
    EXPECT_EQ(Find<QLineEdit>("txtDiscRate")->text(), QStringLiteral("10"));
    EXPECT_EQ(Find<QLineEdit>("txtReinvRate")->text(), QStringLiteral("10"));
    EXPECT_EQ(Values(1), before[0]);
    EXPECT_EQ(Values(2), before[1]);
    EXPECT_EQ(Values(3, 3), before[2]);
    ASSERT_TRUE(Page().LastResults().npv.has_value());
    EXPECT_NEAR(*Page().LastResults().npv, 243.426, 0.001);

    history->redo();
    EXPECT_EQ(Cell(0, 1, 1), QString());
    EXPECT_EQ(Find<QLineEdit>("txtDiscRate")->text(), QStringLiteral("0"));
    EXPECT_EQ(Values(1), QStringList({"", "", "", "", ""}));
}

// Flows typed, selected with Shift+arrows and taken with Enter, no mouse:
// the same results as a marking with the mouse.
TEST_F(CashFlowEntryPageTest, FlowsTypedAndTakenWithTheKeyboardAlone)
{
    TypeRate("txtDiscRate", QStringLiteral("10"));
    SheetView* entry = View(0);
    entry->setFocus();
    entry->setCurrentIndex(entry->model()->index(0, 0));
    const auto key = [](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(code), modifiers);
    };
    for (const char* flow : {"-1000", "500", "500", "500"}) {
        for (const char* c = flow; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
        key(Qt::Key_Return);  // into the cell
        QApplication::processEvents();
        key(Qt::Key_Down);
    }
    key(Qt::Key_Up);
    for (int k = 0; k < 3; ++k)
        key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(entry->SelectedRange(), (CellRange{{1, 1}, {4, 1}}));
    EXPECT_EQ(Values(1)[1], QString());  // a selection alone takes nothing
    key(Qt::Key_Return);
    EXPECT_EQ(Page().Taken().count, 4);
    EXPECT_EQ(Values(1), QStringList({"4", "243.43", "324.00", "23.38%", "500.00"}));
}

TEST_F(CashFlowEntryPageTest, RangesThatAreNotTaken)
{
    TypeFlows({"-1000", "500", "500", "500"});
    TypeRate("txtDiscRate", QStringLiteral("10"));
    Mark(1, 4);
    ASSERT_EQ(Cell(1, 1, 2), QStringLiteral("4"));

    Mark(2, 2);  // one row
    EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("4"));
    EXPECT_EQ(Page().Taken().count, 4);
    Mark(1, 362);  // one row past the last flow row
    EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("4"));
    EXPECT_EQ(Page().Taken().lastRow, 4);
    Mark(1, 361);  // the longest set
    EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("361"));
    EXPECT_EQ(Cell(1, 2, 2), QStringLiteral("243.43"));

    // A drag that ends on the column headings (less than 20 px from the top
    // of the sheet) and a release of the right button do nothing.
    SheetView* entry = View(0);
    QWidget* viewport = entry->viewport();
    entry->SelectRange({{1, 1}, {3, 1}});
    const int headingTop = -viewport->mapTo(entry, QPoint(0, 0)).y();
    SendMouse(viewport, QEvent::MouseButtonRelease, {10, headingTop + 19}, Qt::LeftButton);
    EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("361"));
    SendMouse(viewport, QEvent::MouseButtonRelease, {10, 5}, Qt::RightButton);
    EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("361"));
    SendMouse(viewport, QEvent::MouseButtonRelease, {10, headingTop + 20}, Qt::LeftButton);
    EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("3"));
}

// Whatever the flows and rates, a result cell shows a number or "N/A".
TEST_F(CashFlowEntryPageTest, BadInputShowsNumbersOrNA)
{
    struct Case {
        const char* name;
        std::vector<QString> flows;
        const char* discount;
        QStringList general;  // empty: only checked for being showable
        QStringList advanced;
    };
    const Case cases[] = {
        {"all zero", {"0", "0", "0"}, "10", {"3", "0.00", "0.00", "N/A", "0.00"}, {"N/A", "0.00", "0.00", "N/A", "N/A"}},
        {"all positive", {"100", "200"}, "10", {"2", "281.82", "310.00", "N/A", "300.00"},
         {"N/A", "0.00", "281.82", "N/A", "N/A"}},
        // A date typed where a flow belongs is a text and counts as 0:
        // -1000 + 500 / 1.1^2 + 500 / 1.1^3; the flows add up to 0, so IRR is 0.
        {"date as flow", {"-1000", "1-1-2002", "500", "500"}, "10", {"4", "-211.12", "", "0.00%", "0.00"}, {}},
        // An empty rate is 0 %; one that cannot be read gives no figure.
        {"empty rate", {"-1000", "500", "500", "500"}, "", {"4", "500.00", "500.00", "23.38%", "500.00"},
         {"3.00", "1,000.00", "1,500.00", "1.50", "0.50"}},
        {"grouped rate", {"-1000", "500", "500", "500"}, "1,2,3", {}, {}},
        {"two points", {"-1000", "500", "500", "500"}, "12..5", {"4", "N/A", "N/A", "23.38%", "500.00"},
         {"N/A", "N/A", "N/A", "N/A", "N/A"}},
        {"huge rate", {"-1000", "500", "500", "500"}, "1e308", {}, {}},
        {"huge flows", {"-999999999999999999999999999999", "999999999999999999999999999999999"}, "10", {}, {}},
    };
    const QRegularExpression showable(QStringLiteral(R"(^(N/A|-?[\d,]*\.?\d*%?)$)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View(0)->GetSheet().Clear({{1, 1}, {10, 2}});
        TypeFlows(c.flows);
        // Pasted, so that texts the key filter would refuse get in.
        Find<QLineEdit>("txtDiscRate")->setText(QString::fromLatin1(c.discount));
        Mark(1, int(c.flows.size()));
        for (int sheet = 1; sheet <= 3; ++sheet) {
            for (int row = 1; row <= (sheet == 3 ? 3 : 5); ++row)
                EXPECT_TRUE(showable.match(Cell(sheet, row, 2)).hasMatch()) << sheet << "," << row << ": "
                                                                             << Cell(sheet, row, 2).toStdString();
        }
        for (int row = 0; row < c.general.size(); ++row) {
            if (!c.general[row].isEmpty()) {
                EXPECT_EQ(Cell(1, row + 1, 2), c.general[row]) << "General row " << row + 1;
            }
        }
        for (int row = 0; row < c.advanced.size(); ++row)
            EXPECT_EQ(Cell(2, row + 1, 2), c.advanced[row]) << "Advanced row " << row + 1;
    }
}

TEST_F(CashFlowEntryPageTest, DatesMissingOrOutOfOrderNeverShowNaN)
{
    Choose(QStringLiteral("Non-Periodic"));
    TypeRate("txtDiscRate", QStringLiteral("10"));
    TypeFlows({"-1000", "300", "500"});
    TypeFlows({"1-1-2003", "1-1-2002", "1-1-2004"}, 2);  // second date before the first
    Mark(1, 3);
    EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("365"));
    const QRegularExpression showable(QStringLiteral(R"(^(N/A|-?[\d,]*\.?\d*%?)$)"));
    for (int sheet = 1; sheet <= 3; ++sheet)
        for (int row = 1; row <= 3; ++row)
            EXPECT_TRUE(showable.match(Cell(sheet, row, 2)).hasMatch()) << Cell(sheet, row, 2).toStdString();

    // A row without a date in a range never taken before: no span, no measures.
    TypeCell(4, 1, QStringLiteral("200"));
    Mark(1, 4);
    EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("0"));
    EXPECT_EQ(Cell(1, 2, 2), QStringLiteral("N/A"));
    EXPECT_EQ(Cell(1, 4, 2), QStringLiteral("N/A"));
    // Its date typed later counts once the range is taken again.
    TypeCell(4, 2, QStringLiteral("1-1-2005"));
    Mark(1, 4);
    EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("731"));  // 1 Jan 2003 to 1 Jan 2005: 365 + 366 days
}

// A date typed into the date column is read as every typed date is and shown
// in full; other texts stay as typed.
TEST_F(CashFlowEntryPageTest, TypedDatesShowInFull)
{
    Choose(QStringLiteral("Non-Periodic"));
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"1-31-03", "01/31/2003"}, {"7.1.2002", "07/01/2002"}, {"1-1-30", "01/01/1930"}, {"2-30-2003", "2-30-2003"},
    };
    for (const auto& c : cases) {
        TypeCell(1, 2, QString::fromLatin1(c.typed));
        EXPECT_EQ(Cell(0, 1, 2), QString::fromLatin1(c.shown)) << c.typed;
    }
    TypeCell(2, 2, QStringLiteral("12-31-03"));
    TypeFlows({"-1000", "1100"});
    TypeCell(1, 2, QStringLiteral("1-31-03"));
    Mark(1, 2);
    EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("334"));  // 31 Jan to 31 Dec 2003
}

// Dates are read from the sheet whenever the range or the period type
// changes; a date that cannot be read counts as missing, never as the date
// an earlier range left behind.
TEST_F(CashFlowEntryPageTest, NonPeriodicDatesAreReadAgainAndNeverStale)
{
    const QStringList example{"730", "229.16", "279.89", "30.32%", "400.00"};
    const QStringList missing{"0", "N/A", "N/A", "N/A", "400.00"};
    TypeRate("txtDiscRate", QStringLiteral("10"));
    TypeRate("txtReinvRate", QStringLiteral("8"));
    TypeFlows({"-1000", "300", "500", "600"});
    TypeFlows({"1-1-2002", "7-1-2002", "1-1-2003", "1-1-2004"}, 2);

    // Taken as yearly flows, then switched to dated ones: the dates are read now.
    Mark(1, 4);
    EXPECT_EQ(Values(1).at(0), QStringLiteral("4"));
    Choose(QStringLiteral("Non-Periodic"));
    EXPECT_EQ(Values(1), example);
    EXPECT_EQ(Values(2).at(0), QStringLiteral("559.73"));

    // The same flows and dates further down, one date unreadable or blank.
    const char* flows[] = {"-1000", "300", "500", "600"};
    const char* dates[] = {"1-1-2002", "7-1-2002", "1-1-2003", "1-1-2004"};
    for (int i = 0; i < 4; ++i) {
        TypeCell(5 + i, 1, QString::fromLatin1(flows[i]));
        TypeCell(5 + i, 2, QString::fromLatin1(dates[i]));
    }
    for (const char* bad : {"13-45-2002", ""}) {
        SCOPED_TRACE(bad);
        View(0)->GetSheet().Clear({{7, 2}, {7, 2}});
        TypeCell(7, 2, QString::fromLatin1(bad));
        Mark(5, 8);
        EXPECT_EQ(Values(1), missing);
        EXPECT_EQ(Values(2), QStringList({"N/A", "N/A", "N/A", "N/A", "N/A"}));
        EXPECT_EQ(Values(3, 3), QStringList({"N/A", "N/A", "N/A"}));
    }

    // A date mended while another period is shown counts once "Non-Periodic" is back.
    Choose(QStringLiteral("Yearly"));
    TypeCell(7, 2, QStringLiteral("1-1-2003"));
    Choose(QStringLiteral("Non-Periodic"));
    EXPECT_EQ(Values(1), example);
}

TEST_F(CashFlowEntryPageTest, DecimalMenuReformatsMoneyButNotRates)
{
    TypeFlows({"-1000", "500", "500", "500"});
    TypeRate("txtDiscRate", QStringLiteral("10"));
    TypeRate("txtReinvRate", QStringLiteral("10"));
    Mark(1, 4);

    context->setDecimalPlaces(0);
    EXPECT_EQ(Cell(0, 1, 1), QStringLiteral("-1,000"));
    EXPECT_EQ(Values(1), QStringList({"4", "243", "324", "23.38%", "500"}));
    EXPECT_EQ(Values(2), QStringList({"3.35", "1,000", "1,243", "1.24", "0.24"}));
    EXPECT_EQ(Values(3, 3), QStringList({"243", "324", "18.29%"}));
    EXPECT_EQ(View(1)->SelectedRange(), (CellRange{{1, 1}, {1, 1}}));

    context->setDecimalPlaces(1);
    EXPECT_EQ(Values(1), QStringList({"4", "243.4", "324.0", "23.38%", "500.0"}));
    EXPECT_EQ(Cell(0, 2, 1), QStringLiteral("500.0"));
    // Cells cleared and typed again keep the column's format.
    services.answers.enqueue(DesktopServices::Answer::Yes);
    QTest::mouseClick(Find<QPushButton>("cmdClear(0)"), Qt::LeftButton);
    TypeCell(1, 1, QStringLiteral("12.345"));
    EXPECT_EQ(Cell(0, 1, 1), QStringLiteral("12.3"));
}

TEST_F(CashFlowEntryPageTest, ResultSheetPopupCopiesTheResultBlock)
{
    TypeFlows({"-1000", "500", "500", "500"});
    TypeRate("txtDiscRate", QStringLiteral("10"));
    Mark(1, 4);
    for (int sheet = 1; sheet <= 3; ++sheet) {
        QMenu* popup = menus.SheetMenu(sheet);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->actions().size(), 1);
        EXPECT_EQ(popup->actions().first()->text(), QStringLiteral("Copy"));
        popup->actions().first()->trigger();
        const int rows = sheet == 3 ? 3 : 5;
        EXPECT_EQ(View(sheet)->SelectedRange(), (CellRange{{1, 1}, {rows, 2}}));
        EXPECT_EQ(services.clipboard.count(QStringLiteral("\r\n")), rows) << sheet;
    }
    services.clipboard.clear();
    menus.SheetMenu(1)->actions().first()->trigger();
    EXPECT_TRUE(services.clipboard.startsWith(QStringLiteral("# of Years \t4\r\nNPV @ 10% \t243.43\r\n")))
        << services.clipboard.toStdString();
}

TEST_F(CashFlowEntryPageTest, StatusTipsFollowThePointer)
{
    QWidget* entry = View(0)->viewport();
    SendMouse(entry, QEvent::MouseMove, {10, 10}, Qt::NoButton);
    EXPECT_EQ(LastTip(), QStringLiteral("Input cash flows: negative for investment (out), positive for return (in)."));
    QTest::mouseClick(entry, Qt::LeftButton, Qt::NoModifier, CellCenter(2, 1));
    SendMouse(entry, QEvent::MouseMove, {10, 10}, Qt::NoButton);
    EXPECT_EQ(LastTip(), QStringLiteral("Highlight cash flows range (click, drag and release left mouse button)"));

    // Result sheets by 20-px (300-twip) band from their top.
    const QStringList general{"Number of Period", "Net Present Value", "Future Value",
                              "Internal Rate of Return or ROR", "Non discounted sum of cash flows",
                              "Financial parameters"};
    const QStringList advanced{"Payback Period, the time when cumulative cost equal revenue",
                               "Total Cost in present value", "Total Revenue in present value",
                               "Present Worth Benefit (Revenue) to Present Worth Cost ratio",
                               "Net Present Value to Present Worth Cost ratio", "Financial parameters"};
    const QStringList reinvest{"Modified Net Present Value after reinvestment",
                               "Modified Future Value after reinvestment",
                               "Modified Internal Rate of Return after reinvestment", "Financial parameters",
                               "Financial parameters", "Financial parameters"};
    const std::array<const QStringList*, 3> expected{&general, &advanced, &reinvest};
    for (int sheet = 1; sheet <= 3; ++sheet) {
        tabs.tabInvstOut->setCurrentIndex(sheet - 1);
        QWidget* viewport = View(sheet)->viewport();
        for (int band = 0; band < 6; ++band) {
            for (int y : {band * 20, band * 20 + 19}) {
                SendMouse(viewport, QEvent::MouseMove, {5, y}, Qt::NoButton);
                EXPECT_EQ(LastTip(), expected[size_t(sheet - 1)]->at(band)) << sheet << " y " << y;
            }
        }
        // The row under the pointer is the row the tip names.
        EXPECT_EQ(View(sheet)->rowAt(45), 2);
    }
}

TEST_F(CashFlowEntryPageTest, ReinvestmentRateTakesTheLocalesDecimalComma)
{
    TypeFlows({"-1000", "500", "500", "500"});
    TypeRate("txtDiscRate", QStringLiteral("10"));
    TypeRate("txtReinvRate", QStringLiteral("10.5"));
    Mark(1, 4);
    const std::optional<double> pointed = Page().LastResults().mirr;
    ASSERT_TRUE(pointed.has_value());

    // Where 10,5 is written the comma is the point; a full stop that cannot
    // be a grouping mark there is read as the point the user meant.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const char* typed : {"10,5", "10.5", "10,5%"}) {
        TypeRate("txtReinvRate", QString::fromLatin1(typed));
        EXPECT_EQ(Find<QLineEdit>("txtReinvRate")->text(), QString::fromLatin1(typed));
        EXPECT_EQ(Page().LastResults().mirr, pointed) << typed;
    }
    QLocale::setDefault(QLocale::c());
}

}  // namespace
