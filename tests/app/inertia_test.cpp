/*
 * Checks one step of the one-dimensional inertia update against worked numbers, and checks that
 * the shared inertia records take their masses and frictions from the global settings.
 */
#include "app/inertia.h"

#include <gtest/gtest.h>

#include "formats/settings.h"

namespace {

TEST(Inertia, AStepAddsTheForceLessFrictionOverTheMass) {
    inertia_1d lever{0, 2, 1, 0};
    // Force 4 over mass 2 for 0.5 gives velocity 1 and a step of 0.5. Coasting, friction 1 times
    // velocity 1 over mass 2 takes off 0.25, and the displacement is that step's 0.75 × 0.5, not a
    // running total.
    step_inertia(lever, 4, 0.5f);
    EXPECT_FLOAT_EQ(lever.velocity, 1);
    EXPECT_FLOAT_EQ(lever.displacement, 0.5f);
    step_inertia(lever, 0, 0.5f);  // coasting
    EXPECT_FLOAT_EQ(lever.velocity, 0.75f);
    EXPECT_FLOAT_EQ(lever.displacement, 0.375f);

    inertia_1d massless{0.5f, 0, 1, 0};
    step_inertia(massless, 4, 0.5f);
    EXPECT_FLOAT_EQ(massless.velocity, 0.5f) << "a mass of 0 leaves the velocity";
    EXPECT_FLOAT_EQ(massless.displacement, 0.25f);
}

TEST(Inertia, RecordsStartAtRestAndTakeTheirSettings) {
    EXPECT_EQ(zoom_lever_inertia[1].mass, 1);
    EXPECT_EQ(trackball_inertia[0].friction, 0);
    global_settings.inertia.zoom_lever_mass = 3;
    global_settings.inertia.plnt_trackball_friction = 7;
    global_settings.inertia.trackball_mass = 5;
    apply_inertia_settings();
    EXPECT_EQ(zoom_lever_inertia[1].mass, 3);
    EXPECT_EQ(zoom_lever_inertia[1].friction, kvl_settings{}.inertia.zoom_lever_friction);
    EXPECT_EQ(planetarium_trackball_inertia[0].friction, 7);
    EXPECT_EQ(trackball_inertia[1].mass, 5);
    set_trackball_velocity(1, {1, 2, 3});
    set_trackball_velocity(2, {4, 5, 6});
    EXPECT_EQ(trackball_inertia[1].velocity, (vector3<float>{1, 2, 3}));
    // Defaults back for later tests.
    global_settings = {};
    apply_inertia_settings();
}

}  // namespace
