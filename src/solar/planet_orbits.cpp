/*
 * Sets up the nine bodies' orbits at start-up: converts each table row of mean elements into the
 * anomaly, motion and periapsis that make_orbit_elements takes, and appends one empty curve per
 * body, with its colour key and width, to the curve list.
 */
#include "solar/planet_orbits.h"

#include <cmath>
#include <utility>

#include "core/body_positions.h"
#include "core/planet_tables.h"
#include "core/space_curves.h"
#include "formats/settings.h"

namespace {

// Degrees per day over a^1.5 days: the Gaussian gravitational constant in degrees.
constexpr double GAUSS_MEAN_MOTION = 0.985607669;

}  // namespace

void normalise_planet_elements() {
    for (int i = 0; i < PLANET_COUNT; ++i) {
        const mean_element_row& row = mean_element_rows[i];
        // Mean anomaly is mean longitude minus perihelion longitude; the argument of periapsis
        // below is perihelion longitude minus node.
        const double mean_anomaly = row.mean_longitude - row.perihelion_longitude;
        // a = 1 gives 0.9856 degrees per day, and a = 4 one eighth of that.
        const double mean_motion = GAUSS_MEAN_MOTION / std::pow(row.a, 1.5);
        const double periapsis = row.perihelion_longitude - row.node;
        make_orbit_elements(osculating_orbits[i], MEAN_ELEMENTS_EPOCH, row.a, row.e, mean_anomaly,
                            mean_motion, row.node, row.inclination, periapsis);
    }
}

void init_planet_orbits() {
    for (int i = 0; i < PLANET_COUNT; ++i) {
        space_curve curve;
        curve.owner = kvl_object(OBJECT_PLANET, i, 0, 0);
        // Only Pluto's index takes the dwarf-planet key.
        curve.color_key = i == PLUTO_INDEX ? "OrbitDwarfPlanet" : "OrbitPlanet";
        curve.line_width = global_settings.color.orbit_width;
        add_space_curve(std::move(curve));
    }
}
