#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "data_set.h"

#include "deepsky/delaunay.h"
#include "deepsky/galaxy_model.h"
#include "deepsky/milkyway_faces.h"
#include "deepsky/milkyway_maps.h"
#include "formats/file_open.h"
#include "platform/system.h"
#include "platform/thread_pool.h"

namespace {

void fill_map(intensity_map& map, int n, int channels) {
    map.size = n;
    map.channels = channels;
    for (int j = 0; j < INTENSITY_MAP_LEVELS; ++j) {
        const int m = n >> j;
        map.levels[j].assign(size_t(6) * m * m * channels, 0.0f);
        for (size_t i = 0; i < map.levels[j].size(); ++i) map.levels[j][i] = float(i % 97) * 1e-3f;
    }
    map.loaded = true;
}

// The CPU side of one rebuild of all six faces at N = 512, every mipmap level, H-alpha on.
void BM_milkyway_face_rebuild(benchmark::State& state) {
    intensity_map stars, halpha;
    fill_map(stars, 512, 3);
    fill_map(halpha, 256, 1);
    milkyway_face_params p;
    p.halpha_weight = 1;
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        for (int f = 0; f < 6; ++f)
            for (int j = 0; j < INTENSITY_MAP_LEVELS; ++j)
                compute_milkyway_face_level(stars, halpha, f, j, 512 >> j, p, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_milkyway_face_rebuild)->Unit(benchmark::kMillisecond);

// Reading the stellar intensity map of the default data set, as at start-up: inflating and the
// mipmap pyramid; bytes per second of the file.
void BM_read_gaia_map(benchmark::State& state) {
    const auto path = bench_data_directory() / "Gaia_MW_intensity_map.dat";
    std::string why;
    const unique_file opened(open_named_file(path.string(), DATA_MAP_FILE, why));
    FILE* file = opened.get();
    if (!file) return state.SkipWithError(no_data_set);
    intensity_map map;
    for (auto _ : state) {
        std::rewind(file);
        if (!read_intensity_map(file, 3, map)) return state.SkipWithError("the map was refused");
    }
    state.SetBytesProcessed(state.iterations() * long(std::filesystem::file_size(path)));
}
BENCHMARK(BM_read_gaia_map)->Unit(benchmark::kMillisecond);

// Points per second of the triangulation of 100,000 x-sorted random points.
void BM_delaunay_sorted(benchmark::State& state) {
    const int n = int(state.range(0));
    std::mt19937 random(5);
    std::uniform_real_distribution<float> u(0, 1000);
    std::vector<vector2<float>> points(size_t(n) + 3);
    for (int i = 0; i < n; ++i) points[size_t(i)] = {u(random), u(random)};
    std::sort(points.begin(), points.begin() + n, [](const auto& a, const auto& b) { return a.x < b.x; });
    std::vector<int> triangles(size_t(2 * n + 8) * 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(delaunay_triangulate(n, points.data(), triangles.data(), 2 * n + 8));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_delaunay_sorted)->Arg(100000)->Unit(benchmark::kMillisecond);

// One frame of the Milky Way seen from inside: 7,000 sky samples from the Sun, on the pool
// (argument 1) or one after another on the caller (argument 0).
void BM_galaxy_ray_march(benchmark::State& state) {
    init_bulge_profile_table();
    init_dust_transmittance_tables();
    const int n = 7000;
    std::mt19937 random(2);
    std::normal_distribution<float> g(0, 1);
    std::vector<vector3<float>> directions(static_cast<size_t>(n), vector3<float>{});
    for (auto& d : directions) d = vector3<float>{g(random), g(random), g(random)}.normalized();
    std::vector<float> emission(size_t(n) * 3), transmittance(size_t(n) * 3);
    const galaxy_march_job job{directions.data(), emission.data(), transmittance.data(), {-8000, 0, 20}, 40};
    thread_pool_work* work =
        state.range(0) ? create_thread_pool_work(galaxy_work_callback, galaxy_work_context()) : nullptr;
    for (auto _ : state) galaxy_raymarch_threadpool(job, n, state.range(0) ? processor_count() : 1, work);
    if (work) close_thread_pool_work(work);
}
BENCHMARK(BM_galaxy_ray_march)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
