#include "formats/modes.h"

#include <gtest/gtest.h>

#include "formats/programs.h"
#include "formats/settings.h"
#include "gfx/languages.h"
#include "script/object_storage.h"
#include "script/object_table.h"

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
        clear_scene_objects();
        replace_program_list({});
        replace_language_list({});
    }
};

TEST_F(Modes, FixedCountsAcceptTheirValuesOnly) {
    const int counts[][2] = {{MODE_MAIN, 2},        {MODE_SUBMODE, 9},     {MODE_DISPMODE, 7},
                             {TIME_STEP, 13},       {ATMOSPHERE, 3},       {ZOOM, 6},
                             {TOPO_ZOOM, 5},        {LANDING, 2},          {STAR_MARK, 3},
                             {MILKYWAY, 5},         {VIEW_TARGET_MODE, 2}, {VIEW_UP_DIRECTION, 5},
                             {INFO_WINDOW_MODE, 5}, {FULL_SCREEN, 3},      {FONT_SIZE, 6}};
    for (const auto& [mode, count] : counts) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(set_mode_if_valid(mode, count));
        EXPECT_FALSE(set_mode_if_valid(mode, -1));
        EXPECT_FALSE(set_mode_if_valid(mode, 0)) << "the value it holds";
        EXPECT_TRUE(set_mode_if_valid(mode, count - 1));
        EXPECT_EQ(get_mode(mode), count - 1);
        EXPECT_FALSE(check_mode_value(mode, count - 1));
    }
    EXPECT_FALSE(set_mode_if_valid(MODE_COUNT, 1));
    EXPECT_FALSE(set_mode_if_valid(-1, 1));
    EXPECT_EQ(get_mode(MODE_COUNT), 0);
}

TEST_F(Modes, TargetsProgramsAndLanguagesAreBoundedByTheirTables) {
    scene_objects.resize(3);
    replace_program_list(std::vector<kvl_program>(2));
    replace_language_list(std::vector<language>(1));
    const struct {
        int mode, largest;
    } cases[] = {{TARGET, 2}, {VIEW_TARGET, 2}, {PROGRAM, 1}, {LANGUAGE, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_FALSE(check_mode_value(c.mode, -1));
        EXPECT_FALSE(check_mode_value(c.mode, c.largest + 1));
        EXPECT_EQ(check_mode_value(c.mode, c.largest), c.largest != 0);
        mode_array[c.mode] = 5;
        EXPECT_TRUE(check_mode_value(c.mode, 0));
    }
    clear();
    EXPECT_FALSE(check_mode_value(TARGET, 0)) << "no objects yet";
    EXPECT_FALSE(check_mode_value(LANGUAGE, 1));
}

TEST_F(Modes, DefaultsOfTwelveModes) {
    const std::map<int, int> expected = {
        {MODE_DISPMODE, 0},    {TIME_STEP, 3},         {ATMOSPHERE, 2},       {ZOOM, 0},
        {TOPO_ZOOM, 0},        {LANDING, 0},           {STAR_MARK, 0},        {MILKYWAY, 1},
        {VIEW_TARGET_MODE, 0}, {VIEW_UP_DIRECTION, 0}, {INFO_WINDOW_MODE, 0}, {FONT_SIZE, 2}};
    EXPECT_EQ(mode_defaults, expected);
    for (const auto& [mode, value] : mode_defaults) {
        SCOPED_TRACE(mode);
        mode_array[mode] = value + 1;
        EXPECT_TRUE(check_mode_value(mode, value));
    }
}

TEST_F(Modes, FontSizesAndReliefFactorsByModeValue) {
    // The default FONT_SIZE gives the default of the font settings.
    store_font_size_factor_by_index(mode_defaults.at(FONT_SIZE));
    EXPECT_EQ(font_size_factor(), kvl_settings{}.font.size);
    const float sizes[] = {3.0f, 2.0f, 1.4f, 1.0f, 0.6f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        store_font_size_factor(9);
        store_font_size_factor_by_index(i);
        EXPECT_EQ(font_size_factor(), sizes[i]) << i;
    }
    store_font_size_factor_by_index(6);
    store_font_size_factor_by_index(-1);
    EXPECT_EQ(font_size_factor(), 1.0f);

    const float relief[] = {1, 2, 5, 10, 20};
    for (int i = 0; i < 5; ++i) {
        mode_array[TOPO_ZOOM] = i;
        EXPECT_EQ(topography_factor(), relief[i]) << i;
    }
    mode_array[TOPO_ZOOM] = 5;
    EXPECT_EQ(topography_factor(), 1.0f);
}

TEST_F(Modes, TheInitialDisplayModeGoesThroughTheCheck) {
    set_initial_display_mode(5);
    EXPECT_EQ(current_display_mode(), 5);
    set_initial_display_mode(7);
    EXPECT_EQ(current_display_mode(), 5);
}

}  // namespace
