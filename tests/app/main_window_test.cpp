/*
 * Drives the main window through the fixture's Start and Exit, which build a fresh settings store
 * and window over one temporary settings file, so a later Start reads what an earlier run wrote,
 * as a restart would. Tests find widgets and actions by object name, then steer the window through
 * tab changes, menu triggers and numbered buttons. They check captions, visibility, stored
 * settings and what reached the fake desktop services. The fake records messages, opened URLs,
 * started programs and clipboard text, and hands out answers from a queue, so a test queues each
 * answer before the call that asks the question.
 */
#include "app/main_window.h"
#include "app/main_window_fixture.h"

#include "common/grid/grid_file.h"
#include "common/grid/grid_view.h"
#include "common/sheet/sheet_view.h"
#include "investment/cash_flow_entry_page.h"
#include "links/links_window.h"
#include "settings/settings_store.h"
#include "shell/active_sheet.h"
#include "support/fake_desktop_services.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

TEST_F(MainWindowTest, FirstRunShowsEveryTabAtTheTopLeft)
{
    // Nothing is stored yet, because SetUp never writes the settings file, so every value the
    // window reads falls back to its default.
    MainWindow& w = Start();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillmark Financial Calculator"));
    QTabWidget* tabMain = Tab("tabMain");
    ASSERT_NE(tabMain, nullptr);
    EXPECT_EQ(tabMain->currentIndex(), 0);
    // All five main tabs are shown on a first run, and the four View items for tabs 1 to 4 start
    // checked; tab 0 has no View item.
    for (int tab = 0; tab < 5; ++tab)
        EXPECT_TRUE(tabMain->isTabVisible(tab)) << tab;
    for (const char* item : {"mnuViewDepr", "mnuViewLoan", "mnuViewInf", "mnuViewAnnu"})
        EXPECT_TRUE(Action(item)->isChecked()) << item;
    // With no stored TOP or LEFT, the window sits at the origin.
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    // Two places is the default, so the money format has two digits after the point and the
    // matching Decimal item is the checked one.
    EXPECT_EQ(w.SFormat(), QStringLiteral("##,##0.00"));
    EXPECT_TRUE(Action("mnuDecimal(2)")->isChecked());
    // No sheet is active yet although tab 0 is current, because only a tab change picks one.
    EXPECT_EQ(w.ActiveSheet(), ActiveSheetCode::None);
    // With no stored table path, the inflation table path is Default.inf in the data folder.
    EXPECT_EQ(w.CurrentInfFilePath(), dataFolder + QStringLiteral("/Default.inf"));
    // Hidden until the first tab change, whatever tab came back.
    EXPECT_FALSE(w.Menus().mnuEdit->menuAction()->isVisible());
    EXPECT_FALSE(Action("mnuFileNew")->isVisible());
    EXPECT_FALSE(Action("mnuChart")->isVisible());
}

TEST_F(MainWindowTest, TabsAndPagesCarryTheirCaptions)
{
    Start();
    struct Strip {
        const char* name;
        QStringList captions;
    };
    // Each strip lists its captions in tab order, and the comparison is on exact text: an
    // ampersand marks the mnemonic letter, and the APR entry caption keeps its trailing space.
    const Strip strips[] = {
        {"tabMain", {"&Investment", "&Depreciation", "&Loan", "&Inflation", "&Annuity"}},
        {"tabInvst", {"&Entry Form", "&Summary Report", "Worksheet &Template", "Worksheets &Import"}},
        {"tabInvstOut", {"General", "Advanced", "Reinvestment"}},
        {"tabDpr2", {"&General", "&MACRS", "&Summary"}},
        {"tabByClass", {"By Class", "By Depr Method"}},
        {"tabLoan0", {"Regular", "Balloon", "APR"}},
        {"tabLoan", {"&Entry Form", "&Amortization Table", "Fixed &Term", "Fixed &Loan", "Fixed &Rate"}},
        {"tabBalloon", {"Balloon Payment", "Payment Schedule"}},
        {"tabAPR", {"&Entry Form ", "&Payment Schedule", "&Summary"}},
        {"tabAnn", {"&Savings", "&Distributions", "S&chedule"}},
    };
    // The trace names the strip, so a failing list shows which tab widget it came from; a missing
    // widget stops the whole test, not just this strip.
    for (const Strip& strip : strips) {
        SCOPED_TRACE(strip.name);
        QTabWidget* tabs = Tab(strip.name);
        ASSERT_NE(tabs, nullptr);
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        EXPECT_EQ(captions, strip.captions);
    }
}

TEST_F(MainWindowTest, MenuBarHasEveryItemInOrder)
{
    Start();
    QStringList seen;
    // Each top-level menu gives one line ending in a colon, then one line per item. A submenu's
    // item texts are joined onto its item's line and a shortcut is appended in its text form, so
    // the Decimal submenu reads "&Decimal &0 &1 &2".
    for (QAction* menu : window->menuBar()->actions()) {
        seen << menu->text() + QLatin1Char(':');
        for (QAction* item : menu->menu()->actions()) {
            // A separator has no text of its own, so it is written as "-" to keep its place in the
            // order.
            QString text = item->isSeparator() ? QStringLiteral("-") : item->text();
            if (item->menu())
                for (QAction* sub : item->menu()->actions())
                    text += QLatin1Char(' ') + sub->text();
            if (!item->shortcut().isEmpty())
                text += QLatin1Char(' ') + item->shortcut().toString();
            seen << text;
        }
    }
    // The list is compared whole, so an item added, removed or moved anywhere in the bar fails
    // this test.
    const QStringList expected{
        "&File:", "&New", "-", "&Print... Ctrl+P", "Print Pre&view...", "-", "E&xit",
        "&Edit:", "&Undo Ctrl+Z", "&Redo Ctrl+Shift+Z", "-",
        "C&ut Ctrl+X", "&Copy Ctrl+C", "&Paste Ctrl+V", "Paste &Transpose Ctrl+T",
        "&View:", "&Depreciation", "&Loan Calculator", "&Inflation Calculator", "&Annuity Calculator", "-", "&Chart",
        "&Option:", "&Decimal &0 &1 &2",
        "&Help:", "&Contents", "-", "&Disclaimer", "-", "Quillmark on the &Web", "My Financial Info Links...",
    };
    EXPECT_EQ(seen, expected);
    // Context menus exist but never show in the menu bar.
    EXPECT_EQ(window->Menus().SheetMenu(0), window->Menus().mnuEdit);
    EXPECT_EQ(window->Menus().SheetMenu(4)->objectName(), QStringLiteral("PopupSched"));
    EXPECT_EQ(window->Menus().SheetMenu(12)->objectName(), QStringLiteral("PopupSchedYear"));
    EXPECT_EQ(window->Menus().SheetMenu(13), nullptr);
    EXPECT_EQ(window->Menus().SheetMenu(-1), nullptr);
}

TEST_F(MainWindowTest, StoredStateComesBack)
{
    // Stored values are text read as numbers at start-up; TOP 12.5 is expected to come back as a y
    // of 12.
    Store(QStringLiteral("TOP"), QStringLiteral("12.5"));
    Store(QStringLiteral("LEFT"), QStringLiteral("40"));
    Store(QStringLiteral("TAB"), QStringLiteral("4"));
    // Visibility flags: 0 hides a tab and -1 shows it, and the INFLATION line shows that text
    // which is not a number hides the tab too.
    Store(QStringLiteral("LOAN"), QStringLiteral("0"));
    Store(QStringLiteral("DEPR"), QStringLiteral("-1"));
    Store(QStringLiteral("INFLATION"), QStringLiteral("garbage"));  // not a number: hidden
    // MACRStab picks the page of the tabDpr2 strip, here page 1.
    Store(QStringLiteral("MACRStab"), QStringLiteral("1"));
    // The test does not create this file; the window is only expected to report the path back as
    // stored.
    Store(QStringLiteral("INFLATION_FILE"), QStringLiteral("/home/me/tables/Euro.inf"));
    MainWindow& w = Start();
    QTabWidget* tabMain = Tab("tabMain");
    // QPoint takes x first, so LEFT gives the x of 40 and TOP the y of 12.
    EXPECT_EQ(w.pos(), QPoint(40, 12));
    // TAB 4 selects the Annuity tab, which is shown because no ANNUITY flag was stored.
    EXPECT_EQ(tabMain->currentIndex(), 4);
    EXPECT_FALSE(tabMain->isTabVisible(2));
    EXPECT_FALSE(Action("mnuViewLoan")->isChecked());
    EXPECT_TRUE(tabMain->isTabVisible(1));
    EXPECT_FALSE(tabMain->isTabVisible(3));
    EXPECT_TRUE(tabMain->isTabVisible(4));
    EXPECT_EQ(Tab("tabDpr2")->currentIndex(), 1);
    EXPECT_EQ(w.CurrentInfFilePath(), QStringLiteral("/home/me/tables/Euro.inf"));
}

TEST_F(MainWindowTest, RefusedOrOddStoredValuesFallBack)
{
    struct Case {
        const char* tab;
        const char* hiddenFlag;  // settings name of a hidden tab, or null
        int expectedTab;
        const char* macrs;
        int expectedMacrs;
        const char* infFile;
    };
    // Each row is one start. TAB 7 is past the five tabs and -1 before them, and both give 0. TAB
    // 2 names the Loan tab that LOAN 0 hides, so 0 again. Every MACRStab value here gives page 0,
    // including 2, although tabDpr2 has three pages.
    const Case cases[] = {
        {"7", nullptr, 0, "2", 0, "x"},
        {"-1", nullptr, 0, "", 0, ""},
        {"2", "LOAN", 0, "9", 0, "ab"},
        {"3.5", nullptr, 4, "abc", 0, "C"},  // 3.5 rounds to 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // Removing the file gives each case an empty store, so a flag written for an earlier case,
        // such as LOAN, does not carry into the next one.
        QFile::remove(settingsPath);
        Store(QStringLiteral("TAB"), QString::fromLatin1(c.tab));
        Store(QStringLiteral("MACRStab"), QString::fromLatin1(c.macrs));
        Store(QStringLiteral("INFLATION_FILE"), QString::fromLatin1(c.infFile));
        if (c.hiddenFlag)
            Store(QString::fromLatin1(c.hiddenFlag), QStringLiteral("0"));
        MainWindow& w = Start();
        EXPECT_EQ(Tab("tabMain")->currentIndex(), c.expectedTab);
        EXPECT_EQ(Tab("tabDpr2")->currentIndex(), c.expectedMacrs);
        // Only a stored path of two or more characters is kept: "ab" comes back as stored, while
        // "x", "C" and the empty value all give Default.inf in the data folder.
        if (QByteArray(c.infFile).size() > 1)
            EXPECT_EQ(w.CurrentInfFilePath(), QString::fromLatin1(c.infFile));
        else
            EXPECT_EQ(w.CurrentInfFilePath(), dataFolder + QStringLiteral("/Default.inf"));
        // Only the window is dropped, without ExitProgram; the next Start builds a new store and
        // window over the rewritten file.
        window.reset();
    }
}

// Load step 8: a stored path of one character stands for the table in the
// data folder, which the Inflation tab then shows; a stored path is read as it is.
TEST_F(MainWindowTest, InflationTableComesFromTheStoredPathOrTheDataFolder)
{
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    // A copy of the shipped table gives the one-character stored value a real file to read in the
    // data folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLMARK_SOURCE_DATA "/Default.inf"), dataFolder + "/Default.inf"));
    const QString euro = dir.filePath(QStringLiteral("Euro.inf"));
    QFile file(euro);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A two-row table in the form the reader accepts: a header line, then a year and a rate on
    // each line.
    file.write("Year,Inf %\n1999,1.1\n2000,2.1\n");
    file.close();

    // Each pair is a stored value and the count of years expected in the cmboYear2 list: "C" reads
    // the data folder's table with 112 years, and the file just written gives 2.
    const std::pair<QString, int> cases[] = {{QStringLiteral("C"), 112}, {euro, 2}};
    for (const auto& [stored, years] : cases) {
        SCOPED_TRACE(stored.toStdString());
        Store(QStringLiteral("INFLATION_FILE"), stored);
        // TAB 3 opens on the Inflation tab, so the caption names the table straight after
        // start-up.
        Store(QStringLiteral("TAB"), QStringLiteral("3"));
        MainWindow& w = Start();
        auto* lastYear = w.findChild<QComboBox*>(QStringLiteral("cmboYear2"));
        ASSERT_NE(lastYear, nullptr);
        EXPECT_EQ(lastYear->count(), years);
        // The last-year list ends on the table's final year: 2000 for the written file, 2024 for
        // the shipped one.
        EXPECT_EQ(lastYear->currentText(), stored == euro ? QStringLiteral("2000") : QStringLiteral("2024"));
        const QString path = stored == euro ? euro : dataFolder + QStringLiteral("/Default.inf");
        // The caption carries the file name only, not its folder.
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillmark Financial Calculator [%1]").arg(QFileInfo(path).fileName()));
        Exit();
        // Exit replaces the one-character value with the full path of the table read, so the next
        // start opens that file by its path.
        EXPECT_EQ(Stored(QStringLiteral("INFLATION_FILE")), path);
    }
    // Neither table was refused, so no message was shown.
    EXPECT_TRUE(services.messages.isEmpty());
}

// A stored table that start-up refuses is not named in the caption, and an
// edited table carries an asterisk there; ending the program asks about it
// first. The stored path stays, so the mended file is read at the next start.
TEST_F(MainWindowTest, InflationCaptionNamesOnlyATableReadAndMarksEdits)
{
    // A rate written as a quoted "2,5" is a value start-up refuses to read.
    const QString rates = dir.filePath(QStringLiteral("Rates.inf"));
    const QByteArray bytes = "Year,Inf %\n1990,2\n1991,\"2,5\"\n";
    {
        QFile file(rates);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The inner scope closes the file, so its bytes are on disk before Start reads it.
        file.write(bytes);
    }
    Store(QStringLiteral("INFLATION_FILE"), rates);
    Store(QStringLiteral("TAB"), QStringLiteral("3"));
    MainWindow& w = Start();
    // Exactly one message, which quotes the value refused.
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].text.contains(QStringLiteral("\"2,5\"")));
    // A refused table is not named: the caption shows Untitled, while the stored path is left as
    // it was.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillmark Financial Calculator [Untitled]"));

    // F1Book(8) is the Inflation tab's table; setting a cell through its model is enough to mark
    // the table edited.
    auto* table = w.findChild<SheetView*>(QStringLiteral("F1Book(8)"));
    ASSERT_NE(table, nullptr);
    table->model()->setData(table->model()->index(0, 0), QStringLiteral("4"), Qt::EditRole);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillmark Financial Calculator [Untitled*]"));
    // The other tabs do not show it.
    Tab("tabMain")->setCurrentIndex(2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillmark Financial Calculator"));
    Tab("tabMain")->setCurrentIndex(3);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillmark Financial Calculator [Untitled*]"));

    // The spy shows whether the window actually asked the program to end.
    QSignalSpy quit(&w, &MainWindow::QuitRequested);
    services.messages.clear();
    // Cancel is queued before close() asks, because the fake answers questions in queue order; it
    // keeps the window open, so close() returns false.
    services.answers.enqueue(DesktopServices::Answer::Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(quit.count(), 0);
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text,
              QStringLiteral("Do you want to save the changes to the inflation table \"Untitled\"?"));
    // The question offers all three choices: save, discard and cancel.
    EXPECT_EQ(services.messages[0].buttons, DesktopServices::Buttons::SaveDiscardCancel);

    // Discard lets the menu exit go on, which emits QuitRequested once.
    services.answers.enqueue(DesktopServices::Answer::Discard);
    Action("mnuFileExit")->trigger();
    EXPECT_EQ(quit.count(), 1);
    window.reset();
    // The stored path is still the refused file, not Untitled, and its bytes are untouched, so a
    // mended file is read at the next start.
    EXPECT_EQ(Stored(QStringLiteral("INFLATION_FILE")), rates);
    QFile file(rates);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

// A named pipe as the stored table (or any file that is not a regular one)
// is refused at once: start-up goes on to the built-in table.
TEST_F(MainWindowTest, StartUpDoesNotWaitOnANamedPipe)
{
    const QString pipe = dir.filePath(QStringLiteral("Rates.inf"));
    // mkfifo makes a named pipe; opening it for reading would block until a writer appears, so
    // start-up reading it would hang this test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    Store(QStringLiteral("INFLATION_FILE"), pipe);
    Store(QStringLiteral("TAB"), QStringLiteral("3"));
    MainWindow& w = Start();
    ASSERT_EQ(services.messages.size(), 1);
    // The message gives the reason the file was refused.
    EXPECT_TRUE(services.messages[0].text.contains(QStringLiteral("It is not a regular file")));
    // Start-up goes on with the built-in table, whose year list is expected to hold 13 entries.
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cmboYear2"))->count(), 13);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillmark Financial Calculator [Untitled]"));
    Exit();
    // Exit keeps the refused path stored instead of writing Untitled or the built-in table.
    EXPECT_EQ(Stored(QStringLiteral("INFLATION_FILE")), pipe);
}

// The links window is the main window's: an edited list is asked about when
// the program ends and when the window closes; Cancel keeps both open.
TEST_F(MainWindowTest, EditedLinksAreAskedAboutAtExitAndClose)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLMARK_SOURCE_DATA "/Links.twg"), dataFolder + "/Links.twg"));
    // QFile::copy carries over the source file's permissions; owner read and write let the Save
    // below replace the file.
    QFile::setPermissions(dataFolder + "/Links.twg", QFile::ReadOwner | QFile::WriteOwner);
    MainWindow& w = Start();
    Action("mnuHelpLinks")->trigger();
    QPointer<LinksWindow> links = w.Links();
    ASSERT_NE(links, nullptr);
    // Row 1 of column 0 holds the first link; after MoveDown it is expected in row 2.
    const QString first = links->List().Grid().Text(1, 0);
    links->MoveDown();
    // The asterisk in the caption marks the list as edited.
    EXPECT_EQ(links->windowTitle(), QStringLiteral("My Financial Links*"));

    QSignalSpy quit(&w, &MainWindow::QuitRequested);
    services.answers.enqueue(DesktopServices::Answer::Cancel);
    // ExitProgram asks about the edited list first, and Cancel stops the exit, so no quit is
    // signalled.
    w.ExitProgram();
    EXPECT_EQ(quit.count(), 0);
    ASSERT_FALSE(services.messages.isEmpty());
    EXPECT_EQ(services.messages.last().text,
              QStringLiteral("Do you want to save the changes to the links list \"Links.twg\"?"));
    services.answers.enqueue(DesktopServices::Answer::Cancel);
    // Closing the links window asks the same question; Cancel refuses the close and leaves the
    // window shown.
    EXPECT_FALSE(links->close());
    EXPECT_TRUE(links->isVisible());

    // Save writes the moved link; the program then ends.
    services.answers.enqueue(DesktopServices::Answer::Save);
    // Save writes the list, and then the exit goes on and signals quit once.
    w.ExitProgram();
    EXPECT_EQ(quit.count(), 1);
    GridModel saved;
    // The saved file is read back through the grid loader to find the moved row.
    ASSERT_TRUE(LoadGridFile(dataFolder + "/Links.twg", saved));
    EXPECT_EQ(saved.Text(2, 0), first);
}

TEST_F(MainWindowTest, HiddenTabSurvivesARestartAndComesBackSelected)
{
    Start();
    // The View item toggles the tab: the Inflation tab is hidden and its check cleared.
    Action("mnuViewInf")->trigger();
    EXPECT_FALSE(Tab("tabMain")->isTabVisible(3));
    EXPECT_FALSE(Action("mnuViewInf")->isChecked());
    Exit();
    // Exit writes 0 for the hidden Inflation tab and -1 for a shown one such as Loan.
    EXPECT_EQ(Stored(QStringLiteral("INFLATION")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("LOAN")), QStringLiteral("-1"));

    Start();
    EXPECT_FALSE(Tab("tabMain")->isTabVisible(3));
    EXPECT_FALSE(Action("mnuViewInf")->isChecked());
    // Showing a tab again from View also brings it to the front, and the Inflation tab's caption
    // then names its table.
    Action("mnuViewInf")->trigger();
    EXPECT_TRUE(Tab("tabMain")->isTabVisible(3));
    EXPECT_TRUE(Action("mnuViewInf")->isChecked());
    EXPECT_EQ(Tab("tabMain")->currentIndex(), 3);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillmark Financial Calculator [Default.inf]"));
}

TEST_F(MainWindowTest, CloseBoxSavesWhatExitSavesAndOffSavesNothing)
{
    // Exit through the menu.
    MainWindow& first = Start();
    // Tab 2 is Loan; tabDpr2 page 1 is still stored as MACRStab although the Depreciation tab is
    // not in front.
    Tab("tabMain")->setCurrentIndex(2);
    Tab("tabDpr2")->setCurrentIndex(1);
    // move(30, 44) sets x 30 and y 44, which are stored as LEFT 30 and TOP 44.
    first.move(30, 44);
    QSignalSpy quitByMenu(&first, &MainWindow::QuitRequested);
    Action("mnuFileExit")->trigger();
    EXPECT_EQ(quitByMenu.count(), 1);
    const QStringList names{"TOP", "LEFT", "TAB", "LOAN", "INFLATION", "DEPR", "ANNUITY", "INFLATION_FILE", "MACRStab"};
    QStringList byMenu;
    for (const QString& name : names)
        byMenu << Stored(name);
    // Values in the order of names: TOP, LEFT, TAB, the four visibility flags at -1, the default
    // table path and MACRStab.
    EXPECT_EQ(byMenu, (QStringList{"44", "30", "2", "-1", "-1", "-1", "-1", dataFolder + "/Default.inf", "1"}));
    window.reset();

    // The same state closed with the title-bar button.
    QFile::remove(settingsPath);
    MainWindow& second = Start();
    Tab("tabMain")->setCurrentIndex(2);
    Tab("tabDpr2")->setCurrentIndex(1);
    second.move(30, 44);
    QSignalSpy quitByClose(&second, &MainWindow::QuitRequested);
    // The title-bar close must emit QuitRequested once and store exactly what the menu exit
    // stored.
    EXPECT_TRUE(second.close());
    EXPECT_EQ(quitByClose.count(), 1);
    QStringList byClose;
    for (const QString& name : names)
        byClose << Stored(name);
    EXPECT_EQ(byClose, byMenu);
    window.reset();

    // "OFF" ends the program and writes nothing, not even on the close that follows.
    QFile::remove(settingsPath);
    MainWindow& third = Start();
    Tab("tabMain")->setCurrentIndex(3);
    QSignalSpy quitByOff(&third, &MainWindow::QuitRequested);
    // cmd(3) is the OFF button, which signals quit at once without storing anything.
    third.findChild<QPushButton*>(QStringLiteral("cmd(3)"))->click();
    EXPECT_EQ(quitByOff.count(), 1);
    // The close that follows OFF writes nothing either, so no TAB or TOP is found.
    third.close();
    EXPECT_EQ(Stored(QStringLiteral("TAB")), QString());
    EXPECT_EQ(Stored(QStringLiteral("TOP")), QString());
}

TEST_F(MainWindowTest, TabChangeSetsMenusCaptionAndActiveSheet)
{
    MainWindow& w = Start();
    QTabWidget* tabMain = Tab("tabMain");
    const MainMenus& m = w.Menus();

    // On tab 1 the Chart item, its separator and the Edit menu are hidden, and no sheet becomes
    // active.
    tabMain->setCurrentIndex(1);
    EXPECT_FALSE(m.mnuChart->isVisible());
    EXPECT_FALSE(m.mnuSpace21->isVisible());
    EXPECT_FALSE(m.mnuEdit->menuAction()->isVisible());
    EXPECT_EQ(w.ActiveSheet(), ActiveSheetCode::None);

    // Tab 0 with its entry page in front shows File New, the Edit items and Chart, and makes the
    // cash flow entry sheet active.
    tabMain->setCurrentIndex(0);
    EXPECT_TRUE(m.mnuFileNew->isVisible());
    EXPECT_TRUE(m.mnuSpace01->isVisible());
    EXPECT_TRUE(m.mnuCut->isVisible());
    EXPECT_TRUE(m.mnuPaste->isVisible());
    EXPECT_TRUE(m.mnuChart->isVisible());
    EXPECT_EQ(w.ActiveSheet(), ActiveSheetCode::CashFlowEntry);

    // Summary report page in front, then back to the investment tab.
    Tab("tabInvst")->setCurrentIndex(1);
    // The report file name is set while tab 4 is in front, so the caption stays plain until the
    // Investment tab is shown again.
    tabMain->setCurrentIndex(4);
    w.SetCurrentCFFileName(QStringLiteral("Cases.twg"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillmark Financial Calculator"));
    tabMain->setCurrentIndex(0);
    // With the summary report in front, File New and Cut are hidden, and the caption names the
    // report file.
    EXPECT_FALSE(m.mnuFileNew->isVisible());
    EXPECT_FALSE(m.mnuCut->isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillmark Financial Calculator [Cases.twg]"));
    EXPECT_EQ(w.ActiveSheet(), ActiveSheetCode::SummaryReport);

    // Loan pages are read from tabLoan, whichever page tabLoan0 shows.
    Tab("tabLoan0")->setCurrentIndex(2);
    // Each tabLoan page is paired with the sheet code expected for it.
    const std::pair<int, int> loanPages[] = {{1, ActiveSheetCode::LoanSchedule}, {2, ActiveSheetCode::FixedTerm},
                                             {3, ActiveSheetCode::FixedLoan}, {4, ActiveSheetCode::FixedRate}};
    for (auto [page, code] : loanPages) {
        // Leaving for tab 4 first makes the move to tab 2 a real tab change, and the code is
        // worked out only at that change.
        tabMain->setCurrentIndex(4);
        Tab("tabLoan")->setCurrentIndex(page);
        tabMain->setCurrentIndex(2);
        EXPECT_EQ(w.ActiveSheet(), code) << page;
        // Chart is offered on every loan page that has a sheet code.
        EXPECT_TRUE(m.mnuChart->isVisible());
    }
    // The entry form leaves the value as it was.
    tabMain->setCurrentIndex(4);
    Tab("tabLoan")->setCurrentIndex(0);
    tabMain->setCurrentIndex(2);
    // Page 0, the entry form, gives no code of its own, so the last code set, FixedRate, stays.
    EXPECT_EQ(w.ActiveSheet(), ActiveSheetCode::FixedRate);
    // Changing an inner page afterwards does not change it either.
    Tab("tabLoan")->setCurrentIndex(1);
    // Only a change of the main tab works the code out again; an inner page change leaves it
    // alone.
    EXPECT_EQ(w.ActiveSheet(), ActiveSheetCode::FixedRate);

    tabMain->setCurrentIndex(3);
    // The Inflation tab sets its own code and names its table in the caption, and Chart is hidden
    // there.
    EXPECT_EQ(w.ActiveSheet(), ActiveSheetCode::InflationTable);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillmark Financial Calculator [Default.inf]"));
    EXPECT_FALSE(m.mnuChart->isVisible());
}

TEST_F(MainWindowTest, ReportFileNameShowsWithTheReportPageInFront)
{
    MainWindow& w = Start();
    QTabWidget* tabInvst = Tab("tabInvst");
    const QString plain = QStringLiteral("Quillmark Financial Calculator");
    const QString named = QStringLiteral("Quillmark Financial Calculator [Cases.twg]");
    // Page 1 is the summary report, and the file name shows only while it is in front.
    tabInvst->setCurrentIndex(1);
    w.SetCurrentCFFileName(QStringLiteral("Cases.twg"));
    EXPECT_EQ(w.windowTitle(), named);
    // Each other page, 0, 2 and 3, clears the name, and going back to page 1 brings it back.
    for (int page : {0, 2, 3}) {
        tabInvst->setCurrentIndex(page);
        EXPECT_EQ(w.windowTitle(), plain) << page;
        tabInvst->setCurrentIndex(1);
        EXPECT_EQ(w.windowTitle(), named) << page;
    }
    // The inflation tab keeps its own caption while the report page changes underneath.
    Tab("tabMain")->setCurrentIndex(3);
    tabInvst->setCurrentIndex(0);
    // On tab 3 the caption names the inflation table, and an inner Investment page change does not
    // replace it with the report's caption.
    EXPECT_TRUE(w.windowTitle().startsWith(plain + QStringLiteral(" [")));
    EXPECT_NE(w.windowTitle(), named);
}

TEST_F(MainWindowTest, StartUpSaysSoWhenTheReportTemplateIsMissing)
{
    // Start then finds no report template in the data folder's Reports directory.
    QFile::remove(dataFolder + QStringLiteral("/Reports/Report.twg"));
    Start();
    ASSERT_EQ(services.messages.size(), 1);
    // The warning names the file and the full directory searched, and says what the user loses.
    EXPECT_EQ(services.messages[0].text,
              QStringLiteral("File 'Report.twg' not found in the '") + dataFolder
                  + QStringLiteral("/Reports' directory. You may not view the Investment Summary Report. "
                                   "You need to restore the file or reinstall the program."));
    EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Warning);
    // The report still works from its built-in captions.
    auto* fa = window->findChild<GridView*>(QStringLiteral("fa"));
    ASSERT_NE(fa, nullptr);
    // Row 6 of column 0 carries the NPV caption even though no template was read.
    EXPECT_EQ(fa->Grid().Text(6, 0), QStringLiteral("NPV"));
    auto* entry = window->findChild<CashFlowEntryPage*>();
    ASSERT_NE(entry, nullptr);
    // Two cash flows, -100 then 120, in rows 1 and 2 of column 1, taken as one case by TakeRows(1,
    // 2).
    entry->EntrySheet().SetNumber(1, 1, -100.0);
    entry->EntrySheet().SetNumber(2, 1, 120.0);
    entry->TakeRows(1, 2);
    // Button 2 is expected to put that case in column 1 of the report, captioned "Case 1", without
    // a second warning.
    window->DispatchButton(2);
    EXPECT_EQ(services.messages.size(), 1);
    EXPECT_EQ(fa->Grid().Text(0, 1), QStringLiteral("Case 1"));
}

TEST_F(MainWindowTest, ButtonsRouteByIndex)
{
    MainWindow& w = Start();
    std::vector<int> calls;
    // Handlers are registered for fifteen indices; 1, 3, 6, 11, 14 and 17 are left out.
    for (int index : {0, 2, 4, 5, 7, 8, 9, 10, 12, 13, 15, 16, 18, 19, 20})
        w.Buttons().Register(index, [&calls, index] { calls.push_back(index); });
    // Dispatching -1 through 22 also covers indices below and past the range; each registered
    // handler is expected to run once, in index order, and the rest call none of them.
    for (int index = -1; index <= 22; ++index)
        w.DispatchButton(index);
    EXPECT_EQ(calls, (std::vector<int>{0, 2, 4, 5, 7, 8, 9, 10, 12, 13, 15, 16, 18, 19, 20}));

    // The five calculator buttons start the desktop calculator; none installed says so.
    for (int index : {1, 6, 11, 14, 17}) {
        SCOPED_TRACE(index);
        services.messages.clear();
        w.findChild<QPushButton*>(QStringLiteral("cmd(%1)").arg(index))->click();
        ASSERT_EQ(services.messages.size(), 1);
        EXPECT_EQ(services.messages[0].title, QStringLiteral("Finanacial Calculator"));
        EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::None);
    }
    services.messages.clear();
    // With two candidates on the path, only one program is expected to start, called by its full
    // path under /usr/bin, and no message is shown.
    services.programsOnPath = {QStringLiteral("xcalc"), QStringLiteral("kcalc")};
    w.DispatchButton(6);
    EXPECT_TRUE(services.messages.isEmpty());
    ASSERT_EQ(services.startedPrograms.size(), 1);
    EXPECT_EQ(services.startedPrograms[0], QStringList{QStringLiteral("/usr/bin/kcalc")});
    // A calculator found but refusing to start is reported like a missing one.
    services.startSucceeds = false;
    w.DispatchButton(11);
    EXPECT_EQ(services.messages.size(), 1);
}

TEST_F(MainWindowTest, EveryCalculatorEnablesItsSharedButtons)
{
    MainWindow& w = Start();
    auto button = [&](int i) { return w.findChild<QPushButton*>(QStringLiteral("cmd(%1)").arg(i)); };
    // There is one button per index, named cmd(0) up to cmd(Count - 1).
    for (int i = 0; i < ButtonDispatch::Count; ++i)
        ASSERT_NE(button(i), nullptr) << i;
    // Button 3 is OFF, with Exit as its tooltip, and it is enabled from the start.
    EXPECT_TRUE(button(3)->isEnabled());
    EXPECT_EQ(button(3)->text(), QStringLiteral("OFF"));
    EXPECT_EQ(button(3)->toolTip(), QStringLiteral("Exit"));
    EXPECT_EQ(button(8)->statusTip(), QStringLiteral("Calculate the fourth field and generate the payment schedule"));
    EXPECT_TRUE(button(4)->isEnabled());  // the depreciation calculator is built
    EXPECT_TRUE(button(8)->isEnabled());  // the loan calculator is built
    EXPECT_TRUE(button(18)->isEnabled());  // and its balloon page
    for (int i = 11; i <= 16; ++i)
        EXPECT_TRUE(button(i)->isEnabled()) << i;  // the annuity calculator is built
    // A button stays disabled until its calculator registers it.
    QWidget holder;
    // A ButtonDispatch standing alone over a plain widget creates its buttons disabled; Register
    // enables the one it is given.
    ButtonDispatch lone(&holder);
    EXPECT_FALSE(lone.Button(12)->isEnabled());
    lone.Register(12, [] {});
    EXPECT_TRUE(lone.Button(12)->isEnabled());
}

TEST_F(MainWindowTest, HelpItemsOpenTheGuideTheLicenceAndTheWebPage)
{
    Start();
    // Neither the guide nor the licence is copied into this data folder, yet no message is
    // expected: the URLs are only handed to the desktop services, in menu order.
    Action("mnuHelpContents")->trigger();
    Action("mnuHelpDisclaimer")->trigger();
    Action("mnuHelpWeb")->trigger();
    ASSERT_EQ(services.openedUrls.size(), 3);
    EXPECT_EQ(services.openedUrls[0], QUrl::fromLocalFile(dataFolder + QStringLiteral("/help/index.html")));
    EXPECT_EQ(services.openedUrls[1], QUrl::fromLocalFile(dataFolder + QStringLiteral("/License.txt")));
    // Only the scheme of the web address is checked.
    EXPECT_EQ(services.openedUrls[2].scheme(), QStringLiteral("https"));
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(MainWindowTest, DecimalMenuKeepsOneMarkAndTheMoneyFormat)
{
    MainWindow& w = Start();
    QSignalSpy changed(&w, &MainWindow::DecimalPlacesChanged);
    // Each Decimal index is paired with the money format it is expected to set.
    const std::pair<int, const char*> choices[] = {{0, "##,##0"}, {1, "##,##0.0"}, {2, "##,##0.00"}};
    for (auto [index, format] : choices) {
        // The action's object name is built from the index, and converted to Latin-1 for the
        // fixture's char* lookup.
        Action(QStringLiteral("mnuDecimal(%1)").arg(index).toLatin1().constData())->trigger();
        EXPECT_EQ(w.SFormat(), QString::fromLatin1(format));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Action(QStringLiteral("mnuDecimal(%1)").arg(i).toLatin1().constData())->isChecked(), i == index);
    }
    // One signal per change, three in all, and the last carries the two-place format as its
    // argument.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("##,##0.00"));
}

// The Decimal menu's change is a step of the history the user works in:
// Undo brings back the places before it, in every sheet.
TEST_F(MainWindowTest, DecimalPlacesAreTakenBackWhereTheUserWorks)
{
    MainWindow& w = Start();
    // The window is shown and made active so that focus can reach the entry sheet, whose history
    // Undo and Redo act on.
    w.show();
    QApplication::setActiveWindow(&w);
    auto* entry = w.findChild<SheetView*>(QStringLiteral("F1Book(0)"));
    ASSERT_NE(entry, nullptr);
    // Moving away and back fires the first tab change, which shows the Edit menu and makes the
    // entry sheet active.
    Tab("tabMain")->setCurrentIndex(1);
    Tab("tabMain")->setCurrentIndex(0);
    entry->setFocus();
    // Processing events delivers the focus change before any menu item is used.
    QApplication::processEvents();
    ASSERT_EQ(w.SFormat(), QStringLiteral("##,##0.00"));

    Action("mnuDecimal(0)")->trigger();
    EXPECT_EQ(w.SFormat(), QStringLiteral("##,##0"));
    // The Undo item's text names the step it will take back.
    EXPECT_EQ(Action("mnuUndo")->text(), QStringLiteral("&Undo Decimal Places"));
    Action("mnuUndo")->trigger();
    EXPECT_EQ(w.SFormat(), QStringLiteral("##,##0.00"));
    // Undo also moves the check mark back to the Decimal item for two places.
    EXPECT_TRUE(Action("mnuDecimal(2)")->isChecked());
    EXPECT_FALSE(Action("mnuDecimal(0)")->isChecked());
    Action("mnuRedo")->trigger();
    EXPECT_EQ(w.SFormat(), QStringLiteral("##,##0"));
    EXPECT_TRUE(Action("mnuDecimal(0)")->isChecked());
}

TEST_F(MainWindowTest, StartUpLoadsTheAprAnalysisBeforeTheDecimalPlaces)
{
    MainWindow& w = Start();
    // OutPut(2) is expected to show 11.041% once start-up has loaded the APR analysis.
    auto* apr = w.findChild<QLineEdit*>(QStringLiteral("OutPut(2)"));
    ASSERT_NE(apr, nullptr);
    EXPECT_EQ(apr->text(), QStringLiteral("11.041%"));
    auto* schedule = w.findChild<SheetView*>(QStringLiteral("F1Book(10)"));
    ASSERT_NE(schedule, nullptr);
    // The schedule already carries the two-place format, so the places were applied after the
    // analysis filled it.
    EXPECT_EQ(schedule->GetSheet().CellFormat(1, 1), QStringLiteral("##,##0.00"));
    auto* report = w.findChild<SheetView*>(QStringLiteral("F1Book(11)"));
    ASSERT_NE(report, nullptr);
    // The report sheet's column 2 is captioned "Case 1".
    EXPECT_EQ(report->GetSheet().ColumnCaption(2), QStringLiteral("Case 1"));
}

TEST_F(MainWindowTest, MouseOverTheBareWindowEmptiesTheStatusTip)
{
    MainWindow& w = Start();
    w.show();
    Tab("tabMain")->setCurrentIndex(MainTabs::Loan);
    QApplication::processEvents();
    auto* txtP = w.findChild<QLineEdit*>(QStringLiteral("txtP"));
    // Entering txtP puts its tip in the window's status tip.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(txtP, &enter);
    EXPECT_EQ(w.StatusTip(), QStringLiteral("Total amount of loan"));
    QEvent leave(QEvent::Leave);
    // Leaving the field keeps the tip; only a move over bare window clears it.
    QApplication::sendEvent(txtP, &leave);
    EXPECT_EQ(w.StatusTip(), QStringLiteral("Total amount of loan"));
    // The entry page's empty lower right corner is bare window.
    QWidget* page = Tab("tabLoan")->currentWidget();
    // A point 4 pixels inside the lower right corner of the loan entry page.
    const QPoint corner(page->width() - 4, page->height() - 4);
    // If a child covers that point, the move is sent to it instead, at the point mapped into its
    // own coordinates.
    QWidget* bare = page->childAt(corner) ? page->childAt(corner) : page;
    const QPoint at = bare->mapFrom(page, corner);
    QMouseEvent move(QEvent::MouseMove, at, bare->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bare, &move);
    // A mouse move over bare window empties the status tip.
    EXPECT_EQ(w.StatusTip(), QString());
}

TEST_F(MainWindowTest, LinksWindowOpensFromHelpAndTheDepreciationButtons)
{
    MainWindow& w = Start();
    ASSERT_TRUE(Action("mnuHelpLinks")->isEnabled());
    Action("mnuHelpLinks")->trigger();
    QPointer<LinksWindow> links = w.Links();
    ASSERT_NE(links, nullptr);
    EXPECT_TRUE(links->isVisible());
    EXPECT_FALSE(links->parent());  // a window of its own, not among the main window's controls
    // This data folder has no links file yet.
    ASSERT_FALSE(services.messages.isEmpty());
    // This data folder has no Links.twg, so opening the window says so.
    EXPECT_TRUE(services.messages.last().text.startsWith(QStringLiteral("File 'Links.twg' not found in the '")));

    // The Links buttons bring up the same window.
    for (const char* name : {"cmdDpr(0)", "cmdDpr(3)"}) {
        // Both depreciation Links buttons must be enabled and bring up the window already open
        // rather than a second one.
        auto* button = w.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
        EXPECT_EQ(w.Links(), links.data()) << name;
    }
    // Closing unloads it; the next opening loads afresh.
    links->close();
    // Closing schedules the window's deletion; flushing DeferredDelete events deletes it now, so
    // the QPointer and Links() both read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(links.isNull());
    EXPECT_EQ(w.Links(), nullptr);
    Action("mnuHelpLinks")->trigger();
    // The next opening creates a new window.
    EXPECT_NE(w.Links(), nullptr);
}

TEST_F(MainWindowTest, SchedulePrintOpensThePrintSetupModally)
{
    MainWindow& w = Start();
    w.show();
    QString shown;
    int activeSheet = -1;
    // A zero timer fires inside the modal dialog's own event loop, because the click below blocks
    // until the dialog ends; it records the dialog's name and the active sheet, then cancels.
    QTimer::singleShot(0, &w, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal widget up, nothing is recorded and the expectations below fail.
        if (!modal)
            return;
        shown = modal->objectName();
        activeSheet = w.ActiveSheet();
        modal->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    // cmdBtn(7) is the loan schedule's print button.
    w.findChild<QPushButton*>(QStringLiteral("cmdBtn(7)"))->click();
    EXPECT_EQ(shown, QStringLiteral("frmPrintSetup"));
    // While the setup dialog is up, the loan schedule is the active sheet, although no tab change
    // happened.
    EXPECT_EQ(activeSheet, ActiveSheetCode::LoanSchedule);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Its choices were stored on the way out.
    EXPECT_EQ(SettingsStore(settingsPath).GetRegValue(u"frmPrintSetup", u"PAGENUM"), QStringLiteral("True"));
}

TEST_F(MainWindowTest, TablesGiveTipsAndKeyFiltersToThePages)
{
    // The German locale is set before Start, so the fields take its separators when they are
    // built.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    MainWindow& w = Start();
    QTabWidget* tabMain = Tab("tabMain");
    // The main strip's status tip follows the tab in front and names its keyboard shortcut.
    EXPECT_EQ(tabMain->statusTip(), QStringLiteral("Investment cash flow calculator (Ctrl+1)"));
    tabMain->setCurrentIndex(MainTabs::Loan);
    EXPECT_EQ(tabMain->statusTip(), QStringLiteral("Simple fixed rate loan calculator (Ctrl+3)"));
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("cmdBtn(6)"))->statusTip(),
              QStringLiteral("Copy schedule data and ready to paste "));

    // Where 10,5 is written, the reinvestment rate and the loan amount take the locale's characters.
    auto* reinvest = w.findChild<QLineEdit*>(QStringLiteral("txtReinvRate"));
    reinvest->clear();
    // The x is dropped, while the comma decimal and the percent sign are kept.
    QTest::keyClicks(reinvest, QStringLiteral("10,5x%"));
    EXPECT_EQ(reinvest->text(), QStringLiteral("10,5%"));
    auto* amount = w.findChild<QLineEdit*>(QStringLiteral("txtP"));
    // The dot groups thousands and the comma marks decimals; the x is dropped and the dollar sign
    // kept.
    QTest::keyClicks(amount, QStringLiteral("200.000,50x$"));
    EXPECT_EQ(amount->text(), QStringLiteral("200.000,50$"));
    // The C locale is restored for the rest of the run; SetUp sets it again before every test.
    QLocale::setDefault(QLocale::c());
}

// Every item the menu bar shows on the Investment tab's entry form (the tab
// where the most are shown) is enabled and does something a user can see.
// A new item without a case here fails the test, so none is left untried.
TEST_F(MainWindowTest, EveryVisibleMenuItemIsEnabledAndActs)
{
    MainWindow& w = Start();
    w.show();
    QApplication::setActiveWindow(&w);
    QTabWidget* tabMain = Tab("tabMain");
    tabMain->setCurrentIndex(1);
    // Moving to tab 1 and back fires a tab change, which shows the Edit menu for the entry sheet.
    tabMain->setCurrentIndex(0);
    auto* entry = w.findChild<SheetView*>(QStringLiteral("F1Book(0)"));
    ASSERT_NE(entry, nullptr);
    entry->setFocus();
    QApplication::processEvents();
    ::Sheet& sheet = entry->GetSheet();
    // put writes a number in column 1 of a row and selects that cell, so the next item acts on it.
    auto put = [&](int row, double value) {
        sheet.SetNumber(row, 1, value);
        entry->SelectRange({{row, 1}, {row, 1}});
    };
    auto tabVisible = [&](int tab) { return tabMain->isTabVisible(tab); };

    struct Check {
        std::function<void()> arrange;  // before the trigger
        std::function<bool()> acted;    // after it
    };
    // Message and URL counts are taken just before each trigger, so newMessage only accepts a
    // message that arrived after it.
    qsizetype messages = 0;
    qsizetype urls = 0;
    auto newMessage = [&](const QString& start) {
        return services.messages.size() > messages && services.messages.last().text.startsWith(start);
    };
    // Each View item hides its tab, which was shown; acted shows the tab again so the items after
    // it find every tab in place.
    auto viewItem = [&](int tab) {
        return Check{[] {}, [&, tab] {
                         const bool hidden = !tabVisible(tab);
                         tabMain->setTabVisible(tab, true);  // back for the items after it
                         return hidden;
                     }};
    };
    // A Decimal item has acted when the format matches and its own item is checked.
    auto decimalItem = [&](int places, const char* format) {
        return Check{[] {}, [&, places, format] {
                         return w.SFormat() == QString::fromLatin1(format) && w.Menus().mnuDecimal[size_t(places)]->isChecked();
                     }};
    };
    // One check serves all three help items, each measured against the URL count taken just before
    // its trigger.
    auto opensUrl = Check{[] {}, [&] { return services.openedUrls.size() > urls; }};
    QSignalSpy quit(&w, &MainWindow::QuitRequested);
    // Keyed by object name, the name the item loop looks up.
    const std::map<QString, Check> checks{
        {"mnuFileNew", {[&] {
                            // 1000 goes into row 1, and Yes answers the reset question that File
                            // New asks.
                            put(1, 1000.0);
                            services.answers.enqueue(DesktopServices::Answer::Yes);
                        },
                        [&] { return newMessage("Reset all cash flows data?") && sheet.Value(1, 1).IsEmpty(); }}},
        {"mnuFileExit", {[] {}, [&] { return quit.count() == 1; }}},
        // Print and Preview open the print setup window over the sheet in front: OK prints, Cancel closes.
        {"mnuFilePrint", {[&] {
                              // The print goes to a file in the temporary folder, and a zero timer
                              // presses OK in the setup dialog once it is up.
                              services.printToFile = dir.filePath(QStringLiteral("menu.pdf"));
                              QTimer::singleShot(0, &w, [] {
                                  if (auto* setup = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                                      setup->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                              });
                          },
                          [&] { return QFile::exists(services.printToFile); }}},
        {"mnuFilePreview", {[&] {
                                // A timer rejects the setup dialog if one is up, so the trigger
                                // returns.
                                QTimer::singleShot(50, &w, [] {
                                    if (auto* setup = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                                        setup->reject();
                                });
                            },
                            [&] { return services.previews == 1; }}},
        // File > New before them left a step to take back and do again.
        {"mnuUndo", {[] {}, [&] { return sheet.Number(1, 1) == 1000.0; }}},
        {"mnuRedo", {[] {}, [&] { return sheet.Value(1, 1).IsEmpty(); }}},
        {"mnuCut", {[&] { put(2, 123.0); },
                    [&] { return services.clipboard.startsWith("123") && sheet.Value(2, 1).IsEmpty(); }}},
        {"mnuCopy", {[&] { put(3, 456.0); }, [&] { return services.clipboard.startsWith("456"); }}},
        {"mnuPaste", {[&] {
                          // The clipboard text is pasted into row 4 of column 1.
                          services.clipboard = QStringLiteral("789");
                          entry->SelectRange({{4, 1}, {4, 1}});
                      },
                      [&] { return sheet.Number(4, 1) == 789.0; }}},
        {"mnuPasteTranspose", {[&] {
                                   // A tab-separated row is pasted transposed into rows 5 and 6 of
                                   // column 1.
                                   services.clipboard = QStringLiteral("11\t12");
                                   entry->SelectRange({{5, 1}, {5, 1}});
                               },
                               [&] { return sheet.Number(5, 1) == 11.0 && sheet.Number(6, 1) == 12.0; }}},
        {"mnuViewDepr", viewItem(1)},
        {"mnuViewLoan", viewItem(2)},
        {"mnuViewInf", viewItem(3)},
        {"mnuViewAnnu", viewItem(4)},
        {"mnuChart", {[] {}, [&] { return newMessage("No charts."); }}},
        {"mnuDecimal(0)", decimalItem(0, "##,##0")},
        {"mnuDecimal(1)", decimalItem(1, "##,##0.0")},
        {"mnuDecimal(2)", decimalItem(2, "##,##0.00")},
        {"mnuHelpContents", opensUrl},
        {"mnuHelpDisclaimer", opensUrl},
        {"mnuHelpWeb", opensUrl},
        {"mnuHelpLinks", {[] {}, [&] { return w.Links() && w.Links()->isVisible(); }}},
    };

    // The items as a user finds them: each menu opened, its shown items, in order.
    QList<QAction*> items;
    // aboutToShow is emitted so each menu updates its items as it does when a user opens it;
    // hidden items and separators are skipped, and submenus are entered in place.
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        emit menu->aboutToShow();
        for (QAction* item : menu->actions()) {
            if (!item->isVisible() || item->isSeparator())
                continue;
            if (item->menu())
                collect(item->menu());
            else
                items.append(item);
        }
    };
    // Only menus shown in the bar are walked.
    for (QAction* top : w.menuBar()->actions())
        if (top->isVisible())
            collect(top->menu());
    ASSERT_TRUE(w.Menus().mnuEdit->menuAction()->isVisible());  // the entry sheet has the focus
    // Exit last: it ends the run.
    std::stable_partition(items.begin(), items.end(), [](QAction* item) { return item->objectName() != "mnuFileExit"; });

    QStringList tried;
    for (QAction* item : items) {
        const QString name = item->objectName();
        SCOPED_TRACE(name.toStdString());
        const auto check = checks.find(name);
        // A shown item without a case fails here, so no item goes untried.
        ASSERT_NE(check, checks.end()) << "no case for this item";
        EXPECT_TRUE(item->isEnabled());
        check->second.arrange();
        // Baselines are taken after arrange, so a message that arrange caused is not counted as
        // the item's effect.
        messages = services.messages.size();
        urls = services.openedUrls.size();
        item->trigger();
        // Pending events are processed before the check, so work the trigger queued has already
        // run.
        QApplication::processEvents();
        EXPECT_TRUE(check->second.acted());
        tried << name;
    }
    // Every case must have been reached, so a case left for an item no longer shown fails too.
    EXPECT_EQ(tried.size(), qsizetype(checks.size())) << tried.join(u' ').toStdString();
}

}  // namespace
