#pragma once

#include <QString>

class QLabel;
class QWidget;

// A label showing caption, named name (no name when it is empty).
QLabel* MakeLabel(const QString& caption, const QString& name, QWidget* parent);

// A caption as a screen reader or a title should read it: mnemonic marks
// gone ("&&" stays "&"), spaces and a closing colon trimmed.
QString CaptionText(QString caption);
