/*
 * Times the loading of a location file of 1,000 sites with Japanese as the language. A JSON file,
 * written once on first use and removed at exit, is loaded after each call to
 * start_location_files, and the items counted are the sites held after the last load, once per
 * iteration.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "scene/locations.h"

namespace {

// A location file of 1,000 sites in ten groups, every member present, labels in three languages.
// Removed at exit.
struct location_file {
    std::string path = "/tmp/kvl_bench_locations_" + std::to_string(getpid()) + ".json";
    location_file();
    ~location_file() { std::remove(path.c_str()); }
};

location_file::location_file() {
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("{\n", file);
    for (int g = 0; g < 10; ++g) {
        std::fprintf(file, "  \"Group%d\": [\n", g);
        for (int i = 0; i < 100; ++i) {
            // n runs from 0 to 999 across the groups, and the positions spread it over about -175
            // to 175 and -85 to 85; site 500, for example, sits at 0, 0.
            const int n = g * 100 + i;
            std::fprintf(file,
                         "    {\"Key\": \"SITE_%04d\", \"Pos\": [%.4f, %.4f], \"EllipsoidalHeight\": %d, "
                         "\"TimeDelta\": %d, \"Labels\": [\"en:Site %d\", \"ja:地点%d\", \"Site %d\"], "
                         "\"SkylineDay\": [\"site_%04d_day.png\", 12, %d], \"SkylineNight\": "
                         "[\"site_%04d_night.png\", 10, %d], \"SkylineAreaRadius\": %d}%s\n",
                         n, n * 0.35 - 175, n * 0.17 - 85, n % 3000, n % 25 - 12, n, n, n, n, n % 360, n,
                         n % 360, n % 50, i + 1 < 100 ? "," : "");
        }
        // The comma is left out after the last group and the last site, as JSON requires.
        std::fprintf(file, "  ]%s\n", g + 1 < 10 ? "," : "");
    }
    std::fputs("}\n", file);
    std::fclose(file);
}

void BM_load_location_file(benchmark::State& state) {
    static const location_file sites;
    for (auto _ : state) {
        start_location_files();
        load_location_file(sites.path, "ja");
        benchmark::DoNotOptimize(location_count());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * location_count());
}
BENCHMARK(BM_load_location_file)->Unit(benchmark::kMillisecond);

}  // namespace
