// The total solar eclipse of 2024-04-08 from the core's ephemerides, drawn over a white Earth: the
// darkest pixel lies where the published greatest eclipse is, 25.29 N 104.14 W.
#include <GL/glew.h>
#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/earth_rotation.h"
#include "core/moon_series.h"
#include "formats/modes.h"
#include "gfx/kvl_draw_struct.h"
#include "support/gl_test_context.h"
#include "surface/eclipse_shadows.h"

namespace {

constexpr int size = 256;
constexpr double DEG = M_PI / 180;
constexpr double GREATEST_ECLIPSE_TT =
    2460409.5 + (18 + 17 / 60.0 + 20 / 3600.0) / 24 - 1;  // 2024-04-08 18:17:20 TT
constexpr double EARTH_KM = 6378.137, EARTH_FLATTENING = 1 / 298.257, MOON_KM = 1737.4, SUN_KM = 696000;

class Eclipse2024 : public gl_test {
  protected:
    vector3<double> sun, earth, moon;
    matrix3<double> body;  // scene axes to the Earth's body frame

    void SetUp() override {
        gl_test::SetUp();
        const double jd = GREATEST_ECLIPSE_TT;
        sun = sun_position;
        const vector3<double> barycentre = planet_position(2, jd);
        const vector3<double> offset = moon_position_ecliptic(jd) * KM_IN_PC_EXACT;
        earth = barycentre - offset * MOON_MASS_FRACTION;
        moon = earth + offset;
        matrix3<double> ecliptic_to_equator = ecliptic_matrix.transposed();
        for (double& v : ecliptic_to_equator.m) v /= double(AU_IN_PC);
        body = earth_orientation(jd).body * ecliptic_to_equator;
    }
};

TEST_F(Eclipse2024, TheShadowFallsOnTheGreatestEclipseAndIsDrawnThere) {
    const double R = EARTH_KM * KM_IN_PC_EXACT;
    body_shadow_args a;
    a.T = a.T_shown = earth;
    a.R = a.R_shown = R;
    a.body_matrix = body;
    a.pole = body.row(2);
    a.flattening = EARTH_FLATTENING;
    a.O = moon;
    a.Ro = MOON_KM * KM_IN_PC_EXACT;
    a.S = sun;
    a.Rs = SUN_KM * KM_IN_PC_EXACT;
    const shadow_cones cones = calc_shadow_cones(a.T, a.R, a.O, a.Ro, a.S, a.Rs);
    ASSERT_TRUE(cones.valid);

    // The eye 8 Earth radii sunward of the Earth, looking along the shadow axis.
    const vector3<double> eye = earth - cones.axis * (8 * R);
    kvl_draw_struct context;
    context.main_mode = MODE_MAIN_SPACE;
    context.eye_position = eye;
    draw_offscreen(size, size);
    clear_to(1, 1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.15, 0.15, -0.15, 0.15, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    // Eye axes: x along e2, y along e1, looking along the axis; then the body frame scaled to R.
    const vector3<double> ex = cones.e2, ey = cones.e1, ez = -cones.axis;
    const matrix3<double> world_to_eye{{ex.x, ex.y, ex.z, ey.x, ey.y, ey.z, ez.x, ez.y, ez.z}};
    const matrix3<double> body_to_eye = world_to_eye * body.transposed();
    double m[16] = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[4 * c + r] = body_to_eye(r, c);
    m[14] = -8;
    m[15] = 1;
    glLoadMatrixd(m);
    draw_body_shadow(context, a);

    // The greatest eclipse's point projected.
    const double lat = 25.29 * DEG, lon = -104.14 * DEG;
    const double geocentric = std::atan(std::tan(lat) * (1 - EARTH_FLATTENING) * (1 - EARTH_FLATTENING));
    const vector3<double> b{std::cos(geocentric) * std::cos(lon), std::cos(geocentric) * std::sin(lon),
                            std::sin(geocentric)};
    const vector3<double> p = body_to_eye * b + vector3<double>{0, 0, -8};
    const double px = (1 - p.x / p.z / 0.15) * size / 2, py = (1 - p.y / p.z / 0.15) * size / 2;

    const image im = read_rgba(0, 0, size, size);
    auto grey = [&](int x, int y) {
        const unsigned char* q = &im.data[size_t(4 * (y * size + x))];
        return q[0] + q[1] + q[2];
    };
    int darkest = 1000;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) darkest = std::min(darkest, grey(x, y));
    EXPECT_LT(darkest, 30);
    double sx = 0, sy = 0, count = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (grey(x, y) <= darkest + 10) sx += x + 0.5, sy += y + 0.5, ++count;
    // One pixel is about 60 km here.
    EXPECT_NEAR(sx / count, px, 3);
    EXPECT_NEAR(sy / count, py, 3);

    // And the shadow's axis meets the Earth there, within about 70 km.
    const vector3<double> w = cones.penumbra_apex - earth;
    const auto stretch = [&](const vector3<double>& v) {
        return v + a.pole * (dot(a.pole, v) * EARTH_FLATTENING / (1 - EARTH_FLATTENING));
    };
    const vector3<double> s = stretch(cones.axis), q = stretch(w);
    const double qa = s.norm2(), qb = 2 * dot(q, s), qc = q.norm2() - R * R;
    ASSERT_GE(qb * qb - 4 * qa * qc, 0);
    const vector3<double> centre =
        cones.penumbra_apex + cones.axis * ((-qb - std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa));
    // Geodetic place of the point (ERFA, WGS 84) and its distance from the published one.
    const vector3<double> b_centre = body * (centre - earth) * (1 / KM_IN_PC_EXACT * 1000);
    double xyz[3] = {b_centre.x, b_centre.y, b_centre.z}, elong = 0, phi = 0, height = 0;
    ASSERT_EQ(eraGc2gd(1, xyz, &elong, &phi, &height), 0);
    EXPECT_NEAR(height, 0, 2000);
    const double published_lat = 25.29 * DEG, published_lon = -104.14 * DEG;
    const double gap_km =
        6371 * std::acos(std::sin(phi) * std::sin(published_lat) +
                         std::cos(phi) * std::cos(published_lat) * std::cos(elong - published_lon));
    EXPECT_LT(gap_km, 100) << phi / DEG << " " << elong / DEG;
}

}  // namespace
