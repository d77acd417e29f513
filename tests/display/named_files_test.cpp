// The menu files that a program names, the media descriptions that their lines name, and the window
// and camera files that the settings name are read through the one opener: a FIFO, a device, a
// folder, a file over the limit of a file of text or one that cannot be read is named at once with
// what is missing then; nothing waits or reads without end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "display/camera_file.h"
#include "display/display_layout.h"
#include "display/onscreen_menus.h"
#include "display/window_config.h"
#include "formats/paths.h"
#include "formats/programs.h"
#include "support/scratch_directory.h"
#include "support/unusable_files.h"

namespace {

TEST(NamedFiles, MenuFilesAndTheirMediaDescriptionsAreReadOnlyFromRegularFilesWithinTheLimit) {
    const scratch_directory scratch("kvl_display_named_menus");
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "", ".menu", TEXT_FILE, [](const std::string& path) {
             kvl_program program;
             program.menu_files = {path};
             build_onscreen_menus(program, "en");
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the menu waited";
        EXPECT_NE(r.printed.find(r.path + ": cannot be opened (" + r.file.why + "): its menus are missing\n"),
                  std::string::npos)
            << r.printed;
    }
    const directory_slot saved = directories[DIR_MEDIA];
    set_directory(directories[DIR_MEDIA], scratch.path().string() + "/");
    // Written anew for each description, also while the unreadable one is read as nobody.
    std::ofstream("media.menu").close();
    std::filesystem::permissions("media.menu", std::filesystem::perms::all);
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "", ".med", TEXT_FILE, [](const std::string& path) {
             const std::string name = std::filesystem::path(path).filename().string();
             std::ofstream("media.menu") << "[MENU_MEDIA]\nOPEN_MEDIA_FILE: " << name << "\n";
             kvl_program program;
             program.menu_files = {"media.menu"};
             build_onscreen_menus(program, "en");
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the media description waited";
        EXPECT_NE(r.printed.find("media.menu:2: OPEN_MEDIA_FILE: " + r.file.name +
                                 ": the media description " + r.path + " does not open (" + r.file.why + ")"),
                  std::string::npos)
            << r.printed;
    }
    directories[DIR_MEDIA] = saved;
}

TEST(NamedFiles, WindowAndCameraFilesAreReadOnlyFromRegularFilesWithinTheLimit) {
    const scratch_directory scratch("kvl_display_named_layouts");
    // Named after the settings' line and key that named it.
    const std::string named_at = "kovalu.ini:7: [WindowConfigFile] WindowMode";
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "", ".cfg", TEXT_FILE, [&named_at](const std::string& path) {
             kvl_draw_window window;
             EXPECT_FALSE(read_window_config_file(path, window, false, named_at));
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the window file waited";
        EXPECT_EQ(r.printed, named_at + ": Cannot open " + r.path + ": " + r.file.why +
                                 ": the built-in window layout is used\n");
    }
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "", ".glrc", TEXT_FILE, [](const std::string& path) {
             render_camera camera;
             bool frustum = false;
             EXPECT_FALSE(read_glrc_file(path, camera, frustum));
         })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the camera file waited";
        EXPECT_EQ(r.printed,
                  "Cannot open " + r.path + ": " + r.file.why + ": the scene keeps its own camera\n");
    }
}

}  // namespace
