// The text cost of a frame: 1,000 collection labels of 12 characters with their glyphs cached,
// drawn into an off-screen buffer (per label), and measuring those labels alone (per label).
// Needs a display; run it under Xvfb where there is none.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "formats/locks.h"
#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "gfx/frame_buffer.h"
#include "gfx/gl_font.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/text_draw.h"
#include "gl_bench_support.h"
#include "guides/collection_labels.h"
#include "platform/system.h"

namespace {

constexpr int label_count = 1000;

bool fonts_ready() {
    static const bool ready = [] {
        set_font_bitmap_size(1024, 64);
        return init_freetype() && reload_fonts(fonts_folders(), {"DejaVuSans.ttf", fallback_font_file()}, 0);
    }();
    return ready;
}

// Twelve characters each, spread over the sky in front of the camera.
struct label_set {
    std::vector<std::string> keys;
    std::vector<vector3<float>> directions;

    label_set() {
        for (int i = 0; i < label_count; ++i) {
            keys.push_back("Label " + std::to_string(100000 + i));
            const double azimuth = (i % 40 - 20) * 0.02, altitude = (i / 40 - 12) * 0.02;
            directions.push_back({float(std::sin(azimuth)), float(std::sin(altitude)), -1});
        }
    }
};

void BM_draw_labels(benchmark::State& state) {
    if (!gl_ready()) return state.SkipWithError("no GL context (no display?)");
    if (!fonts_ready()) return state.SkipWithError("no fonts");
    gl_frame_buffer target;
    if (!target.create(COLOR_RENDERBUFFER, 512, 512, true, false))
        return state.SkipWithError("no frame buffer");
    target.bind();
    glViewport(0, 0, 512, 512);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.1, 0.1, -0.1, 0.1, 0.1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const label_set set;
    const kvl_draw_struct context;
    const RGBAf color{1, 1, 0.8f, 1};
    auto draw_all = [&] {
        for (int i = 0; i < label_count; ++i)
            draw_label_3d(context, set.keys[size_t(i)], set.directions[size_t(i)], false, 0, 0, color);
    };
    draw_all();  // glyphs rasterised and page textures filled once
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_all();
        glFinish();
    }
    state.counters["time_per_label"] = per_item(label_count);
}
BENCHMARK(BM_draw_labels)->Unit(benchmark::kMillisecond);

void BM_measure_labels(benchmark::State& state) {
    if (!fonts_ready()) return state.SkipWithError("no fonts");
    const label_set set;
    for (auto _ : state) {
        const std::lock_guard lock(font_lock());
        float total = 0;
        for (const std::string& key : set.keys) {
            float width = 0, scale = 1;
            font_measure_text(glyph_font, key, width, scale);
            total += width;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["time_per_label"] = per_item(label_count);
}
BENCHMARK(BM_measure_labels)->Unit(benchmark::kMicrosecond);

}  // namespace
