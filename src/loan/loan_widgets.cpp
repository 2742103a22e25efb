#include "loan/loan_widgets.h"

#include <QApplication>
#include <QLabel>
#include <QStatusTipEvent>

QLabel* LoanLabel(const QString& caption, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

void ShowStatusText(QWidget* widget, const QString& text)
{
    // The event climbs to the main window, which puts it in its status bar.
    QStatusTipEvent tip(text);
    QApplication::sendEvent(widget, &tip);
}
