#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/emb_series.h"
#include "core/frame_rotations.h"
#include "core/moon_series.h"
#include "support/vector_checks.h"

namespace {

constexpr double KM_PER_AU = ERFA_DAU / 1000;

vector3<double> erfa_moon_km(double jd) {
    double pv[2][3];
    eraMoon98(jd, 0, pv);
    return vector3<double>{pv[0][0], pv[0][1], pv[0][2]} * KM_PER_AU;
}

TEST(LunarSeries, J2000AnchorInTheEclipticOfDate) {
    const vector3<double> p = lea406_moon_series(2451545.0);
    const double r = p.norm();
    EXPECT_NEAR(r, 402448.8, 0.1);
    double longitude = std::atan2(p.y, p.x) / DEG_TO_RAD;
    if (longitude < 0) longitude += 360;
    EXPECT_NEAR(longitude, 223.319, 0.0005);
    EXPECT_NEAR(std::asin(p.z / r) / DEG_TO_RAD, 5.171, 0.0005);
}

// eraMoon98 (GCRS) against the series carried to the J2000 equator, 1000 to 2100 AD. eraMoon98's own
// truncation scatters by up to about 20 arcseconds and 16 km, so each century's RMS difference is held
// to 5 arcseconds and 5 km, the worst single difference to that scatter, and the distance to no bias.
TEST(LunarSeries, WithinFiveArcsecondsAndFiveKilometresOfErfa) {
    for (double year = 1000; year < 2100; year += 100) {
        double angle2 = 0, distance2 = 0, bias = 0, worst_angle = 0, worst_distance = 0;
        int samples = 0;
        const double first = 2451545 + (year - 2000) * 365.25;
        for (double jd = first; jd < first + 36525; jd += 9.137, ++samples) {
            const vector3<double> ours = moon_position_j2000(jd), reference = erfa_moon_km(jd);
            const double angle = separation_arcsec(ours, reference),
                         distance = ours.norm() - reference.norm();
            angle2 += angle * angle;
            distance2 += distance * distance;
            bias += distance;
            worst_angle = std::max(worst_angle, angle);
            worst_distance = std::max(worst_distance, std::abs(distance));
        }
        EXPECT_LT(std::sqrt(angle2 / samples), 5.0) << year;
        EXPECT_LT(std::sqrt(distance2 / samples), 5.0) << year;
        EXPECT_LT(std::abs(bias / samples), 0.5) << year;
        EXPECT_LT(worst_angle, 25.0) << year;
        EXPECT_LT(worst_distance, 20.0) << year;
    }
}

TEST(LunarSeries, FramesChainAsRotations) {
    for (double jd : {1721058.0, 2451545.0, 2460000.5, 2816787.5}) {
        const vector3<double> of_date = lea406_moon_series(jd);
        const vector3<double> equatorial = moon_equatorial_of_date(jd), j2000 = moon_position_j2000(jd),
                              ecliptic = moon_position_ecliptic(jd);
        EXPECT_NEAR(equatorial.norm(), of_date.norm(), 1e-8);
        EXPECT_NEAR(j2000.norm(), of_date.norm(), 1e-8);
        EXPECT_NEAR(ecliptic.norm(), of_date.norm(), 1e-8);
        // The J2000 ecliptic is the J2000 equator turned about x by 84381.412 arcseconds.
        const double eps = 84381.412 / ERFA_DR2AS;
        EXPECT_NEAR(ecliptic.x, j2000.x, 1e-9);
        EXPECT_NEAR(ecliptic.y, std::cos(eps) * j2000.y + std::sin(eps) * j2000.z, 1e-8);
    }
    // At J2000 itself the ecliptic of date and the J2000 ecliptic coincide.
    EXPECT_LT((moon_position_ecliptic(2451545.0) - lea406_moon_series(2451545.0)).norm(), 1e-8);
}

// The barycentre of eraEpv00's Earth and eraMoon98's Moon (mass ratio 81.30057), in ICRS axes.
vector3<double> erfa_emb_au(double jd) {
    double heliocentric[2][3], barycentric[2][3], moon[2][3];
    eraEpv00(jd, 0, heliocentric, barycentric);
    eraMoon98(jd, 0, moon);
    const double share = 1 / (1 + 81.30057);
    return {heliocentric[0][0] + share * moon[0][0], heliocentric[0][1] + share * moon[0][1],
            heliocentric[0][2] + share * moon[0][2]};
}

TEST(BarycentreSeries, J2000Anchor) {
    const vector3<double> p = emb_position_series(2451545.0);
    EXPECT_NEAR(p.x, -0.1771590, 1e-6);
    EXPECT_NEAR(p.y, 0.9672193, 1e-6);
    EXPECT_NEAR(p.z, -0.0000010, 1e-6);
    EXPECT_NEAR(p.norm(), 0.98331, 5e-6);
}

TEST(BarycentreSeries, WithinOneArcsecondOfErfa1900To2100) {
    const matrix3<double> ecliptic_to_icrs = frame_r1(-84381.406 / ERFA_DR2AS);
    for (double jd = 2415020.5; jd <= 2488069.5; jd += 61.3) {
        const vector3<double> ours = ecliptic_to_icrs * emb_position_series(jd), reference = erfa_emb_au(jd);
        EXPECT_LT(separation_arcsec(ours, reference), 1.0) << jd;
        EXPECT_LT(std::abs(ours.norm() - reference.norm()), 1e-7) << jd;
    }
}

// Far from J2000 the series' eccentricity grows past 1; held elements keep an Earth-like orbit on
// which the barycentre still goes round once a year, out to the ends of the clock's span.
TEST(BarycentreSeries, StaysOnAnEarthLikeOrbitAtAnyDate) {
    std::vector<double> dates = {-1e9, 1e9, 4e7, -2.3e7, 2451545 + 1.4e7, 2451545 - 1.4e7, 2451545 + 1.2e7};
    for (int i = 0; i <= 400; ++i) dates.push_back(-1e9 + 5e6 * i + 0.37 * i);
    for (double jd : dates) {
        const vector3<double> p = emb_position_series(jd), later = emb_position_series(jd + 182.6);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << jd;
        EXPECT_GT(p.norm(), 0.97) << jd;
        EXPECT_LT(p.norm(), 1.03) << jd;
        EXPECT_LT(dot(p, later) / (p.norm() * later.norm()), -0.99) << jd;  // half a year: the far side
    }
}

std::vector<std::string> lines_of(const char* path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SeriesDumps, TablesOfTheLunarAndBarycentreSeries) {
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    dump_lea406_test();
    dump_dea431_test();
    const std::vector<std::string> lunar = lines_of("LEA_406b_test.txt"),
                                   barycentre = lines_of("DEA431_test.txt");
    std::remove("LEA_406b_test.txt");
    std::remove("DEA431_test.txt");
    ASSERT_EQ(chdir(previous), 0);

    ASSERT_EQ(lunar.size(), 11u);
    EXPECT_EQ(lunar.front().substr(0, 17), "  625673.50000000");
    EXPECT_EQ(lunar.back().substr(0, 17), " 2816787.50000000");  // the last step stops at 3000 AD
    ASSERT_EQ(barycentre.size(), 30u);                           // offsets -5478640 + k 365250 up to 5478640
    double offset = 1, x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(barycentre[15].c_str(), "%lf %lf %lf %lf", &offset, &x, &y, &z), 4);
    EXPECT_EQ(offset, 110);
    const vector3<double> reference = erfa_emb_au(2451545.0 + 110);
    EXPECT_LT((vector3<double>{x, y, z} - reference).norm(), 1e-6);
}

}  // namespace
