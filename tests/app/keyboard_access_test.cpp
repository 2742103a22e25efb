// The main window driven by the keyboard alone, as a user without a mouse
// (or with a screen reader) meets it.

#include "app/main_window_fixture.h"

#include "common/chart/chart_view.h"
#include "common/grid/grid_view.h"
#include "common/sheet/sheet_model.h"
#include "common/sheet/sheet_view.h"
#include "depreciation/up_down.h"
#include "loan/loan_chart_window.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

class KeyboardAccessTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Start();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        if (window)
            Exit();
    }

    // Brings the page that holds widget to the front, tab by tab from the outside in.
    static void ShowPageOf(QWidget* widget)
    {
        QList<QPair<QTabWidget*, QWidget*>> path;
        for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
            auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
            auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
            if (tabs)
                path.prepend({tabs, w});
        }
        for (const auto& [tabs, page] : path)
            tabs->setCurrentWidget(page);
        QApplication::processEvents();
    }

    static bool Within(const QWidget* widget, const QWidget* view)
    {
        return widget && (widget == view || view->isAncestorOf(widget));
    }

    static QString AccessibleName(QWidget* widget)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        return iface ? iface->text(QAccessible::Name) : QString();
    }
    // The inputs, tables and charts a user meets under root: the controls
    // Qt builds inside others (a combo box's list and field, a spin box's
    // field, a view's corner button, a tab strip's scroll arrows) are parts
    // of those, named through them.
    static QList<QWidget*> Controls(QWidget* root)
    {
        QList<QWidget*> controls;
        for (QWidget* w : root->findChildren<QWidget*>()) {
            const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
                               || qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w)
                               || qobject_cast<UpDown*>(w);
            const bool table = qobject_cast<SheetView*>(w) || qobject_cast<GridView*>(w);
            const bool chart = qobject_cast<ChartView*>(w);
            if (!input && !table && !chart)
                continue;
            QWidget* parent = w->parentWidget();
            bool part = false;
            for (QWidget* p = parent; p && p != root; p = p->parentWidget())
                part = part || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)
                       || qobject_cast<QAbstractItemView*>(p) || qobject_cast<QTabBar*>(p)
                       || qobject_cast<UpDown*>(p);
            part = part || w->inherits("QComboBoxPrivateContainer") || w->objectName().startsWith(u"qt_");
            if (!part)
                controls << w;
        }
        return controls;
    }

};

// Every sheet and grid lets Tab and Shift+Tab through in both directions and
// keeps its current cell; nothing in it wraps the focus around.
TEST_F(KeyboardAccessTest, TabEntersAndLeavesEverySheetAndGrid)
{
    QList<QAbstractItemView*> views;
    for (SheetView* view : window->findChildren<SheetView*>())
        views << view;
    for (GridView* view : window->findChildren<GridView*>())
        views << view;
    QStringList passed;
    for (QAbstractItemView* view : views) {
        SCOPED_TRACE(view->objectName().toStdString());
        ShowPageOf(view);
        if (!view->isVisible())
            continue;  // shown only in some states (a summary after a case is run, say)
        view->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(view->hasFocus());
        const QModelIndex current = view->currentIndex();

        QTest::keyClick(view, Qt::Key_Tab);
        QWidget* after = QApplication::focusWidget();
        ASSERT_NE(after, nullptr);
        EXPECT_FALSE(Within(after, view)) << "Tab stayed in the view";
        EXPECT_EQ(view->currentIndex(), current);

        QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), view) << "Shift+Tab did not come back from "
                                                     << after->objectName().toStdString();
        QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_FALSE(Within(QApplication::focusWidget(), view)) << "Shift+Tab stayed in the view";
        EXPECT_EQ(view->currentIndex(), current);
        passed << view->objectName();
    }
    // The sheets of every page were reached (none hidden by a wrong page walk);
    // the year summary F1Book(12) shows only instead of the schedule.
    for (int book = 0; book <= 11; ++book)
        EXPECT_TRUE(passed.contains(QStringLiteral("F1Book(%1)").arg(book))) << book;
}

// Typing into a cell and pressing Tab takes the text and leaves the sheet;
// the arrows still move from cell to cell.
TEST_F(KeyboardAccessTest, TabFromACellEditorTakesTheTextAndLeaves)
{
    auto* view = window->findChild<SheetView*>(QStringLiteral("F1Book(0)"));
    ASSERT_NE(view, nullptr);
    ShowPageOf(view);
    view->setFocus(Qt::TabFocusReason);
    // The flows are in the first column (the dates' column shows only for dated periods).
    view->setCurrentIndex(view->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->currentIndex(), view->model()->index(2, 0));
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->currentIndex(), view->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Down);

    QTest::keyClick(view, Qt::Key_2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(Within(editor, view) && editor != view) << "typing opened no editor";
    QTest::keyClicks(editor, QStringLiteral("50"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(view->GetSheet().Number(3, 1), 250.0);
    EXPECT_FALSE(Within(QApplication::focusWidget(), view));
    EXPECT_EQ(view->currentIndex(), view->model()->index(2, 0));
}

// A sheet and a chart with the focus show it: a frame in the highlight colour.
TEST_F(KeyboardAccessTest, SheetsAndChartsShowTheFocus)
{
    auto* view = window->findChild<SheetView*>(QStringLiteral("F1Book(0)"));
    ASSERT_NE(view, nullptr);
    ShowPageOf(view);
    ChartView chart(services);
    chart.resize(300, 200);
    chart.Model().Resize(2, 1);
    chart.show();
    QList<QWidget*> widgets{view, &chart};
    for (QWidget* widget : widgets) {
        SCOPED_TRACE(widget->metaObject()->className());
        const QColor mark = widget->palette().color(QPalette::Active, QPalette::Highlight);
        widget->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(widget->window()));
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(widget->hasFocus());
        const QImage focused = widget->grab().toImage();
        const QPoint edges[] = {{0, focused.height() / 2},
                                {focused.width() / 2, 0},
                                {focused.width() - 1, focused.height() / 2},
                                {focused.width() / 2, focused.height() - 1}};
        for (QPoint edge : edges)
            EXPECT_EQ(focused.pixelColor(edge), mark) << edge.x() << "," << edge.y();
        widget->clearFocus();
        const QImage plain = widget->grab().toImage();
        for (QPoint edge : edges)
            EXPECT_NE(plain.pixelColor(edge), mark) << edge.x() << "," << edge.y();
    }
}

// Every input, table and chart of every page has a name for a screen reader.
TEST_F(KeyboardAccessTest, EveryControlTableAndChartHasAName)
{
    // Controls that are named by design through something else, with the reason.
    const std::map<QString, const char*> exceptions{
    };
    LoanChartWindow charts(*store, services, window.get());
    QStringList seen;
    for (QWidget* root : QList<QWidget*>{window.get(), &charts}) {
        for (QWidget* control : Controls(root)) {
            if (exceptions.count(control->objectName()))
                continue;
            ShowPageOf(control);
            EXPECT_FALSE(AccessibleName(control).trimmed().isEmpty())
                << control->metaObject()->className() << " " << control->objectName().toStdString() << " in "
                << (control->parentWidget() ? control->parentWidget()->objectName().toStdString() : "");
            seen << control->objectName();
        }
    }
    // The walk reached every table and the loan charts (not only the fields).
    for (int book = 0; book <= 12; ++book)
        EXPECT_TRUE(seen.contains(QStringLiteral("F1Book(%1)").arg(book))) << book;
    for (int chart = 1; chart <= 3; ++chart)
        EXPECT_TRUE(seen.contains(QStringLiteral("Chart(%1)").arg(chart))) << chart;
}

// Tables announce their captions and rates as headers, the five "Calculated"
// options what they calculate, the up/down controls their value.
TEST_F(KeyboardAccessTest, HeadersOptionsAndUpDownsSayWhatTheyAre)
{
    auto header = [](SheetView* view, int row, int col, Qt::Orientation orientation) {
        return view->model()->headerData(orientation == Qt::Horizontal ? col - 1 : row - 1, orientation).toString();
    };
    // The loan page's sensitivity tables head each payment with its term, amount or rate.
    window->findChild<QLineEdit*>(QStringLiteral("txtP"))->setText(QStringLiteral("200000"));
    window->findChild<QLineEdit*>(QStringLiteral("txtI"))->setText(QStringLiteral("7.5"));
    window->findChild<QLineEdit*>(QStringLiteral("txtN"))->setText(QStringLiteral("30"));
    auto* calc = window->findChild<QPushButton*>(QStringLiteral("cmd(8)"));
    ASSERT_NE(calc, nullptr);
    ShowPageOf(window->findChild<QLineEdit*>(QStringLiteral("txtP")));
    calc->click();
    for (int book : {5, 6, 7}) {
        auto* view = window->findChild<SheetView*>(QStringLiteral("F1Book(%1)").arg(book));
        ASSERT_NE(view, nullptr);
        const Sheet& sheet = view->GetSheet();
        SCOPED_TRACE(book);
        EXPECT_FALSE(sheet.ShownText(1, 4).trimmed().isEmpty());
        EXPECT_EQ(header(view, 8, 4, Qt::Horizontal), sheet.ShownText(1, 4).trimmed());
        EXPECT_EQ(header(view, 8, 4, Qt::Vertical), sheet.ShownText(8, 1).trimmed());
        EXPECT_NE(header(view, 8, 4, Qt::Horizontal), QStringLiteral("D"));
        // What a reader hears with the current loan's cell.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
        ASSERT_TRUE(table && table->tableInterface());
        QAccessibleInterface* cell = table->tableInterface()->cellAt(7, 3);
        ASSERT_TRUE(cell && cell->tableCellInterface());
        const QList<QAccessibleInterface*> heads = cell->tableCellInterface()->columnHeaderCells();
        // Qt hands these out unregistered; the cache then deletes them.
        for (QAccessibleInterface* head : heads)
            QAccessible::registerAccessibleInterface(head);
        ASSERT_EQ(heads.size(), 1);
        EXPECT_EQ(heads[0]->text(QAccessible::Name), sheet.ShownText(1, 4).trimmed());
        EXPECT_EQ(AccessibleName(view), window->findChild<QLabel*>(QStringLiteral("lblFixed(%1)").arg(book - 5))
                                            ->text()
                                            .simplified());
    }
    // The investment results: each value with its label.
    auto* general = window->findChild<SheetView*>(QStringLiteral("F1Book(1)"));
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(header(general, 2, 2, Qt::Vertical), QStringLiteral("NPV @ 0%"));

    // On each page the "Calculated" options have names of their own.
    std::map<QWidget*, QStringList> options;
    for (QRadioButton* option : window->findChildren<QRadioButton*>())
        if (option->text() == QStringLiteral("Calculated"))
            options[option->parentWidget()] << AccessibleName(option);
    ASSERT_EQ(options.size(), 2u);  // savings and distributions
    for (auto& [page, names] : options) {
        SCOPED_TRACE(page->objectName().toStdString());
        const qsizetype count = names.size();
        names.removeDuplicates();
        EXPECT_EQ(names.size(), count) << names.join(u'|').toStdString();
        for (const QString& name : names)
            EXPECT_TRUE(name.startsWith(QStringLiteral("Calculated ")) && name.size() > 12) << name.toStdString();
    }
    EXPECT_TRUE(options.begin()->second.contains(QStringLiteral("Calculated Future Value"))
                || std::next(options.begin())->second.contains(QStringLiteral("Calculated Future Value")));

    for (UpDown* upDown : window->findChildren<UpDown*>()) {
        SCOPED_TRACE(upDown->objectName().toStdString());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(upDown);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::SpinBox);
        const QString before = iface->text(QAccessible::Value);
        EXPECT_FALSE(before.isEmpty());
        ShowPageOf(upDown);
        upDown->setFocus();
        // One step that the page allows from where the value stands.
        QTest::keyClick(upDown, Qt::Key_Down);
        if (iface->text(QAccessible::Value) == before)
            QTest::keyClick(upDown, Qt::Key_Up);
        EXPECT_NE(iface->text(QAccessible::Value), before);
        ASSERT_NE(iface->valueInterface(), nullptr);
        EXPECT_TRUE(iface->valueInterface()->currentValue().isValid());
    }
}

// Tab walks each page in the order it shows, top to bottom, left to right.
TEST_F(KeyboardAccessTest, TabFollowsEachPageAsItShows)
{
    // An exclusive group of options is one stop (the arrows move inside it),
    // as on every desktop.
    struct Page {
        const char* name;
        QStringList order;  // the visible controls from the first field on
    };
    const Page pages[] = {
        {"loan", {"txtP", "txtI", "cboPeri2(0)", "txtN", "cmboPeriodLoan(0)", "txtA", "cmd(8)", "cmdClear(1)",
                  "cmdF(0)", "cmd(6)", "cmd(7)"}},
        {"balloon", {"txtP2", "txtI2", "cboPeri2(1)", "txtN2", "cmboPeriodLoan(1)", "txtA2", "txtB", "cmd(18)",
                     "cmdClear(2)", "cmdF(1)", "cmd(17)"}},
        {"savings", {"txtPV", "cboDepositType", "cboDepPerYear", "txtEachDep", "optCalculated(0)", "txtInstRate",
                     "txtNumYears", "txtFV", "cboBegEndPeriod", "cmd(13)",
                     "cmdClear(3)", "cmd(11)", "cmd(12)"}},
        {"distributions", {"txtPV_d", "cboDepPerYear_d", "txtEachDep_d", "optCalculated_dd(0)", "txtInstRate_d",
                           "txtNumYears_d", "cmd(16)", "cmdClear(4)", "cmd(14)", "cmd(15)"}},
        {"inflation", {"F1Book(8)", "cmboYear1", "txtYear1", "cmboYear2", "txtYear2", "cmd(9)", "cmd(10)",
                       "optMidYr", "cmdNewInfFile", "cmdOpenInfFile", "cmdSaveInf", "cmdSaveAsInf",
                       "cmdDpr(2)"}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        auto* first = window->findChild<QWidget*>(page.order.first());
        ASSERT_NE(first, nullptr);
        ShowPageOf(first);
        first->setFocus(Qt::TabFocusReason);
        QStringList walked{QApplication::focusWidget()->objectName()};
        while (walked.size() < page.order.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(walked.join(u' ').toStdString(), page.order.join(u' ').toStdString());
    }
}

// Return in a field presses the page's Calc; the result field then has the
// focus, so a screen reader reads the figure.
TEST_F(KeyboardAccessTest, ReturnCalculatesAndTheResultTakesTheFocus)
{
    struct Case {
        const char* page;
        std::vector<std::pair<const char*, const char*>> typed;  // field, text (last one gets the Return)
        const char* result;
        const char* figure;
    };
    const Case cases[] = {
        {"loan", {{"txtP", "200000"}, {"txtI", "7.5"}, {"txtN", "30"}}, "txtA", "1,398.43"},
        {"balloon", {{"txtP2", "200000"}, {"txtI2", "7.5"}, {"txtN2", "30"}, {"txtB", "50000"}}, "txtA2", nullptr},
        {"inflation", {{"txtYear1", "100"}}, "txtYear2", nullptr},
        {"savings", {{"txtPV", "1000"}, {"txtEachDep", "100"}, {"txtInstRate", "5"}, {"txtNumYears", "10"}}, "txtFV",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        QLineEdit* last = nullptr;
        for (const auto& [name, text] : c.typed) {
            last = window->findChild<QLineEdit*>(QString::fromLatin1(name));
            ASSERT_NE(last, nullptr) << name;
            ShowPageOf(last);
            last->setFocus(Qt::TabFocusReason);
            last->selectAll();
            QTest::keyClicks(last, QString::fromLatin1(text));
        }
        auto* result = window->findChild<QLineEdit*>(QString::fromLatin1(c.result));
        ASSERT_NE(result, nullptr);
        const QString before = result->text();
        const int beeps = services.beeps;
        QTest::keyClick(last, Qt::Key_Return);
        EXPECT_EQ(services.beeps, beeps);
        if (c.figure) {
            EXPECT_EQ(result->text(), QString::fromLatin1(c.figure));
        }
        EXPECT_FALSE(result->text().isEmpty());
        EXPECT_NE(result->text(), before);
        EXPECT_EQ(QApplication::focusWidget(), result);
    }
}

// Chart and side windows close from the keyboard and hand the focus back to
// the button that opened them; to a screen reader they are windows.
TEST_F(KeyboardAccessTest, SideWindowsCloseWithTheKeyboardAndGiveTheFocusBack)
{
    auto set = [this](const char* name, const char* text) {
        auto* field = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr) << name;
        field->setText(QString::fromLatin1(text));
    };
    set("txtP", "200000");
    set("txtI", "7.5");
    set("txtN", "30");
    window->findChild<QPushButton*>(QStringLiteral("cmd(8)"))->click();
    set("txtPV", "1000");
    set("txtEachDep", "100");
    set("txtInstRate", "5");
    set("txtNumYears", "10");
    window->findChild<QPushButton*>(QStringLiteral("cmd(13)"))->click();

    struct Case {
        const char* button;
        const char* window;
    };
    const Case cases[] = {{"cmd(7)", "frmChart"}, {"cmd(12)", "frmChartAn"}, {"cmdDpr(2)", "frmLinks"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        auto* button = window->findChild<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        ShowPageOf(button);
        for (QKeySequence closeKeys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            SCOPED_TRACE(closeKeys.toString().toStdString());
            QApplication::setActiveWindow(window.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
            QWidget* side = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String(c.window) && top->isVisible())
                    side = top;
            ASSERT_NE(side, nullptr) << "the button opened no window";
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(side);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->role(), QAccessible::Window);
            QApplication::setActiveWindow(side);
            ASSERT_TRUE(QTest::qWaitForWindowActive(side));
            QWidget* inside = QApplication::focusWidget() ? QApplication::focusWidget() : side;
            QTest::keySequence(inside, closeKeys);
            EXPECT_FALSE(side->isVisible());
            // The main window's focus is back on the button once it is active again.
            EXPECT_EQ(window->focusWidget(), button);
        }
    }
}

// Where the Alt letters clash, a key of its own reaches each page, and the
// status tip of the page says it; no two actions share a key.
TEST_F(KeyboardAccessTest, PagesWithClashingLettersHaveKeysOfTheirOwn)
{
    auto* tabMain = window->findChild<QTabWidget*>(QStringLiteral("tabMain"));
    auto* tabInvst = window->findChild<QTabWidget*>(QStringLiteral("tabInvst"));
    auto* tabLoan = window->findChild<QTabWidget*>(QStringLiteral("tabLoan"));
    ASSERT_TRUE(tabMain && tabInvst && tabLoan);
    struct Case {
        QKeySequence keys;
        QTabWidget* strip;  // the strip whose page comes to the front
        int mainTab;
        int page;
    };
    const Case cases[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_4), tabMain, 3, 3},
        {QKeySequence(Qt::CTRL | Qt::Key_1), tabMain, 0, 0},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), tabInvst, 0, 3},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), tabInvst, 0, 0},
        {QKeySequence(Qt::CTRL | Qt::Key_3), tabMain, 2, 2},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), tabLoan, 2, 0},
    };
    tabLoan->setCurrentIndex(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toString().toStdString());
        QTest::keySequence(window.get(), c.keys);
        EXPECT_EQ(tabMain->currentIndex(), c.mainTab);
        EXPECT_EQ(c.strip->currentIndex(), c.page);
        EXPECT_EQ(QApplication::focusWidget(), c.strip->tabBar());
        EXPECT_TRUE(c.strip->statusTip().contains(c.keys.toString())) << c.strip->statusTip().toStdString();
    }

    std::map<QString, QString> owners;
    for (QAction* action : window->findChildren<QAction*>()) {
        for (const QKeySequence& keys : action->shortcuts()) {
            const auto [it, fresh] = owners.emplace(keys.toString(), action->objectName());
            EXPECT_TRUE(fresh) << keys.toString().toStdString() << ": " << it->second.toStdString() << " and "
                               << action->objectName().toStdString();
        }
    }
}

}  // namespace
