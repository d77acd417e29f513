// The cost of a shaded planet: the finest sphere mesh (256 x 256 vertices) drawn with the planet
// program into a 1024 x 1024 frame buffer, per frame and relative to the fixed-function textured
// sphere at its finest step drawn into the same buffer. Needs a display; run it under Xvfb where
// there is none.
#include <GL/glew.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "gfx/frame_buffer.h"
#include "gfx/shader_program.h"
#include "gfx/shader_programs.h"
#include "gfx/shared_meshes.h"
#include "gfx/sphere_drawing.h"
#include "gl_bench_support.h"

namespace {

constexpr int SIZE = 1024;

// The shader programs on top of the shared context; false without a display or without GLSL.
bool planet_program_ready() {
    static const bool ready = [] {
        if (!gl_ready()) return false;
        init_shader_programs();
        return glsl_available;
    }();
    return ready;
}

// A 2048 x 1024 map with some structure, so that texture reads cost what they cost with a real map.
unsigned make_map_texture() {
    const int width = 2048, height = 1024;
    std::vector<std::uint8_t> texels(std::size_t(width) * height * 3);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = std::uint8_t(i * 2654435761u >> 24);
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    return texture;
}

void draw_planet_program_sphere() {
    // The sphere fills 90 % of the view, +z toward the viewer.
    const float mvp[16] = {0.9f, 0, 0, 0, 0, 0.9f, 0, 0, 0, 0, -0.9f, 0, 0, 0, 0, 1};
    const float rotation[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    const float pos0[3] = {0, 0, -5}, lv[3] = {0.6f, 0, -0.8f}, white[3] = {1, 1, 1}, black[3] = {0, 0, 0};
    use_program(planet_program);
    set_uniform_mat4(planet_program, "MVP", mvp);
    set_uniform_mat3(planet_program, "Mpw", rotation);
    set_uniform_float(planet_program, "az", 1);
    set_uniform_float(planet_program, "Rn", 0.2f);
    set_uniform_float(planet_program, "tex_u_shift", 0);
    set_uniform_int(planet_program, "bPlanetariumMode", 0);
    set_uniform_vec3(planet_program, "pos0", pos0);
    set_uniform_vec3(planet_program, "lv", lv);
    set_uniform_vec3(planet_program, "col0", white);
    set_uniform_vec3(planet_program, "col_sky", black);
    set_uniform_float(planet_program, "amb", 0.05f);
    set_uniform_int(planet_program, "Tex", 0);
    const int n = sphere_mesh_points(0);
    sphere_vertex_arrays[0].bind();
    for (int strip = 0; strip < n - 1; ++strip)
        glDrawElements(GL_TRIANGLE_STRIP, 2 * n, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(std::size_t(4 * n * strip)));
    gl_vertex_array::unbind();
    use_program(0);
}

void draw_fixed_function_sphere() {
    const float light_position[4] = {-0.6f, 0, 0.8f, 0};
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, light_position);
    glScalef(0.9f, 0.9f, -0.9f);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_TEXTURE_2D);
    draw_sphere_fixed_step(3, false, false);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glLoadIdentity();
}

template <typename Draw>
double timed_frame(Draw draw) {
    const auto start = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_planet_program_finest_sphere(benchmark::State& state) {
    if (!planet_program_ready()) return state.SkipWithError("no GL 3.1 context (no display?)");
    gl_frame_buffer target;
    if (!target.create(COLOR_RENDERBUFFER, SIZE, SIZE, true, false))
        return state.SkipWithError("no frame buffer");
    target.bind();
    glViewport(0, 0, SIZE, SIZE);
    glEnable(GL_DEPTH_TEST);
    const unsigned texture = make_map_texture();
    double shader_seconds = 0, fixed_seconds = 0;
    for (auto _ : state) {
        const double shader = timed_frame(draw_planet_program_sphere);
        shader_seconds += shader;
        fixed_seconds += timed_frame(draw_fixed_function_sphere);
        state.SetIterationTime(shader);
    }
    state.counters["relative_to_fixed_function"] = shader_seconds / fixed_seconds;
    state.counters["fixed_function_ms_per_frame"] = 1000 * fixed_seconds / double(state.iterations());
    glDeleteTextures(1, &texture);
    gl_frame_buffer::unbind();
}
BENCHMARK(BM_planet_program_finest_sphere)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
