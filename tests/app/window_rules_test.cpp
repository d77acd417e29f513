#include <gtest/gtest.h>

#include <climits>

#include "app/window_settings.h"
#include "formats/settings.h"
#include "shell_fakes.h"

namespace {

struct rect_case {
    int x, y, width, height;
    bool network_mode;
    window_rect expected;
};

TEST(SettingsWindowRect, MenuStripSizeAndScreenEdge) {
    const window_rect screen{-1920, 0, 1920, 1080};  // a second monitor left of the first
    const rect_case cases[] = {
        {100, 50, 800, 600, false, {100, 50, 900, 670}},  // the menu strip of 20 joins the height
        {100, 50, 800, 600, true, {100, 50, 900, 650}},   // a network window has no menu bar
        {-1900, 10, 640, 480, false, {-1900, 10, -1260, 510}},
        // Left of the virtual screen goes to 0, not to its edge.
        {-2000, -5, 640, 480, false, {0, 0, 640, 500}},
        {10, 10, 0, -3, true, {10, 10, 11, 11}},
        {10, 10, 0, -30, false, {10, 10, 11, 11}},
        // Values near the int limits: positions and sizes stop at 32767 before they are added.
        {INT_MAX, 50, INT_MAX, 600, false, {32767, 50, 65534, 670}},
        {100, INT_MAX, 800, INT_MAX, false, {100, 32767, 900, 65534}},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN, true, {0, 0, 1, 1}},
        {INT_MAX, INT_MAX, 0, INT_MIN, false, {32767, 32767, 32768, 32768}},
    };
    for (const rect_case& c : cases)
        EXPECT_EQ(settings_window_rect(c.x, c.y, c.width, c.height, c.network_mode, 20, screen), c.expected)
            << c.x << " " << c.y << " " << c.width << " " << c.height << " " << c.network_mode;
}

}  // namespace
