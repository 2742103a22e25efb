#pragma once

#include <QString>

#include <functional>

class ButtonDispatch;
class DesktopServices;
class SettingsStore;
struct MainMenus;

// What the main window hands every calculator it builds: the settings store,
// the desktop, the data folder, the shared buttons, the menus and the few
// shell commands a page may run. The calculators never reach each other
// through it.
struct ShellContext {
    SettingsStore& settings;
    DesktopServices& services;
    QString dataFolder;
    ButtonDispatch& buttons;
    const MainMenus& menus;
    // The shared decimal-places command (0, 1 or 2), as the Decimal menu runs it.
    std::function<void(int places)> setDecimalPlaces;
    // The current money format sFormat ("##,##0.00" at start).
    std::function<QString()> sFormat;
    // Shows the links window.
    std::function<void()> showLinksWindow;
};
