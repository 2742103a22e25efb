#pragma once

#include "shell/key_filter.h"

#include <QString>

class QLabel;
class QWidget;

// A label named name (when not empty) with caption.
QLabel* LoanLabel(const QString& caption, const QString& name, QWidget* parent);

// Shows text in the status bar of the window that holds widget.
void ShowStatusText(QWidget* widget, const QString& text);
