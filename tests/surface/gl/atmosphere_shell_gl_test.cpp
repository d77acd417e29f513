// The shell drawn over a planet seen from three radii: the limb glows blue against black space.
#include "support/gl_test_context.h"
#include "surface/atmosphere_shell.h"
#include "surface/atmospheric_scattering.h"

namespace {

constexpr int size = 128;

class AtmosphereShellDrawing : public gl_test {
  protected:
    void SetUp() override {
        gl_test::SetUp();
        square_view(size, 0.5, 1, 10);
        const float light[4] = {1, 0, 0.3f, 0};  // the Sun to the right
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        set_atmosphere_work(nullptr);
    }
};

TEST_F(AtmosphereShellDrawing, LimbGlowsBlueFromThreeRadii) {
    // A deep air (scale height a hundredth of the radius, the same optical depth as the Earth's) so
    // that the band is a few pixels wide.
    const double R = 6378136.6, H = R / 100;
    const atmosphere air{R, H, 2.69e25 * 8000 / H, 6.0, 6.0};
    glTranslated(0, 0, -3);
    draw_atmosphere_shell(air, 1, false);
    // The planet's limb is 1 / sqrt(8) of the half-width from the centre, at distance 3 and near plane 1.
    const double limb = std::tan(std::asin(1.0 / 3)) / 0.5 * size / 2;
    rgba brightest;
    for (int x = int(size / 2 + limb) - 2; x < size; ++x) {
        const rgba c = pixel_at(x, size / 2);
        if (c.r + c.g + c.b > brightest.r + brightest.g + brightest.b) brightest = c;
    }
    EXPECT_GT(brightest.b, 20) << brightest;
    EXPECT_GT(brightest.b, brightest.r) << brightest;
    EXPECT_EQ(pixel_at(size - 2, size - 2), (rgba{0, 0, 0, 255}));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(AtmosphereShellDrawing, NothingFromInsideThePlanet) {
    const atmosphere air{6378136.6, 8000, 2.69e25, 6.0, 6.0};
    glTranslated(0, 0, -0.5);
    draw_atmosphere_shell(air, 1, false);
    EXPECT_EQ(pixel_at(size / 2, size / 2), (rgba{0, 0, 0, 255}));
}

}  // namespace
