#include "guides/logo_credits.h"

#include <gtest/gtest.h>

#include "formats/modes.h"
#include "formats/settings.h"
#include "gfx/window_button_size.h"

namespace {

TEST(LogoCorners, PlacementInAnArea) {
    // A 1920 x 1080 dome-master capture with the default settings.
    const overlay_rect ul = logo_screen_rect(1920, 1080, 1, 0.5f, TOP_LEFT);
    EXPECT_NEAR(ul.right - ul.left, 302.4, 1e-3);
    const float height = ul.top - ul.bottom;
    EXPECT_NEAR(height, 302.4 * LOGO_ASPECT, 1e-3);
    // Both gaps are the margin in logo heights.
    EXPECT_NEAR(ul.left, 0.5 * height, 1e-3);
    EXPECT_NEAR(1080 - ul.top, 0.5 * height, 1e-3);
    const overlay_rect dr = logo_screen_rect(1920, 1080, 1, 0.5f, BOTTOM_RIGHT);
    EXPECT_NEAR(1920 - dr.right, 0.5 * height, 1e-3);
    EXPECT_NEAR(dr.bottom, 0.5 * height, 1e-3);
    EXPECT_EQ(parse_screen_position("xy"), TOP_LEFT);
    EXPECT_EQ(parse_screen_position("dr"), BOTTOM_RIGHT);
}

// At the right the text ends at the margin from the window buttons of its edge: the zoom pair at the
// bottom, one button wide, the time pair at the top, two wide.
TEST(CreditsCorners, TheTextEndsAtTheMarginBesideTheButtons) {
    const float text_width = 30;  // text units
    const credits_pen dr = credits_screen_pen(1920, 1080, 1, 0.5f, BOTTOM_RIGHT, text_width);
    const float h = 1080 * 0.02f, b = WINDOW_BUTTON_SIZE;
    EXPECT_FLOAT_EQ(dr.scale, h);
    EXPECT_NEAR(1920 - b - (dr.x + text_width * dr.scale), 0.5 * h, 1e-3);
    EXPECT_NEAR(dr.y, 0.5 * h, 1e-3);
    const credits_pen ur = credits_screen_pen(1920, 1080, 1, 0.5f, TOP_RIGHT, text_width);
    EXPECT_NEAR(1920 - 2 * b - (ur.x + text_width * ur.scale), 0.5 * h, 1e-3);
    const credits_pen ul = credits_screen_pen(1920, 1080, 1, 0.5f, TOP_LEFT, text_width);
    EXPECT_NEAR(ul.x, 0.5 * h, 1e-3);
    EXPECT_NEAR(1080 - (ul.y + ul.scale), 0.5 * h, 1e-3);
}

// A line longer than the area is wide is drawn smaller: from the margin at the left edge to the
// margin before the buttons, in every corner.
TEST(CreditsCorners, ALineTooLongForTheAreaFitsAcrossIt) {
    const float text_width = 100;  // 100 x 0.02 x 640 = 1280 pixels at the settings' size
    for (const int corner : {TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT}) {
        SCOPED_TRACE(corner);
        const float buttons = WINDOW_BUTTON_SIZE * (corner == TOP_LEFT || corner == TOP_RIGHT ? 2 : 1);
        const credits_pen pen = credits_screen_pen(640, 720, 1, 0.5f, corner, text_width);
        EXPECT_LT(pen.scale, 640 * 0.02f);
        EXPECT_NEAR(pen.x, 0.5 * pen.scale, 1e-3);
        EXPECT_NEAR(640 - buttons - (pen.x + text_width * pen.scale), 0.5 * pen.scale, 1e-3);
    }
}

TEST(CreditsText, SurveyTextOnlyWhereTheSurveyIsShown) {
    const struct {
        int main_mode;
        bool galaxies, quasars;
        double scale;
        bool survey;
    } cases[] = {
        {MODE_MAIN_SPACE, false, true, 1e8, false},       {MODE_MAIN_SPACE, false, true, 1e9, true},
        {MODE_MAIN_SPACE, true, false, 1e8, true},        {MODE_MAIN_SPACE, true, false, 1e7, false},
        {MODE_MAIN_PLANETARIUM, true, true, 1e12, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(credits_need_survey_text(c.main_mode, c.galaxies, c.quasars, c.scale), c.survey) << c.scale;
}

}  // namespace
