/*
 * Tests the window geometry helpers. KeepOnScreen moves a frame's top-left point so that the frame
 * lands on a list of screens, and the save and restore calls keep a widget's size and position as
 * texts under a SettingsStore key, with a GeometryRule putting defaults in place of sizes that are
 * too small. Each fixture test gets its own store file and the C locale, so stored numbers read
 * back as written.
 */
#include "settings/window_geometry.h"

#include "settings/settings_store.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(KeepOnScreenTest, MovesLostWindowsOntoTheNearestScreen)
{
    // The screens sit side by side and together span 3200 pixels across.
    const QList<QRect> twoScreens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        const char* what;
        QRect frame;
        QPoint expected;
    };
    // A frame at x 4000 lies right of both screens, so it moves onto the second one, whose right
    // edge is 3200: x becomes 3200 - 800 = 2400 while y stays 200. A frame too large for any
    // screen is placed at that screen's corner, here (1920, 0).
    const Case cases[] = {
        {"inside the first screen", QRect(100, 50, 800, 600), QPoint(100, 50)},
        {"on the second screen", QRect(2000, 100, 800, 600), QPoint(2000, 100)},
        {"partly off the left edge, title still reachable", QRect(-60, 0, 800, 600), QPoint(-60, 0)},
        {"on a monitor since removed, far right", QRect(4000, 200, 800, 600), QPoint(3200 - 800, 200)},
        {"far above every screen", QRect(300, -5000, 800, 600), QPoint(300, 0)},
        {"far left and below", QRect(-9000, 9000, 800, 600), QPoint(0, 1080 - 600)},
        {"title bar above the top edge", QRect(100, -200, 800, 600), QPoint(100, 0)},
        {"larger than the screen", QRect(5000, 0, 4000, 3000), QPoint(1920, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KeepOnScreen(c.frame, twoScreens), c.expected);
    }
    // With no screens the position is returned unchanged.
    EXPECT_EQ(KeepOnScreen(QRect(-9000, 0, 10, 10), {}), QPoint(-9000, 0));
}

class WindowGeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QLocale::setDefault(QLocale::c());
    }
    QTemporaryDir dir;
    // The store is declared after dir, so dir is built first and its path is valid when the store
    // is made.
    SettingsStore store{dir.filePath(QStringLiteral("s.conf"))};
};

TEST_F(WindowGeometryTest, SavedGeometryComesBackAndCreatesTheSubKey)
{
    EXPECT_EQ(store.GetRegValue(u"frmChart", u"WIDTH"), QString());
    QWidget window;
    window.resize(400, 300);
    window.move(20, 30);
    // Saving writes the size and position in pixels as texts, for example WIDTH "400" and LEFT
    // "20", under a sub-key that did not exist before.
    SaveWindowGeometry(window, store, u"frmChart");
    EXPECT_EQ(store.GetRegValue(u"frmChart", u"WIDTH"), QStringLiteral("400"));
    EXPECT_EQ(store.GetRegValue(u"frmChart", u"LEFT"), QStringLiteral("20"));

    QWidget restored;
    RestoreWindowGeometry(restored, store, u"frmChart", GeometryRule{});
    EXPECT_EQ(restored.size(), QSize(400, 300));
    EXPECT_EQ(restored.pos(), QPoint(20, 30));
}

TEST_F(WindowGeometryTest, SizesBelowTheRuleTakeItsDefaults)
{
    // The links window: a width below 3100 twips becomes 9000, a height below 3500 becomes 6000.
    const GeometryRule links{TwipsToPixels(3100), TwipsToPixels(9000), TwipsToPixels(3500), TwipsToPixels(6000)};
    struct Case {
        const char* width;
        const char* height;
        QSize expected;
    };
    // An empty text, "garbage", 99999 (outside the 16-bit range) and -5 all read below the
    // minimum, so each is replaced by its default.
    const Case cases[] = {
        {"", "", QSize(600, 400)},
        {"100", "garbage", QSize(600, 400)},
        {"500", "300", QSize(500, 300)},
        {"99999", "-5", QSize(600, 400)},  // not a 16-bit number reads 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        store.SetRegValue(u"frmLinks", u"WIDTH", QString::fromLatin1(c.width));
        store.SetRegValue(u"frmLinks", u"HEIGHT", QString::fromLatin1(c.height));
        QWidget window;
        RestoreWindowGeometry(window, store, u"frmLinks", links);
        EXPECT_EQ(window.size(), c.expected);
    }
}

TEST_F(WindowGeometryTest, PositionOffEveryScreenIsBroughtBack)
{
    // These root values put the window far off every screen.
    store.SetRegValue(SettingsStore::Root, u"LEFT", QStringLiteral("30000"));
    store.SetRegValue(SettingsStore::Root, u"TOP", QStringLiteral("-20000"));
    QWidget window;
    window.resize(200, 100);
    RestoreWindowPosition(window, store, SettingsStore::Root);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the top-left point is checked against the primary screen's available area, since the
    // exact result depends on the screens present.
    EXPECT_TRUE(screen.contains(window.geometry().topLeft())) << window.x() << "," << window.y();
}

}  // namespace
