#pragma once

#include "common/sheet/sheet_view.h"
#include "loan/loan_tab.h"
#include "support/shell_harness.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// The loan tab on the shell harness, shown, with the Loan tab in front:
// find controls by name, type into fields, click buttons, read texts.
class LoanTabFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        harness = std::make_unique<ShellHarness>();
        tab = new LoanTab(harness->tabs, *harness->context, harness->window.get());
        harness->onDecimalPlaces = [this](const QString& sFormat) { tab->OnDecimalPlacesChanged(sFormat); };
        tab->LoadAprAnalysis();
        tab->Load();
        harness->tabs.tabMain->setCurrentIndex(2);
        harness->window->show();
        QApplication::setActiveWindow(harness->window.get());
    }

    template <class T>
    T* Find(const char* name) const
    {
        T* widget = harness->window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString Text(const char* name) const
    {
        if (auto* edit = harness->window->findChild<QLineEdit*>(QString::fromLatin1(name)))
            return edit->text();
        return Find<QLabel>(name)->text();
    }
    // Types text at the end of a field, key by key (key filters apply).
    void Type(const char* name, const QString& text)
    {
        auto* edit = Find<QLineEdit>(name);
        edit->setFocus();
        edit->end(false);
        QTest::keyClicks(edit, text);
    }
    // Replaces a field's text as a paste would.
    void Set(const char* name, const QString& text) { Find<QLineEdit>(name)->setText(text); }
    void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
    void ClickButton(int index) { QTest::mouseClick(harness->buttons->Button(index), Qt::LeftButton); }
    void Choose(const char* name, int index)
    {
        auto* box = Find<QComboBox>(name);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    QColor Background(const char* name) const { return Find<QLineEdit>(name)->palette().color(QPalette::Base); }
    Sheet& SheetOf(int index) { return harness->sheets.value(index)->GetSheet(); }
    SheetView* View(int index) { return harness->sheets.value(index); }
    QAction* Item(const char* popup, const char* name) const
    {
        QMenu* menu = harness->menus.popups.value(QString::fromLatin1(popup));
        return menu ? menu->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
    }
    // Selects a range of a sheet view and releases the left button over it.
    void SelectAndRelease(SheetView* view, const CellRange& range)
    {
        view->SelectRange(range);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    }
    int Messages() const { return int(harness->services.messages.size()); }
    QString LastMessage() const
    {
        return harness->services.messages.isEmpty() ? QString() : harness->services.messages.last().text;
    }

    std::unique_ptr<ShellHarness> harness;
    LoanTab* tab = nullptr;
};
