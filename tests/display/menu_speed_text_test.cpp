#include <gtest/gtest.h>

#include <string>

#include "display/menu_drawing.h"
#include "gfx/ui_strings.h"
#include "script/view_params.h"

namespace {

// The format comes from a language file: one floating conversion is used, anything else is shown as
// it stands, and the result is bounded.
TEST(MenuSpeedText, TheFormatTakesOnlyOneFloatingConversion) {
    const float saved_speed = speed_factor;
    speed_factor = 1.5f;
    const struct {
        std::string format, shown;
    } cases[] = {
        {"Speed x%.1f", "Speed x1.5"},
        {"Speed %s", "Speed %s"},
        {"Speed %f %f", "Speed %f %f"},
        {"Speed %n", "Speed %n"},
        {std::string(300, 'a') + "%.1f", std::string(256, 'a')},
    };
    for (const auto& c : cases) {
        set_ui_text("MENU_SPEED_FMT", c.format);
        update_menu_speed_text();
        EXPECT_EQ(ui_text("MENU_SPEED"), c.shown) << c.format;
    }
    speed_factor = saved_speed;
}

}  // namespace
