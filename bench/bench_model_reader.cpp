/*
 * Times reading a Wavefront OBJ file of 100,000 triangles into a mesh. A grid of 251 x 201
 * vertices is written once on first use, under a name holding the process id, and removed at exit.
 * Each iteration loads it into a fresh mesh, and the benchmark reports faces per second and the
 * final vertex count.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "gfx/obj_file.h"

namespace {

constexpr int COLUMNS = 250, ROWS = 200;
// Two triangles per grid cell: 250 x 200 x 2 = 100,000.
constexpr int64_t FACES = int64_t(COLUMNS) * ROWS * 2;

// A wavy grid of 100,000 triangles with positions, texture coordinates and normals, two materials
// alternating by row. Removed at exit.
struct grid_model {
    std::string path = "/tmp/kvl_bench_model_" + std::to_string(getpid()) + ".obj";
    grid_model();
    ~grid_model() { std::remove(path.c_str()); }
};

grid_model::grid_model() {
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fprintf(file, "# generated grid\n");
    for (int y = 0; y <= ROWS; ++y)
        for (int x = 0; x <= COLUMNS; ++x)
            std::fprintf(file, "v %.6f %.6f %.6f\nvt %.6f %.6f\nvn %.6f %.6f 1.000000\n", x * 0.01, y * 0.01,
                         0.05 * std::sin(x * 0.1) * std::cos(y * 0.1), double(x) / COLUMNS, double(y) / ROWS,
                         -0.005 * std::cos(x * 0.1), 0.005 * std::sin(y * 0.1));
    for (int y = 0; y < ROWS; ++y) {
        std::fprintf(file, "usemtl %s\n", y % 2 ? "odd" : "even");
        for (int x = 0; x < COLUMNS; ++x) {
            // OBJ indices start at 1, and each vertex has one position, one texture coordinate and
            // one normal, so one index serves all three. a is the cell's corner, b the next one
            // along the row, and c and d the pair a row above; for y = 0 and x = 0 they are a = 1,
            // b = 2, c = 252 and d = 253.
            const int a = y * (COLUMNS + 1) + x + 1, b = a + 1, c = a + COLUMNS + 1, d = c + 1;
            std::fprintf(file, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, d, d, d);
            std::fprintf(file, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, d, d, d, c, c, c);
        }
    }
    std::fclose(file);
}

void BM_load_obj_file(benchmark::State& state) {
    static const grid_model model;
    int vertices = 0;
    for (auto _ : state) {
        model_mesh mesh;
        load_obj_file(model.path, mesh);
        vertices = mesh.vertex_count;
        benchmark::DoNotOptimize(mesh.tangents.data());
    }
    state.counters["faces_per_second"] =
        benchmark::Counter(double(FACES * int64_t(state.iterations())), benchmark::Counter::kIsRate);
    state.counters["vertices"] = vertices;
    state.SetItemsProcessed(FACES * int64_t(state.iterations()));
}
BENCHMARK(BM_load_obj_file)->Unit(benchmark::kMillisecond);

}  // namespace
