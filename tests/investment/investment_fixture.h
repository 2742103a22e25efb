#pragma once

#include "common/sheet/sheet.h"
#include "common/sheet/sheet_view.h"
#include "investment/cash_flow_entry_page.h"
#include "investment/investment_tab.h"
#include "support/shell_harness.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

// The investment tab on the shell harness, shown, with the US locale. Records
// every status tip that reaches the window.
class InvestmentFixture : public ::testing::Test, protected ShellHarness, protected QObject {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(dir.isValid());
        // The data folder as a first run leaves it: the report template in
        // Reports, the worksheet template beside it.
        QDir().mkpath(context->dataFolder + QStringLiteral("/Reports"));
        if (withReportTemplate)
            QFile::copy(QStringLiteral(QUILLMARK_SOURCE_DATA "/Reports/Report.twg"),
                        context->dataFolder + QStringLiteral("/Reports/Report.twg"));
        QFile::copy(QStringLiteral(QUILLMARK_SOURCE_DATA "/ProjectEval.twg"),
                    context->dataFolder + QStringLiteral("/ProjectEval.twg"));
        // The checks the main window runs before the program ends.
        context->addExitCheck = [this](std::function<bool()> mayEnd) { exitChecks.push_back(std::move(mayEnd)); };
        tab = new InvestmentTab(tabs, *context, window.get());
        onDecimalPlaces = [this](const QString& format) { tab->OnDecimalPlacesChanged(format); };
        tab->Load();
        window->installEventFilter(this);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::StatusTip)
            tips.push_back(static_cast<QStatusTipEvent*>(event)->tip());
        return false;
    }

    CashFlowEntryPage& Page() const { return tab->Entry(); }
    SheetView* View(int index) const
    {
        auto* view = window->findChild<SheetView*>(QStringLiteral("F1Book(%1)").arg(index));
        EXPECT_NE(view, nullptr) << index;
        return view;
    }
    template <typename T> T* Find(const char* name) const
    {
        T* widget = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString Cell(int sheet, int row, int col) const { return View(sheet)->GetSheet().ShownText(row, col); }
    // Column B of a result sheet, rows 1..rows.
    QStringList Values(int sheet, int rows = 5) const
    {
        QStringList values;
        for (int row = 1; row <= rows; ++row)
            values << Cell(sheet, row, 2);
        return values;
    }
    QStringList Labels(int sheet, int rows = 5) const
    {
        QStringList labels;
        for (int row = 1; row <= rows; ++row)
            labels << Cell(sheet, row, 1);
        return labels;
    }

    QPoint CellCenter(int row, int col) const
    {
        SheetView* view = View(0);
        const QModelIndex index = view->model()->index(row - 1, col - 1);
        view->scrollTo(index);
        return view->visualRect(index).center();
    }
    // Types into a cell of the entry sheet as the user does: select it, type, Return.
    void TypeCell(int row, int col, const QString& text)
    {
        SheetView* view = View(0);
        view->setFocus();
        view->SelectRange({{row, col}, {row, col}});
        // The first key opens the cell's editor, which takes the rest.
        for (QChar ch : text) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view;
            QTest::keyClick(target, ch.toLatin1());
        }
        if (QWidget* editor = QApplication::focusWidget(); editor && editor != view)
            QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    void TypeFlows(const std::vector<QString>& flows, int col = 1)
    {
        for (size_t i = 0; i < flows.size(); ++i)
            TypeCell(int(i) + 1, col, flows[i]);
    }
    // Marks rows with the mouse: a click on the first, a shift-click on the
    // last; the release of the second click takes the set.
    void Mark(int firstRow, int lastRow)
    {
        QWidget* viewport = View(0)->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, CellCenter(firstRow, 1));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, CellCenter(lastRow, 1));
        QApplication::processEvents();
    }
    // Replaces the text of a rate box by typing, key by key.
    void TypeRate(const char* name, const QString& text)
    {
        QLineEdit* box = Find<QLineEdit>(name);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    void Choose(const QString& period)
    {
        QComboBox* box = Find<QComboBox>("cmboPeriod");
        const int index = box->findText(period);
        ASSERT_GE(index, 0) << period.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // A mouse event sent straight to a viewport at a position no click can reach.
    void SendMouse(QWidget* viewport, QEvent::Type type, QPoint pos, Qt::MouseButton button)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(pos), QPointF(viewport->mapToGlobal(pos)), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    QString LastTip() const { return tips.empty() ? QString() : tips.back(); }

    // Runs the exit checks as File Exit does: true when the program may end.
    bool MayExit() const
    {
        return std::all_of(exitChecks.begin(), exitChecks.end(), [](const auto& mayEnd) { return mayEnd(); });
    }

    InvestmentTab* tab = nullptr;
    std::vector<QString> tips;
    std::vector<std::function<bool()>> exitChecks;
    bool withReportTemplate = true;  // cleared by tests of a data folder without it
};
