// The mouse over the default solar system seen from above the inner planets (1024 x 640, the names
// on), as the program's F3 view shows it: one pointer move, which picks the object under it and the
// sky direction, alternating between the Earth and empty sky; one step of a left drag, which turns
// the trackball and issues the orientation command (queued for the display machines, as on a
// controller); and the trackball rotation alone. Time per move or step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>

#include "core/constants.h"
#include "display/display_layout.h"
#include "display/draw_list_space.h"
#include "display/layout_mapping.h"
#include "formats/modes.h"
#include "formats/send_queue.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "frame_bench_support.h"
#include "gl_bench_support.h"
#include "platform/keycodes.h"
#include "scene/render_camera_setup.h"
#include "script/mode_check.h"
#include "script/object_table.h"
#include "script/platform_calls.h"
#include "script/view_params.h"
#include "solar/sun.h"
#include "support/one_window.h"
#include "ui/menu_bar.h"
#include "ui/mouse.h"
#include "ui/mouse_drags.h"
#include "ui/trackball.h"

namespace {

uint32_t bench_clock_ms = 0;

// The F3 view as the scene of the current draw window, its view drawn.
frame_setup& mouse_scene() {
    static frame_setup* setup = [] {
        frame_setup* s = &f3_view_frame();
        kvl_scene scene = one_window_scene(frame_width, frame_height);
        scene.view = s->draw;
        scene.view_valid = true;
        get_draw_window(current_display_mode()) =
            laid_out_draw_window(std::move(scene), frame_width, frame_height);
        set_mode_if_valid(MODE_MAIN, MODE_MAIN_SPACE);
        platform_calls.input_time_ms = [] { return bench_clock_ms; };
        platform_calls.capture_mouse = [](bool) {};
        return s;
    }();
    return *setup;
}

// The pointer reaches the handler in client pixels, y down from the top of the window and so over
// the menu bar's strip; `up_y` counts up from the bottom of the view.
int client_y(int up_y) {
    return frame_height - up_y + menu_bar_height();
}

void mouse_move_with_picking(benchmark::State& state) {
    frame_setup& s = mouse_scene();
    const int earth_index = find_object_index("PLNT_EARTH");
    const vector3<float> earth = project_to_window(s.draw, get_object_position(scene_object(earth_index)));
    const int x[2] = {int(std::lround(earth.x)), 10};
    const int y[2] = {client_y(int(std::lround(earth.y))), client_y(frame_height - 10)};
    for (int k : {0, 1})
        if (!mouse_hit(x[k], mouse_y_below_strip(y[k])).view) {
            state.SkipWithError("pointer outside the view");
            return;
        }
    int hits = 0, earth_moves = 0, i = 0;
    for (auto _ : state) {
        on_mouse_move(x[i], y[i], 0);
        if (i == 0) {
            ++earth_moves;
            hits += pointed_object == earth_index;
        }
        i ^= 1;
    }
    state.counters["move"] = per_item(1);
    state.counters["earth picked"] = earth_moves > 0 && hits == earth_moves;
}

void left_drag_step(benchmark::State& state) {
    mouse_scene();
    global_settings.network.network_mode = global_settings.network.controller = true;
    bench_clock_ms = 1000;
    on_left_button_down(512, 320, 0, mk_lbutton);
    int step = 0;
    for (auto _ : state) {
        bench_clock_ms += 5;
        on_mouse_move(512 + 200 * (step & 1) - 100, 320 + (step % 7), mk_lbutton);
        if (++step % 1024 == 0) {
            state.PauseTiming();
            take_send_queue();
            state.ResumeTiming();
        }
    }
    on_left_button_up(512, 320, 1, 0);
    take_send_queue();
    global_settings.network = {};
    state.counters["step"] = per_item(1);
}

void trackball_rotation(benchmark::State& state) {
    trackball_record ball;
    set_trackball_rect(ball, 0, 0, frame_width, frame_height);
    ball.start_point = trackball_surface_point(ball, 0, 0);
    int step = 0;
    for (auto _ : state) benchmark::DoNotOptimize(trackball_rotate(ball, 300 + (++step & 255), 200, 1));
    state.counters["rotation"] = per_item(1);
}

}  // namespace

BENCHMARK(mouse_move_with_picking)->Unit(benchmark::kMicrosecond);
BENCHMARK(left_drag_step)->Unit(benchmark::kMicrosecond);
BENCHMARK(trackball_rotation);
