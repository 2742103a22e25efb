/*
 * Restores and saves a window's position and size as text values under one settings sub-key,
 * converting them with TextToInt and CoordinateText. On restore, the stored size is checked
 * against a GeometryRule and applied first. The position is then passed through KeepOnScreen,
 * against the available geometry of every current screen, so the on-screen check uses the restored
 * size.
 */
#include "settings/window_geometry.h"

#include "settings/settings_store.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

QList<QRect> AvailableScreens()
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    return screens;
}

// Zero when the point lies inside rect, else the squared gap to its nearest edge. It uses 64-bit
// math so that far-off coordinates cannot overflow the square.
qint64 DistanceSquared(const QPoint& point, const QRect& rect)
{
    const qint64 dx = point.x() < rect.left() ? rect.left() - point.x()
                      : point.x() > rect.right() ? point.x() - rect.right()
                                                 : 0;
    const qint64 dy = point.y() < rect.top() ? rect.top() - point.y()
                      : point.y() > rect.bottom() ? point.y() - rect.bottom()
                                                  : 0;
    return dx * dx + dy * dy;
}

}  // namespace

QPoint KeepOnScreen(const QRect& frame, const QList<QRect>& screens)
{
    // With no screen known there is nothing to measure against, so the position is kept as stored.
    if (screens.isEmpty())
        return frame.topLeft();
    // The strip along the top of the frame is what the user grabs to move it.
    const int grabHeight = std::min(frame.height(), 32);
    const QRect grabStrip(frame.topLeft(), QSize(frame.width(), std::max(grabHeight, 1)));
    for (const QRect& screen : screens) {
        const QRect seen = screen.intersected(grabStrip);
        // Visible enough means at least 64 pixels wide (or the whole width of a narrower frame)
        // and at least half the strip's height, on one single screen.
        if (seen.width() >= std::min(frame.width(), 64) && seen.height() >= std::max(grabStrip.height() / 2, 1))
            return frame.topLeft();
    }
    const QRect* nearest = &screens.front();
    // Starting at the largest value makes the first screen win unless a later one is strictly
    // nearer; ties keep the earlier screen.
    qint64 best = LLONG_MAX;
    for (const QRect& screen : screens) {
        const qint64 d = DistanceSquared(frame.center(), screen);
        if (d < best) {
            best = d;
            nearest = &screen;
        }
    }
    // Clamped into the screen's span; when the frame is wider than the screen the upper bound
    // falls back to its left edge. Example: a screen from 0 to 1919 and an 800-wide frame at left
    // 2500 give x = max(0, 1920 - 800) = 1120.
    const int x = std::clamp(frame.left(), nearest->left(),
                             std::max(nearest->left(), nearest->right() + 1 - frame.width()));
    const int y = std::clamp(frame.top(), nearest->top(),
                             std::max(nearest->top(), nearest->bottom() + 1 - frame.height()));
    return {x, y};
}

void RestoreWindowPosition(QWidget& window, const SettingsStore& store, QStringView subKey)
{
    const int top = TextToInt(store.GetRegValue(subKey, u"TOP"));
    const int left = TextToInt(store.GetRegValue(subKey, u"LEFT"));
    // Missing values read as 0, so such a window starts at 0,0 before the check.
    const QRect frame(QPoint(left, top), window.frameGeometry().size());
    window.move(KeepOnScreen(frame, AvailableScreens()));
}

void RestoreWindowGeometry(QWidget& window, const SettingsStore& store, QStringView subKey,
                           const GeometryRule& rule)
{
    int width = TextToInt(store.GetRegValue(subKey, u"WIDTH"));
    int height = TextToInt(store.GetRegValue(subKey, u"HEIGHT"));
    // Example: stored "" reads 0, which is below minWidth 1; with defaultWidth 0 the window keeps
    // its current width.
    if (width < rule.minWidth)
        width = rule.defaultWidth > 0 ? rule.defaultWidth : window.width();
    if (height < rule.minHeight)
        height = rule.defaultHeight > 0 ? rule.defaultHeight : window.height();
    window.resize(width, height);
    // Runs after resize so that the on-screen check sees the new frame size.
    RestoreWindowPosition(window, store, subKey);
}

void SaveWindowPosition(const QWidget& window, SettingsStore& store, QStringView subKey)
{
    const QPoint pos = window.pos();  // frame position, as move() takes it
    store.SetRegValue(subKey, u"TOP", CoordinateText(pos.y()));
    store.SetRegValue(subKey, u"LEFT", CoordinateText(pos.x()));
}

void SaveWindowGeometry(const QWidget& window, SettingsStore& store, QStringView subKey)
{
    SaveWindowPosition(window, store, subKey);
    store.SetRegValue(subKey, u"WIDTH", CoordinateText(window.width()));
    store.SetRegValue(subKey, u"HEIGHT", CoordinateText(window.height()));
}
