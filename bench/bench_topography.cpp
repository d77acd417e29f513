// Loading an Earth-size topography file (bytes per second) and one relief frame from low orbit
// (patches drawn, time per frame). The draw needs a display; run it under Xvfb where there is none.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/frame_buffer.h"
#include "gl_bench_support.h"
#include "surface/topography_drawing.h"

namespace {

// 180 by 90 patches of 2 degrees each cover the globe. Levels 0 to 4 give 1, 2, 4, 8 and 16 cells
// a side.
constexpr int patches_x = 180, patches_y = 90, last_level = 4;

void put(std::vector<unsigned char>& out, const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    out.insert(out.end(), b, b + n);  // the host is little-endian here, as the format is
}

// 180 x 90 patches of five levels (1 to 16 cells a side) of rolling hills.
const std::string& earth_file() {
    // Written once per process to a fixed path.
    static const std::string path = [] {
        std::vector<unsigned char> bytes;
        const float header[2] = {1, 6378137};
        const int32_t counts[2] = {patches_x, patches_y};
        put(bytes, header, 8);
        put(bytes, counts, 8);
        for (int i = 0; i < patches_y; ++i)
            for (int j = 0; j < patches_x; ++j) {
                // Each patch spans 2 degrees, so j = 0, i = 0 covers longitude -180 to -178 and
                // latitude 90 to 88.
                const float bounds[4] = {-180.0f + 2 * float(j), -178.0f + 2 * float(j), 90.0f - 2 * float(i),
                                         88.0f - 2 * float(i)};
                put(bytes, bounds, 16);
                put(bytes, &last_level, 4);
                for (int k = 0; k <= last_level; ++k) {
                    const int32_t level[3] = {0, 1 << k, 1 << k};
                    put(bytes, level, 12);
                    // Each level stores its cells plus 3 samples a side: 16 for one cell, 361 for
                    // 16. The five levels hold 572 samples, so a patch takes 1,224 bytes and the
                    // file 19,828,816.
                    const int n = ((1 << k) + 3) * ((1 << k) + 3);
                    for (int s = 0; s < n; ++s) {
                        // The heights stay in 0 to 3999 and vary with the sample and the patch,
                        // and they fit in int16_t.
                        const int16_t h = int16_t((s * 37 + i * 11 + j * 7) % 4000);
                        put(bytes, &h, 2);
                    }
                }
            }
        const std::string name = "/tmp/kovalu_bench_earth_topo.dat";
        FILE* f = std::fopen(name.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return name;
    }();
    return path;
}

void BM_load_earth_topography(benchmark::State& state) {
    const std::string& path = earth_file();
    FILE* f = std::fopen(path.c_str(), "rb");
    // The size is read once, outside the timing, for the bytes-per-second rate.
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    for (auto _ : state) {
        // A new sphere for each iteration, so every load starts empty; its destruction falls
        // inside the timing too.
        TopoSphere sphere;
        if (!load_topo_sphere(sphere, path)) return state.SkipWithError("the generated file did not load");
        benchmark::DoNotOptimize(sphere.patches.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_load_earth_topography)->Unit(benchmark::kMillisecond);

void BM_draw_lod_low_orbit(benchmark::State& state) {
    if (!gl_ready()) return state.SkipWithError("no GL context (no display?)");
    TopoSphere sphere;
    if (!load_topo_sphere(sphere, earth_file()))
        return state.SkipWithError("the generated file did not load");
    gl_frame_buffer target;
    if (!target.create(COLOR_RENDERBUFFER, 1024, 768, true, false))
        return state.SkipWithError("no off-screen buffer");
    target.bind();
    glViewport(0, 0, 1024, 768);
    // The 0.0005 by 0.000375 window has the target's 4:3 shape. The same frustum goes to glFrustum
    // and draw_lod, so the two agree.
    const frustum f(-0.0005f, 0.0005f, -0.000375f, 0.000375f, 0.001f, 10);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(f.left, f.right, f.bottom, f.top, f.near, f.far);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // 400 km up, looking at the horizon ahead.
    glRotatef(60, 1, 0, 0);
    // In sphere radii, (6378 + 400) / 6378 km is about 1.063.
    glTranslatef(0, 0, -1.063f);
    int drawn = 0;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawn = draw_lod(sphere, f, false, false);
        glFinish();
    }
    gl_frame_buffer::unbind();
    // The count is from the last frame drawn.
    state.counters["patches_drawn"] = drawn;
}
BENCHMARK(BM_draw_lod_low_orbit)->Unit(benchmark::kMillisecond);

}  // namespace
