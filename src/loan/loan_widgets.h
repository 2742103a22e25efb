#pragma once

#include "shell/key_filter.h"

#include <QString>

class QLabel;
class QWidget;

// Shows text in the status bar of the window that holds widget.
void ShowStatusText(QWidget* widget, const QString& text);
