/*
 * Builds the main window's menu bar and a set of hidden context menus, and returns pointers to
 * their items in a MainMenus value. Build creates every menu and action in one pass and gives each
 * its name as objectName. It collects the hidden menus in popups, keyed by name. SheetMenu later
 * finds a sheet's context menu by index through kSheetMenus, so that table and the names Build
 * inserts must stay in step. The menus and actions are owned by the bar, by their menus or by
 * owner; MainMenus only holds pointers.
 */
#include "shell/main_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Adds a captioned item whose objectName is name. An empty shortcut leaves the item with none
// rather than setting an empty sequence.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

// A named separator can be found by objectName like any item. A null name leaves it unnamed, as
// the Help menu's separators are.
QAction* AddSeparator(QMenu* menu, const char* name = nullptr)
{
    QAction* separator = menu->addSeparator();
    if (name)
        separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

// Context menus of the sheets F1Book(1..12), by sheet index.
constexpr std::array<const char*, 13> kSheetMenus{
    nullptr,  // F1Book(0) uses the Edit menu
    "PopupF1Book2", "PopupF1Book5", "PopupF1Book6", "PopupSched", "PopupSen", "PopupSen2", "PopupSen3",
    "PopupF1Book7", "PopupF1BookBallon", "PopupF1Book_R", "PopupF1Book_R2", "PopupSchedYear"};

}  // namespace

MainMenus MainMenus::Build(QMenuBar* bar, QWidget* owner)
{
    MainMenus m;

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    m.mnuFileNew = AddItem(file, "mnuFileNew", QStringLiteral("&New"));
    m.mnuSpace01 = AddSeparator(file, "mnuSpace01");
    m.mnuFilePrint = AddItem(file, "mnuFilePrint", QStringLiteral("&Print..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    m.mnuFilePreview = AddItem(file, "mnuFilePreview", QStringLiteral("Print Pre&view..."));
    AddSeparator(file, "mnuSpacePrint");
    m.mnuFileExit = AddItem(file, "mnuFileExit", QStringLiteral("E&xit"));

    m.mnuEdit = bar->addMenu(QStringLiteral("&Edit"));
    m.mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    m.mnuUndo = AddItem(m.mnuEdit, "mnuUndo", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    m.mnuRedo = AddItem(m.mnuEdit, "mnuRedo", QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // setShortcuts replaces the single shortcut AddItem set, so Redo answers both Ctrl+Shift+Z and
    // Ctrl+Y. Qt treats the first sequence in the list as the primary one, shown in the menu.
    m.mnuRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The Edit menu shows only while the entry sheet has the focus; every
    // sheet's history answers the keys all the same.
    owner->addAction(m.mnuUndo);
    owner->addAction(m.mnuRedo);
    AddSeparator(m.mnuEdit, "mnuSpaceUndo");
    m.mnuCut = AddItem(m.mnuEdit, "mnuCut", QStringLiteral("C&ut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    m.mnuCopy = AddItem(m.mnuEdit, "mnuCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    m.mnuPaste = AddItem(m.mnuEdit, "mnuPaste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    m.mnuPasteTranspose = AddItem(m.mnuEdit, "mnuPasteTranspose", QStringLiteral("Paste &Transpose"),
                                  QKeySequence(Qt::CTRL | Qt::Key_T));

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    m.mnuViewDepr = AddItem(view, "mnuViewDepr", QStringLiteral("&Depreciation"));
    m.mnuViewLoan = AddItem(view, "mnuViewLoan", QStringLiteral("&Loan Calculator"));
    m.mnuViewInf = AddItem(view, "mnuViewInf", QStringLiteral("&Inflation Calculator"));
    m.mnuViewAnnu = AddItem(view, "mnuViewAnnu", QStringLiteral("&Annuity Calculator"));
    // The four View items are checkable, so each shows a check mark for its own state.
    for (QAction* toggle : {m.mnuViewDepr, m.mnuViewLoan, m.mnuViewInf, m.mnuViewAnnu})
        toggle->setCheckable(true);
    m.mnuSpace21 = AddSeparator(view, "mnuSpace21");
    m.mnuChart = AddItem(view, "mnuChart", QStringLiteral("&Chart"));

    QMenu* option = bar->addMenu(QStringLiteral("&Option"));
    option->setObjectName(QStringLiteral("mnuOption"));
    QMenu* decimal = option->addMenu(QStringLiteral("&Decimal"));
    decimal->setObjectName(QStringLiteral("mnuDecimalMenu"));
    // Builds items 0, 1 and 2, named mnuDecimal(0) to mnuDecimal(2) and stored at the same index
    // of mnuDecimal. They are checkable but not grouped, so nothing here keeps just one of them
    // checked.
    for (int i = 0; i < 3; ++i) {
        QAction* item = decimal->addAction(QStringLiteral("&%1").arg(i));
        item->setObjectName(QStringLiteral("mnuDecimal(%1)").arg(i));
        item->setCheckable(true);
        m.mnuDecimal[size_t(i)] = item;
    }

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    m.mnuHelpContents = AddItem(help, "mnuHelpContents", QStringLiteral("&Contents"));
    AddSeparator(help);
    m.mnuHelpDisclaimer = AddItem(help, "mnuHelpDisclaimer", QStringLiteral("&Disclaimer"));
    AddSeparator(help);
    m.mnuHelpWeb = AddItem(help, "mnuHelpWeb", QStringLiteral("Quillmark on the &Web"));
    m.mnuHelpLinks = AddItem(help, "mnuHelpLinks", QStringLiteral("My Financial Info Links..."));

    // Each hidden menu is a child of owner, which deletes it. It goes into popups under its name;
    // a second menu with the same name would replace the first in the map.
    auto addPopup = [&](const QString& name, const QString& title) {
        auto* menu = new QMenu(title, owner);
        menu->setObjectName(name);
        m.popups.insert(name, menu);
    };
    // Slot 0 of kSheetMenus is null and skipped. Each sheet menu takes its name as its title.
    for (const char* name : kSheetMenus)
        if (name)
            addPopup(QString::fromLatin1(name), QString::fromLatin1(name));
    // These menus carry titles that differ from their names, e.g. mnuEditDepr is titled EditFt.
    addPopup(QStringLiteral("mnuEdit2"), QStringLiteral("Edit"));
    addPopup(QStringLiteral("mnuEditDepr"), QStringLiteral("EditFt"));
    addPopup(QStringLiteral("mnuEditFd"), QStringLiteral("EditFd"));
    addPopup(QStringLiteral("mnuEditFd2"), QStringLiteral("EditFd2"));
    addPopup(QStringLiteral("PopupAnnSch"), QStringLiteral("PopupAnnSch"));
    return m;
}

// Index 0 gives the Edit menu. Indices 1 to 12 look up kSheetMenus, so SheetMenu(4) finds
// "PopupSched". Any other index, such as -1 or 13, gives nullptr, and so does a name missing from
// popups.
QMenu* MainMenus::SheetMenu(int index) const
{
    if (index == 0)
        return mnuEdit;
    if (index < 0 || index >= int(kSheetMenus.size()))
        return nullptr;
    return popups.value(QString::fromLatin1(kSheetMenus[size_t(index)]), nullptr);
}
