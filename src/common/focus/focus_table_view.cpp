#include "common/focus/focus_table_view.h"

#include "common/focus/focus_mark.h"

#include <QEvent>

FocusTableView::FocusTableView(QWidget* parent) : QTableView(parent)
{
    // Qt's default walks Tab from cell to cell and never lets go: a grid of
    // thousands of rows would trap the focus.
    setTabKeyNavigation(false);
}

bool FocusTableView::event(QEvent* event)
{
    const bool handled = QTableView::event(event);
    // The view's own paint events draw its frame (the cells are the viewport's).
    if (event->type() == QEvent::Paint && hasFocus())
        PaintFocusMark(this, FocusMarkWidth(frameWidth()));
    return handled;
}

void FocusTableView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    update();
}

void FocusTableView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    update();
}

void FocusTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool tab = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, tab ? QAbstractItemDelegate::NoHint : hint);
    // The editor has given the focus back to the view; Tab goes on from there.
    if (tab && hasFocus())
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}
