// Kovalu on a copy of the default data set, used as a first-time user does through the X server:
// a start and a look at the bodies whose optional maps the data set leaves out say nothing on
// stderr; Esc closes an open drop-down of the menu bar; each field of the time dialog sets only
// itself; a view chosen from the on-screen menus closes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "core/current_time.h"
#include "core/time_scales.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "platform/dialogs.h"
#include "platform/keycodes.h"
#include "platform/window_ui.h"
#include "script/mode_commands.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/program_run.h"
#include "support/program_sets_run.h"
#include "support/screen_picture.h"
#include "support/stderr_pipe.h"
#include "support/x_input.h"
#include "ui/menu_bar.h"
#include "ui/menu_runtime.h"
#include "ui/time_dialog_model.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* COMMAND_SETS = R"(
DefCommandSet[TEST_EARTH_CLOSE]
	SetMainMode(MODE_MAIN_SPACE)
	SetTarget(PLNT_EARTH)
	SetViewTarget(PLNT_EARTH)
	SetScale(6e-9)

DefCommandSet[TEST_MARS_CLOSE]
	SetTarget(PLNT_MARS)
	SetViewTarget(PLNT_MARS)
	SetScale(3.3e-9)

DefCommandSet[TEST_MERCURY_CLOSE]
	SetTarget(PLNT_MERCURY)
	SetViewTarget(PLNT_MERCURY)
	SetScale(3e-9)

DefCommandSet[TEST_CLOCK_AT_23_00_31]
	SwitchOff(REALTIME_MODE)
	SetDateTime(2026/12/14 23:00:31.0 9)
)";

class FirstUseRun : public program_sets_run {
  protected:
    FirstUseRun() : program_sets_run("kvl_first_use_run", COMMAND_SETS) {}
};

// Two whole frames drawn after the events sent so far: the UI has taken them, however slow the
// frames are on a loaded machine.
bool ui_took_it() {
    std::this_thread::sleep_for(100ms);
    return next_frame() && next_frame();
}

bool click_at(const std::string& window, int x, int y) {
    const bool clicked = xdotool("mousemove --window " + window + " " + std::to_string(x) + " " +
                                 std::to_string(y) + " click 1");
    return clicked && ui_took_it();
}

// The set run and frames drawn until the view has its target, and a few more, in which the body asks
// for its textures.
bool drawn_after(const char* set, const char* target) {
    run_set(set);
    return settle() && drawn_signature().target == find_object_index(target) &&
           (std::this_thread::sleep_for(2s), next_frame());
}

TEST_F(FirstUseRun, AStartAndTheBodiesWithoutTheirOptionalMapsSayNothing) {
    KVL_NEED(default_data_built("."), "the default data set");
    std::string reached = "no first frame";
    std::string said;
    {
        stderr_pipe err;
        const int result = run_kovalu_driven([&reached] {
            if (!first_frame_drawn(drawn_date())) return;
            std::this_thread::sleep_for(2s);
            for (const auto& [set, body] :
                 {std::pair{"TEST_EARTH_CLOSE", "PLNT_EARTH"}, std::pair{"TEST_MARS_CLOSE", "PLNT_MARS"},
                  std::pair{"TEST_MERCURY_CLOSE", "PLNT_MERCURY"}}) {
                reached = std::string("no frame of ") + body;
                if (!drawn_after(set, body)) return;
            }
            reached = "";
        });
        EXPECT_EQ(result, 0);
        // The pipe is drained by a thread: all that came before the mark has been read once it has.
        const std::string mark = "-- end of the run --\n";
        std::fputs(mark.c_str(), stderr);
        err.wait_for(mark, 10s);
        said = err.text();
        said.erase(std::min(said.find(mark), said.size()));
    }
    ASSERT_EQ(reached, "") << "the run never drew the first view and the three planets";
    EXPECT_EQ(said, "") << "a plain start and a look at the planets wrote to stderr";
}

TEST_F(FirstUseRun, EscClosesAnOpenDropDownOfTheMenuBar) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    struct seen_menu {
        std::string name;
        bool opened = false, closed = false, running = false;
    };
    std::vector<seen_menu> seen;
    const int result = run_kovalu_driven([&seen] {
        const std::string window = focused_kovalu_window();
        if (window.empty()) return;
        const window_geometry g = geometry_of(window);
        const int bar = menu_bar_height();
        // The first title of the bar and the one at its right end.
        for (const auto& [name, x] : {std::pair{"File", 20}, std::pair{"Language", g.width - 20}}) {
            seen_menu s{name};
            click_at(window, x, bar / 2);
            s.opened = wait_for([] { return window_ui_open(); }, 30s);
            std::this_thread::sleep_for(500ms);
            xdotool("key Escape");
            s.closed = wait_for([] { return !window_ui_open(); }, 30s);
            std::this_thread::sleep_for(500ms);
            s.running = main_window.load() != nullptr && open_dialog_count() == 0;
            seen.push_back(s);
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(seen.size(), 2u) << "the window never had the keyboard focus";
    for (const seen_menu& s : seen) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(s.opened) << "the click on the title opened no drop-down";
        EXPECT_TRUE(s.closed) << "Esc left the drop-down open";
        EXPECT_TRUE(s.running) << "Esc went on to the view, which asks to quit";
    }
}

// The local time of the clock: hours, minutes and seconds with their fraction.
struct local_clock {
    int day = 0, hour = 0, minute = 0;
    double second = 0;
};

local_clock clock_now() {
    const double local = jd_tt_to_ut(current_jd()) + time_zone() / 24 + 0.5;
    const double day_seconds = (local - std::floor(local)) * 86400;
    local_clock c;
    c.day = int(std::floor(local));
    c.hour = int(day_seconds / 3600);
    c.minute = int(std::fmod(day_seconds, 3600) / 60);
    c.second = std::fmod(day_seconds, 60);
    return c;
}

// The open dialog's box: the light pixels that came with it. Left and bottom, on the window. Only
// the columns and rows that the dialog's ground fills count, not a label of the view that changed
// meanwhile.
struct dialog_box {
    int left = -1, bottom = -1;
};

dialog_box opened_dialog(const picture& closed, const picture& open) {
    std::vector<int> columns(size_t(open.width()), 0), rows(size_t(open.height()), 0);
    for (int y = 0; y < open.height(); ++y)
        for (int x = 0; x < open.width(); ++x)
            if (std::abs(open.level(x, y) - closed.level(x, y)) > 48 && open.level(x, y) > 200) {
                ++columns[size_t(x)];
                ++rows[size_t(y)];
            }
    const int column_share = *std::max_element(columns.begin(), columns.end()) / 2;
    const int row_share = *std::max_element(rows.begin(), rows.end()) / 2;
    dialog_box box;
    if (column_share == 0 || row_share == 0) return box;
    for (int x = 0; x < open.width() && box.left < 0; ++x)
        if (columns[size_t(x)] > column_share) box.left = x;
    for (int y = open.height() - 1; y >= 0 && box.bottom < 0; --y)
        if (rows[size_t(y)] > row_share) box.bottom = y;
    return box;
}

// Opens the time dialog from the menu bar's command and finds it on the screen.
dialog_box open_time_dialog_seen(const window_geometry& g) {
    picture closed, open;
    std::this_thread::sleep_for(500ms);
    if (!read_screen(g, closed)) return {};
    post_to_main_window(message_kind::command, MENU_ID_TIME_SETTING);
    if (!wait_for([] { return open_dialog_count() == 1; }, 30s)) return {};
    std::this_thread::sleep_for(500ms);
    // Its first frames size it.
    if (!next_frame() || !next_frame() || !next_frame() || !read_screen(g, open)) return {};
    return opened_dialog(closed, open);
}

// Where the dialog's controls are, from its bottom-left corner: the hour, minute and second
// fields, the time spinner's up arrow and OK.
constexpr int HOUR_FIELD_X = 25, MINUTE_FIELD_X = 84, SECOND_FIELD_X = 146, TIME_ROW_UP = 74, SPIN_UP_X = 197,
              OK_X = 46, OK_ROW_UP = 18;

bool applied(const local_clock& before) {
    return wait_for(
        [&before] {
            const local_clock now = clock_now();
            return now.hour != before.hour || now.minute != before.minute ||
                   std::abs(now.second - before.second) > 0.25;
        },
        30s);
}

bool type_into(const std::string& window, const dialog_box& box, int field_x, const std::string& digits) {
    return click_at(window, box.left + field_x, box.bottom - TIME_ROW_UP) && xdotool("key ctrl+a") &&
           ui_took_it() && xdotool("type " + digits) && ui_took_it();
}

// The clock at 23:00:31: the seconds typed before the minute stay; then two steps of the hour's
// spinner change the hour alone, within its date. OK applies the fields and half a second.
TEST_F(FirstUseRun, EachFieldOfTheTimeDialogSetsOnlyItself) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    struct {
        bool first_closed = false, finished = false;
        local_clock start, typed, stepped;
        int dialogs_found = 0;
    } seen;
    const int result = run_kovalu_driven([&seen] {
        const std::string window = focused_kovalu_window();
        if (window.empty()) return;
        const window_geometry g = geometry_of(window);
        run_set("TEST_CLOCK_AT_23_00_31");
        wait_for([] { return clock_now().hour == 23 && clock_now().second > 30; }, 30s);
        std::this_thread::sleep_for(1s);
        seen.start = clock_now();
        if (seen.start.hour != 23) return;

        dialog_box box = open_time_dialog_seen(g);
        if (box.left < 0) return;
        ++seen.dialogs_found;
        type_into(window, box, SECOND_FIELD_X, "12");
        type_into(window, box, MINUTE_FIELD_X, "5");
        click_at(window, box.left + OK_X, box.bottom - OK_ROW_UP);
        applied(seen.start);
        seen.first_closed = wait_for([] { return open_dialog_count() == 0; }, 30s);
        next_frame();  // the view without the dialog, to find the next one against
        seen.typed = clock_now();

        box = open_time_dialog_seen(g);
        if (box.left < 0) return;
        ++seen.dialogs_found;
        click_at(window, box.left + HOUR_FIELD_X, box.bottom - TIME_ROW_UP);
        click_at(window, box.left + SPIN_UP_X, box.bottom - TIME_ROW_UP);
        click_at(window, box.left + SPIN_UP_X, box.bottom - TIME_ROW_UP);
        click_at(window, box.left + OK_X, box.bottom - OK_ROW_UP);
        applied(seen.typed);
        std::this_thread::sleep_for(500ms);
        seen.stepped = clock_now();
        seen.finished = open_dialog_count() == 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen.start.hour, 23);
    EXPECT_NEAR(seen.start.second, 31, 0.75) << "the clock did not stand at 23:00:31";
    EXPECT_EQ(seen.dialogs_found, 2) << "the time dialog was not seen on the screen";
    EXPECT_TRUE(seen.first_closed) << "OK left the first dialog open";
    EXPECT_EQ(seen.typed.hour, 23);
    EXPECT_EQ(seen.typed.minute, 5);
    EXPECT_NEAR(seen.typed.second, 12.5, 0.1) << "the minute typed after the seconds lost them";
    ASSERT_TRUE(seen.finished) << "the run never set the clock, or a dialog stayed open";
    EXPECT_EQ(seen.stepped.day, seen.typed.day) << "the hour wraps within its date";
    EXPECT_EQ(seen.stepped.hour, 1);
    EXPECT_EQ(seen.stepped.minute, 5);
    EXPECT_NEAR(seen.stepped.second, 12.5, 0.1) << "the hour's steps changed the seconds";
}

// The light pixels of the dialog that opened between the two screens: the share that has the
// dialog's own white ground, unmixed with the view.
double share_of_solid_ground(const picture& closed, const picture& open) {
    int light = 0, solid = 0;
    for (int y = 0; y < open.height(); ++y)
        for (int x = 0; x < open.width(); ++x) {
            if (std::abs(open.level(x, y) - closed.level(x, y)) <= 48 || open.level(x, y) <= 200) continue;
            ++light;
            if (open.level(x, y) == 255) ++solid;
        }
    return light > 0 ? double(solid) / light : 0;
}

TEST_F(FirstUseRun, TheFileDialogHidesTheViewAndTheDialogBefore) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    double solid = -1;
    const int result = run_kovalu_driven([&solid] {
        const std::string window = focused_kovalu_window();
        if (window.empty()) return;
        const window_geometry g = geometry_of(window);
        picture closed, open;
        std::this_thread::sleep_for(500ms);
        // The time dialog first, so that a ghost of it would show in the file dialog.
        post_to_main_window(message_kind::command, MENU_ID_TIME_SETTING);
        wait_for([] { return open_dialog_count() == 1; }, 30s);
        std::this_thread::sleep_for(1s);
        xdotool("key Escape");
        wait_for([] { return open_dialog_count() == 0; }, 30s);
        std::this_thread::sleep_for(1s);
        if (!read_screen(g, closed)) return;
        post_to_main_window(message_kind::command, MENU_ID_LOAD_COMMANDS);
        if (!wait_for([] { return open_dialog_count() == 1; }, 30s)) return;
        std::this_thread::sleep_for(1500ms);
        if (read_screen(g, open)) solid = share_of_solid_ground(closed, open);
        xdotool("key Escape");
        wait_for([] { return open_dialog_count() == 0; }, 30s);
    });
    EXPECT_EQ(result, 0);
    ASSERT_GE(solid, 0) << "the file dialog was not seen";
    EXPECT_GT(solid, 0.6) << "the view shows through the file dialog's ground";
}

// Down until Kovalu has acted on it, then up, as a hand presses a key mapped to the gamepad.
bool press(const std::string& key, int virtual_key, const std::function<bool()>& acted) {
    xdotool("keydown " + key);
    const bool done = wait_for(acted, 60s);
    xdotool("keyup " + key);
    wait_for([virtual_key] { return !key_is_down(virtual_key); }, 30s);
    std::this_thread::sleep_for(200ms);
    return done;
}

size_t open_menus() {
    const std::lock_guard lock(scene_lock());
    return menu_stack.size();
}

TEST_F(FirstUseRun, AViewChosenFromTheOnScreenMenusClosesThem) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    struct {
        bool opened = false, into_views = false, chosen = false;
        size_t menus_after = 99;
        int submode_after = -1;
    } seen;
    const int result = run_kovalu_driven([&seen] {
        if (focused_kovalu_window().empty() || !wait_for([] { return !menu_list.empty(); }, 60s)) return;
        const int earth = find_object_index("PLNT_EARTH");
        seen.opened = press("x", 'X', [] { return get_mode(MODE_SUBMODE) == SUBMODE_MENU; });
        // The root's first item is the views menu, whose first item is the Earth and the Moon.
        seen.into_views = press("x", 'X', [] { return open_menus() == 2; });
        seen.chosen = press("x", 'X', [earth] {
            return get_mode(MODE_MAIN) == MODE_MAIN_SPACE && get_mode(TARGET) == earth;
        });
        std::this_thread::sleep_for(1s);
        seen.menus_after = open_menus();
        seen.submode_after = get_mode(MODE_SUBMODE);
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.opened && seen.into_views) << "the mapped keys did not open the views menu";
    ASSERT_TRUE(seen.chosen) << "the view was not chosen";
    EXPECT_EQ(seen.menus_after, 0u) << "the menus stay open over the chosen view";
    EXPECT_EQ(seen.submode_after, SUBMODE_NORMAL);
}

}  // namespace
