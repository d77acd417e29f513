// The position update of every solar-system body for a new time: the CPU time a frame spends on the
// scene's bodies while the time runs, and a frame whose time moved by less than 0.01 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/current_time.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "formats/paths.h"
#include "solar/planet_orbits.h"
#include "solar/planets.h"
#include "solar/satellites.h"
#include "solar/solar_system_positions.h"
#include "solar/sun.h"

namespace {

constexpr int SATELLITE_COUNT = 30;
const char* const parents[] = {"PLNT_EARTH",  "PLNT_MARS",    "PLNT_JUPITER", "PLNT_SATURN",
                               "PLNT_URANUS", "PLNT_NEPTUNE", "PLNT_PLUTO"};

// The Moon, Charon and their kin on Laplace planes about the other planets.
void write_satellites(const std::filesystem::path& path) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return;
    std::fprintf(out, "SAT_E_MOON: PLNT_EARTH, , , , 1738, 1738, 1736, ORBIT_MOON, 2451545, 384400, 0.0554, "
                      "318.15, 135.27, 5.16, 125.08, 13.176358, 27.322, 5.997, 18.6\n");
    std::fprintf(out,
                 "SAT_P_CHARON: PLNT_PLUTO, , , , 606, 606, 606, ORBIT_ECLIPTIC, 2451545, 19591, 0.0002, "
                 "71.3, 147.8, 119.6, 223, 56.3625, 6.387, 120, 240\n");
    for (int k = 2; k < SATELLITE_COUNT; ++k)
        std::fprintf(
            out,
            "SAT_BENCH_%d: %s, , , , 100, 100, 100, ORBIT_LAPLACE, 2450464.5, %d, 0.01, 192.4, %d, 0.2, "
            "63.5, %g, 7, 63.5, 132.6, 268.1, 64.5, 0.06\n",
            k, parents[1 + k % 6], 100000 + 37000 * k, 17 * k, 500.0 / k);
    std::fclose(out);
}

struct loaded_bodies {
    loaded_bodies() {
        const std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("kovalu_bench_satellites_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        write_satellites(d / "satellites.dat");
        init_sun_object();
        load_planets();
        normalise_planet_elements();
        directory_slot data;
        set_directory(data, d.string());
        load_satellites(data);
        std::filesystem::remove_all(d);
        install_position_update();
        set_current_jd(2460000.5);
    }
};

void ensure_loaded() {
    static const loaded_bodies bodies;
}

// The time runs by a minute per frame: rotation models, Sun, planets and satellites all move.
void BM_FrameWithTheTimeRunning(benchmark::State& state) {
    ensure_loaded();
    double jd = 2460000.5;
    for (auto _ : state) {
        jd += 1.0 / 1440;
        set_pending_jd(jd);
        update_positions_if_time_changed();
    }
    state.SetItemsProcessed(state.iterations() * (1 + PLANET_COUNT + satellite_count()));
    state.counters["bodies"] = 1 + PLANET_COUNT + satellite_count();
}
BENCHMARK(BM_FrameWithTheTimeRunning);

// The positions alone, forced, at a new time.
void BM_PositionUpdateOfEveryBody(benchmark::State& state) {
    ensure_loaded();
    double jd = 2460000.5;
    for (auto _ : state) update_solar_system_positions(jd += 1.0 / 1440, true);
    state.SetItemsProcessed(state.iterations() * (1 + PLANET_COUNT + satellite_count()));
}
BENCHMARK(BM_PositionUpdateOfEveryBody);

// Time steps below 0.01 s leave planets, satellites and rotation models as they are.
void BM_FrameWithinTheThreshold(benchmark::State& state) {
    ensure_loaded();
    const double jd = 2461000.5;
    set_current_jd(jd);
    bool odd = false;
    for (auto _ : state) {
        set_pending_jd(jd + ((odd = !odd) ? 0.004 : 0.0) / 86400);
        update_positions_if_time_changed();
    }
}
BENCHMARK(BM_FrameWithinTheThreshold);

}  // namespace
