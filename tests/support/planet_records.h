#pragma once
// The planets' records, positions, velocities and their date, put back as they were when the guard
// goes, for a test that places the planets itself.
#include <algorithm>
#include <iterator>
#include <vector>

#include "core/planet_positions.h"
#include "core/planet_records.h"

class planet_records_guard {
  public:
    planet_records_guard() {
        std::copy(std::begin(planet_positions), std::end(planet_positions), positions_);
        std::copy(std::begin(planet_velocities), std::end(planet_velocities), velocities_);
    }
    ~planet_records_guard() {
        planets = records_;
        std::copy(std::begin(positions_), std::end(positions_), planet_positions);
        std::copy(std::begin(velocities_), std::end(velocities_), planet_velocities);
        planet_position_jd = jd_;
    }
    planet_records_guard(const planet_records_guard&) = delete;
    planet_records_guard& operator=(const planet_records_guard&) = delete;

  private:
    std::vector<planet> records_ = planets;
    vector3<double> positions_[PLANET_COUNT];
    vector3<double> velocities_[PLANET_COUNT];
    double jd_ = planet_position_jd;
};

// `count` planet records, spheres of `radius_km` (km) of which only `turning` has a rotation entry (0).
inline void set_plain_planets(int count, double radius_km, int turning = -1) {
    planets.assign(size_t(count), planet{});
    for (planet& p : planets) p.radius = radius_km;
    if (turning >= 0 && turning < count) planets[size_t(turning)].rotation = 0;
}
