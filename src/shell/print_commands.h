#pragma once

#include "shell/print_request.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

class QTabWidget;
class QTableView;
class QWidget;

// File "&Print..." and "Print Pre&view...": which sheet or grid of the page
// in front they print, and with which request. A page that prints a sheet
// its own way (a header summary, an area of its own) registers that; any
// other visible sheet or grid prints its used range under the page's name.
class PrintCommands {
public:
    explicit PrintCommands(QTabWidget* tabMain) : tabMain_(tabMain) {}

    // The request view prints with, instead of the used range.
    void Register(QTableView* view, std::function<PrintRequest()> request);

    // The sheet or grid to print: the one with the focus when it is on the
    // page in front, else the one that had it last there, else the largest
    // one shown. Null when the page shows none.
    QTableView* ActiveView() const;
    // What printing view means; an empty request (no view) when there is none.
    PrintRequest Request(QTableView* view) const;

    // Remembers the last sheet or grid that had the focus (connect to
    // QApplication::focusChanged).
    void FocusChanged(QWidget* now);

private:
    // The page's name from the captions of the tabs in front ("Loan - Fixed Term").
    QString PageName(const QTableView* view) const;

    QTabWidget* tabMain_;
    QHash<const QTableView*, std::function<PrintRequest()>> requests_;
    QPointer<QTableView> lastFocused_;
};
