/*
 * Draws the focus frame as four filled bands in the active highlight colour, either from a
 * widget's own painting or from a transparent overlay child that watches its parent's focus
 * changes.
 */
#include "common/focus/focus_mark.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>

void PaintFocusMark(QWidget* widget, int width)
{
    if (width <= 0)
        return;
    QPainter painter(widget);
    const QColor colour = widget->palette().color(QPalette::Active, QPalette::Highlight);
    const QRect outer = widget->rect();
    // Four bands rather than a pen: exact pixels at any width and DPI.
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), width), colour);
    // bottom() is the last pixel row, so this band ends exactly on the edge: height 100, width 2
    // fills rows 98 and 99.
    painter.fillRect(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width), colour);
    painter.fillRect(QRect(outer.left(), outer.top(), width, outer.height()), colour);
    painter.fillRect(QRect(outer.right() - width + 1, outer.top(), width, outer.height()), colour);
}

FocusMarkOverlay::FocusMarkOverlay(QWidget* parent, int width) : QWidget(parent), width_(width)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parent->rect());
    raise();
    // The filter lets the overlay repaint when its parent gains or loses focus.
    parent->installEventFilter(this);
}

bool FocusMarkOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // Returning false lets the parent still handle every event it gets.
    return false;
}

void FocusMarkOverlay::paintEvent(QPaintEvent*)
{
    if (parentWidget()->hasFocus())
        PaintFocusMark(this, width_);
}

int FocusMarkWidth(int frameWidth)
{
    return std::max(frameWidth, 1);
}
