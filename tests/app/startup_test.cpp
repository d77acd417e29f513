/*
 * Runs start_up and shut_down, without the window routine, for each machine role chosen by the
 * Network section of a settings file. A scratch directory holds one language and one program. Each
 * case checks the role, the draw window, the gamepad defaults, the language and program counts,
 * the version title, the work buffers and the computer name. It then checks that shut_down
 * releases the menus and work buffers. A second test checks that shut_down returns without waiting
 * when no frame timer runs.
 */
#include "app/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/main_window.h"
#include "display/display_layout.h"
#include "display/scene_rendering.h"
#include "formats/programs.h"
#include "formats/settings.h"
#include "formats/settings_file.h"
#include "formats/version.h"
#include "gfx/languages.h"
#include "platform/menu_bar.h"
#include "platform/system.h"
#include "shell_fakes.h"
#include "support/scratch_directory.h"
#include "ui/gamepad_state.h"
#include "ui/menu_bar.h"

namespace {

// Start-up and shutdown without the window routine between them, in a directory of their own.
class StartUp : public testing::Test {
  protected:
    void SetUp() override {
        reset_shell_recorder();
        write_locale_and_program();
    }
    // One language and one program where start-up looks for them, the program's texts in the
    // language's id only.
    static void write_locale_and_program() {
        // Relative paths: start-up finds these files under the current directory.
        std::filesystem::create_directories("locale");
        std::filesystem::create_directories("program");
        std::ofstream("locale/languages.dat") << "only.lang\n";
        std::ofstream("locale/only.lang") << "NAME: Only\nISO639: qz\nLANG_ID: QZ\n";
        std::ofstream("program/programs.dat") << "show.def\n";
        std::ofstream("program/show.def") << "[QZ]\nTITLE: Show in QZ\n";
    }
    // Writes role.ini with the window at (30, 40) and the given Network lines, then parses
    // "-irole.ini" as the single argument after the program name.
    kvl_command_line_params settings(const std::string& network) {
        std::ofstream("role.ini") << "[System]\nMultipleLaunch=1\n[Window]\nWinX=30\nWinY=40\n[Network]\n"
                                  << network;
        const char* arguments[] = {"kovalu", "-irole.ini"};
        return kvl_command_line_params(2, arguments);
    }

    // Built with the fixture, so it exists before SetUp writes its files.
    scratch_directory directory_{"kvl_startup"};
};

// One Network section and what start-up must make of it.
struct role_case {
    const char* network_settings;
    machine_role role;
    int draw_window_left;       // in the network layout the window's own place on the screen
    const char* program_title;  // of program 0 once started; null without programs
};

// The key mapping of the gamepad as its defaults fill it.
bool default_gamepad_mapping(const gamepad_state& state) {
    // Compared against a freshly filled default state; only axis sources, keys and power, and
    // button indexes and keys, are checked, and the first difference returns false.
    gamepad_state expected;
    fill_gamepad_defaults(expected);
    for (int i = 0; i < gamepad_axis_count; ++i) {
        const gamepad_axis &a = state.axes[i], &b = expected.axes[i];
        if (a.source != b.source || a.key_neg != b.key_neg || a.key_pos != b.key_pos || a.power != b.power)
            return false;
    }
    for (int i = 0; i < gamepad_button_count; ++i)
        if (state.buttons[i].index != expected.buttons[i].index ||
            state.buttons[i].key != expected.buttons[i].key)
            return false;
    return true;
}

TEST_F(StartUp, StepsAndShutdownForEachRole) {
    const role_case cases[] = {
        {"NetworkMode=0\nControler=1\n", machine_role::stand_alone, 0, "Show in QZ"},
        {"NetworkMode=1\nControler=1\n", machine_role::controller, 30, "Show in QZ"},
        // A display machine receives its programs from the controller.
        {"NetworkMode=1\nControler=0\n", machine_role::display_machine, 30, nullptr},
    };
    for (const role_case& c : cases) {
        SCOPED_TRACE(c.network_settings);
        // Resets the globals that start-up fills, so each case sees only its own start-up and not
        // the one before it.
        reset_shell_recorder();
        version_title.clear();
        replace_language_list({});
        replace_program_list({});
        draw_windows = {};
        gamepad = {};
        ASSERT_TRUE(start_up(settings(c.network_settings)));
        EXPECT_EQ(current_machine_role(), c.role);
        EXPECT_EQ(draw_window_scene_count(0), 1);
        // A networked role places the window at WinX, 30; a stand-alone machine places it at 0.
        EXPECT_EQ(draw_window_rect(0).left, c.draw_window_left);
        EXPECT_TRUE(default_gamepad_mapping(gamepad));
        EXPECT_EQ(language_count(), 1);
        EXPECT_EQ(program_count(), c.program_title ? 1 : 0);
        if (c.program_title) {
            EXPECT_EQ(get_program(0).title, c.program_title);
        }
        EXPECT_EQ(version_title, "Kovalu  Ver.1.7.4");
        EXPECT_NE(sky_work, nullptr);
        EXPECT_NE(galaxy_work, nullptr);
        EXPECT_EQ(computer_name, host_computer_name());
        // The name is expected to fit 15 characters.
        EXPECT_LE(computer_name.size(), 15u);

        // Builds the menu bar first, so that its handle can prove that shut_down releases it.
        build_menu_bar();
        const menu_handle bar = current_menu_bar().bar;
        ASSERT_TRUE(menu_exists(bar));
        shut_down();
        EXPECT_FALSE(menu_exists(bar)) << "the menus are released";
        EXPECT_EQ(sky_work, nullptr);
        EXPECT_EQ(galaxy_work, nullptr);
    }
}

TEST_F(StartUp, ShutdownWithoutATimerDoesNotWait) {
    ASSERT_TRUE(start_up(settings("NetworkMode=1\n")));
    // With the timer marked inactive and its done flag left false, a shutdown that waited for the
    // timer thread would not return, and the flag stays false.
    frame_timer_active = false;
    timer_thread_done = false;
    shut_down();
    EXPECT_FALSE(timer_thread_done);
}

}  // namespace
