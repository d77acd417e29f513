#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "deepsky/delaunay.h"
#include "deepsky/milkyway_faces.h"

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

}  // namespace
