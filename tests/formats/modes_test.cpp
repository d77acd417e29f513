/*
 * Checks the table of mode defaults, the font-size and relief factors chosen by a mode value, and
 * the initial display mode. The fixture zeroes mode_array before and after each test. TearDown
 * also puts the global font size back, since storing a font-size factor changes it.
 */
#include "formats/modes.h"

#include <gtest/gtest.h>

#include "formats/settings.h"
#include "script/mode_check.h"

namespace {

class Modes : public testing::Test {
  protected:
    void SetUp() override { clear(); }
    void TearDown() override {
        clear();
        global_settings.font.size = kvl_settings{}.font.size;
    }
    static void clear() {
        for (auto& mode : mode_array) mode = 0;
    }
};

TEST_F(Modes, DefaultsOfTwelveModes) {
    const std::map<int, int> expected = {
        {MODE_DISPMODE, 0},    {TIME_STEP, 3},         {ATMOSPHERE, 2},       {ZOOM, 0},
        {TOPO_ZOOM, 0},        {LANDING, 0},           {STAR_MARK, 0},        {MILKYWAY, 1},
        {VIEW_TARGET_MODE, 0}, {VIEW_UP_DIRECTION, 0}, {INFO_WINDOW_MODE, 0}, {FONT_SIZE, 2}};
    EXPECT_EQ(mode_defaults, expected);
    for (const auto& [mode, value] : mode_defaults) {
        SCOPED_TRACE(mode);
        mode_array[mode] = value + 1;
        // The default is accepted even though the current value is set one higher, so the check
        // does not merely compare against the current value.
        EXPECT_TRUE(check_mode_value(mode, value));
    }
}

TEST_F(Modes, FontSizesAndReliefFactorsByModeValue) {
    // The default FONT_SIZE gives the default of the font settings.
    store_font_size_factor_by_index(mode_defaults.at(FONT_SIZE));
    EXPECT_EQ(font_size_factor(), kvl_settings{}.font.size);
    const float sizes[] = {3.0f, 2.0f, 1.4f, 1.0f, 0.6f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        // Storing 9 first makes each check prove that the index set the factor, not a value left
        // over from the last pass.
        store_font_size_factor(9);
        store_font_size_factor_by_index(i);
        EXPECT_EQ(font_size_factor(), sizes[i]) << i;
    }
    // After the out-of-range indexes 6 and -1 the factor reads 1.0.
    store_font_size_factor_by_index(6);
    store_font_size_factor_by_index(-1);
    EXPECT_EQ(font_size_factor(), 1.0f);

    const float relief[] = {1, 2, 5, 10, 20};
    for (int i = 0; i < 5; ++i) {
        mode_array[TOPO_ZOOM] = i;
        EXPECT_EQ(topography_factor(), relief[i]) << i;
    }
    // A TOPO_ZOOM beyond the five known values gives a factor of 1.
    mode_array[TOPO_ZOOM] = 5;
    EXPECT_EQ(topography_factor(), 1.0f);
}

TEST_F(Modes, TheInitialDisplayModeIsOneOfTheDisplayModes) {
    set_initial_display_mode(5);
    EXPECT_EQ(current_display_mode(), 5);
    // 7 is not accepted, and the mode stays at 5.
    set_initial_display_mode(7);
    EXPECT_EQ(current_display_mode(), 5);
}

}  // namespace
