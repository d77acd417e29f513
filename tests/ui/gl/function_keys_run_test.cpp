// Kovalu on a copy of the default data set, its function keys pressed through the X server (xdotool,
// key down, held until Kovalu has it, key up): F10, which the platform marks as a system key, runs its
// command set, and after each of F3 to F11 the drawn frame has its target at the centre of the view,
// the bodies of the presets large enough to be seen and not overfilling it. Each body's disc is read
// back from the frame: lit, and lit on the Sun's side.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "core/body_positions.h"
#include "display/scene_rendering.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "platform/keycodes.h"
#include "scene/navigation.h"
#include "scene/render_camera_setup.h"
#include "script/exec_calls.h"
#include "script/object_table.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

// A fixed date, so that each body shows the same phase on every day the test runs: the Moon at
// first quarter as seen from the Earth.
class FunctionKeysRun : public x_input_run {
  protected:
    FunctionKeysRun() : x_input_run("kvl_function_keys_run") {}
    void SetUp() override {
        x_input_run::SetUp();
        std::ofstream(std::filesystem::path("program") / "universe.kvd", std::ios::app)
            << "\nDefCommandSet[TEST_DATE]\n\tSetDateTime(2026/12/17 10:00:0.0 0)\n";
    }
};

// The target's disc in the frame: its brightest pixel, and the centroid of the pixels lit above a
// fifth of it, from the centre, y up.
struct disc_seen {
    double brightest = 0, centroid_x = 0, centroid_y = 0;
    int lit = 0;
};

disc_seen read_disc(const picture& p, const target_in_view& t, double r) {
    disc_seen d;
    const auto each = [&](const auto& f) {
        for (int y = int(t.y - r); y <= int(t.y + r); ++y)
            for (int x = int(t.x - r); x <= int(t.x + r); ++x) {
                const double dx = x + 0.5 - t.x, dy = t.y - (y + 0.5);
                if (dx * dx + dy * dy <= r * r) f(x, y, dx, dy);
            }
    };
    each([&](int x, int y, double, double) { d.brightest = std::max(d.brightest, p.level(x, y)); });
    double sx = 0, sy = 0;
    each([&](int x, int y, double dx, double dy) {
        if (p.level(x, y) < d.brightest / 5) return;
        ++d.lit;
        sx += dx;
        sy += dy;
    });
    if (d.lit > 0) {
        d.centroid_x = sx / d.lit;
        d.centroid_y = sy / d.lit;
    }
    return d;
}

struct preset {
    int number;          // F1 is 1
    const char* target;  // nullptr: the key leaves the target as it was
    double min_radius;   // pixels; 0 where the target is a place, not a body to look at
    bool bound = true;   // the default program has a command set for the key
};

// In this order, so that the keys without a target of their own keep the one of a preset before them
// (F7 and F8 step the time). The Moon and Sgr A* come from catalogues of the generated data set.
// A body is read as a disc; the Sun of F3 and F4 as a bright point at the centre.
constexpr preset presets[] = {
    {3, "SUN", 0},    {4, "SUN", 0}, {5, "PLNT_EARTH", 2},   {6, "PLNT_SATURN", 20}, {7, nullptr, 20},
    {8, nullptr, 20}, {9, "SUN", 0}, {10, "SAT_E_MOON", 60}, {11, "SGR_A_STAR", 0},
};

struct key_result {
    bool seen_down = false, seen_up = false, drawn = true;
    int expected = -1;
    target_in_view view;
    bool captured = false;
    disc_seen disc;
};

// The frame as drawn, with the target's disc read from it (inside its rings for Saturn: 0.9 radii).
void read_target_disc(const std::string& name, key_result& r) {
    settle();
    picture p;
    r.view = drawn_target();
    r.captured = capture(name, p);
    if (r.captured) r.disc = read_disc(p, r.view, std::max(0.9 * r.view.radius, 4.0));
}

// A body the Sun lights shows its lit side: not black, and brightest on the Sun's side (within 45
// degrees) unless the eye sees it nearly full.
void expect_lit_towards_the_sun(const key_result& r) {
    ASSERT_TRUE(r.captured);
    EXPECT_GT(r.disc.brightest, 80) << "the disc is not lit";
    const double offset = std::hypot(r.disc.centroid_x, r.disc.centroid_y);
    if (r.view.lit_fraction > 0.9 || offset < 0.05 * r.view.radius) return;
    const double cosine = (r.disc.centroid_x * r.view.sun_x + r.disc.centroid_y * r.view.sun_y) / offset;
    EXPECT_GT(cosine, 0.7) << "lit centroid " << r.disc.centroid_x << ", " << r.disc.centroid_y
                           << " px; Sun towards " << r.view.sun_x << ", " << r.view.sun_y << "; lit fraction "
                           << r.view.lit_fraction;
}

// `expected`: the target the key leaves, -1 when the data set has no such object.
key_result press_preset(const preset& p, int expected) {
    const std::string name = "F" + std::to_string(p.number);
    key_result r;
    r.expected = expected;
    // The whole command set runs between two frames.
    const key_press pressed = press_function_key(p.number, p.bound);
    r.seen_down = pressed.seen_down;
    r.seen_up = pressed.seen_up;
    r.drawn = pressed.drawn;
    r.view = drawn_target();
    if (p.min_radius > 0 || p.number == 3 || p.number == 4) read_target_disc(name + ".png", r);
    return r;
}

TEST_F(FunctionKeysRun, EachPresetPutsItsTargetInTheMiddleOfTheView) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    std::vector<key_result> seen, views;
    bool focused = false;
    const int result = run_kovalu_driven([&seen, &views, &focused, stale = drawn_date()] {
        std::string window;
        if (first_frame_drawn(stale) &&
            wait_for([&window] { return !(window = kovalu_window()).empty(); }, 30s)) {
            focused =
                xdotool("windowfocus --sync " + window) && wait_for([] { return window_active.load(); }, 30s);
            exec_string_command(COMMAND_EXEC_COMMAND_SET, "TEST_DATE");
            settle();
            int target = -1;
            for (const preset& p : presets) {
                if (p.target) target = find_object_index(p.target);
                seen.push_back(press_preset(p, target));
            }
            // The views menu's bodies, which fly to their target: read once it is there and the
            // view has come to rest.
            for (const auto& [view, body] :
                 {std::pair{"MENU_VIEW_MARS", "PLNT_MARS"}, std::pair{"MENU_VIEW_SATURN", "PLNT_SATURN"}}) {
                exec_string_command(COMMAND_EXEC_COMMAND_SET, view);
                const int index = find_object_index(body);
                wait_for([index] { return drawn_target().target == index; }, 120s);
                wait_for(
                    [] {
                        const double before = drawn_target().radius;
                        settle();
                        return drawn_target().radius == before;
                    },
                    120s);
                key_result r;
                read_target_disc(std::string(view) + ".png", r);
                views.push_back(r);
            }
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_EQ(seen.size(), std::size(presets));
    for (size_t i = 0; i < seen.size(); ++i) {
        const preset& p = presets[i];
        const key_result& r = seen[i];
        SCOPED_TRACE("F" + std::to_string(p.number));
        ASSERT_TRUE(r.seen_down && r.seen_up) << "Kovalu never saw the key go down and up";
        ASSERT_TRUE(r.drawn) << "no frame showed what the key changed";
        EXPECT_EQ(r.view.target, r.expected) << "the key's command set did not run";
        ASSERT_GE(r.view.target, 0);
        EXPECT_TRUE(r.view.in_front);
        EXPECT_LT(r.view.off_centre, 0.05 * r.view.half_width);
        if (p.min_radius > 0) {
            EXPECT_GE(r.view.radius, p.min_radius) << "too small to be seen";
            EXPECT_LT(r.view.radius, r.view.half_width) << "fills the view";
            expect_lit_towards_the_sun(r);
        } else if (p.number == 3 || p.number == 4) {
            ASSERT_TRUE(r.captured);
            EXPECT_GT(r.disc.brightest, 200) << "the Sun shines at the centre";
        }
    }
    ASSERT_EQ(views.size(), 2u);
    for (const key_result& r : views) {
        SCOPED_TRACE(scene_object_key(r.view.target));
        EXPECT_GT(r.view.radius, 20) << "the view's body is large enough to read";
        expect_lit_towards_the_sun(r);
    }
}

}  // namespace
