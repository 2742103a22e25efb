#pragma once

#include <QMap>
#include <QString>

#include <array>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The main window's menu bar and its hidden context menus. Every item
// carries its name as objectName.
struct MainMenus {
    QAction* mnuFileNew = nullptr;
    QAction* mnuSpace01 = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFilePreview = nullptr;
    QAction* mnuFileExit = nullptr;

    QMenu* mnuEdit = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuPasteTranspose = nullptr;

    QAction* mnuViewDepr = nullptr;
    QAction* mnuViewLoan = nullptr;
    QAction* mnuViewInf = nullptr;
    QAction* mnuViewAnnu = nullptr;
    QAction* mnuSpace21 = nullptr;
    QAction* mnuChart = nullptr;

    std::array<QAction*, 3> mnuDecimal{};

    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpDisclaimer = nullptr;
    QAction* mnuHelpWeb = nullptr;
    QAction* mnuHelpLinks = nullptr;

    // Context menus that never show in the menu bar, by name
    // ("PopupSched", "mnuEdit2", ...); the calculators fill them.
    QMap<QString, QMenu*> popups;

    // Builds the menu bar and the hidden menus.
    static MainMenus Build(QMenuBar* bar, QWidget* owner);

    // The context menu of sheet F1Book(index): 0 is the Edit menu; nullptr
    // for a sheet without one.
    QMenu* SheetMenu(int index) const;
};
