#include "app/mode_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_command_handlers.h"
#include "deepsky/milkyway_sky.h"
#include "formats/programs.h"
#include "gfx/languages.h"
#include "script/command.h"
#include "solar/zoom_mode.h"
#include "support/machine_role.h"
#include "support/state_engine.h"

namespace {

using calls = std::vector<std::string>;

// The mode command as the program registers it, over the real engine: two programs, two languages.
class ModeEffects : public state_engine_test {
  protected:
    void SetUp() override {
        state_engine_test::SetUp();
        register_app_command_handlers();
        std::vector<kvl_program> programs(2);
        programs[0].initial_landing_site = "SITE_0";
        programs[1].initial_landing_site = "SITE_1";
        replace_program_list(programs);
        replace_language_list(std::vector<language>(2));
        take_zoom_change();
    }
    void TearDown() override {
        replace_program_list({});
        replace_language_list({});
        take_zoom_change();
        milkyway_texture_loaded = false;
        state_engine_test::TearDown();
    }
    static void set_mode(int mode, int value) { exec_command(COMMAND_SET_MODE, mode_option{mode, value}); }
};

// A new value reaches the bodies; the value held and one out of range do not.
TEST_F(ModeEffects, ZoomAndMilkyWayFollowANewValueOnly) {
    set_mode(ZOOM, 3);
    EXPECT_TRUE(take_zoom_change());
    set_mode(ZOOM, 3);
    set_mode(ZOOM, 6);
    EXPECT_FALSE(take_zoom_change());
    EXPECT_EQ(get_mode(ZOOM), 3);

    milkyway_texture_loaded = true;
    set_mode(MILKYWAY, 2);
    EXPECT_FALSE(milkyway_texture_loaded) << "the next draw loads the mode's texture";
    milkyway_texture_loaded = true;
    set_mode(MILKYWAY, 2);
    set_mode(MILKYWAY, 5);
    EXPECT_TRUE(milkyway_texture_loaded);
}

// A display machine takes programs and languages from the controller; only the landing-site reset
// of a refused program choice still runs there.
TEST_F(ModeEffects, ADisplayMachineLoadsNothing) {
    const scoped_machine_role display(machine_role::display_machine);
    set_mode(PROGRAM, 1);
    set_mode(LANGUAGE, 1);
    EXPECT_EQ(get_mode(PROGRAM), 1);
    EXPECT_EQ(get_mode(LANGUAGE), 1);
    EXPECT_EQ(take_effects(), calls{});
    set_mode(PROGRAM, 1);
    EXPECT_EQ(take_effects(), calls{"SetLandingSite SITE_1"});
}

// The engine's own effects still run under the shell's handler.
TEST_F(ModeEffects, TheEnginesPartRunsToo) {
    set_mode(FONT_SIZE, 5);
    EXPECT_EQ(font_size_factor(), 1.0f);
    set_mode(PROGRAM, 0);
    EXPECT_EQ(take_effects(), calls{"SetLandingSite SITE_0"});
}

}  // namespace
