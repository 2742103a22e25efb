#include "loan/loan_widgets.h"

#include <QApplication>
#include <QLabel>
#include <QStatusTipEvent>

void ShowStatusText(QWidget* widget, const QString& text)
{
    // The event climbs to the main window, which puts it in its status bar.
    QStatusTipEvent tip(text);
    QApplication::sendEvent(widget, &tip);
}
