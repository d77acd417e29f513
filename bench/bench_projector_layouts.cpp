// Projector layouts: the projector-mesh build at D = 128 (time per vertex), and one 1920 x 1080
// window's composite per frame, its picture drawn through a 30 x 30 warp mesh and a blend map
// multiplied over it, off-screen, up to glFinish.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "display/display_layout.h"
#include "display/warp_mesh.h"
#include "display/window_composite.h"
#include "gl_bench_support.h"

namespace {

// The composite's size in pixels; the off-screen target, the viewport and the picture texture all
// take it.
constexpr int W = 1920, H = 1080;

// The mesh is resized once before the loop, so each iteration times only the distortion
// computation for one projector at the argument's resolution D.
void projector_mesh_build(benchmark::State& state) {
    const int D = int(state.range(0));
    warp_mesh mesh;
    mesh.resize(D, D);
    dome_projector_config projector;
    projector.offset_x = 120;
    projector.elevation_angle = 40;
    projector.azimuth = 30;
    for (auto _ : state) {
        calc_projector_distortion_mesh(mesh, projector, 500);
        // Keeps the compiler from treating the mesh results as unused and dropping the call.
        benchmark::DoNotOptimize(mesh.data.data());
    }
    // D * D is the vertex count the mesh was sized to, 16384 at D = 128.
    state.counters["vertex"] = per_item(double(D) * D);
}

// Returns a new RGB texture of w x h texels all set to value, linearly filtered and left bound;
// the caller deletes it.
unsigned grey_texture(int w, int h, unsigned char value) {
    std::vector<unsigned char> texels(size_t(w) * h * 3, value);
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

void warped_blended_window(benchmark::State& state) {
    if (!gl_ready()) {
        state.SkipWithError("no display");
        return;
    }
    // Static, so the frame buffer is made on the first run only and kept for later repetitions; a
    // zero framebuffer name marks it as not yet made.
    static gl_frame_buffer target;
    if (!target.framebuffer) target.create(COLOR_RENDERBUFFER, W, H, true, false);
    target.bind();
    glViewport(0, 0, W, H);
    kvl_window window;
    window.distorted = true;
    window.mesh.resize(30, 30);
    window.mesh.build_from_distortion_map(nullptr);
    const unsigned picture = grey_texture(W, H, 200);
    window.blend_map_texture = grey_texture(256, 256, 128);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    // GL_REPLACE makes texels reach the target unscaled by the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (auto _ : state) {
        draw_warped_texture(window, picture);
        apply_blend_map(window);
        // With real time measured, glFinish makes each iteration wait for the GPU, not just for
        // the commands to be issued.
        glFinish();
    }
    state.counters["frame"] = per_item(1);
    glDeleteTextures(1, &picture);
    glDeleteTextures(1, &window.blend_map_texture);
}

}  // namespace

BENCHMARK(projector_mesh_build)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(warped_blended_window)->Unit(benchmark::kMillisecond)->UseRealTime();
