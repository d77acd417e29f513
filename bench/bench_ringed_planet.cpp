// One ringed planet in the space view per frame: Saturn's globe and its fixed-function ring (the
// brightness of all 5430 ring vertices and 5220 quads) filling most of a 1024 x 1024 frame buffer,
// as the draw list draws it. Needs a display; run it under Xvfb where there is none.
#include <GL/glew.h>

#include <chrono>

#include "bodies/planet_drawing.h"
#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/planet_tables.h"
#include "formats/modes.h"
#include "gfx/frame_buffer.h"
#include "gfx/kvl_draw_struct.h"
#include "gl_bench_support.h"
#include "solar/particle_ring.h"

namespace {

constexpr int SIZE = 1024;
constexpr int SATURN = 5;

void make_saturn() {
    planets.clear();
    ring_list.clear();
    for (int i = 0; i < PLANET_COUNT; ++i) {
        const planet_row& row = planet_rows[i];
        planets.emplace_back(row.key, row.radius, row.flattening, row.texture, row.normal_map);
    }
    const ring_row& r = ring_rows[0];
    planets[SATURN].ring = add_ring(r.inner_radius, r.outer_radius, r.value, r.texture);
    sun_position = {};
    planet_positions[SATURN] = {-9.5 * AU_IN_PC_EXACT, 2 * AU_IN_PC_EXACT, 1 * AU_IN_PC_EXACT};
}

void BM_ringed_planet_frame(benchmark::State& state) {
    if (!gl_ready()) return state.SkipWithError("no GL context (no display?)");
    gl_frame_buffer target;
    if (!target.create(COLOR_RENDERBUFFER, SIZE, SIZE, true, false))
        return state.SkipWithError("no frame buffer");
    target.bind();
    glViewport(0, 0, SIZE, SIZE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(-70, 1, 0, 0);  // the ring plane seen at 20 degrees
    make_saturn();
    kvl_draw_struct context;
    context.main_mode = MODE_MAIN_SPACE;
    kvl_object entry(OBJECT_PLANET, SATURN, 0, 1);
    entry.offset = {0, 5, 0};
    entry.pull_in = 1 / (planets[SATURN].radius * KM_IN_PC_EXACT);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_planet_entry(context, 0, entry, false);
        glFinish();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    gl_frame_buffer::unbind();
    planets.clear();
    ring_list.clear();
}
BENCHMARK(BM_ringed_planet_frame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
