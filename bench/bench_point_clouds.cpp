// The distant-galaxy catalogue's load (a generated 1,000,000-record file, records per second) and
// one space-view frame of both point clouds at a view scale of 1e9 pc, drawn into an off-screen
// target of 1024 x 1024 up to glFinish: time per frame and the points submitted.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "deepsky/point_cloud_drawing.h"
#include "deepsky/point_clouds.h"
#include "formats/color_table.h"
#include "gfx/frame_buffer.h"
#include "gfx/kvl_draw_struct.h"
#include "gl_bench_support.h"

namespace {

// Galaxy records, quasar records, and the side in pixels of the square target.
constexpr int RECORDS = 1000000, QUASARS = 100000, SIDE = 1024;

// Deletes its file when destroyed; the static instances below live until the program exits.
struct scratch_file {
    std::string path;
    ~scratch_file() { std::remove(path.c_str()); }
};

// Records spread over the sky out to 2 Gpc, colours over every class.
std::string write_cloud(int n, unsigned seed, const char* name) {
    // A fixed seed gives the same file on every run.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> ra(0, 360), z(-1, 1), r(0, 1), c(-0.5f, 2.0f);
    std::vector<float> values;
    values.reserve(size_t(n) * 4);
    for (int i = 0; i < n; ++i)
        values.insert(values.end(),
                      {ra(rng), float(std::asin(z(rng)) * 57.29578), 2e9f * std::cbrt(r(rng)), c(rng)});
    const std::string path =
        "/tmp/kovalu_bench_" + std::string(name) + "_" + std::to_string(getpid()) + ".dat";
    // The path is returned even when the file could not be written; load then finds no file and
    // skips the loader.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(values.data(), sizeof(float), values.size(), f);
        std::fclose(f);
    }
    return path;
}

const std::string& galaxy_file() {
    static const scratch_file file{write_cloud(RECORDS, 1, "sdss_gal")};
    return file.path;
}

const std::string& quasar_file() {
    // Seed 2 makes the quasar file differ from the galaxy file.
    static const scratch_file file{write_cloud(QUASARS, 2, "sdss_qso")};
    return file.path;
}

template <typename Loader>
void load(const std::string& path, Loader loader) {
    // A missing file skips the loader and leaves the catalogue as it was.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    loader(f);
    std::fclose(f);
}

void distant_galaxy_load(benchmark::State& state) {
    const std::string& path = galaxy_file();
    // Each iteration reloads the whole file.
    for (auto _ : state) load(path, [](FILE* f) { return load_sdss_galaxies(f); });
    // The record count is multiplied by the iterations and divided by the elapsed time, giving
    // records per second.
    state.counters["records/s"] =
        benchmark::Counter(double(RECORDS), benchmark::Counter::kIsIterationInvariantRate);
    // The count left by the last load.
    state.counters["accepted"] = double(sdss_count);
}

// A 90-degree view from the origin down -z, as six planes (inside where n . p + d < 0).
void set_view_volume(kvl_draw_struct& draw) {
    // For (0, 0, -10), plane 0 gives -0 - 10 < 0, inside; planes 0 to 3 together keep |x| and |y|
    // below -z, and planes 4 and 5 keep z between -1 and -1e11, the same bounds as the glFrustum
    // below.
    const vector3<double> normals[6] = {{-1, 0, 1}, {1, 0, 1}, {0, -1, 1}, {0, 1, 1}, {0, 0, 1}, {0, 0, -1}};
    const double offsets[6] = {0, 0, 0, 0, 1, -1e11};
    for (int i = 0; i < 6; ++i) {
        draw.near_plane_normals[i] = draw.far_plane_normals[i] = normals[i];
        draw.near_plane_offsets[i] = draw.far_plane_offsets[i] = offsets[i];
    }
}

void space_view_point_clouds(benchmark::State& state) {
    if (!gl_ready()) {
        state.SkipWithError("no GL context");
        return;
    }
    // Both catalogues are loaded once, outside the timed loop.
    load(galaxy_file(), [](FILE* f) { return load_sdss_galaxies(f); });
    load(quasar_file(), [](FILE* f) { return load_sdss_qsos(f); });
    gl_frame_buffer target;
    if (!bind_offscreen_target(state, target, SIDE, SIDE)) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 1e11);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Clearing the table leaves "QSO" as the only colour set.
    clear_color_table();
    set_color_by_key("QSO", "#5099DE");
    kvl_draw_struct draw;
    draw.main_mode = 1;
    draw.view_scale = 1e9;
    draw.pixel_size = 0.002f;
    set_view_volume(draw);
    int64_t points = 0;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        draw_qso_point_cloud(draw, 1.7f);
        // The counter is read after each draw and the two reads are summed; since it is reassigned
        // each iteration, the reported value is the last frame's.
        points = point_cloud_points_submitted;
        draw_galaxy_point_cloud(draw, 1.7f);
        points += point_cloud_points_submitted;
        glFinish();
    }
    state.counters["frame"] = per_item(1);
    state.counters["points submitted"] = double(points);
    target.release();
}

}  // namespace

BENCHMARK(distant_galaxy_load)->Unit(benchmark::kMillisecond);
BENCHMARK(space_view_point_clouds)->Unit(benchmark::kMillisecond);
