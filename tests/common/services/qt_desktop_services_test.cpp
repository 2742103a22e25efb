#include "common/services/qt_desktop_services.h"

#include <gtest/gtest.h>

namespace {

// The preview takes most of the screen, keeps its toolbar whole and stays on the screen.
TEST(PreviewGeometry, MostOfTheScreenWithItsWholeToolbar)
{
    struct Case {
        QRect available;
        QSize least;
        QRect expected;
    };
    const Case cases[] = {
        // Nine tenths of a full-HD screen below a 40-pixel panel, centred.
        {{0, 40, 1920, 1040}, {700, 400}, {96, 92, 1728, 936}},
        // A small screen: the toolbar's width wins over nine tenths.
        {{0, 0, 800, 600}, {760, 300}, {20, 30, 760, 540}},
        // A screen narrower than the toolbar: the whole screen, never more.
        {{100, 0, 640, 480}, {900, 300}, {100, 24, 640, 432}},
    };
    for (const Case& c : cases) {
        const QRect geometry = PreviewGeometry(c.available, c.least);
        EXPECT_EQ(geometry, c.expected) << c.available.width() << 'x' << c.available.height();
        EXPECT_TRUE(c.available.contains(geometry));
    }
}

}  // namespace
