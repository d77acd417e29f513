#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "formats/color_table.h"
#include "formats/locks.h"
#include "formats/programs.h"
#include "formats/settings.h"
#include "gfx/languages.h"
#include "script/command.h"
#include "script/mode_commands.h"
#include "script/object_table.h"
#include "support/machine_role.h"
#include "support/state_engine.h"

namespace {

using calls = std::vector<std::string>;
using pairs = std::vector<std::pair<int, int>>;

// Three scene objects, two programs, two languages: the bounds of the modes without a fixed count.
class Modes : public state_engine_test {
  protected:
    void SetUp() override {
        state_engine_test::SetUp();
        clear_scene_objects();
        for (const char* key : {"SUN", "PLNT_EARTH", "PLNT_MARS"}) register_object({}, key);
        std::vector<kvl_program> programs(2);
        programs[0].initial_landing_site = "SITE_0";
        programs[1].initial_landing_site = "SITE_1";
        replace_program_list(programs);
        replace_language_list(std::vector<language>(2));
    }
    void TearDown() override {
        clear_scene_objects();
        replace_program_list({});
        replace_language_list({});
        global_settings.font.size = kvl_settings{}.font.size;
        state_engine_test::TearDown();
    }
    static void set_mode(int mode, int value) { exec_command(COMMAND_SET_MODE, mode_option{mode, value}); }
};

// The mode options among the records, as (mode, value) pairs; every record must be one.
pairs mode_options(const std::vector<command_record>& records) {
    pairs options;
    for (const command_record& r : records) {
        EXPECT_EQ(r.id, COMMAND_SET_MODE);
        int mode = 0, value = 0;
        if (r.value.size() != 8) continue;
        std::memcpy(&mode, r.value.data(), 4);
        std::memcpy(&value, r.value.data() + 4, 4);
        options.emplace_back(mode, value);
    }
    return options;
}

// Every mode: a new value is stored and runs the engine's side effect; the value it holds and one
// outside its range store nothing and run nothing. (What the bodies, window, menus and network do
// after a mode is the shell's handler: tests/app/mode_effects_test.cpp.)
TEST_F(Modes, EachModeStoresThroughTheCheckAndRunsItsSideEffect) {
    const struct {
        int mode;
        int value;
        int out_of_range;
        calls effects;
    } cases[] = {
        {MODE_MAIN, 1, 2, {}},        {MODE_SUBMODE, 2, 9, {}},     {MODE_DISPMODE, 5, 7, {}},
        {TIME_STEP, 12, 13, {}},      {ATMOSPHERE, 2, 3, {}},       {ZOOM, 5, 6, {}},
        {TOPO_ZOOM, 4, 5, {}},        {LANDING, 1, 2, {}},          {STAR_MARK, 2, 3, {}},
        {MILKYWAY, 4, 5, {}},         {VIEW_TARGET_MODE, 1, 2, {}}, {VIEW_UP_DIRECTION, 4, 5, {}},
        {INFO_WINDOW_MODE, 4, 5, {}}, {FULL_SCREEN, 2, 3, {}},      {FONT_SIZE, 4, 6, {}},
        {TARGET, 2, 3, {}},           {VIEW_TARGET, 2, -1, {}},     {PROGRAM, 1, 2, {}},
        {LANGUAGE, 1, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        set_mode(c.mode, c.value);
        EXPECT_EQ(get_mode(c.mode), c.value);
        EXPECT_EQ(take_effects(), c.effects);
        const calls landing = c.mode == PROGRAM ? calls{"SetLandingSite SITE_1"} : calls{};
        set_mode(c.mode, c.value);
        EXPECT_EQ(take_effects(), landing) << "the value it holds";
        set_mode(c.mode, c.out_of_range);
        EXPECT_EQ(get_mode(c.mode), c.value);
        EXPECT_EQ(take_effects(), landing) << "out of range";
    }
    EXPECT_EQ(font_size_factor(), 0.6f);
    set_mode(FONT_SIZE, 5);
    EXPECT_EQ(font_size_factor(), 1.0f);
}

// Stereo display modes stay on the machine that chose them; a refused pair is still sent; a program
// choice is sent before what it does.
TEST_F(Modes, WhatAControllerSends) {
    const scoped_machine_role controller(machine_role::controller);
    set_mode(MODE_DISPMODE, 3);
    set_mode(MODE_DISPMODE, 5);
    set_mode(ZOOM, 99);
    EXPECT_EQ(mode_options(take_records()), (pairs{{MODE_DISPMODE, 5}, {ZOOM, 99}}));

    set_mode(PROGRAM, 0);  // the program it runs: back to its landing site
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{COMMAND_SET_MODE, COMMAND_SET_LANDING_SITE}));
    EXPECT_EQ(take_effects(), calls{"SetLandingSite SITE_0"});

    set_mode(PROGRAM, 1);
    EXPECT_EQ(record_ids(take_records()), std::vector<int>{COMMAND_SET_MODE});
}

TEST_F(Modes, DefaultsAsOneModeOptionEach) {
    const scoped_machine_role controller(machine_role::controller);
    mode_array[MODE_DISPMODE] = 5;
    mode_array[TARGET] = 2;
    const pairs before_up = {{TIME_STEP, 3}, {ATMOSPHERE, 2}, {ZOOM, 0},     {TOPO_ZOOM, 0},
                             {LANDING, 0},   {STAR_MARK, 0},  {MILKYWAY, 1}, {VIEW_TARGET_MODE, 0}};
    for (const auto& [main_mode, up] : {std::pair{MODE_MAIN_PLANETARIUM, 4}, std::pair{MODE_MAIN_SPACE, 0}}) {
        SCOPED_TRACE(main_mode);
        mode_array[MODE_MAIN] = main_mode;
        mode_array[VIEW_UP_DIRECTION] = 2;
        kvl_command_no_param(COMMAND_SET_MODES_TO_DEFAULT).exec();
        pairs expected = before_up;
        expected.insert(expected.end(), {{VIEW_UP_DIRECTION, up},
                                         {INFO_WINDOW_MODE, 0},
                                         {FONT_SIZE, 2},
                                         {VIEW_TARGET_MODE, 0},
                                         {VIEW_TARGET, 2}});
        EXPECT_EQ(mode_options(take_records()), expected);
        EXPECT_EQ(get_mode(VIEW_UP_DIRECTION), up);
        EXPECT_EQ(get_mode(MODE_DISPMODE), 5);
        EXPECT_EQ(get_mode(TIME_STEP), 3);
        EXPECT_EQ(get_mode(VIEW_TARGET), 2);
    }
}

TEST_F(Modes, ViewTargetModeFollowsTheViewTarget) {
    mode_array[TARGET] = 1;
    set_mode(VIEW_TARGET, 2);
    EXPECT_EQ(get_mode(VIEW_TARGET_MODE), 1);
    set_mode(VIEW_TARGET, 1);
    EXPECT_EQ(get_mode(VIEW_TARGET_MODE), 0);
    // A view target the table does not hold is refused, but away from the target it still sets the
    // mode first.
    set_mode(VIEW_TARGET, 7);
    EXPECT_EQ(get_mode(VIEW_TARGET), 1);
    EXPECT_EQ(get_mode(VIEW_TARGET_MODE), 1);

    // The fixed view point as target becomes the view target as well.
    const int fixed = register_object({}, "FIXED_VIEW_POINT");
    set_mode(TARGET, fixed);
    EXPECT_EQ(get_mode(VIEW_TARGET), fixed);
    set_mode(TARGET, 0);
    EXPECT_EQ(get_mode(VIEW_TARGET), fixed);
}

TEST_F(Modes, AReceivedModeIsStoredWithItsSideEffectOnly) {
    const scoped_machine_role controller(machine_role::controller);
    apply_mode_option({PROGRAM, 1});
    apply_mode_option({FONT_SIZE, 5});
    apply_mode_option({ZOOM, 9});
    EXPECT_EQ(get_mode(PROGRAM), 1);
    EXPECT_EQ(font_size_factor(), 1.0f);
    EXPECT_EQ(take_effects(), calls{}) << "no landing site for the program";
    EXPECT_TRUE(take_records().empty());
}

TEST_F(Modes, SetColorsTakesHexadecimalValuesWithTheirHash) {
    const scoped_machine_role controller(machine_role::controller);
    const auto color_of = [](const char* key) {
        const std::lock_guard lock(scene_lock());
        return color_at(get_color_index(key));
    };
    set_named_color({"TestColor", {1, 1, 1, 1}});
    // An item without its hash refuses the whole list, with a line: none of it is applied or sent.
    testing::internal::CaptureStderr();
    exec_command(COMMAND_SET_COLORS, std::vector<std::string>{" TestColor : #102030 ", "TestOther:102030"});
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("\"TestOther:102030\": a colour key, a colon and a "
                                                    "colour #RRGGBB or #RRGGBBAA were expected; refused"),
        std::string::npos);
    EXPECT_EQ(color_of("TestColor"), (RGBAf{1, 1, 1, 1}));
    EXPECT_THROW(get_color_index("TestOther"), std::invalid_argument);
    EXPECT_TRUE(take_records().empty());

    exec_command(COMMAND_SET_COLORS, std::vector<std::string>{" TestColor : #102030 "});
    EXPECT_EQ(color_of("TestColor"), (RGBAf{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1}));

    global_settings.network.sync_colors = false;
    exec_command(COMMAND_SET_COLORS, std::vector<std::string>{"TestColor:#FFFFFF"});
    EXPECT_EQ(color_of("TestColor").r, 16 / 255.0f);
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{COMMAND_SET_COLORS, COMMAND_SET_COLORS}));
}

}  // namespace
