#pragma once

#include <QString>

#include <functional>

class ButtonDispatch;
class DesktopServices;
class SettingsStore;
class QUndoStack;
class QTableView;
class QWidget;
class SheetView;
struct MainMenus;
struct PrintRequest;

// What the main window hands every calculator it builds: the settings store,
// the desktop, the data folder, the shared buttons, the menus and the few
// shell commands a page may run. The calculators never reach each other
// through it. The commands are set by name after construction; one left
// empty means the shell does not offer it (yet).
struct ShellContext {
    SettingsStore& settings;
    DesktopServices& services;
    QString dataFolder;
    ButtonDispatch& buttons;
    const MainMenus& menus;
    // The shared decimal-places command (0, 1 or 2), as the Decimal menu runs it.
    std::function<void(int places)> setDecimalPlaces = {};
    // The current money format sFormat ("##,##0.00" at start).
    std::function<QString()> sFormat = {};
    // Shows the links window.
    std::function<void()> showLinksWindow = {};
    // A print command: sets ActiveSheet to the request's code and shows the
    // print setup window modally; returns when it has closed.
    std::function<void(const PrintRequest& request)> printSheet = {};
    // Makes File "&Print..." print view with the request its page builds
    // (a header summary, an area of its own) rather than its used range.
    std::function<void(QTableView* view, std::function<PrintRequest()> request)> registerPrintable = {};
    // Makes sheet F1Book(index) known to the Edit menu and gives it its context menu.
    std::function<void(int index, SheetView* view)> registerSheet = {};
    // Makes a document's undo history known to the Edit menu: it acts on
    // that history while the focus is inside owner.
    std::function<void(QUndoStack* history, QWidget* owner)> registerHistory = {};
    // The main window's ActiveSheet (which sheet Copy and Print act on).
    std::function<int()> activeSheet = {};
    std::function<void(int code)> setActiveSheet = {};
    // The inflation table file the shell remembers between runs, and the
    // report file named in the caption of the Investment tab.
    std::function<QString()> inflationFilePath = {};
    std::function<void(const QString& path)> setInflationFile = {};
    std::function<void(const QString& fileName)> setReportFileName = {};
    // Adds a check the shell runs before the program ends: it asks about the
    // calculator's unsaved documents and returns false to keep the program
    // running (the user cancelled, or a save failed).
    std::function<void(std::function<bool()> mayEnd)> addExitCheck = {};
};
