#pragma once

#include "common/numbers/number_reading.h"

#include <QList>

#include <utility>

class QLineEdit;

// Reads the number typed into field and shows whether it could: a text that
// is not a number of its kind gives the field a red frame, and its tool tip,
// status tip and accessible description say what is wrong; a readable or
// empty text takes them away again.
TypedReading ReadTypedField(QLineEdit* field, NumberKind kind, const QLocale& locale = QLocale());

// Marks field as holding text that cannot be read (problem), or clears the
// mark (an empty problem). The mark goes as soon as the text changes.
void MarkUnreadable(QLineEdit* field, const QString& problem);

// True while field carries the mark.
bool IsMarkedUnreadable(const QLineEdit* field);
// What the mark says; empty for a field without one.
QString UnreadableProblem(const QLineEdit* field);

// Marks each field with its problem (an empty problem clears the mark) and
// shows the first problem in the status bar; true when there was none.
bool MarkUnreadableFields(const QList<std::pair<QLineEdit*, QString>>& fields);
