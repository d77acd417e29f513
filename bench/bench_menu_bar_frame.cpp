// The menu bar and the dialogs over the view at 1280 x 720: a frame without UI (the display
// pipeline over an empty planetarium world that the blackout fills, kept as the retained frame), the repaint
// for the UI alone (the retained frame copied back with the bar, an open pop-up menu and the time dialog over
// it), and the whole frame with the UI, each up to glFinish: time per frame, in real time (llvmpipe draws on
// threads of its own).
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include "display/retained_frame.h"
#include "display/scene_rendering.h"
#include "display/window_frame.h"
#include "formats/settings.h"
#include "gfx/gl_context_setup.h"
#include "gl_bench_support.h"
#include "platform/gl_context.h"
#include "platform/menu_bar.h"
#include "platform/window.h"
#include "platform/window_ui.h"
#include "scene/scene_state.h"
#include "script/view_params.h"
#include "ui/dialogs.h"
#include "ui/menu_bar.h"

namespace {

constexpr int W = 1280, H = 720;

// A window of its own, with the bar attached: the UI draws into the window's own frame buffer.
window_handle ui_window() {
    static const window_handle window = [] {
        window_params params;
        params.title = "kovalu menu bar benchmark";
        params.visible = false;
        params.rect = {0, 0, W, H};
        const window_handle w = create_window(params, nullptr);
        if (!w || !create_gl_context(w) || !init_gl_extensions()) return window_handle{};
        check_fbo_support();
        global_settings.window = {0, 0, W, H};
        setup_windows_and_scenes(false);
        for (int d = 0; d < DRAW_WINDOW_COUNT; ++d) resize_draw_window(d, W, H);
        // Every view filled by the full blackout.
        screen_fade_level = 0;
        build_menu_bar();
        show_menu_bar(w, true);
        return w;
    }();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, W, H);
    return window;
}

void frame_without_ui() {
    frame_parameters frame;
    const bool retained = begin_retained_frame(W, H);
    draw_window_scenes(0, &frame);
    if (retained) end_retained_frame();
}

// The Time menu open as a pop-up and the time dialog shown; a few frames let them settle.
void open_menu_and_dialog(window_handle window) {
    static bool opened = false;
    if (opened) return;
    opened = true;
    open_time_popup_menu(window, 400, 40);
    open_time_dialog();
    for (int i = 0; i < 4; ++i) draw_window_ui(window);
}

void view_without_ui(benchmark::State& state) {
    if (!ui_window()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        frame_without_ui();
        glFinish();
    }
    state.counters["frame"] = per_item(1);
}

void ui_over_retained_frame(benchmark::State& state) {
    const window_handle window = ui_window();
    if (!window) {
        state.SkipWithError("no display");
        return;
    }
    frame_without_ui();
    open_menu_and_dialog(window);
    for (auto _ : state) {
        show_retained_frame();
        draw_window_ui(window);
        glFinish();
    }
    state.counters["frame"] = per_item(1);
}

void view_with_ui(benchmark::State& state) {
    const window_handle window = ui_window();
    if (!window) {
        state.SkipWithError("no display");
        return;
    }
    open_menu_and_dialog(window);
    for (auto _ : state) {
        frame_without_ui();
        draw_window_ui(window);
        glFinish();
    }
    state.counters["frame"] = per_item(1);
}

}  // namespace

BENCHMARK(view_without_ui)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ui_over_retained_frame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(view_with_ui)->Unit(benchmark::kMicrosecond)->UseRealTime();
