#include "shell/edit_commands.h"

#include "app/main_window.h"
#include "common/sheet/sheet_view.h"
#include "settings/settings_store.h"
#include "shell/active_sheet.h"
#include "support/fake_desktop_services.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The main window with stand-in sheets registered as F1Book(0), (1), (4), (5) and (8).
class EditCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        window.LoadMainWindow();
        const std::pair<int, QWidget*> places[] = {
            {0, window.Tabs().tabInvst->widget(0)}, {1, window.Tabs().tabInvstOut->widget(0)},
            {4, window.Tabs().tabLoan->widget(1)},  {5, window.Tabs().tabLoan->widget(2)},
            {8, window.Tabs().inflationPage}};
        for (auto [index, page] : places) {
            sheets[index] = std::make_unique<Sheet>(30, 4);
            sheets[index]->SetLocale(QLocale::c());
            sheets[index]->SetNumber(1, 1, 100 + index);  // tells the sheets apart in the clipboard
            views[index] = new SheetView(*sheets[index], services, page);
            views[index]->setObjectName(QStringLiteral("F1Book(%1)").arg(index));
            page->layout()->addWidget(views[index]);
            window.RegisterSheet(index, views[index]);
            views[index]->SelectRange({{1, 1}, {1, 1}});
        }
        window.show();
        QApplication::setActiveWindow(&window);
    }
    void Focus(int index)
    {
        views[index]->window()->activateWindow();
        views[index]->setFocus(Qt::OtherFocusReason);
    }
    QString CopiedSheet()
    {
        services.clipboard.clear();
        window.Menus().mnuCopy->trigger();
        return services.clipboard.trimmed();
    }

    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("s.conf"))};
    FakeDesktopServices services;
    std::unique_ptr<Sheet> sheets[10];  // outlive the views the window owns
    MainWindow window{store, services, dir.filePath(QStringLiteral("data"))};
    SheetView* views[10] = {};
};

TEST_F(EditCommandsTest, CopyTakesTheLastQualifyingSheet)
{
    QTabWidget* tabMain = window.Tabs().tabMain;
    // Right after start-up with the Investment tab, only the focused entry sheet qualifies.
    Focus(0);
    EXPECT_EQ(CopiedSheet(), QStringLiteral("100"));

    // ActiveSheet = 3 from the loan schedule page; focus on the entry sheet too: the schedule comes later in the order.
    window.Tabs().tabLoan->setCurrentIndex(1);
    tabMain->setCurrentIndex(2);
    EXPECT_EQ(window.ActiveSheet(), ActiveSheetCode::LoanSchedule);
    Focus(0);
    EXPECT_EQ(CopiedSheet(), QStringLiteral("104"));

    // The inflation table by tab change, the result sheet F1Book(1) only by focus.
    tabMain->setCurrentIndex(3);
    Focus(1);
    EXPECT_EQ(CopiedSheet(), QStringLiteral("108"));
    window.SetActiveSheet(ActiveSheetCode::FixedTerm);
    Focus(1);
    EXPECT_EQ(CopiedSheet(), QStringLiteral("105"));
    window.SetActiveSheet(ActiveSheetCode::None);
    Focus(1);
    EXPECT_EQ(CopiedSheet(), QStringLiteral("101"));
}

TEST_F(EditCommandsTest, EditMenuFollowsTheEntrySheetsFocus)
{
    QMenu* edit = window.Menus().mnuEdit;
    EXPECT_FALSE(edit->menuAction()->isVisible());
    Focus(0);
    EXPECT_TRUE(edit->menuAction()->isVisible());
    EXPECT_TRUE(window.Menus().mnuCut->isEnabled());
    Focus(1);
    EXPECT_FALSE(edit->menuAction()->isVisible());

    // Opening the menu away from the Investment tab hides Paste Transpose.
    Focus(0);
    window.Tabs().tabMain->setCurrentIndex(2);
    window.Edit().MenuOpening();
    EXPECT_FALSE(window.Menus().mnuPasteTranspose->isVisible());
    window.Tabs().tabMain->setCurrentIndex(0);
    window.Edit().MenuOpening();
    EXPECT_TRUE(window.Menus().mnuPasteTranspose->isVisible());
}

TEST_F(EditCommandsTest, PasteTransposeFillsDownwardsFromTheActiveCell)
{
    Sheet& entry = *sheets[0];
    struct Case {
        const char* what;
        QString clipboard;
        std::vector<double> column;
    };
    const Case cases[] = {
        {"a copied row of three cells", "10\t20\t30\r\n", {10, 20, 30}},
        {"three lines use the first only", "1\t2\r\n3\t4\r\n5\t6\r\n", {1, 2}},
        {"one line without a line end", " 7 \t8", {7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        entry.Clear({{1, 1}, {30, 4}});
        views[0]->SelectRange({{3, 2}, {3, 2}});
        Focus(0);
        services.clipboard = c.clipboard;
        window.Menus().mnuPasteTranspose->trigger();
        for (size_t k = 0; k < c.column.size(); ++k)
            EXPECT_DOUBLE_EQ(entry.Number(3 + int(k), 2), c.column[k]) << k;
        EXPECT_TRUE(entry.Value(3 + int(c.column.size()), 2).IsEmpty());
        EXPECT_TRUE(entry.Value(3, 3).IsEmpty());
    }
    // More pieces than rows stop at the sheet's edge.
    views[0]->SelectRange({{29, 1}, {29, 1}});
    services.clipboard = QStringLiteral("1\t2\t3\t4");
    window.Menus().mnuPasteTranspose->trigger();
    EXPECT_DOUBLE_EQ(entry.Number(30, 1), 2);
    EXPECT_TRUE(entry.Value(31, 1).IsEmpty());
}

// The flows -1000, 500, 500, 500 in A1:A4 and A2 active: a clipboard with
// no text in it (emptied, or holding a picture) pastes nothing.
TEST_F(EditCommandsTest, PasteTransposeWithNoTextKeepsTheActiveCell)
{
    Sheet& entry = *sheets[0];
    const double flows[] = {-1000, 500, 500, 500};
    for (int row = 1; row <= 4; ++row)
        entry.SetNumber(row, 1, flows[row - 1]);
    views[0]->SelectRange({{2, 1}, {2, 1}});
    Focus(0);
    services.clipboard.clear();
    window.Menus().mnuPasteTranspose->trigger();
    for (int row = 1; row <= 4; ++row)
        EXPECT_DOUBLE_EQ(entry.Number(row, 1), flows[row - 1]) << "A" << row;
    EXPECT_TRUE(entry.Value(5, 1).IsEmpty());
}

TEST_F(EditCommandsTest, PasteIntoTheEntrySheetSelectsItsFirstColumn)
{
    Focus(0);
    views[0]->SelectRange({{2, 1}, {2, 1}});
    services.clipboard = QStringLiteral("-1000\r\n500\r\n500\r\n");
    window.Menus().mnuPaste->trigger();
    EXPECT_DOUBLE_EQ(sheets[0]->Number(4, 1), 500);
    EXPECT_EQ(sheets[0]->SelectionText(), QStringLiteral("A1:A2"));
    // The inflation table is pasted into only when it is the target.
    EXPECT_DOUBLE_EQ(sheets[8]->Number(2, 1), 0);
}

TEST_F(EditCommandsTest, DecimalPlacesReformatRegisteredCellsButNotPercentages)
{
    // A page that registers its money cells: column 1 gets sFormat, row 4 keeps "0.00%".
    Sheet& results = *sheets[1];
    results.SetNumber(2, 1, 1398.4345);
    results.SetNumber(4, 1, 0.23375);
    QObject::connect(&window, &MainWindow::DecimalPlacesChanged, &window, [&results](const QString& format) {
        results.SetColumnFormat(1, format);
        results.SetCellFormat(4, 1, QStringLiteral("0.00%"));
    });
    const std::pair<const char*, const char*> choices[] = {
        {"mnuDecimal(0)", "1,398"}, {"mnuDecimal(1)", "1,398.4"}, {"mnuDecimal(2)", "1,398.43"}};
    for (auto [item, shown] : choices) {
        window.findChild<QAction*>(QString::fromLatin1(item))->trigger();
        EXPECT_EQ(results.ShownText(2, 1), QString::fromLatin1(shown)) << item;
        EXPECT_EQ(results.ShownText(4, 1), QStringLiteral("23.38%")) << item;
    }
}

// Undo and Redo act on the sheet that has, or last had, the focus, are named
// after the step they take back, and answer Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y.
TEST_F(EditCommandsTest, UndoAndRedoFollowTheFocusedSheet)
{
    const MainMenus& menus = window.Menus();
    EXPECT_FALSE(menus.mnuUndo->isEnabled());
    EXPECT_EQ(menus.mnuUndo->text(), QStringLiteral("&Undo"));

    Focus(0);
    services.clipboard = QStringLiteral("5\t6");
    menus.mnuPaste->trigger();
    services.clipboard = QStringLiteral("1\t2\t3");
    views[0]->SelectRange({{4, 3}, {4, 3}});
    menus.mnuPasteTranspose->trigger();
    EXPECT_DOUBLE_EQ(sheets[0]->Number(6, 3), 3.0);
    EXPECT_EQ(menus.mnuUndo->text(), QStringLiteral("&Undo Paste Transpose"));
    ASSERT_TRUE(menus.mnuUndo->isEnabled());

    menus.mnuUndo->trigger();
    EXPECT_TRUE(sheets[0]->Value(6, 3).IsEmpty());
    EXPECT_EQ(menus.mnuRedo->text(), QStringLiteral("&Redo Paste Transpose"));
    QTest::keyClick(views[0], Qt::Key_Z, Qt::ControlModifier);  // Paste
    EXPECT_DOUBLE_EQ(sheets[0]->Number(1, 1), 100.0);
    EXPECT_TRUE(sheets[0]->Value(1, 2).IsEmpty());
    EXPECT_FALSE(menus.mnuUndo->isEnabled());
    QTest::keyClick(views[0], Qt::Key_Y, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(sheets[0]->Number(1, 2), 6.0);
    QTest::keyClick(views[0], Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(sheets[0]->Number(6, 3), 3.0);

    // The inflation table keeps its own history; the entry sheet's is untouched by it.
    Focus(8);
    services.clipboard = QStringLiteral("9");
    views[8]->SelectRange({{2, 2}, {2, 2}});
    menus.mnuPaste->trigger();
    EXPECT_EQ(menus.mnuUndo->text(), QStringLiteral("&Undo Paste"));
    menus.mnuUndo->trigger();
    EXPECT_TRUE(sheets[8]->Value(2, 2).IsEmpty());
    EXPECT_DOUBLE_EQ(sheets[0]->Number(6, 3), 3.0);

    // A write of the program's own (a new table, a recalculation) ends that history.
    menus.mnuRedo->trigger();
    sheets[8]->SetNumber(5, 1, 1.0);
    EXPECT_FALSE(menus.mnuUndo->isEnabled());
    EXPECT_FALSE(menus.mnuRedo->isEnabled());
    EXPECT_DOUBLE_EQ(sheets[8]->Number(2, 2), 9.0);
    Focus(0);
    EXPECT_EQ(menus.mnuUndo->text(), QStringLiteral("&Undo Paste Transpose"));
}

}  // namespace
