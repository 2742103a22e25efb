#pragma once

class QWidget;

// Makes window a side window for the keyboard and a screen reader: Escape
// and Ctrl+W close it, closing it gives the focus back to the control that
// had it when the window was shown (the button that opened it), and it
// reports the role of a window instead of a plain panel.
void MakeSideWindow(QWidget* window);
