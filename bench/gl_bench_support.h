#pragma once
// What GL benchmarks share: a hidden window with the program's context, current on the benchmark
// thread, an off-screen target to draw into, and a counter of time per item.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include "gfx/frame_buffer.h"
#include "gfx/gl_context_setup.h"
#include "platform/gl_context.h"
#include "platform/window.h"

// False without a display.
inline bool gl_ready() {
    static const bool ready = [] {
        window_params params;
        params.title = "kovalu GL benchmark";
        params.visible = false;
        params.rect = {0, 0, 64, 64};
        const window_handle window = create_window(params, nullptr);
        return window && create_gl_context(window) && init_gl_extensions();
    }();
    return ready;
}

inline benchmark::Counter per_item(double items) {
    return benchmark::Counter(items,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A width x height target with depth, bound with its viewport; false (the benchmark skipped)
// without a GL context or a target.
inline bool bind_offscreen_target(benchmark::State& state, gl_frame_buffer& target, int width, int height) {
    if (!gl_ready()) return state.SkipWithError("no GL context (no display?)"), false;
    if (!target.create(COLOR_RENDERBUFFER, width, height, true, false))
        return state.SkipWithError("no off-screen target"), false;
    target.bind();
    glViewport(0, 0, width, height);
    return true;
}
