#pragma once

#include <QList>

#include <functional>
#include <initializer_list>

class QLineEdit;
class QPushButton;
class QWidget;

// Makes Tab visit widgets in the order given: the order they show on
// screen, whatever order the page created them in (shared buttons are made
// before any page). Null entries are skipped.
void SetFocusOrder(std::initializer_list<QWidget*> widgets);

// Return in any of fields presses calc, as a click would (their key filters
// let Return pass). When calc runs
// from a field or with the focus on it (Space, a click), the focus goes to
// result() afterwards, the field calc filled, so a screen reader reads the
// new figure; a null result leaves the focus where it is.
void CalcOnReturn(QPushButton* calc, const QList<QLineEdit*>& fields, std::function<QWidget*()> result);
