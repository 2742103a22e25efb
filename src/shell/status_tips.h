#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QStatusBar;
class QWidget;

// The status tip of a main-window control by its objectName ("txtP",
// "cmdClear(0)"), or the empty text when the table has none.
QString StatusTipFor(const QString& objectName);

// The tip of page `page` of the tab strip `stripName` ("tabMain", "tabLoan").
QString PageStatusTipFor(const QString& stripName, int page);

// Gives every control below root that the table names its status tip, and
// every tab strip the tip of its selected page, wherever the page building
// them left the tip empty. Pages that are built later call it on themselves.
void ApplyStatusTips(QWidget* root);

// Keeps the status bar of one window as its tips want it: a control's tip
// stays when the mouse leaves the control, and a control without a tip
// leaves it too; the tabs of a strip show the strip's tip, a framed group
// its own; the mouse over the bare window (the empty part of a page)
// empties the bar. Watches the whole application for the window's moves.
class StatusTipKeeper : public QObject {
public:
    StatusTipKeeper(QWidget* window, QStatusBar* bar);
    ~StatusTipKeeper() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MouseOver(QWidget* widget);

    QPointer<QWidget> window_;
    QPointer<QStatusBar> bar_;
};
