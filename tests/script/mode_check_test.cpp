/*
 * Tests the check that decides whether a mode may take a value, for modes with a fixed number of
 * values and for modes bounded by the scene-object, program and language tables. The fixture
 * empties the mode array and those three tables before and after each test, so every case starts
 * with each mode at 0 and no entries in the tables. The tests expect set_mode_if_valid to store a
 * value only where check_mode_value would accept it, and a value equal to the one the mode already
 * holds to be refused.
 */
#include "script/mode_check.h"

#include <gtest/gtest.h>

#include "formats/modes.h"
#include "formats/programs.h"
#include "gfx/languages.h"
#include "script/object_storage.h"
#include "script/object_table.h"

namespace {

class ModeCheck : public testing::Test {
  protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // Runs on both sides of each test, so no table contents or mode values pass from one test into
    // another.
    static void clear() {
        for (auto& mode : mode_array) mode = 0;
        clear_scene_objects();
        replace_program_list({});
        replace_language_list({});
    }
};

TEST_F(ModeCheck, FixedCountsAcceptTheirValuesOnly) {
    // Each pair is a mode and its number of values, so the accepted values run from 0 to count -
    // 1; MODE_SUBMODE with 9, for example, accepts 0 to 8.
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
        // Once count - 1 is stored it is the held value, so the same check now refuses it.
        EXPECT_FALSE(check_mode_value(mode, count - 1));
    }
    // Both indices lie outside the mode array and are refused, and nothing is stored.
    EXPECT_FALSE(set_mode_if_valid(MODE_COUNT, 1));
    EXPECT_FALSE(set_mode_if_valid(-1, 1));
    EXPECT_EQ(get_mode(MODE_COUNT), 0);
}

TEST_F(ModeCheck, TargetsProgramsAndLanguagesAreBoundedByTheirTables) {
    // With three objects, two programs and one language, the largest accepted index is each size
    // minus one, as the cases list.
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
        // LANGUAGE's largest index is 0, the value it still holds, so only that case expects
        // false.
        EXPECT_EQ(check_mode_value(c.mode, c.largest), c.largest != 0);
        // Once the mode holds 5, index 0 is no longer the held value and passes.
        mode_array[c.mode] = 5;
        EXPECT_TRUE(check_mode_value(c.mode, 0));
    }
    clear();
    EXPECT_FALSE(check_mode_value(TARGET, 0)) << "no objects yet";
    EXPECT_FALSE(check_mode_value(LANGUAGE, 1));
}

}  // namespace
