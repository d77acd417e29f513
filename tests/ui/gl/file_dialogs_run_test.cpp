// Kovalu on a copy of the default data set, each file dialog used through the X server as a user in
// a hurry does: the name typed the moment the dialog has been asked for, before it has shown, then
// Enter. The file is written (or loaded) under that name, and the letters typed never reached the
// view: its modes, switches, scale, target, direction and keys are as they were (a "t" would start a
// scale change, an "e" turn the logo on, a "c" save a picture, an "x" open the on-screen menus).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "platform/dialogs.h"
#include "scene/navigation.h"
#include "scene/shift_key.h"
#include "script/switches.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/program_run.h"
#include "support/x_input.h"
#include "ui/menu_bar.h"

namespace {

using namespace std::chrono_literals;

class FileDialogsRun : public x_input_run {
  protected:
    FileDialogsRun() : x_input_run("kvl_file_dialogs_run") {}
};

struct view_state {
    frame_signature frame;
    std::vector<int> modes;
    std::vector<char> switches;
    float azimuth = 0, latitude = 0, angle = 0;
    bool shifted = false;
    bool operator==(const view_state&) const = default;
};

view_state view_state_now() {
    view_state s;
    s.frame = drawn_signature();
    for (int mode = 0; mode < MODE_COUNT; ++mode) s.modes.push_back(get_mode(mode));
    s.switches = switch_bytes();
    {
        const std::lock_guard lock(scene_lock());
        s.azimuth = planetarium_azimuth;
        s.latitude = planetarium_latitude;
        s.angle = view_angle;
    }
    s.shifted = shift_held;
    return s;
}

std::string differences(const view_state& a, const view_state& b) {
    std::string text;
    if (!(a.frame == b.frame)) text += " frame (target, scale or date)";
    for (int mode = 0; mode < MODE_COUNT; ++mode)
        if (a.modes[size_t(mode)] != b.modes[size_t(mode)]) text += " mode " + std::to_string(mode);
    if (a.switches != b.switches) text += " switches";
    if (a.azimuth != b.azimuth || a.latitude != b.latitude || a.angle != b.angle) text += " direction";
    if (a.shifted != b.shifted) text += " Shift held";
    return text;
}

std::set<std::string> files_here() {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
        if (entry.is_regular_file()) files.insert(entry.path().lexically_normal().string());
    return files;
}

std::string first_bytes(const std::string& path, size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), std::streamsize(count));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

struct dialog_use {
    std::string name;
    std::function<void()> open;
    int dialogs_before_typing = 1;  // the image-size dialog asks for its file dialog on Enter
    std::string typed;
    std::string file;  // written, or read when loading
    bool opened = false, closed = false, written = false;
    view_state before{}, after{};
    std::set<std::string> new_files{};
};

void by_menu(int id) {
    post_to_main_window(message_kind::command, id);
}

void ctrl_shift_s() {
    xdotool("keydown ctrl");
    std::this_thread::sleep_for(200ms);
    xdotool("keydown shift");
    std::this_thread::sleep_for(200ms);
    xdotool("key s");
    std::this_thread::sleep_for(300ms);
    xdotool("keyup shift keyup ctrl");
}

void type_into_dialog(dialog_use& u) {
    u.open();
    if (u.dialogs_before_typing > 1) {
        if (!wait_for([] { return open_dialog_count() == 1; }, 30s)) return;
        xdotool("key Return");
    }
    u.opened = wait_for([&u] { return open_dialog_count() == u.dialogs_before_typing; }, 60s);
    if (!u.opened) return;
    // At once: the dialog is asked for but may not have been drawn yet.
    xdotool("type --delay 30 " + u.typed);
    xdotool("key Return");
    u.closed = wait_for([] { return open_dialog_count() == 0; }, 60s);
    u.written = wait_for([&u] { return std::filesystem::exists(u.file); }, 60s);
}

void use_dialog(dialog_use& u) {
    const std::set<std::string> files = files_here();
    u.before = view_state_now();
    type_into_dialog(u);
    std::this_thread::sleep_for(2s);  // a stray key's effect (a scale change, a menu) shows by now
    u.after = view_state_now();
    for (const std::string& f : files_here())
        if (!files.contains(f)) u.new_files.insert(f);
    // A dialog left open goes, so that the next one is tried on its own.
    for (int i = 0; i < 3 && open_dialog_count() > 0; ++i) {
        xdotool("key Escape");
        wait_for([] { return open_dialog_count() == 0; }, 10s);
    }
}

TEST_F(FileDialogsRun, ANameTypedAtOnceAndEnterWriteOrLoadTheFileAndLeaveTheViewAlone) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    std::ofstream("extra.kvd") << "DefCommandSet[STATE]\n\tSwitchOn(GRID_CELESTIAL_DISP)\n";
    std::vector<dialog_use> uses = {
        {.name = "Save the view as an image",
         .open = [] { by_menu(MENU_ID_SAVE_IMAGE); },
         .typed = "picture",
         .file = "picture.jpg"},
        {.name = "Save the view at a chosen size",
         .open = [] { by_menu(MENU_ID_SAVE_IMAGE_AT_SIZE); },
         .dialogs_before_typing = 2,
         .typed = "sizes",
         .file = "sizes.jpg"},
        {.name = "Load a command file",
         .open = [] { by_menu(MENU_ID_LOAD_COMMANDS); },
         .typed = "extra.kvd",
         .file = "extra.kvd"},
        {.name = "Save the state",
         .open = [] { by_menu(MENU_ID_SAVE_STATE); },
         .typed = "state",
         .file = "state.kvd"},
        {.name = "Ctrl+Shift+S", .open = ctrl_shift_s, .typed = "saturn", .file = "saturn.kvd"},
    };
    bool finished = false, celestial_before = true, celestial_loaded = false;
    const int result = run_kovalu_driven([&] {
        if (focused_kovalu_window().empty()) return;
        std::this_thread::sleep_for(3s);  // the first frames settle
        for (dialog_use& u : uses) {
            if (u.file == "extra.kvd") celestial_before = is_switch_on(SWITCH_GRID_CELESTIAL_DISP);
            use_dialog(u);
            if (u.file == "extra.kvd") celestial_loaded = is_switch_on(SWITCH_GRID_CELESTIAL_DISP);
        }
        finished = true;
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(finished) << "the window never had the keyboard focus";
    for (dialog_use& u : uses) {
        SCOPED_TRACE(u.name);
        EXPECT_TRUE(u.opened) << "no dialog opened";
        EXPECT_TRUE(u.closed) << "Enter left the dialog open";
        EXPECT_TRUE(u.written) << u.file << " was not written";
        if (u.file == "extra.kvd") {
            EXPECT_TRUE(!celestial_before && celestial_loaded) << "the command file was not loaded";
            // The loaded file's own change aside.
            const int bit = SWITCH_GRID_CELESTIAL_DISP;
            u.before.switches[size_t(bit / 8)] = char(u.before.switches[size_t(bit / 8)] | 1 << (bit % 8));
            EXPECT_TRUE(u.new_files.empty()) << "a file appeared: " << *u.new_files.begin();
        } else {
            EXPECT_EQ(u.new_files, std::set<std::string>{u.file})
                << "a file other than the one named appeared";
        }
        EXPECT_TRUE(u.after == u.before) << "the view changed:" << differences(u.before, u.after);
    }
    EXPECT_EQ(first_bytes("picture.jpg", 2), "\xFF\xD8") << "not a JPEG";
    EXPECT_EQ(first_bytes("sizes.jpg", 2), "\xFF\xD8") << "not a JPEG";
    for (const char* state : {"state.kvd", "saturn.kvd"})
        EXPECT_EQ(first_bytes(state, 8), "//---  K") << state << " is not a command file";
}

}  // namespace
