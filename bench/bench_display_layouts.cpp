// The frame pipeline of display modes 0 to 4 at 1920 x 1080 over an empty planetarium world that the
// blackout fills in one colour, off-screen, up to glFinish: time per frame. The grey
// anaglyph's two read-backs and its one upload are timed apart.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include "display/scene_rendering.h"
#include "display/stereo.h"
#include "display/window_frame.h"
#include "formats/modes.h"
#include "gfx/frame_buffer.h"
#include "gl_bench_support.h"
#include "scene/scene_state.h"
#include "script/view_params.h"

namespace {

constexpr int W = 1920, H = 1080;

gl_frame_buffer* target() {
    static gl_frame_buffer* t = [] {
        auto* fb = new gl_frame_buffer;
        fb->create(COLOR_RENDERBUFFER, W, H, true, false);
        global_settings.window = {0, 0, W, H};
        setup_windows_and_scenes(false);
        for (int w = 0; w < DRAW_WINDOW_COUNT; ++w) resize_draw_window(w, W, H);
        // Every view filled by the full blackout.
        screen_fade_level = 0;
        return fb;
    }();
    t->bind();
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, W, H);
    return t;
}

void display_mode_frame(benchmark::State& state) {
    if (!gl_ready()) {
        state.SkipWithError("no display");
        return;
    }
    target();
    frame_parameters frame;
    const int mode = int(state.range(0));
    for (auto _ : state) {
        draw_window_scenes(mode, &frame);
        glFinish();
    }
    state.counters["frame"] = per_item(1);
}

// One anaglyph step over the whole frame, timed per step as `counter`.
template <typename Step>
void anaglyph_step(benchmark::State& state, const char* counter, Step step) {
    if (!gl_ready()) {
        state.SkipWithError("no display");
        return;
    }
    target();
    const int_rect view{0, 0, W, H};
    for (auto _ : state) step(view);
    state.counters[counter] = per_item(1);
}

void anaglyph_read_back(benchmark::State& state) {
    anaglyph_step(state, "read_back", [](const int_rect& view) {
        read_back_red_eye(view);
        benchmark::DoNotOptimize(anaglyph_combined_buffer.data.data());
    });
}

void anaglyph_compose(benchmark::State& state) {
    anaglyph_step(state, "read_back_and_upload", [](const int_rect& view) {
        compose_grey_anaglyph(view);
        glFinish();
    });
}

}  // namespace

BENCHMARK(display_mode_frame)
    ->DenseRange(MODE_DISPLAY_NORMAL, MODE_DISPLAY_TOP_AND_BOTTOM)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(anaglyph_read_back)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(anaglyph_compose)->Unit(benchmark::kMillisecond)->UseRealTime();
