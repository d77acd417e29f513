// One eclipse shadow per frame (its mesh and triangulation alone, and drawn over the Earth) and one
// ocean glint per frame, with the points each takes. The drawn ones need a display; run them under
// Xvfb where there is none.
#include <GL/glew.h>

#include <chrono>
#include <vector>

#include "formats/modes.h"
#include "gfx/frame_buffer.h"
#include "gfx/kvl_draw_struct.h"
#include "gl_bench_support.h"
#include "surface/earth_glint.h"
#include "surface/eclipse_shadows.h"

namespace {

// Side of the square off-screen target that both drawn benchmarks use.
constexpr int SIZE = 1024;

// Kilometres: the Sun at the origin, a total eclipse on the Earth, the eye 50000 km sunward.
body_shadow_args total_eclipse() {
    // T is the Earth's centre 1.496e8 km along +x, and O puts the Moon 360000 km sunward on the
    // same line, so the shadow axis runs through the Earth's centre. The shown copies match the
    // true values.
    body_shadow_args a;
    a.T = a.T_shown = {1.496e8, 0, 0};
    a.R = a.R_shown = 6371;
    a.pole = {0, 0, 1};
    a.flattening = 0.0033528;
    a.O = a.T - vector3<double>{360000, 0, 0};
    a.Ro = 1737.4;
    a.Rs = 696000;
    a.body_matrix = matrix3<double>::identity();
    a.shading = true;
    return a;
}
// Between Sun and Earth, 50000 km from the Earth and slightly off the axis, so the eye faces the
// sunlit hemisphere the shadow falls on.
const vector3<double> EYE{1.496e8 - 50000, 3000, 2000};

// Only calc_body_shadow_mesh is inside the manual time. The buffer is reused across iterations,
// and points keeps the count from the last one.
void BM_eclipse_shadow_mesh(benchmark::State& state) {
    const body_shadow_args a = total_eclipse();
    std::vector<shadow_sample> buffer;
    double points = 0, total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int n = calc_body_shadow_mesh(a.T, a.R, a.pole, a.flattening, a.O, a.Ro, a.S, a.Rs, EYE, 30, 30,
                                            buffer, false);
        benchmark::DoNotOptimize(n);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        points = double(shadow_point_list().size());
    }
    state.counters["points"] = points;
    // Points times iterations over total milliseconds: 900 points over 1000 iterations taking 2 s
    // give 900000 / 2000 = 450 per ms. A zero total yields 0 instead of a division by zero.
    state.counters["points_per_ms"] = total > 0 ? points * double(state.iterations()) / (total * 1000) : 0;
}
BENCHMARK(BM_eclipse_shadow_mesh)->UseManualTime()->Unit(benchmark::kMillisecond);

bool bind_target(gl_frame_buffer& target) {
    if (!target.create(COLOR_RENDERBUFFER, SIZE, SIZE, true, false)) return false;
    target.bind();
    glViewport(0, 0, SIZE, SIZE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-150, 150, -150, 150, 1000, 1e6);
    glMatrixMode(GL_MODELVIEW);
    return true;
}

void BM_eclipse_shadow_frame(benchmark::State& state) {
    if (!gl_ready()) return state.SkipWithError("no GL context (no display?)");
    gl_frame_buffer target;
    if (!bind_target(target)) return state.SkipWithError("no frame buffer");
    const body_shadow_args a = total_eclipse();
    kvl_draw_struct context;
    context.main_mode = MODE_MAIN_SPACE;
    context.eye_position = EYE;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        // Column-major, so scene x maps to eye -z, y to eye -x and z to eye +y: the eye looks
        // along +x toward the Earth with the pole up.
        const double m[16] = {0, 0, -1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
        glMultMatrixd(m);
        // Moves the Earth's centre to its place relative to the eye, then scales by its radius so
        // that unit coordinates span R kilometres.
        const vector3<double> t = a.T - EYE;
        glTranslated(t.x, t.y, t.z);
        glScaled(a.R, a.R, a.R);
        draw_body_shadow(context, a);
        glFinish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    // Read once after the loop, so the counters reflect the last frame's points.
    const double points = double(shadow_point_list().size());
    state.counters["points"] = points;
    state.counters["points_per_ms"] = total > 0 ? points * double(state.iterations()) / (total * 1000) : 0;
    gl_frame_buffer::unbind();
}
BENCHMARK(BM_eclipse_shadow_frame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_earth_glint_frame(benchmark::State& state) {
    if (!gl_ready()) return state.SkipWithError("no GL context (no display?)");
    gl_frame_buffer target;
    if (!bind_target(target)) return state.SkipWithError("no frame buffer");
    // Replaces bind_target's kilometre frustum with one for a globe of radius 1 about 3 units
    // away, which fits inside plus or minus 0.5 at near 1.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glint_view view;
    view.centre = {0.3, -0.2, -3};
    view.radius = 1;
    view.to_sun = vector3<double>{0.5, 0.4, 1}.normalized();
    view.left = view.bottom = -0.5;
    view.right = view.top = 0.5;
    view.screen_z = 217.3f;
    const float white[3] = {1, 1, 1};
    double points = 0, total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT);
        draw_glint_mesh(view, white);
        glFinish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        // The glint's points are read from the same list the shadow fills.
        points = double(shadow_point_list().size());
        total += seconds;
    }
    state.counters["points"] = points;
    state.counters["points_per_ms"] = total > 0 ? points * double(state.iterations()) / (total * 1000) : 0;
    gl_frame_buffer::unbind();
}
BENCHMARK(BM_earth_glint_frame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
