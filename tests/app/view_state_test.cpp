/*
 * Checks the chart and date setters, the angle fade, the screen scale factor and the present-time
 * command against worked values. Each test sets globals such as chart_view, global_settings and
 * view_scale, calls a free function and reads the globals back. The fixture clears chart_view
 * before each test and global_settings after it, so no case sees another's settings.
 */
#include "app/view_state.h"

#include <gtest/gtest.h>

#include <ctime>

#include "core/angle_units.h"
#include "core/seam.h"
#include "formats/command_ids.h"
#include "formats/settings.h"
#include "scene/navigation.h"
#include "script/command_handlers.h"

namespace {

class ViewState : public testing::Test {
  protected:
    void SetUp() override { chart_view = {}; }
    void TearDown() override { global_settings = {}; }
};

TEST_F(ViewState, ChartViewAzimuthWrapsOnceAltitudeAndScaleAreClamped) {
    // Each pair is input and expected azimuth: one turn is added or taken away once, so -30 gives
    // 330 and 400 gives 40, but 725 gives 365 and 360 stays 360.
    const float azimuths[][2] = {{-30, 330}, {400, 40}, {-400, -40}, {0, 0}, {360, 360}, {725, 365}};
    for (const auto& [in, out] : azimuths) {
        set_chart_azimuth(in);
        EXPECT_EQ(chart_view.azimuth, out) << in;
    }
    // Altitude is clamped to -90..90 degrees, not wrapped.
    const float altitudes[][2] = {{-100, -90}, {95, 90}, {45, 45}};
    for (const auto& [in, out] : altitudes) {
        set_chart_altitude(in);
        EXPECT_EQ(chart_view.altitude, out) << in;
    }
    // Scale is clamped to 0.2..5, so 0 and -1 both give 0.2.
    const float scales[][2] = {{10, 5}, {0, 0.2f}, {-1, 0.2f}, {2.5f, 2.5f}};
    for (const auto& [in, out] : scales) {
        set_chart_scale(in);
        EXPECT_EQ(chart_view.scale, out) << in;
    }
}

TEST_F(ViewState, ChartKindChangesOnlyFromAChart) {
    set_chart_kind(2);
    EXPECT_EQ(chart_view.kind, 2);
    set_chart_kind(7);
    EXPECT_EQ(chart_view.kind, 7);
    // Kind 0 leaves the last kind, 7, in place.
    set_chart_kind(0);
    EXPECT_EQ(chart_view.kind, 7) << "no chart any more: the kind stays";
}

TEST_F(ViewState, AngleFadeFallsAsTheFourthPowerBelowSevenDegrees) {
    // Fade is full from seven degrees times the factor up. Half that angle gives 0.0625 = 0.5^4,
    // so with factor 2, seven degrees is half the threshold, and with factor 0.5, 3.5 degrees is
    // already full.
    const struct {
        float factor, angle_degrees, fade;
    } cases[] = {{1, 3.5f, 0.0625f}, {1, 7, 1}, {1, 30, 1}, {1, 0, 0}, {2, 7, 0.0625f}, {0.5f, 3.5f, 1}};
    for (const auto& c : cases) {
        global_settings.configuration.fade_angle_factor = c.factor;
        // angle_fade takes radians.
        EXPECT_NEAR(angle_fade(c.angle_degrees * float(DEG_TO_RAD)), c.fade, 1e-6)
            << c.factor << " " << c.angle_degrees;
    }
}

TEST_F(ViewState, DateFadeAndDisplayTime) {
    set_date_fade_level(0);
    EXPECT_FALSE(date_visible);
    set_date_fade_level(0.25f);
    EXPECT_TRUE(date_visible);
    EXPECT_EQ(date_fade_level.load(), 0.25f);
    global_settings.date.disp_duration = 2;
    global_settings.date.fade_duration = 0.75f;
    // Display time is the display duration plus the fade duration: 2 + 0.75 = 2.75.
    set_date_display_time();
    EXPECT_EQ(date_display_time, 2.75f);
}

TEST_F(ViewState, ScreenScaleFactor) {
    const double saved = view_scale;
    view_scale = 4;
    global_settings.configuration.screen_w = 90;
    EXPECT_DOUBLE_EQ(screen_scale_factor(), 250);
    // The fixture does not reset view_scale, so it is put back here.
    view_scale = saved;
}

// Global so the capture-less handler lambda can record every JD it is given.
std::vector<double> times_set;

TEST_F(ViewState, PresentTimeIsTheClockOnTheTtScaleExceptOnADisplayMachine) {
    const seam_guard<command_handler_tables> handlers(command_handlers);
    times_set.clear();
    set_command_handler<double>(COMMAND_SET_TIME, [](const double& jd) { times_set.push_back(jd); });
    set_present_time();
    ASSERT_EQ(times_set.size(), 1u);
    // Unix time to JD; TT runs about 69 s ahead of UTC in these decades.
    const double utc = 2440587.5 + double(std::time(nullptr)) / 86400;
    EXPECT_NEAR((times_set[0] - utc) * 86400, 69, 30);

    times_set.clear();
    // A network machine that is not the controller sets no time.
    global_settings.network.network_mode = true;
    global_settings.network.controller = false;
    set_present_time();
    EXPECT_TRUE(times_set.empty());
}

}  // namespace
