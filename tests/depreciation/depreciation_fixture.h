#pragma once

#include "common/grid/grid_view.h"
#include "depreciation/depreciation_tab.h"
#include "settings/settings_store.h"
#include "shell/button_dispatch.h"
#include "shell/main_menus.h"
#include "shell/main_tabs.h"
#include "shell/shell_context.h"
#include "support/fake_desktop_services.h"
#include "support/shell_harness.h"
#include "support/widget_driver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

// The depreciation tab on the shell harness. The decimal-places command
// records each call before it works as the main window's: it sets sFormat
// and tells the tab.
class DepreciationFixture : public ::testing::Test, protected ShellHarness, protected WidgetDriver {
protected:
    QWidget* DriverRoot() const override { return window.get(); }

    void SetUp() override
    {
        QLocale::setDefault(locale);
        ASSERT_TRUE(dir.isValid());
        if (!withLinks)
            context->showLinksWindow = {};
        const auto command = context->setDecimalPlaces;
        context->setDecimalPlaces = [this, command](int places) {
            decimalCommands.push_back(places);
            command(places);
        };
        onDecimalPlaces = [this](const QString& format) { tab->OnDecimalPlacesChanged(format); };
        context->addExitCheck = [this](std::function<bool()> mayEnd) { exitChecks.push_back(std::move(mayEnd)); };
        tab = new DepreciationTab(tabs, *context, window.get());
        tab->Load();
        tabs.tabMain->setCurrentIndex(MainTabs::Depreciation);
        window->show();
        QApplication::processEvents();
    }

    // The checks the main window runs before the program ends; true when it may end.
    bool MayEnd() const
    {
        return std::all_of(exitChecks.begin(), exitChecks.end(), [](const auto& mayEnd) { return mayEnd(); });
    }

    void ClickCalc(int index) { QTest::mouseClick(buttons->Button(index), Qt::LeftButton); }

    // The locale the tab is built and used in.
    QLocale locale = QLocale::c();

    GridView* Grid(const char* name) const { return Find<GridView>(name); }
    QString Cell(const char* grid, int row, int col) const { return Grid(grid)->Grid().Text(row, col); }
    int Rows(const char* grid) const { return Grid(grid)->Grid().Rows(); }
    // Column 1 of rows 1 onward.
    QStringList Values(const char* grid) const
    {
        QStringList values;
        for (int row = 1; row < Rows(grid); ++row)
            values << Cell(grid, row, 1);
        return values;
    }
    // Highlights rows with the mouse: a click, then Ctrl clicks.
    void Highlight(const char* name, std::vector<int> rows)
    {
        GridView* view = Grid(name);
        for (size_t i = 0; i < rows.size(); ++i) {
            view->scrollTo(view->IndexOf(rows[i], 1));
            const QRect rect = view->CellRect(rows[i], 1);
            ASSERT_TRUE(rect.isValid()) << rows[i];
            QTest::mouseClick(view->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              rect.center());
        }
    }
    void Trigger(const char* action)
    {
        QAction* item = window->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    }

    bool withLinks = true;  // false before SetUp: a shell without the links window
    DepreciationTab* tab = nullptr;
    std::vector<int> decimalCommands;
    std::vector<std::function<bool()>> exitChecks;
};
