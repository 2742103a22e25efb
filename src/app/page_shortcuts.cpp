/*
 * Adds window-wide key actions that bring a given page to the front and put the focus on that
 * page's tab strip. AddShortcut makes each action, and ShowPage selects the main tab and then the
 * inner page. Hidden main tabs are skipped, and Ctrl+Shift+E picks its target from the tab in
 * front.
 */
#include "app/page_shortcuts.h"

#include "shell/main_tabs.h"

#include <QAction>
#include <QKeySequence>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <functional>

namespace {

void AddShortcut(QWidget* window, const QString& name, const QKeySequence& keys, std::function<void()> go)
{
    auto* action = new QAction(window);
    action->setObjectName(name);
    action->setShortcut(keys);
    // WindowShortcut makes the key work from any widget in the window, not only from the focused
    // one.
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, std::move(go));
    window->addAction(action);
}

// Shows page of strip (and strip's own page in tabMain) and focuses its tab.
void ShowPage(const MainTabs& tabs, int mainTab, QTabWidget* strip, int page)
{
    // A tab hidden through the View menu stays hidden; the shortcut does nothing.
    if (!tabs.tabMain->isTabVisible(mainTab))
        return;
    tabs.tabMain->setCurrentIndex(mainTab);
    if (strip)
        strip->setCurrentIndex(page);
    (strip ? strip : tabs.tabMain)->tabBar()->setFocus(Qt::ShortcutFocusReason);
}

}  // namespace

void AddPageShortcuts(QWidget* window, const MainTabs& tabs)
{
    // Qt::Key_1 + tab maps tabs 0..4 to Ctrl+1..Ctrl+5; for example, tab 2 gets Ctrl+3. The
    // lambdas capture tabs by value.
    for (int tab = MainTabs::Investment; tab <= MainTabs::Annuity; ++tab)
        AddShortcut(window, QStringLiteral("mnuGoTab(%1)").arg(tab), QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + tab)),
                    [tabs, tab] { ShowPage(tabs, tab, nullptr, 0); });
    AddShortcut(window, QStringLiteral("mnuGoImport"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
                [tabs] { ShowPage(tabs, MainTabs::Investment, tabs.tabInvst, 3); });
    AddShortcut(window, QStringLiteral("mnuGoEntry"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), [tabs] {
        switch (tabs.tabMain->currentIndex()) {
        case MainTabs::Investment: ShowPage(tabs, MainTabs::Investment, tabs.tabInvst, 0); break;
        case MainTabs::Loan: {
            // The loan kind in front keeps its own entry page.
            QTabWidget* strip = tabs.tabLoan0->currentIndex() == 1   ? tabs.tabBalloon
                                : tabs.tabLoan0->currentIndex() == 2 ? tabs.tabAPR
                                                                     : tabs.tabLoan;
            ShowPage(tabs, MainTabs::Loan, strip, 0);
            break;
        }
        default: break;  // the other calculators have no Entry Form tab
        }
    });
}
