#pragma once

#include "app/main_window.h"
#include "settings/settings_store.h"
#include "support/fake_desktop_services.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// The main window over a temporary settings file and data folder (with the
// report template and the project workbook a first run leaves there).
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QLocale::setDefault(QLocale::c());
        settingsPath = dir.filePath(QStringLiteral("settings.conf"));
        dataFolder = dir.filePath(QStringLiteral("data"));
        // The report templates are in the data folder, as a first run leaves them.
        QDir().mkpath(dataFolder + QStringLiteral("/Reports"));
        QFile::copy(QStringLiteral(QUILLMARK_SOURCE_DATA "/Reports/Report.twg"),
                    dataFolder + QStringLiteral("/Reports/Report.twg"));
        QFile::copy(QStringLiteral(QUILLMARK_SOURCE_DATA "/ProjectEval.twg"),
                    dataFolder + QStringLiteral("/ProjectEval.twg"));
    }

    // One program run: a fresh store over the same file, as a restart sees it.
    MainWindow& Start()
    {
        store = std::make_unique<SettingsStore>(settingsPath);
        window = std::make_unique<MainWindow>(*store, services, dataFolder);
        window->LoadMainWindow();
        return *window;
    }
    void Exit()
    {
        window->ExitProgram();
        window.reset();
        store.reset();
    }
    QString Stored(const QString& name) const
    {
        return SettingsStore(settingsPath).GetRegValue(SettingsStore::Root, name);
    }
    void Store(const QString& name, const QString& text)
    {
        SettingsStore(settingsPath).SetRegValue(SettingsStore::Root, name, text);
    }
    QAction* Action(const char* name) const
    {
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }
    QTabWidget* Tab(const char* name) const
    {
        return window->findChild<QTabWidget*>(QString::fromLatin1(name));
    }

    QTemporaryDir dir;
    QString settingsPath;
    QString dataFolder;
    FakeDesktopServices services;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<MainWindow> window;
};
