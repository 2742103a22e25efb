#pragma once

#include <QString>

class DesktopServices;
class MainWindow;
class SettingsStore;

// Renders the side windows that open from the main window: the print setup
// window and a print preview of the loan schedule, and the links window.
// Returns the number of pictures written to folder.
int ShootSideWindows(MainWindow& window, SettingsStore& settings, DesktopServices& services, const QString& folder);
