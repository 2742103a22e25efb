#pragma once

class QWidget;

// Draws the keyboard focus mark: a frame in the highlight colour along the
// widget's edge, width px wide. Views whose own style draws no focus (item
// views, charts) call it from their paint handling while they have focus.
void PaintFocusMark(QWidget* widget, int width);

// The width of the mark in a view whose frame is frameWidth px wide: inside
// the frame, so it covers no cell, but never thinner than one pixel.
int FocusMarkWidth(int frameWidth);
