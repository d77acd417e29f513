// The star catalogue's load (a generated 120,000-record main catalogue, records per second), its
// stars made scene objects, and one star pass over 100,000 stars in each view, drawn into an
// off-screen target of 1024 x 1024 up to glFinish: CPU time per frame and the stars drawn.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/kvl_object.h"
#include "deepsky/draw_list_planetarium.h"
#include "deepsky/star_catalogue.h"
#include "deepsky/star_drawing.h"
#include "deepsky/star_objects.h"
#include "deepsky/star_sprites.h"
#include "gfx/frame_buffer.h"
#include "gfx/label.h"
#include "gl_bench_support.h"
#include "script/object_table.h"

namespace {

// RECORDS sizes the generated catalogue file, STARS the star passes, and SIDE is the width and
// height in pixels of their square off-screen target.
constexpr int RECORDS = 120000, STARS = 100000, SIDE = 1024;

// Appends n raw bytes in host byte order, so each record's integers and floats land in the file
// exactly as they sit in memory.
void put(std::vector<unsigned char>& out, const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    out.insert(out.end(), b, b + n);
}

// Removed when the program ends.
struct scratch_file {
    // The path is removed by the destructor of the static below when the program exits.
    std::string path;
    ~scratch_file() { std::remove(path.c_str()); }
};

// Random stars over the sky, V up to 9, parallaxes of 1 to 200 mas.
const std::string& catalogue_file() {
    // Runs once per process. Each record is 45 bytes: 4 for the number, 32 for eight floats and 9
    // for the tail, so 120,000 records make 5,400,000 bytes.
    static const scratch_file file{[] {
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> ra(0, 360), z(-1, 1), plx(1, 200), v(-1, 9), bv(-0.3f, 2);
        std::vector<unsigned char> bytes;
        for (int32_t hip = 1; hip <= RECORDS; ++hip) {
            put(bytes, &hip, 4);
            const float fields[8] = {
                ra(rng), float(std::asin(z(rng)) * 57.29578), plx(rng), 0.1f, 0, 0, v(rng), bv(rng)};
            put(bytes, fields, sizeof fields);
            const unsigned char tail[9] = {'G', 2, 0, 0xff, 0xff, 255, 0xff, 255, ' '};
            put(bytes, tail, sizeof tail);
        }
        // The process id in the name keeps two benchmark runs at once from writing over each
        // other's file.
        const std::string name = "/tmp/kovalu_bench_hip_" + std::to_string(getpid()) + ".dat";
        FILE* f = std::fopen(name.c_str(), "wb");
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return name;
    }()};
    return file.path;
}

void star_catalogue_load(benchmark::State& state) {
    const std::string& path = catalogue_file();
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        load_hip_stars(f);
        if (f) std::fclose(f);
    }
    state.counters["records/s"] =
        benchmark::Counter(double(RECORDS), benchmark::Counter::kIsIterationInvariantRate);
    // The stars vector after the last load, so this counts the records the loader kept rather than
    // those written.
    state.counters["accepted"] = double(stars.size());
}

// The catalogue's stars made scene objects, as at start-up: each star and its label registered under
// their keys, the face quadtrees and the octree built.
void star_objects_build(benchmark::State& state) {
    FILE* f = std::fopen(catalogue_file().c_str(), "rb");
    load_hip_stars(f);
    if (f) std::fclose(f);
    // The clearing is paused so that each timed iteration is only build_star_octree, starting from
    // empty tables.
    for (auto _ : state) {
        state.PauseTiming();
        clear_scene_objects();
        labels.clear();
        state.ResumeTiming();
        build_star_octree();
    }
    state.counters["stars/s"] =
        benchmark::Counter(double(stars.size()), benchmark::Counter::kIsIterationInvariantRate);
    // Leaves no objects, labels or stars behind for the benchmarks that follow.
    clear_scene_objects();
    labels.clear();
    stars.clear();
}

// Stars spread over the view, each with its class cell.
void fill_stars() {
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> u(-0.95, 0.95);
    std::uniform_int_distribution<int> c(0, 15);
    stars.assign(STARS, kvl_star{});
    planetarium_visible_stars.clear();
    for (int i = 0; i < STARS; ++i) {
        kvl_star& s = stars[size_t(i)];
        s.color_class = c(rng);
        // Each class owns one sixteenth of the sprite texture across, so class 3 samples from
        // 0.1875 to 0.25.
        s.sprite_u0 = float(s.color_class) / 16;
        s.sprite_u1 = float(s.color_class + 1) / 16;
        // Both coordinates stay within ±0.95, which the identity matrices in run_pass put inside
        // the target.
        s.apparent_direction = {u(rng), u(rng), 0};
        s.apparent_brightness = 0.5f;
        s.sprite_size = 0.004f;
        planetarium_visible_stars.push_back(i);
    }
}

// Sets up identity projection and model-view matrices with no depth test, fills the stars and
// clears each frame. The counter reports the count from the last frame only.
template <typename Pass>
void run_pass(benchmark::State& state, Pass pass) {
    gl_frame_buffer target;
    if (!bind_offscreen_target(state, target, SIDE, SIDE)) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    init_s_star_sprite_texture();
    fill_stars();
    int drawn = 0;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        drawn = pass();
        glFinish();
    }
    state.counters["frame"] = per_item(1);
    state.counters["stars drawn"] = drawn;
    target.release();
    stars.clear();
    planetarium_visible_stars.clear();
}

void space_view_star_pass(benchmark::State& state) {
    kvl_draw_struct draw;
    run_pass(state, [&] {
        // One object is reused for every star, with only its index and offset changed per star.
        kvl_object e(OBJECT_STAR, 0, 0, 1);
        e.pull_in = 1;
        e.fade = 1;
        e.size = 0.002;
        for (int i = 0; i < STARS; ++i) {
            e.index = i;
            e.offset = stars[size_t(i)].apparent_direction;
            // The last argument is true only for the first star of the frame.
            draw_star(draw, 0, e, i == 0);
        }
        return STARS;
    });
}

void planetarium_star_pass(benchmark::State& state) {
    kvl_draw_struct draw;
    run_pass(state, [&] {
        glEnable(GL_BLEND);
        // Additive blending, so overlapping sprites add their colours instead of covering one
        // another.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glBindTexture(GL_TEXTURE_2D, color_sprite_texture);
        return draw_stars_planetarium(draw, 7);
    });
}

}  // namespace

BENCHMARK(star_catalogue_load)->Unit(benchmark::kMillisecond);
BENCHMARK(star_objects_build)->Unit(benchmark::kMillisecond);
BENCHMARK(space_view_star_pass)->Unit(benchmark::kMillisecond);
BENCHMARK(planetarium_star_pass)->Unit(benchmark::kMillisecond);
