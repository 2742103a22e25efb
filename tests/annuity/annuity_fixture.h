/*
 * A gtest fixture that builds an AnnuityTab on the shell harness's window, loads it as at
 * start-up, brings the main strip to the annuity page and shows it. Its helpers press the shared
 * calculate buttons and read fields and the results grid.
 */
#pragma once

#include "annuity/annuity_tab.h"
#include "common/grid/grid_view.h"
#include "shell/button_dispatch.h"
#include "shell/main_tabs.h"
#include "support/shell_harness.h"
#include "support/widget_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The annuity tab on the shell harness, loaded as at start-up and shown.
class AnnuityFixture : public ::testing::Test, protected ShellHarness, protected WidgetDriver {
protected:
    QWidget* DriverRoot() const override { return window.get(); }

    void SetUp() override
    {
        // The C locale makes typed and shown numbers use ',' for grouping and '.' for decimals on
        // any host.
        QLocale::setDefault(QLocale::c());
        // ASSERT in SetUp returns early, so no tab is built when the directory is not valid.
        ASSERT_TRUE(dir.isValid());
        tab = new AnnuityTab(tabs, *context, window.get());
        tab->Load();
        tabs.tabMain->setCurrentIndex(MainTabs::Annuity);
        window->show();
        // Lets the show and the layout finish before the test clicks anything.
        QApplication::processEvents();
    }

    // The index selects a button of the shared button dispatch, the same numbers the tests pass,
    // such as 12 or 15.
    void ClickCalc(int index) { QTest::mouseClick(buttons->Button(index), Qt::LeftButton); }
    bool Locked(const char* name) const { return Find<QLineEdit>(name)->isReadOnly(); }
    bool Yellow(const char* name) const
    {
        // Compares the field's Base palette colour with pure yellow.
        return Find<QLineEdit>(name)->palette().color(QPalette::Base) == QColor(255, 255, 0);
    }

    const GridModel& Grid() const { return Find<GridView>("vsFlexGrid1")->Grid(); }
    QString Cell(int row, int col) const { return Grid().Text(row, col); }
    int Rows() const { return Grid().Rows(); }
    // The cells of row `row`, tab-separated.
    QString Row(int row) const { return Grid().ClipText(Grid().RowRange(row)); }

    AnnuityTab* tab = nullptr;
};
