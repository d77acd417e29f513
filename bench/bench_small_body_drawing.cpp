// The space view's minor bodies and Oort cloud per frame: every minor body of the default data set
// drawn as a point as the draw list draws it, and the whole Oort cloud from inside it (stride 1),
// with the time per point. Needs a display and the default data set (see data_set.h); run it under Xvfb
// where there is no display.
#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "bodies/small_object_drawing.h"
#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/small_body_records.h"
#include "data_set.h"
#include "formats/modes.h"
#include "gfx/frame_buffer.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/label.h"
#include "gl_bench_support.h"
#include "scene/fixed_objects.h"
#include "script/object_table.h"
#include "solar/oort_cloud.h"
#include "solar/oort_cloud_drawing.h"
#include "solar/small_objects.h"
#include "support/loaded_bodies.h"

namespace {

constexpr int SIZE = 1024;
// All minor-body positions are computed once at this Julian day, before any drawing.
constexpr double JD = 2461000.5;

std::filesystem::path data_file() {
    return bench_data_directory() / "small_objects.dat";
}

// Returns false when the file cannot be opened or yields no bodies. The Sun is put at the origin
// before positions are computed.
bool load_default_small_objects() {
    clear_loaded_small_objects();
    FILE* file = std::fopen(data_file().c_str(), "r");
    if (!file) return false;
    load_small_objects(file);
    std::fclose(file);
    sun_position = {};
    update_small_object_positions(JD);
    return small_objects.size() > 0;
}

// A half-extent of 1e-6 at near 1e-6 gives a 90-degree field. The near plane is that close because
// scene units here are parsecs; far is 10.
bool begin_frame(gl_frame_buffer& target) {
    if (!target.create(COLOR_RENDERBUFFER, SIZE, SIZE, true, false)) return false;
    target.bind();
    glViewport(0, 0, SIZE, SIZE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1e-6, 1e-6, -1e-6, 1e-6, 1e-6, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return true;
}

// The manual time spans only the clear, the draw and glFinish; setup before the call stays out.
template <typename Draw>
void timed(benchmark::State& state, Draw draw) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        glFinish();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// Seen from 1 AU above the ecliptic pole, looking down on the Sun.
void BM_small_body_points(benchmark::State& state) {
    // Skips with no_data_set's message when the default data set is absent.
    if (!gl_ready()) return state.SkipWithError("no GL context (no display?)");
    if (!load_default_small_objects()) return state.SkipWithError(no_data_set);
    gl_frame_buffer target;
    if (!begin_frame(target)) return state.SkipWithError("no frame buffer");
    kvl_draw_struct context;
    context.main_mode = MODE_MAIN_SPACE;
    // The camera sits 40 AU out along +z; with an identity modelview the view looks down -z toward
    // the Sun at the origin.
    context.camera.position = {0, 0, 40 * AU_IN_PC_EXACT};
    const int n = small_objects.size();
    // One entry per body, each with its own index, its offset from the camera in parsecs, and full
    // fade.
    std::vector<kvl_object> entries(size_t(n), kvl_object(OBJECT_SMALL_BODY, 0, 0, 1));
    for (int i = 0; i < n; ++i) {
        entries[size_t(i)].index = i;
        entries[size_t(i)].offset =
            small_objects[i].orbit.position * AU_IN_PC_EXACT - context.camera.position;
        entries[size_t(i)].fade = 1;
    }
    timed(state, [&] {
        for (int i = 0; i < n; ++i) draw_small_object_point(context, 0, entries[size_t(i)], false);
    });
    state.counters["per_point"] = per_item(n);
    gl_frame_buffer::unbind();
    // Cleared so that later benchmarks start without these bodies.
    small_objects.clear();
}
BENCHMARK(BM_small_body_points)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_oort_cloud(benchmark::State& state) {
    if (!gl_ready()) return state.SkipWithError("no GL context (no display?)");
    generate_oort_particles();
    gl_frame_buffer target;
    if (!begin_frame(target)) return state.SkipWithError("no frame buffer");
    kvl_draw_struct context;
    context.main_mode = MODE_MAIN_SPACE;
    // The entry is 0.05 ahead of the eye and the origin distance is 0.05. The benchmark runs only
    // if the fade these give leaves stride 1, so it always times the full cloud.
    context.origin_distance = 0.05;
    kvl_object entry(OBJECT_OORT_CLOUD, 0, 0, 0);
    entry.offset = {0, 0, -0.05};
    const oort_fade fade =
        oort_cloud_fade(entry.offset.norm(), context.origin_distance, int(oort_particles.size()));
    if (fade.stride != 1) return state.SkipWithError("the cloud is not drawn whole");
    timed(state, [&] { draw_oort_cloud(context, 0, entry, false); });
    state.counters["per_point"] = per_item(double(oort_particles.size()));
    gl_frame_buffer::unbind();
}
BENCHMARK(BM_oort_cloud)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
