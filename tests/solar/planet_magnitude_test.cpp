// Planet magnitudes: each phase curve meets its continuation at the branch points, Pluto has only the
// distance term, the phase angle stops at 179.9 degrees, a plausible Jupiter at opposition, and the
// planets' own terms (Saturn's rings, Uranus' latitudes, Neptune's epoch).
#include <gtest/gtest.h>

#include <cmath>

#include "core/angle_units.h"
#include "core/constants.h"
#include "solar/planet_magnitude.h"

namespace {

constexpr double AU = AU_IN_PC_EXACT;

// The Sun at the origin, the planet r AU away on +x, the observer D AU from the planet at phase a.
planet_magnitude_geometry at_phase(double r, double d, double a_deg) {
    planet_magnitude_geometry g;
    g.planet = {r * AU, 0, 0};
    g.observer = g.planet + vector3<double>{-cos_deg(a_deg), sin_deg(a_deg), 0} * (d * AU);
    return g;
}

}  // namespace

TEST(PlanetMagnitude, EveryBranchMeetsTheNextAtItsBoundary) {
    struct branch {
        int planet;
        double angle;
    };
    const branch branches[] = {{3, 50},  {3, 120}, {4, 12},  {4, 130},
                               {5, 150}, {6, 154}, {7, 133}, {1, 163.7}};
    for (const branch& b : branches) {
        const double below = planet_phase_curve(b.planet, b.angle);
        const double above = planet_phase_curve(b.planet, b.angle + 1e-9);
        EXPECT_NEAR(below, above, 0.01) << "planet " << b.planet << " at " << b.angle;
    }
}

TEST(PlanetMagnitude, PlutoHasOnlyTheDistanceTerm) {
    const planet_magnitude_geometry g = at_phase(39.5, 38.7, 1.2);
    EXPECT_NEAR(planet_magnitude(8, g), 5 * std::log10(39.5 * 38.7), 1e-9);
}

TEST(PlanetMagnitude, PhaseAngleStopsAt179Point9) {
    planet_magnitude_geometry g = at_phase(0.72, 0.28, 180);
    EXPECT_DOUBLE_EQ(planet_phase_angle(g), MAX_PHASE_ANGLE_DEG);
    g = at_phase(0.72, 0.28, 179.95);
    EXPECT_DOUBLE_EQ(planet_phase_angle(g), MAX_PHASE_ANGLE_DEG);
    EXPECT_NEAR(planet_phase_angle(at_phase(1, 1, 60)), 60, 1e-9);
    // The continuations stay finite right up to the clamp.
    for (int planet = 0; planet < 9; ++planet) EXPECT_TRUE(std::isfinite(planet_magnitude(planet, g)));
}

TEST(PlanetMagnitude, JupiterAtOppositionIsAboutMinus2Point7) {
    EXPECT_NEAR(planet_magnitude(4, at_phase(5.2, 4.2, 0)), -2.70, 0.02);
}

TEST(PlanetMagnitude, SaturnRingsBrightenOnlyWithSunAndObserverOnOneSide) {
    const auto geometry = [](double observer_latitude) {
        planet_magnitude_geometry g;
        g.planet = {10 * AU, 0, 0};
        g.sun = g.planet + vector3<double>{-cos_deg(3), 0, sin_deg(3)} * (9.5 * AU);
        g.observer = g.planet + vector3<double>{-cos_deg(3), 0, sin_deg(observer_latitude)} * (8.5 * AU);
        return g;
    };
    // Beside the Sun (phase 0, both 3 degrees up) the rings add their term; below the plane they do not.
    const double distance = 5 * std::log10(9.5 * 8.5);
    const double ring = -1.825 * sin_deg(3) - 0.378 * sin_deg(3);
    EXPECT_NEAR(planet_magnitude(5, geometry(3)), distance - 8.914 + ring, 1e-6);
    const planet_magnitude_geometry below = geometry(-3);
    EXPECT_NEAR(planet_phase_angle(below), 6, 1e-9);
    EXPECT_NEAR(planet_magnitude(5, below), distance - 8.914 + 0.026 * 6, 1e-6);
}

TEST(PlanetMagnitude, NeptuneEpochAndUranusLatitudeTerms) {
    EXPECT_DOUBLE_EQ(neptune_epoch_term(2451545 - 30 * 365.25), -6.89);
    EXPECT_NEAR(neptune_epoch_term(2451545 - 10 * 365.25), -6.89 - 0.054, 1e-9);
    EXPECT_DOUBLE_EQ(neptune_epoch_term(2460000), -7.00);
    // Sun and observer both 30 degrees above Uranus' equator (pole along the Sun's direction tilt).
    planet_magnitude_geometry g = at_phase(19.2, 18.2, 0);
    g.pole = vector3<double>{-sin_deg(30), 0, cos_deg(30)};
    const double l = std::atan(std::tan(30 * DEG_TO_RAD) / 0.9954198564732899) * RAD_TO_DEG;
    EXPECT_NEAR(planet_magnitude(6, g), 5 * std::log10(19.2 * 18.2) + planet_phase_curve(6, 0) - 0.00084 * l,
                1e-6);
}
