// The orbit curves at a new time: the full update of every planet, satellite and minor-body curve
// (what setting the time costs), and the periodic resampling of the planet and satellite curves.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/current_time.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "core/small_body_records.h"
#include "core/space_curves.h"
#include "formats/paths.h"
#include "gfx/ui_strings.h"
#include "solar/orbit_curves.h"
#include "solar/planet_orbits.h"
#include "solar/planets.h"
#include "solar/satellites.h"
#include "solar/solar_system_positions.h"
#include "solar/sun.h"

namespace {

// The Moon plus 29 generated satellites; BM_UpdateOrbitSamples counts 100 samples for each of
// them.
constexpr int SATELLITE_COUNT = 30;
constexpr int SMALL_OBJECT_COUNT = 300;

// The Moon and satellites on Laplace planes about the outer planets.
void write_satellites(const std::filesystem::path& path) {
    // If the file cannot be created, nothing is written and the function just returns.
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    std::fprintf(out, "SAT_E_MOON: PLNT_EARTH, , , , 1738, 1738, 1736, ORBIT_MOON, 2451545, 384400, 0.0554, "
                      "318.15, 135.27, 5.16, 125.08, 13.176358, 27.322, 5.997, 18.6\n");
    // Starting at 1 keeps the total at SATELLITE_COUNT with the Moon's line; the distance grows by
    // 37000 per satellite (k = 1 gives 137000, k = 29 gives 1173000), and the last varying field
    // is 500 / k.
    for (int k = 1; k < SATELLITE_COUNT; ++k)
        std::fprintf(
            out,
            "SAT_BENCH_%d: PLNT_JUPITER, , , , 100, 100, 100, ORBIT_LAPLACE, 2450464.5, %d, 0.01, 192.4, "
            "%d, 0.2, 63.5, %g, 7, 63.5, 132.6, 268.1, 64.5, 0.06\n",
            k, 100000 + 37000 * k, 17 * k, 500.0 / k);
    std::fclose(out);
}

// Named minor bodies, a tenth of them on hyperbolas.
void add_small_objects() {
    for (int i = 0; i < SMALL_OBJECT_COUNT; ++i) {
        small_object body;
        body.key = "SO_BENCH_" + std::to_string(i);
        // Every tenth body (i = 0, 10, ..., 290, so 30 of the 300) gets e = 1.5, a hyperbola; the
        // others rise from 0.052 at i = 1 to 0.648 at i = 299.
        const double e = i % 10 == 0 ? 1.5 : 0.05 + 0.002 * i;
        make_orbit_elements(body.orbit, 2451545, 2 + 0.1 * i, e, i, 0.2, 3.0 * i, 0.1 * i, 7.0 * i);
        small_objects.append(body, body.key);
        // Registers a "key:text" string item with the body's key as its own text.
        set_string_item(body.key + ":" + body.key);
    }
}

struct loaded_curves {
    loaded_curves() {
        // The process id in the directory name keeps concurrent runs from sharing one scratch
        // directory.
        const std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("kovalu_bench_orbits_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        write_satellites(d / "satellites.dat");
        init_sun_object();
        load_planets();
        normalise_planet_elements();
        init_planet_orbits();
        directory_slot data;
        set_directory(data, d.string());
        load_satellites(data);
        init_satellite_orbits();
        // The directory is removed only after load_satellites has read the file.
        std::filesystem::remove_all(d);
        add_small_objects();
        build_small_object_orbits();
        install_position_update();
        // The date is set only after every curve source and the position update are in place.
        set_current_jd(2460000.5);
    }
};

size_t point_count() {
    size_t n = 0;
    for (const space_curve& c : space_curves) n += c.points.size();
    return n;
}

void ensure_loaded() {
    // Built once on first use, so both benchmarks share one loaded state.
    static const loaded_curves curves;
}

void BM_FullOrbitCurveUpdate(benchmark::State& state) {
    ensure_loaded();
    double jd = 2460000.5;
    // The date advances one day per call (the first call sees 2460001.5), so no update repeats an
    // earlier time.
    for (auto _ : state) update_orbit_curves(jd += 1);
    // Items are the point count after the loop, taken once for every iteration.
    state.SetItemsProcessed(int64_t(state.iterations() * point_count()));
    state.counters["curves"] = double(space_curves.size());
    state.counters["points"] = double(point_count());
}
BENCHMARK(BM_FullOrbitCurveUpdate);

void BM_UpdateOrbitSamples(benchmark::State& state) {
    ensure_loaded();
    for (auto _ : state) update_orbit_samples();
    // Items are taken as 2000 samples per planet and 100 per satellite for each call.
    state.SetItemsProcessed(int64_t(state.iterations() * (PLANET_COUNT * 2000 + SATELLITE_COUNT * 100)));
}
BENCHMARK(BM_UpdateOrbitSamples);

}  // namespace
