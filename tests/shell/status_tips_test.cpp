#include "shell/status_tips.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A main window in small: a tab strip whose first page holds a field with a
// tip, a label without one and a framed group; the second page is empty.
class StatusTipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setCentralWidget(tabMain = new QTabWidget);
        tabMain->setObjectName(QStringLiteral("tabMain"));
        page = new QWidget;
        tabMain->addTab(page, QStringLiteral("&Investment"));
        tabMain->addTab(new QWidget, QStringLiteral("&Depreciation"));
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(txtP = new QLineEdit(page));
        txtP->setObjectName(QStringLiteral("txtP"));
        layout->addWidget(label = new QLabel(QStringLiteral("Amount of Loan"), page));
        layout->addWidget(group = new QGroupBox(QStringLiteral("Import"), page));
        group->setObjectName(QStringLiteral("Frame1(5)"));
        group->setMinimumSize(100, 60);
        layout->addStretch();
        copyAll = new QPushButton(QStringLiteral("Copy All"), page);
        copyAll->setObjectName(QStringLiteral("cmdBtn(6)"));
        copyAll->setToolTip(QStringLiteral("Copy schedule data and ready to paste "));
        layout->addWidget(copyAll);
        window.resize(400, 400);
        window.show();
        QApplication::processEvents();
    }

    static void Enter(QWidget* widget)
    {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(widget, &enter);
    }
    static void Leave(QWidget* widget)
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
    // A mouse move at pos of widget, with no button held.
    static void Move(QWidget* widget, QPoint pos)
    {
        QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QString Bar() const { return window.statusBar()->currentMessage(); }

    QMainWindow window;
    QTabWidget* tabMain = nullptr;
    QWidget* page = nullptr;
    QLineEdit* txtP = nullptr;
    QLabel* label = nullptr;
    QGroupBox* group = nullptr;
    QPushButton* copyAll = nullptr;
};

TEST_F(StatusTipsTest, TableFillsWhatThePagesLeftEmpty)
{
    txtP->setStatusTip(QStringLiteral("its page's own"));
    ApplyStatusTips(&window);
    EXPECT_EQ(txtP->statusTip(), QStringLiteral("its page's own"));
    EXPECT_EQ(group->statusTip(), QStringLiteral("Define the cell range that contains cash flows for each sheet"));
    EXPECT_EQ(copyAll->statusTip(), copyAll->toolTip());
    EXPECT_EQ(label->statusTip(), QString());
    // A tab strip shows the tip of its selected page.
    EXPECT_EQ(tabMain->statusTip(), QStringLiteral("Investment cash flow calculator (Ctrl+1)"));
    tabMain->setCurrentIndex(1);
    EXPECT_EQ(tabMain->statusTip(), QStringLiteral("Depreciation calculator (Ctrl+2)"));

    EXPECT_EQ(StatusTipFor(QStringLiteral("txtSUM(3)")), QStringLiteral("Total sum of hilighted range"));
    EXPECT_EQ(PageStatusTipFor(QStringLiteral("tabDpr2"), 2), QStringLiteral("Modified Accelerated Cost Recovery System"));
    EXPECT_EQ(PageStatusTipFor(QStringLiteral("tabAnn"), 1), QStringLiteral("Enter data then click Calc button"));
    EXPECT_EQ(PageStatusTipFor(QStringLiteral("tabInvstOut"), 0),
              QStringLiteral(" Net Present Value, Future Value, Internal Rate of Return"));
    EXPECT_EQ(PageStatusTipFor(QStringLiteral("tabLoan"), 9), QString());
}

TEST_F(StatusTipsTest, TipsStayUntilReplacedAndTheBareWindowEmptiesThem)
{
    ApplyStatusTips(&window);
    StatusTipKeeper keeper(&window, window.statusBar());

    Enter(txtP);
    EXPECT_EQ(Bar(), QStringLiteral("Total amount of loan"));
    // Leaving the field, or moving over a label without a tip, keeps it.
    Leave(txtP);
    EXPECT_EQ(Bar(), QStringLiteral("Total amount of loan"));
    Move(label, QPoint(2, 2));
    EXPECT_EQ(Bar(), QStringLiteral("Total amount of loan"));
    // A framed group with a tip shows its own; the tabs show their strip's.
    Move(group, QPoint(group->width() - 3, group->height() - 3));
    EXPECT_EQ(Bar(), QStringLiteral("Define the cell range that contains cash flows for each sheet"));
    QTabBar* tabs = tabMain->tabBar();
    Move(tabs, tabs->tabRect(1).center());
    EXPECT_EQ(Bar(), QStringLiteral("Investment cash flow calculator (Ctrl+1)"));
    // The bare window (the empty part of the page) empties the bar.
    Move(page, QPoint(page->width() / 2, group->geometry().bottom() + 10));
    EXPECT_EQ(Bar(), QString());

    // Only the watched window's bar is kept.
    QWidget other;
    auto* field = new QLineEdit(&other);
    field->setStatusTip(QStringLiteral("elsewhere"));
    Enter(txtP);
    Move(field, QPoint(1, 1));
    EXPECT_EQ(Bar(), QStringLiteral("Total amount of loan"));
}

}  // namespace
