// The dome master (five cube faces of [DomeMaster] BufferSize 1024 and their warp) and the
// equirectangular map (six faces) over a space view whose milky-way layer paints the sky in six colours,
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
#include "display/view_layers.h"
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

void six_colour_sky(const kvl_draw_struct& draw) {
    const frustum& f = draw.render_camera.near_frustum;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double k = 0.1 / f.near;
    glFrustum(f.left * k, f.right * k, f.bottom * k, f.top * k, 0.1, 10);
    glMatrixMode(GL_MODELVIEW);
    double m[16] = {};
    for (int r = 0; r < 3; ++r) {
        const vector3<double> row = draw.world_to_eye.row(r);
        const double n = std::sqrt(dot(row, row));
        for (int c = 0; c < 3; ++c) m[4 * c + r] = draw.world_to_eye(r, c) / n;
    }
    m[15] = 1;
    glLoadMatrixd(m);
    glBegin(GL_QUADS);
    for (int axis = 0; axis < 3; ++axis)
        for (int sign : {-1, 1}) {
            glColor3f(axis == 0, axis == 1, sign > 0 ? 1.0f : 0.3f);
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const int corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                double p[3];
                p[axis] = sign;
                p[u] = c[0];
                p[v] = c[1];
                glVertex3dv(p);
            }
        }
    glEnd();
}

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
        view_layer_calls.blackout = [](const kvl_draw_struct& draw, float) { six_colour_sky(draw); };
        screen_fade_level = 0.5f;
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
