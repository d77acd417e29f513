#include "ui/inertia.h"

#include <gtest/gtest.h>

#include <cmath>

#include "formats/settings.h"

namespace {

constexpr float dt = 0.005f;

// With no target a spin runs down by 1 - 5 x friction x dt / mass per tick: 1.875 % with the defaults.
TEST(SpinInertia, ACoastingSpinDecaysByTheFrictionFactorPerTick) {
    spin_inertia spin;
    spin.omega = {0, 2, 0};
    for (int tick = 0; tick < 3; ++tick) {
        const float before = spin.omega.y;
        const float angle = spin.step(dt, {});
        EXPECT_NEAR(spin.omega.y / before, 0.98125f, 1e-6f);
        EXPECT_NEAR(angle, dt * spin.omega.y, 1e-9f);
    }
    // The step rotation turns about the spin axis by the angle.
    EXPECT_NEAR(spin.step_rotation.y, std::sin(dt * spin.omega.y / 2), 1e-9f);
    EXPECT_NEAR(spin.step_rotation.w, std::cos(dt * spin.omega.y / 2), 1e-9f);
}

TEST(SpinInertia, ASpinBelowTheThresholdStepsTheIdentity) {
    spin_inertia spin;
    spin.omega = {1e-9f, 0, 0};
    EXPECT_EQ(spin.step(dt, {}), 0.0f);
    EXPECT_EQ(spin.step_rotation, (quaternion<float>{}));
    spin.mass = 0;  // a settings file's zero mass leaves the velocity alone
    spin.omega = {0, 0, 3};
    spin.step(dt, {1, 1, 1});
    EXPECT_EQ(spin.omega, (vector3<float>{0, 0, 3}));
}

// A lever pushed toward a target, then released: it acts only while |velocity| > 1e-4, so it goes
// quiet before its velocity reaches 0.
TEST(LeverInertia, ALeverStopsActingAtTheVelocityFloor) {
    lever_inertia lever{.velocity = 0, .mass = 2, .friction = 10};
    EXPECT_TRUE(step_lever(lever, 10, dt));
    EXPECT_FLOAT_EQ(lever.velocity, 0.5f * 10 * dt);
    EXPECT_FLOAT_EQ(lever.step, dt * lever.velocity);
    int ticks = 0;
    while (step_lever(lever, 0, dt) && ticks < 100000) ++ticks;
    EXPECT_LE(std::abs(lever.velocity), 1e-4f);
    EXPECT_GT(std::abs(lever.velocity), 0.0f);
    EXPECT_GT(ticks, 0);
}

TEST(Inertia, TheSettingsGiveEveryRecordItsMassAndFriction) {
    const kvl_settings saved = global_settings;
    global_settings.inertia.trackball_mass = 3;
    global_settings.inertia.zoom_lever_friction = 7;
    global_settings.inertia.plnt_trackball_mass = 5;
    apply_inertia_settings();
    EXPECT_EQ(head_spin_inertia.mass, 3);
    EXPECT_EQ(observer_spin_inertia.friction, 1.5f);
    EXPECT_EQ(space_zoom_lever.friction, 7);
    EXPECT_EQ(plnt_zoom_lever.mass, 2);
    EXPECT_EQ(plnt_altitude_lever.mass, 5);
    EXPECT_EQ(plnt_azimuth_lever.friction, 8);
    global_settings = saved;
    apply_inertia_settings();
}

}  // namespace
