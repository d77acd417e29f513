/*
 * Runs init_gl_resources, the GL start-up, under a test context and checks its results: the
 * version string, the sprite list, the splash's last stage name and how the shader switch ends up.
 * SetUp clears every value a test reads so that a set value proves the start-up wrote it; TearDown
 * puts the directories, cache, switches and shader gate back for later tests.
 */
#include "app/gl_start_up.h"

#include <gtest/gtest.h>

#include "app/splash.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/gl_context_setup.h"
#include "gfx/gl_resources.h"
#include "gfx/shader_programs.h"
#include "gfx/texture_cache.h"
#include "script/switches.h"
#include "support/gl_test_context.h"
#include "support/machine_role.h"
#include "support/scratch_directory.h"

namespace {

// The whole set-up with every layer's real loaders, on empty data and texture directories, the
// splash window open so that its stages show, and without GLSL (the programs have tests of their own).
class GlStartUp : public gl_test {
  protected:
    // One empty scratch directory stands for both the data and the texture directory.
    const scratch_directory empty_{"kvl_gl_start_up"};

    void SetUp() override {
        gl_test::SetUp();
        global_settings.system.shaders_disabled = true;
        global_texture_cache = {};
        set_directory(directories[DIR_DATA], empty_.path().string());
        set_directory(directories[DIR_TEXTURES], empty_.path().string());
        // Cleared so that a non-empty string afterwards can only come from the start-up.
        gl_version_string.clear();
        open_splash_window();
        ASSERT_NE(splash_window, nullptr) << platform_error();
        set_loading_message("");
    }
    void TearDown() override {
        close_splash();
        release_shader_programs();
        global_settings.system.shaders_disabled = false;
        global_texture_cache = {};
        init_default_directories();
        clear_all_switches();
        gl_test::TearDown();
    }
};

TEST_F(GlStartUp, RunsEveryStageAndSetsTheShaderSwitchToTheGate) {
    // Set on first so that the switch being off afterwards shows the start-up turned it off.
    set_switch_bit(SWITCH_ENABLE_SHADER, true);
    init_gl_resources();
    EXPECT_FALSE(gl_version_string.empty());
    EXPECT_NE(sprite_list_base, 0u);
    EXPECT_EQ(loading_message(), "LOADING_COMPLETED") << "the last stage names itself (no UI texts here)";
    EXPECT_FALSE(is_switch_on(SWITCH_ENABLE_SHADER)) << "the switch follows the closed gate";
}

// A display machine's switches are its controller's.
TEST_F(GlStartUp, ADisplayMachineKeepsTheShaderSwitchItWasSent) {
    // Scoped, so the role returns to its earlier value when the test ends.
    const scoped_machine_role display(machine_role::display_machine);
    set_switch_bit(SWITCH_ENABLE_SHADER, true);
    init_gl_resources();
    EXPECT_FALSE(glsl_available);
    EXPECT_TRUE(is_switch_on(SWITCH_ENABLE_SHADER));
}

TEST_F(GlStartUp, WithoutAContextNothingIsDone) {
    release_gl_current();
    init_gl_resources();
    EXPECT_TRUE(gl_version_string.empty());
    EXPECT_EQ(loading_message(), "");
    // The context is made current again so that TearDown and later tests still have one.
    ASSERT_TRUE(make_gl_current(gl_test_window(), context));
}

}  // namespace
