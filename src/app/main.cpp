/*
 * Starts the program. It sets the allocator first, then the Qt application and its names and icon.
 * It finds or makes the data folder from the settings and copies in any shipped data files the
 * folder lacks. Finally it builds, loads and shows the main window and runs the event loop until a
 * quit.
 */
#include "app/data_folder.h"
#include "app/main_window.h"
#include "app/memory_tuning.h"
#include "common/services/qt_desktop_services.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QIcon>
#include <QStandardPaths>

int main(int argc, char* argv[])
{
    // Called before the application object exists, so the allocations that follow already use the
    // new thresholds.
    KeepFreedMemory();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QApplication::setApplicationName(QStringLiteral("quillmark"));
    QApplication::setDesktopFileName(QStringLiteral("quillmark"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quillmark")));

    SettingsStore settings(SettingsStore::DefaultFilePath());
    const QString dataFolder =
        InitDataFolder(settings, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    CopyMissingDataFiles(ShippedDataFolder(QCoreApplication::applicationDirPath()), dataFolder);

    QtDesktopServices services;
    MainWindow window(settings, services, dataFolder);
    services.SetParentWidget(&window);
    // The connection is queued, so quit runs after ExitProgram or closeEvent has returned, not in
    // the middle of either one.
    QObject::connect(&window, &MainWindow::QuitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.LoadMainWindow();
    window.show();
    return app.exec();
}
