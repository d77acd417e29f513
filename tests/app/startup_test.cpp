#include "app/application.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/host_facts.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "app/version.h"
#include "scratch_directory.h"
#include "shell_fakes.h"

namespace {

// Start-up and shutdown without the window routine between them, in an empty directory of their own.
class StartUp : public testing::Test {
  protected:
    void SetUp() override { reset_shell_recorder(); }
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
    std::vector<std::string> stop;
};

TEST_F(StartUp, StepsAndShutdownInOrderForEachRole) {
    const std::vector<std::string> languages = {"init_joystick_defaults", "load_languages ./locale/",
                                                "select_language_by_code ./locale/"};
    const std::vector<std::string> releases = {"free_galaxy_sky_mesh", "free_emission_map", "destroy_menus",
                                               "release_font_faces"};
    auto joined = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const role_case cases[] = {
        {"NetworkMode=0\nControler=1\n", machine_role::stand_alone,
         joined(joined({"init_freetype", "setup_windows_and_scenes 0"}, languages),
                {"read_programs_dat ./program/ en"}),
         joined(releases, {"video_release"})},
        {"NetworkMode=1\nControler=1\n", machine_role::controller,
         joined(joined({"init_freetype", "setup_windows_and_scenes 1"}, languages),
                {"read_programs_dat ./program/ en"}),
         joined(releases, {"video_release"})},
        // A display machine receives its programs from the controller and has no video player to release.
        {"NetworkMode=1\nControler=0\n", machine_role::display_machine,
         joined({"init_freetype", "setup_windows_and_scenes 1"}, languages), releases},
    };
    for (const role_case& c : cases) {
        SCOPED_TRACE(c.network_settings);
        reset_shell_recorder();
        version_title.clear();
        ASSERT_TRUE(start_up(settings(c.network_settings)));
        EXPECT_EQ(current_machine_role(), c.role);
        EXPECT_EQ(recorded_calls(), c.start);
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
