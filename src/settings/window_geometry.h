#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringView>

class QWidget;
class SettingsStore;

// Sizes of the original layout were given in twips; 15 twips make one
// device-independent pixel.
constexpr int TwipsToPixels(int twips)
{
    return twips / 15;
}

// How a side window treats a stored size: a stored width below minWidth
// becomes defaultWidth, a stored height below minHeight becomes
// defaultHeight. A default of 0 leaves the window's own size (its minimum
// size then applies).
struct GeometryRule {
    int minWidth = 1;
    int defaultWidth = 0;
    int minHeight = 1;
    int defaultHeight = 0;
};

// Places the window at "TOP"/"LEFT" of subKey (pixels through TextToInt,
// empty = 0), kept on a screen.
void RestoreWindowPosition(QWidget& window, const SettingsStore& store, QStringView subKey);
// RestoreWindowPosition, then "WIDTH"/"HEIGHT" by the rule.
void RestoreWindowGeometry(QWidget& window, const SettingsStore& store, QStringView subKey,
                           const GeometryRule& rule);

// Writes "TOP" and "LEFT" (the frame's position) as coordinates.
void SaveWindowPosition(const QWidget& window, SettingsStore& store, QStringView subKey);
// Writes "TOP", "LEFT", "WIDTH" and "HEIGHT".
void SaveWindowGeometry(const QWidget& window, SettingsStore& store, QStringView subKey);

// Top-left corner for a window frame so that it lies on one of the screens:
// unchanged when its title area is visible on a screen, otherwise moved onto
// the nearest screen (a monitor removed since the last run must not hide it).
QPoint KeepOnScreen(const QRect& frame, const QList<QRect>& screens);
