// Kovalu on a copy of the default data set, the inner solar system seen from space (F3): the mouse
// moved over a planet's point makes it the pointed object and draws its name highlighted, and a
// double click there flies to it. And from the ground the middle button takes off and lands again.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "display/label_preparation.h"
#include "display/scene_rendering.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "gfx/image.h"
#include "platform/keycodes.h"
#include "platform/messages.h"
#include "scene/object_positions.h"
#include "scene/render_camera_setup.h"
#include "scene/scale_commands.h"
#include "script/exec_calls.h"
#include "script/object_table.h"
#include "script/time_commands.h"
#include "script/view_params.h"
#include "support/drawn_frame.h"
#include "support/picture_files.h"
#include "support/program_run.h"
#include "ui/menu_bar.h"

namespace {

using namespace std::chrono_literals;

constexpr double FIXED_DATE = 2461387.5;  // 2026 December 13, 0h TT

class MousePickRun : public data_copy_run {
  protected:
    MousePickRun() : data_copy_run("kvl_mouse_pick_run") {}
};

struct screen_point {
    int object = -1;
    int x = 0, y = 0;  // window pixels, y up from the view's bottom
    int height = 0;
};

// The labelled planet of the last space-view frame farthest (on the picture) from the other
// planets and the Sun, at least 40 pixels inside the view.
screen_point lone_planet() {
    const std::lock_guard lock(scene_lock());
    const kvl_draw_struct& draw = scene_view_context(current_display_mode());
    screen_point best;
    if (draw.main_mode != MODE_MAIN_SPACE || !draw.label_modes) return best;
    struct seen {
        int object;
        vector3<float> at;
        bool ahead;
    };
    std::vector<seen> bodies;
    for (int i = 0; i < scene_object_count(); ++i) {
        const kvl_object& o = scene_object(i);
        if (o.kind != OBJECT_PLANET && o.kind != OBJECT_SUN) continue;
        const vector3<double> p = object_position_under_lock(o);
        const bool ahead = (draw.world_to_eye * p + draw.eye_translation).z < 0;
        bodies.push_back({i, project_to_window(draw, p), ahead});
    }
    double best_gap = 0;
    const int w = draw.viewport.width, h = draw.viewport.height;
    for (const seen& b : bodies) {
        const bool labelled = size_t(b.object) < draw.label_modes->size() &&
                              (*draw.label_modes)[size_t(b.object)] != LABEL_NONE;
        if (scene_object(b.object).kind != OBJECT_PLANET || !b.ahead || !labelled) continue;
        if (b.at.x < 40 || b.at.y < 40 || b.at.x > w - 40 || b.at.y > h - 40) continue;
        double gap = 1e9;
        for (const seen& other : bodies)
            if (other.object != b.object && other.ahead)
                gap = std::min(gap, double(std::hypot(other.at.x - b.at.x, other.at.y - b.at.y)));
        if (gap > best_gap) {
            best_gap = gap;
            best = {b.object, int(std::lround(b.at.x)), int(std::lround(b.at.y)), h};
        }
    }
    return best_gap > 30 ? best : screen_point{};
}

// A PNG still being written throws.
bool loads(image& im, const std::string& file) {
    try {
        return read_picture_file(im, file);
    } catch (const img_err&) {
        return false;
    }
}

// The next frame saved under `name` and read back, once the capture has written it whole.
bool capture(const std::string& name, image& im) {
    std::filesystem::remove("capture.png");
    exec_command_no_param(COMMAND_CAPTURE_SCREEN);
    invalidate_window(main_window);
    if (!wait_for([&im] { return std::filesystem::exists("capture.png") && loads(im, "capture.png"); }, 30s))
        return false;
    std::filesystem::rename("capture.png", name);
    if (const char* keep = std::getenv("KVL_KEEP_CAPTURES"))
        std::filesystem::copy_file(name, std::string(keep) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    return true;
}

// Pixels in the highlight's green up and to the right of the point (the name's place).
int green_beside(const image& im, const screen_point& p) {
    if (im.channels < 3) return -1;
    int count = 0;
    for (int dy = 0; dy < 40; ++dy)
        for (int dx = 0; dx < 160; ++dx) {
            const int x = p.x + dx, row = p.y + dy;  // the image's rows run bottom-up
            if (x < 0 || x >= im.width || row < 0 || row >= im.height) continue;
            const uint8_t* c = &im.data[size_t((row * im.width + x) * im.channels)];
            count += c[1] > 150 && c[0] < 100 && c[2] < 100;
        }
    return count;
}

void post_mouse(message_kind kind, const screen_point& p, int flags) {
    message m;
    m.window = main_window;
    m.kind = kind;
    m.wparam = uintptr_t(flags);
    m.x = p.x;
    m.y = p.height - p.y + menu_bar_height();  // window coordinates count the menu bar's strip
    post_message(m);
}

struct run_result {
    bool finished = false;
    screen_point planet;
    int pointed = -1;
    int green_before = -1, green_hovered = -1;
    bool flight_started = false;
    int target_after = -1;
};

TEST_F(MousePickRun, APlanetUnderThePointerIsHighlightedAndADoubleClickFliesThere) {
    run_result seen;
    const int result = run_kovalu_driven([&seen, stale = drawn_date()] {
        if (first_frame_drawn(stale)) {
            set_time_jd_command(FIXED_DATE);          // the planets where they stood on a date that was tried
            for (int key : {vk_f1 + 2, vk_f1 + 3}) {  // the inner solar system, else the outer one
                post_to_main_window(message_kind::key_down, key);
                post_to_main_window(message_kind::key_up, key);
                wait_for([] { return drawn_main_mode() == MODE_MAIN_SPACE; }, 60s);
                // A frame or two later the new view's list is the one drawn last.
                wait_for(
                    [&seen] {
                        invalidate_window(main_window);
                        std::this_thread::sleep_for(200ms);
                        seen.planet = lone_planet();
                        return seen.planet.object >= 0;
                    },
                    20s);
                if (seen.planet.object >= 0) break;
            }
            image before, hovered;
            if (seen.planet.object >= 0 && capture("before.png", before)) {
                seen.green_before = green_beside(before, seen.planet);
                post_mouse(message_kind::mouse_move, seen.planet, 0);
                const int wanted = seen.planet.object;
                wait_for([wanted] { return pointed_object == wanted; }, 10s);
                seen.pointed = pointed_object;
                if (capture("hovered.png", hovered)) seen.green_hovered = green_beside(hovered, seen.planet);
                // Other tests' windows on the same X screen can send this window a pointer motion
                // of the real pointer, which unpoints the planet: the move goes again right before
                // the double click, and the pair is retried.
                for (int attempt = 0; attempt < 3 && !seen.flight_started; ++attempt) {
                    post_mouse(message_kind::mouse_move, seen.planet, 0);
                    post_mouse(message_kind::left_button_double_click, seen.planet, mk_lbutton);
                    seen.flight_started = wait_for(
                        [wanted] {
                            return (scale_transition.target_change_running &&
                                    scale_transition.target_change_to == wanted) ||
                                   get_mode(TARGET) == wanted;
                        },
                        10s);
                }
                wait_for([wanted] { return get_mode(TARGET) == wanted; }, 60s);
                seen.target_after = get_mode(TARGET);
                seen.finished = true;
            }
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.finished) << "no planet stood alone in the view";
    EXPECT_EQ(seen.pointed, seen.planet.object);
    EXPECT_EQ(seen.green_before, 0);
    EXPECT_GT(seen.green_hovered, 10);
    EXPECT_TRUE(seen.flight_started);
    EXPECT_EQ(seen.target_after, seen.planet.object);
}

TEST_F(MousePickRun, TheMiddleButtonTakesOffAndLandsAgain) {
    std::vector<int> modes;
    const int result = run_kovalu_driven([&modes, stale = drawn_date()] {
        if (first_frame_drawn(stale)) {
            modes.push_back(drawn_main_mode());
            for (int wanted : {MODE_MAIN_SPACE, MODE_MAIN_PLANETARIUM}) {
                post_mouse(message_kind::middle_button_up, {}, 0);
                wait_for([wanted] { return drawn_main_mode() == wanted; }, 60s);
                modes.push_back(drawn_main_mode());
            }
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(modes, (std::vector<int>{MODE_MAIN_PLANETARIUM, MODE_MAIN_SPACE, MODE_MAIN_PLANETARIUM}));
}

}  // namespace
