// Kovalu on a copy of the default data set, each file dialog used through the X server as a user in
// a hurry does: the name typed the moment the dialog has been asked for, before it has shown, then
// Enter. The file is written (or loaded) under that name, and the letters typed never reached the
// view: its modes, switches, scale, target, direction and keys are as they were (a "t" would start a
// scale change, an "e" turn the logo on, a "c" save a picture, an "x" open the on-screen menus).
// While the dialog is open, Saturn (F6) shows on the screen behind it as it did before. Esc in
// place of Enter closes each dialog and writes nothing. The image-size dialog's width and the time
// dialog's year are typed as they open, into the first field, which has the keyboard; Ctrl+Shift+S
// works sent as one chord; a state saved under a bare name loads by that name.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "core/current_time.h"
#include "core/julian_date.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "platform/dialogs.h"
#include "platform/task_queue.h"
#include "scene/navigation.h"
#include "scene/shift_key.h"
#include "script/switch_commands.h"
#include "script/switches.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/picture_files.h"
#include "support/program_run.h"
#include "support/screen_picture.h"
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
    std::string typed_first{};      // into the first dialog of two, before its Enter
    std::string typed;
    std::string file;        // written, or read when loading
    int switch_loaded = -1;  // a switch that loading the file turns on: the test turns it off first
    bool opened = false, closed = false, written = false;
    view_state before{}, after{};
    std::set<std::string> new_files{};
    double saturn_kept = -1;  // the share of Saturn's disc on the screen unchanged while it is open
};

// Saturn's disc inside its rings (0.9 radii) on the screen: the view fills the window below the
// strip of the menu bar.
struct screen_disc {
    int x = 0, y = 0, radius = 0;
};

screen_disc saturn_on_screen(const window_geometry& g) {
    const target_in_view t = drawn_target();
    const int top = g.height - int(std::lround(2 * t.half_height));
    return {int(std::lround(t.x)), top + int(std::lround(t.y)), int(0.9 * t.radius)};
}

template <class Visit>
void for_each_disc_pixel(const screen_disc& d, Visit visit) {
    for (int y = d.y - d.radius; y <= d.y + d.radius; ++y)
        for (int x = d.x - d.radius; x <= d.x + d.radius; ++x)
            if ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) <= d.radius * d.radius) visit(x, y);
}

double brightest_in(const picture& p, const screen_disc& d) {
    double most = 0;
    for_each_disc_pixel(d, [&](int x, int y) { most = std::max(most, double(p.brightest(x, y))); });
    return most;
}

double share_unchanged(const picture& before, const picture& now, const screen_disc& d) {
    int all = 0, same = 0;
    for_each_disc_pixel(d, [&](int x, int y) {
        ++all;
        if (std::abs(before.level(x, y) - now.level(x, y)) <= 16) ++same;
    });
    return all > 0 ? double(same) / all : 0;
}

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

void ctrl_shift_s_chord() {
    xdotool("key ctrl+shift+s");
}

void turn_off(int id) {
    post_main_thread_task([id] { set_switch_and_send(id, false); });
    wait_for([id] { return !is_switch_on(id); }, 10s);
}

// The dialog opened and the name typed at once, as it is asked for (it may not have been drawn yet);
// false when it never opened.
bool open_and_type(dialog_use& u) {
    u.open();
    if (u.dialogs_before_typing > 1) {
        if (!u.typed_first.empty()) xdotool("type --delay 30 " + u.typed_first);
        if (!wait_for([] { return open_dialog_count() == 1; }, 30s)) return false;
        xdotool("key Return");
    }
    u.opened = wait_for([&u] { return open_dialog_count() == u.dialogs_before_typing; }, 60s);
    if (u.opened) xdotool("type --delay 30 " + u.typed);
    return u.opened;
}

// Dialogs left open go, so that the next one is tried on its own.
void close_what_is_left() {
    for (int i = 0; i < 3 && open_dialog_count() > 0; ++i) {
        xdotool("key Escape");
        wait_for([] { return open_dialog_count() == 0; }, 10s);
    }
}

void use_dialog(dialog_use& u, const window_geometry& g) {
    const std::set<std::string> files = files_here();
    if (u.switch_loaded >= 0) turn_off(u.switch_loaded);
    u.before = view_state_now();
    picture closed, open;
    const bool read = read_screen(g, closed);
    const screen_disc saturn = saturn_on_screen(g);
    if (open_and_type(u)) {
        if (read && wait_for([&] { return dialog_on_screen(g, closed); }, 30s)) {
            std::this_thread::sleep_for(1s);  // the typed name shows by now
            if (read_screen(g, open) && brightest_in(closed, saturn) > 80)
                u.saturn_kept = share_unchanged(closed, open, saturn);
        }
        xdotool("key Return");
        u.closed = wait_for([] { return open_dialog_count() == 0; }, 60s);
        u.written = wait_for([&u] { return std::filesystem::exists(u.file); }, 60s);
    }
    std::this_thread::sleep_for(2s);  // a stray key's effect (a scale change, a menu) shows by now
    u.after = view_state_now();
    for (const std::string& f : files_here())
        if (!files.contains(f)) u.new_files.insert(f);
    close_what_is_left();
}

struct cancel_seen {
    bool opened = false, closed = false;
    std::set<std::string> new_files;
    view_state before, after;
};

// The same dialog with Esc in place of Enter: it closes (the image-size dialog under the file dialog
// stays, as its Cancel does), and nothing is written.
cancel_seen cancel_dialog(dialog_use u) {
    cancel_seen seen;
    const std::set<std::string> files = files_here();
    seen.before = view_state_now();
    seen.opened = open_and_type(u);
    if (seen.opened) {
        std::this_thread::sleep_for(1s);
        xdotool("key Escape");
        seen.closed = wait_for([&u] { return open_dialog_count() == u.dialogs_before_typing - 1; }, 30s);
    }
    close_what_is_left();
    std::this_thread::sleep_for(2s);
    seen.after = view_state_now();
    for (const std::string& f : files_here())
        if (!files.contains(f)) seen.new_files.insert(f);
    return seen;
}

int jpeg_width(const std::string& path) {
    image im;
    return read_picture_file(im, path) ? im.width : 0;
}

int year_now() {
    return jd_to_calendar(current_jd()).year;
}

struct time_dialog_seen {
    bool opened = false, closed = false;
    int year = 0;
    view_state before, after;
    std::set<std::string> new_files;
};

// Letters and the year typed at once as the time dialog is asked for, then Enter (its OK): the
// letters reach neither the dialog's digit field nor the view, the year goes into the year field.
time_dialog_seen set_the_year(const std::string& typed) {
    time_dialog_seen seen;
    const std::set<std::string> files = files_here();
    seen.before = view_state_now();
    by_menu(MENU_ID_TIME_SETTING);
    seen.opened = wait_for([] { return open_dialog_count() == 1; }, 60s);
    if (seen.opened) {
        xdotool("type --delay 30 " + typed);
        std::this_thread::sleep_for(1s);
        xdotool("key Return");
        seen.closed = wait_for([] { return open_dialog_count() == 0; }, 30s);
    }
    std::this_thread::sleep_for(2s);
    seen.after = view_state_now();
    seen.year = year_now();
    for (const std::string& f : files_here())
        if (!files.contains(f)) seen.new_files.insert(f);
    close_what_is_left();
    return seen;
}

// The loaded file turned the switch on (and a state sets the date it was saved at); those changes
// aside, the view is compared.
void expect_switch_loaded(view_state& before, const view_state& after, int bit) {
    before.frame.date = after.frame.date;
    const size_t byte = size_t(bit / 8);
    const char mask = char(1 << (bit % 8));
    EXPECT_TRUE((before.switches[byte] & mask) == 0 && (after.switches[byte] & mask) != 0)
        << "the command file was not loaded";
    before.switches[byte] = char(before.switches[byte] | mask);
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
         .typed_first = "640",
         .typed = "sizes",
         .file = "sizes.jpg"},
        {.name = "Load a command file",
         .open = [] { by_menu(MENU_ID_LOAD_COMMANDS); },
         .typed = "extra.kvd",
         .file = "extra.kvd",
         .switch_loaded = SWITCH_GRID_CELESTIAL_DISP},
        {.name = "Save the state",
         .open = [] { by_menu(MENU_ID_SAVE_STATE); },
         .typed = "state",
         .file = "state.kvd"},
        {.name = "Ctrl+Shift+S", .open = ctrl_shift_s, .typed = "saturn", .file = "saturn.kvd"},
        {.name = "Ctrl+Shift+S as one chord",
         .open = ctrl_shift_s_chord,
         .typed = "chord",
         .file = "chord.kvd"},
        {.name = "Save the state under a bare name",
         .open = [] { by_menu(MENU_ID_SAVE_STATE); },
         .typed = "st1",
         .file = "st1.kvd"},
        {.name = "Load the state by that bare name",
         .open = [] { by_menu(MENU_ID_LOAD_COMMANDS); },
         .typed = "st1",
         .file = "st1.kvd",
         .switch_loaded = SWITCH_GRID_CELESTIAL_DISP},
    };
    bool finished = false;
    time_dialog_seen time_dialog;
    std::vector<cancel_seen> cancels;
    const int result = run_kovalu_driven([&] {
        const std::string window = focused_kovalu_window();
        if (window.empty()) return;
        const window_geometry g = geometry_of(window);
        press_function_key(6);
        settle();
        for (dialog_use& u : uses) use_dialog(u, g);
        time_dialog = set_the_year("fecxt2031");
        for (dialog_use u : uses) {
            u.typed = "cancelled";
            cancels.push_back(cancel_dialog(u));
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
        if (u.switch_loaded >= 0) {
            expect_switch_loaded(u.before, u.after, u.switch_loaded);
            EXPECT_TRUE(u.new_files.empty()) << "a file appeared: " << *u.new_files.begin();
        } else {
            EXPECT_EQ(u.new_files, std::set<std::string>{u.file})
                << "a file other than the one named appeared";
        }
        EXPECT_TRUE(u.after == u.before) << "the view changed:" << differences(u.before, u.after);
        EXPECT_GE(u.saturn_kept, 0) << "Saturn, or the open dialog, was not seen on the screen";
        EXPECT_GT(u.saturn_kept, 0.97) << "the dialog covered or changed Saturn behind it";
    }
    ASSERT_EQ(cancels.size(), uses.size());
    for (size_t i = 0; i < uses.size(); ++i) {
        SCOPED_TRACE(uses[i].name + ", Esc");
        const cancel_seen& c = cancels[i];
        EXPECT_TRUE(c.opened) << "no dialog opened";
        EXPECT_TRUE(c.closed) << "Esc left the dialog open";
        EXPECT_TRUE(c.new_files.empty()) << "Esc wrote " << *c.new_files.begin();
        EXPECT_TRUE(c.after == c.before) << "the view changed:" << differences(c.before, c.after);
    }
    EXPECT_EQ(first_bytes("picture.jpg", 2), "\xFF\xD8") << "not a JPEG";
    EXPECT_EQ(first_bytes("sizes.jpg", 2), "\xFF\xD8") << "not a JPEG";
    EXPECT_EQ(jpeg_width("sizes.jpg"), 640) << "the width typed as the dialog opened was not taken";
    {
        SCOPED_TRACE("Set the time");
        EXPECT_TRUE(time_dialog.opened) << "no dialog opened";
        EXPECT_TRUE(time_dialog.closed) << "Enter left the dialog open";
        EXPECT_EQ(time_dialog.year, 2031) << "the year typed as the dialog opened was not set";
        // The date aside, which the dialog set.
        time_dialog.before.frame.date = time_dialog.after.frame.date;
        EXPECT_TRUE(time_dialog.after == time_dialog.before)
            << "the view changed:" << differences(time_dialog.before, time_dialog.after);
        EXPECT_TRUE(time_dialog.new_files.empty()) << "a file appeared: " << *time_dialog.new_files.begin();
    }
    for (const char* state : {"state.kvd", "saturn.kvd", "chord.kvd", "st1.kvd"})
        EXPECT_EQ(first_bytes(state, 8), "//---  K") << state << " is not a command file";
}

}  // namespace
