#include "app/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/main_window.h"
#include "formats/programs.h"
#include "formats/settings.h"
#include "formats/settings_file.h"
#include "formats/version.h"
#include "gfx/languages.h"
#include "platform/system.h"
#include "shell_fakes.h"
#include "support/scratch_directory.h"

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
        std::filesystem::create_directories("locale");
        std::filesystem::create_directories("program");
        std::ofstream("locale/languages.dat") << "only.lang\n";
        std::ofstream("locale/only.lang") << "NAME: Only\nISO639: qz\nLANG_ID: QZ\n";
        std::ofstream("program/programs.dat") << "show.def\n";
        std::ofstream("program/show.def") << "[QZ]\nTITLE: Show in QZ\n";
    }
    kvl_command_line_params settings(const std::string& network) {
        std::ofstream("role.ini") << "[System]\nMultipleLaunch=1\n[Network]\n" << network;
        const char* arguments[] = {"kovalu", "-irole.ini"};
        return kvl_command_line_params(2, arguments);
    }

    scratch_directory directory_{"kvl_startup"};
};

struct role_case {
    const char* network_settings;
    machine_role role;
    std::vector<std::string> start;
    const char* program_title;  // of program 0 once started; null without programs
    std::vector<std::string> stop;
};

TEST_F(StartUp, StepsAndShutdownInOrderForEachRole) {
    const std::vector<std::string> releases = {"free_galaxy_sky_mesh", "free_emission_map", "destroy_menus"};
    auto joined = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const role_case cases[] = {
        {"NetworkMode=0\nControler=1\n",
         machine_role::stand_alone,
         {"setup_windows_and_scenes 0", "init_joystick_defaults"},
         "Show in QZ",
         joined(releases, {"video_release"})},
        {"NetworkMode=1\nControler=1\n",
         machine_role::controller,
         {"setup_windows_and_scenes 1", "init_joystick_defaults"},
         "Show in QZ",
         joined(releases, {"video_release"})},
        // A display machine receives its programs from the controller and has no video player to release.
        {"NetworkMode=1\nControler=0\n",
         machine_role::display_machine,
         {"setup_windows_and_scenes 1", "init_joystick_defaults"},
         nullptr,
         releases},
    };
    for (const role_case& c : cases) {
        SCOPED_TRACE(c.network_settings);
        reset_shell_recorder();
        version_title.clear();
        replace_language_list({});
        replace_program_list({});
        ASSERT_TRUE(start_up(settings(c.network_settings)));
        EXPECT_EQ(current_machine_role(), c.role);
        EXPECT_EQ(recorded_calls(), c.start);
        EXPECT_EQ(language_count(), 1);
        EXPECT_EQ(program_count(), c.program_title ? 1 : 0);
        if (c.program_title) {
            EXPECT_EQ(get_program(0).title, c.program_title);
        }
        EXPECT_EQ(version_title, "Kovalu  Ver.1.7.4");
        EXPECT_NE(sky_work, nullptr);
        EXPECT_NE(galaxy_work, nullptr);
        EXPECT_EQ(computer_name, host_computer_name());
        EXPECT_LE(computer_name.size(), 15u);

        reset_shell_recorder();
        shut_down();
        EXPECT_EQ(recorded_calls(), c.stop);
        EXPECT_EQ(sky_work, nullptr);
        EXPECT_EQ(galaxy_work, nullptr);
    }
}

TEST_F(StartUp, ShutdownWithoutATimerDoesNotWait) {
    ASSERT_TRUE(start_up(settings("NetworkMode=1\n")));
    frame_timer_active = false;
    timer_thread_done = false;
    shut_down();
    EXPECT_FALSE(timer_thread_done);
}

}  // namespace
