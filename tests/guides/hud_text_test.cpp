#include "guides/hud_text.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/constants.h"
#include "core/julian_date.h"
#include "core/time_scales.h"
#include "formats/settings.h"
#include "gfx/ui_strings.h"
#include "guides/hud_frame.h"

namespace {

class HudText : public testing::Test {
  protected:
    void SetUp() override {
        clear_ui_strings();
        set_ui_text("MONTH_1", "Jan");
        set_ui_text("MONTH_2", "Feb");
        set_ui_text("MONTH_12", "Dec");
    }
    void TearDown() override { clear_ui_strings(); }
};

TEST_F(HudText, FormatDate) {
    const struct {
        const char* pattern;
        int year, month, day;
        const char* expected;
    } cases[] = {
        {"%Y/%M/%D", 2024, 2, 5, "2024/Feb/ 5"},
        {"%y-%m-%d", 2024, 2, 15, "2024-Feb-15"},
        {"%Q %Y", 812, 1, 1, "%Q  812"},
        {"%M", 2024, 0, 1, "Jan"},
        {"%M", 2024, 13, 1, "Dec"},
        {"%D.%", 2024, 1, 31, "31."},
        {"%%Y", 2024, 1, 1, "%%Y"},
    };
    for (const auto& c : cases) {
        set_ui_text("DATE_FMT", c.pattern);
        EXPECT_EQ(format_date(c.year, c.month, c.day), c.expected) << c.pattern;
    }
}

// The overlay shows the minute and second the time is in; a time floating point puts a hair below
// a whole second (two steps of the double, some 80 microseconds) counts as that second, and one that
// close to midnight as the next day, date and all.
TEST_F(HudText, DateOverlayShowsTheSecondTheTimeIsIn) {
    set_ui_text("DATE_FMT", "%Y/%M/%D");
    const auto hair_below = [](double jd) { return std::nextafter(std::nextafter(jd, 0.0), 0.0); };
    const struct {
        double local_jd;
        bool seconds;
        const char *date, *time;
    } cases[] = {
        {calendar_to_jd(2027, 1, 15, 21, 3, 45.5), false, "2027/Jan/15", "21:03"},
        {calendar_to_jd(2027, 1, 15, 21, 3, 59.9), false, "2027/Jan/15", "21:03"},
        {calendar_to_jd(2027, 1, 15, 21, 3, 7.5), true, "2027/Jan/15", "21:03:07"},
        {hair_below(calendar_to_jd(2027, 1, 15, 21, 3, 8)), true, "2027/Jan/15", "21:03:08"},
        {calendar_to_jd(2026, 12, 31, 23, 59, 59.9994), true, "2026/Dec/31", "23:59:59"},
        {calendar_to_jd(2026, 12, 31, 23, 59, 59.9996), true, "2027/Jan/ 1", "00:00:00"},
        {calendar_to_jd(2026, 12, 31, 23, 59, 59.9996), false, "2027/Jan/ 1", "00:00"},
    };
    for (const auto& c : cases) {
        const date_readout r = date_readout_at(c.local_jd, c.seconds);
        EXPECT_EQ(r.date, c.date) << c.time;
        EXPECT_EQ(r.time, c.time) << c.date;
    }
}

TEST(HudDate, AlphaByExtentAndFade) {
    const date_fade_state none;
    EXPECT_FLOAT_EQ(date_alpha(0.5f, none, true, 2), 0.5f);
    EXPECT_FLOAT_EQ(date_alpha(0.5f, none, true, 11), 0.25f);
    EXPECT_FLOAT_EQ(date_alpha(0.5f, none, true, 20), 0);
    EXPECT_EQ(date_alpha(0.5f, none, true, 20.1), 0);
    EXPECT_FLOAT_EQ(date_alpha(0.5f, none, false, 1000), 0.5f);  // the planetarium view has no extent
    EXPECT_EQ(date_alpha(0.5f, {true, false, 0}, true, 1), 0);
    EXPECT_FLOAT_EQ(date_alpha(0.5f, {true, true, 0.25f}, true, 1), 0.125f);
    EXPECT_FLOAT_EQ(date_alpha(0.5f, {false, false, 0}, true, 1), 0.5f);  // fade switch off: always
}

TEST(HudFrameRate, MeanTimesGiveTheRate) {
    EXPECT_DOUBLE_EQ(frames_per_second(10, 10), 50);
    EXPECT_TRUE(std::isinf(frames_per_second(0, 0)));
}

TEST_F(HudText, DistanceSwitchesToLightYearsJustAboveOne) {
    set_ui_text("VIEWINFO_DISTANCE", "Distance");
    set_ui_text("VIEWINFO_LY", "ly");
    set_ui_text("VIEWINFO_AU", "AU");
    EXPECT_NE(view_distance_line(LY_IN_PC_EXACT * 1.001).find("(1.0e+00 ly)"), std::string::npos);
    EXPECT_NE(view_distance_line(LY_IN_PC_EXACT).find(" AU)"), std::string::npos);
    EXPECT_NE(view_distance_line(AU_IN_PC_EXACT).find("(1.0e+00 AU)"), std::string::npos);
}

TEST_F(HudText, ViewDirectionTakesOnlyTwoNumbers) {
    set_ui_text("VIEWINFO_VIEW_DIRECTION_FMT", "Az %.1f Alt %.1f");
    EXPECT_EQ(view_direction_line(-90, 30), "Az 270.0 Alt 30.0");
    for (const char* hostile : {"%s%n", "%f", "%d %d", "%f %f %f", "%n%f"}) {
        set_ui_text("VIEWINFO_VIEW_DIRECTION_FMT", hostile);
        EXPECT_EQ(view_direction_line(10, 20), "(10.00, 20.00)") << hostile;
    }
}

// 2023-02-25 0h TT: Delta T 69.6 s from the predicted table; the true one is TT - UTC (69.184 s, from
// the leap seconds) less UT1 - UTC, which stays within 0.9 s.
TEST(HudDebug, UniversalTimeFromTheTimeScales) {
    const auto lines = debug_lines({2.5f, 2460000.5, 0.001, 640, 480});
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "Julian Date (TT) = 2460000.500000");
    EXPECT_EQ(lines[2], "Julian Date (UT) = 2460000.499194");
    double delta_t = 0, tai_minus_utc = 0;
    ASSERT_EQ(std::sscanf(lines[3].c_str(), "Delta T = %lf s", &delta_t), 1) << lines[3];
    ASSERT_EQ(eraDat(2023, 2, 25, 0, &tai_minus_utc), 0);
    EXPECT_NEAR(delta_t, tai_minus_utc + 32.184, 0.9);
    EXPECT_NEAR(jd_ut_to_tt(jd_tt_to_ut(2460000.5)), 2460000.5, 1e-9);
    EXPECT_EQ(lines[0], "L_ref = 2.50e+00");
    EXPECT_EQ(lines[6], "Window size = (640,480)");
}

TEST(HudFrame, MatrixAgainstAHandComputedOne) {
    kvl_draw_struct draw;
    // Local camera turned 90 degrees about y, standing at (1, 2, 3); base turned 90 degrees about z;
    // tilt 90 degrees about x.
    const double h = std::sqrt(0.5);
    draw.render_camera.orientation = {h, 0, h, 0};
    draw.render_camera.position = {1, 2, 3};
    draw.overlay_tilt = 90;
    const float saved = global_settings.configuration.screen_z;
    global_settings.configuration.screen_z = 10;
    const gl_matrix m = hud_frame_matrix(draw, {h, 0, 0, h});
    global_settings.configuration.screen_z = saved;
    // p' = Ry(-90) (Rz(-90) Rx(90) (p + (0, 0, -10)) - (1, 2, 3)), checked on the origin and the axes.
    const auto apply = [&](double x, double y, double z) {
        return vector3<double>{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                               m[2] * x + m[6] * y + m[10] * z + m[14]};
    };
    // Rx(90) (0, 0, -10) = (0, 10, 0); Rz(-90) (0, 10, 0) = (10, 0, 0); minus (1, 2, 3) = (9, -2, -3);
    // Ry(-90) (9, -2, -3) = (3, -2, 9).
    const vector3<double> o = apply(0, 0, 0);
    EXPECT_NEAR(o.x, 3, 1e-12);
    EXPECT_NEAR(o.y, -2, 1e-12);
    EXPECT_NEAR(o.z, 9, 1e-12);
    // The x axis: Rx keeps it, Rz(-90) makes it (0, -1, 0), Ry(-90) keeps that.
    const vector3<double> x = apply(1, 0, 0) - o;
    EXPECT_NEAR(x.x, 0, 1e-12);
    EXPECT_NEAR(x.y, -1, 1e-12);
    EXPECT_NEAR(x.z, 0, 1e-12);
    EXPECT_EQ(m[15], 1);
}

}  // namespace
