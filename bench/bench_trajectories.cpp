#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/planet_tables.h"
#include "formats/paths.h"
#include "solar/planet_trajectories.h"
#include "solar/sun.h"
#include "solar/trajectory.h"

namespace {

constexpr double FIRST_JD = 2378496.5;  // 1800
constexpr double YEARS = 400;
constexpr double LAST_JD = FIRST_JD + YEARS * 365.25;

// Segment lengths (days) of the Sun's file and of each body's, shorter for the faster bodies.
constexpr double sun_span = 16;
constexpr double body_spans[PLANET_COUNT] = {4, 8, 4, 8, 32, 64, 128, 128, 128};

// A circle of radius a AU and period p days, km.
std::vector<trajectory_segment> circular_track(double a, double period, double span) {
    const double r = a * AU_IN_M / 1000;
    std::vector<trajectory_segment> segments;
    for (double start = FIRST_JD; start < LAST_JD; start += span) {
        trajectory_segment s;
        for (int k = 0; k < 4; ++k) {
            s.t[k] = start + span * k / 3;
            const double angle = 2 * M_PI * (s.t[k] - FIRST_JD) / period;
            s.x[k] = r * std::cos(angle);
            s.y[k] = r * std::sin(angle);
            s.z[k] = r * 0.01 * std::sin(angle);
        }
        segments.push_back(s);
    }
    return segments;
}

void write_track(const std::filesystem::path& path, const std::vector<trajectory_segment>& segments) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return;
    std::fwrite(segments.data(), sizeof(trajectory_segment), segments.size(), out);
    std::fclose(out);
}

// Removes the generated files when the program ends.
struct scratch {
    std::filesystem::path path;
    ~scratch() { std::filesystem::remove_all(path); }
};

// The Sun's and the nine bodies' files over 400 years, written once into a directory of their own.
const std::filesystem::path& generated_set(size_t& records) {
    static size_t count = 0;
    static const scratch directory{[] {
        const std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("kovalu_bench_ppi_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        const auto sun = circular_track(0.005, 4332.6, sun_span);
        write_track(d / "Sun.ppi", sun);
        count = sun.size();
        for (int i = 0; i < PLANET_COUNT; ++i) {
            const double a = 0.4 * std::pow(1.8, i);
            const auto track = circular_track(a, 365.25 * std::pow(a, 1.5), body_spans[i]);
            write_track(d / planet_trajectory_files[i], track);
            count += track.size();
        }
        return d;
    }()};
    records = count;
    return directory.path;
}

// One lookup at a new date per iteration over a 400-year trajectory of 4-day segments.
void BM_interp_trajectory_point(benchmark::State& state) {
    kvl_trajectory trajectory;
    trajectory.segments = circular_track(1, 365.25, 4);
    for (trajectory_segment& s : trajectory.segments) s.scale(KM_IN_PC_EXACT);
    resample_trajectory(trajectory, 100);
    trajectory.loaded = true;
    double jd = FIRST_JD;
    const double step = 0.6180339887 * 365.25 * 7;  // far from the segment length: every lookup searches
    for (auto _ : state) {
        benchmark::DoNotOptimize(interp_trajectory_point(trajectory, jd));
        jd += step;
        if (jd > LAST_JD) jd -= LAST_JD - FIRST_JD;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_interp_trajectory_point);

// The Sun's and the planets' trajectory files as the start-up loading reads them, per record.
void BM_load_400_year_trajectories(benchmark::State& state) {
    size_t records = 0;
    const std::filesystem::path& directory = generated_set(records);
    const directory_slot saved = directories[DIR_DATA];
    set_directory(directories[DIR_DATA], directory.string());
    for (auto _ : state) {
        load_sun_trajectory(make_path(directories[DIR_DATA], "Sun.ppi"));
        load_planet_trajectories();
        benchmark::DoNotOptimize(planet_trajectories[0].segments.data());
    }
    directories[DIR_DATA] = saved;
    if (!sun_trajectory.loaded || !planet_trajectories[PLANET_COUNT - 1].loaded)
        state.SkipWithError("the generated files did not load");
    state.SetItemsProcessed(int64_t(state.iterations() * records));
    state.counters["records"] = double(records);
    state.counters["MB"] = double(records * sizeof(trajectory_segment)) / 1e6;
}
BENCHMARK(BM_load_400_year_trajectories)->Unit(benchmark::kMillisecond);

}  // namespace
