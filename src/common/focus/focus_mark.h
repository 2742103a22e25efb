#pragma once

#include <QWidget>

// Draws the keyboard focus mark: a frame in the highlight colour along the
// widget's edge, width px wide. Views whose own style draws no focus (item
// views, charts) call it from their paint handling while they have focus.
void PaintFocusMark(QWidget* widget, int width);

// Draws the mark over its parent's children while the parent has the focus,
// for a widget that its children cover (a chart). It takes no input; the
// parent keeps it over its whole area (setGeometry in its resizeEvent).
class FocusMarkOverlay final : public QWidget {
public:
    FocusMarkOverlay(QWidget* parent, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int width_;
};

// The width of the mark in a view whose frame is frameWidth px wide: inside
// the frame, so it covers no cell, but never thinner than one pixel.
int FocusMarkWidth(int frameWidth);
