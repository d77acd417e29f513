// The dome master (five cube faces of [DomeMaster] BufferSize 1024 and their warp) and the
// equirectangular map (six faces) over a space view that the blackout fills in one colour,
// off-screen, up to glFinish: time per frame, and that time over one perspective view of the same world. Then
// a capture at 1920 x 1080: its own target made, the view drawn and read back.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "display/capture.h"
#include "display/cube_faces.h"
#include "display/dome_setup.h"
#include "display/scene_rendering.h"
#include "display/window_frame.h"
#include "formats/modes.h"
#include "gfx/frame_buffer.h"
#include "gl_bench_support.h"
#include "scene/scene_state.h"
#include "script/object_table.h"
#include "script/view_params.h"
#include "solar/sun.h"

namespace {

constexpr int S = 1024;

// Drawing into a target of w x h; the scenes and the face buffer made once.
void prepare(int w, int h) {
    static gl_frame_buffer target;
    static bool ready = [] {
        check_fbo_support();
        global_settings.dome_master.buffer_size = S;
        clear_scene_objects();
        init_sun_object();
        mode_array[TARGET] = sun_object_index();
        mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
        setup_windows_and_scenes(false);
        init_dome_master_buffer();
        // Every view filled by the full blackout.
        screen_fade_level = 0;
        return true;
    }();
    (void)ready;
    if (target.width != w || target.height != h) target.create(COLOR_RENDERBUFFER, w, h, true, false);
    for (int d = 0; d < DRAW_WINDOW_COUNT; ++d) resize_draw_window(d, w, h);
    target.bind();
    glViewport(0, 0, w, h);
}

frame_parameters space_frame() {
    frame_parameters frame;
    frame.main_mode = MODE_MAIN_SPACE;
    return frame;
}

double seconds_per_frame(int display_mode, const frame_parameters& frame, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) draw_window_scenes(display_mode, &frame);
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void cube_view_frame(benchmark::State& state) {
    if (!gl_ready()) {
        state.SkipWithError("no display");
        return;
    }
    const int mode = int(state.range(0));
    const int w = mode == MODE_DISPLAY_EQUIRECTANGULAR ? 2 * S : S;
    const frame_parameters frame = space_frame();
    prepare(w, S);
    const double perspective = seconds_per_frame(MODE_DISPLAY_NORMAL, frame, 20);
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        draw_window_scenes(mode, &frame);
        glFinish();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    state.counters["frame"] = per_item(1);
    state.counters["vs_perspective"] =
        frames > 0 && perspective > 0 ? total / double(frames) / perspective : 0;
}
BENCHMARK(cube_view_frame)
    ->Arg(MODE_DISPLAY_DOME_MASTER)
    ->Arg(MODE_DISPLAY_EQUIRECTANGULAR)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void perspective_frame(benchmark::State& state) {
    if (!gl_ready()) {
        state.SkipWithError("no display");
        return;
    }
    const frame_parameters frame = space_frame();
    prepare(S, S);
    for (auto _ : state) {
        draw_window_scenes(MODE_DISPLAY_NORMAL, &frame);
        glFinish();
    }
    state.counters["frame"] = per_item(1);
}
BENCHMARK(perspective_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

void offscreen_capture(benchmark::State& state) {
    if (!gl_ready()) {
        state.SkipWithError("no display");
        return;
    }
    const frame_parameters frame = space_frame();
    prepare(S, S);
    image im;
    im.channels = 3;
    for (auto _ : state) capture_scene_offscreen(frame, im, 1920, 1080);
    state.counters["capture"] = per_item(1);
}
BENCHMARK(offscreen_capture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
