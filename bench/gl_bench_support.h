#pragma once
// What GL benchmarks share: a hidden window with the program's context, current on the benchmark
// thread, and a counter of time per item.
#include <benchmark/benchmark.h>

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
