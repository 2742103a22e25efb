#pragma once

#include <QString>
#include <QStringList>

class QTabWidget;
class QWidget;

// The five calculator tabs of the main window and their inner tab strips.
// Pages are plain widgets with a vertical layout; each calculator fills its
// own pages.
struct MainTabs {
    enum Tab { Investment = 0, Depreciation = 1, Loan = 2, Inflation = 3, Annuity = 4 };

    QTabWidget* tabMain = nullptr;
    QTabWidget* tabInvst = nullptr;     // Entry Form, Summary Report, Worksheet Template, Worksheets Import
    QTabWidget* tabInvstOut = nullptr;  // result sheets on the entry form
    QTabWidget* tabDpr2 = nullptr;      // General, MACRS, Summary
    QTabWidget* tabByClass = nullptr;   // on the MACRS page
    QTabWidget* tabLoan0 = nullptr;     // Regular, Balloon, APR
    QTabWidget* tabLoan = nullptr;      // the Regular loan pages
    QTabWidget* tabBalloon = nullptr;
    QTabWidget* tabAPR = nullptr;
    QTabWidget* tabAnn = nullptr;       // Savings, Distributions, Schedule
    QWidget* inflationPage = nullptr;

    // Builds every tab strip inside a new tabMain owned by parent.
    static MainTabs Build(QWidget* parent);
};

// A tab strip named objectName with one empty page per caption.
QTabWidget* MakeTabStrip(const QString& objectName, const QStringList& captions, QWidget* parent);
