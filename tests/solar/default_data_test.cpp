// The default data set of data/ as tools/make_default_data.py builds it, read by the solar readers:
// trajectories against ERFA, the satellites and Ceres' elements. Skipped where the data set has not
// been built (the tests never download its sources).
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <sys/stat.h>

#include "core/body_rotation_table.h"
#include "core/body_services.h"
#include "core/constants.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "core/seam.h"
#include "core/small_body_records.h"
#include "formats/file_open.h"
#include "formats/paths.h"
#include "gfx/label.h"
#include "scene/fixed_objects.h"
#include "script/object_table.h"
#include "solar/planets.h"
#include "solar/ppi_file.h"
#include "solar/satellites.h"
#include "solar/small_objects.h"
#include "solar/sun.h"
#include "support/default_data.h"
#include "support/loaded_bodies.h"

namespace {

// KVL_SOURCE_DIR comes from the build, and the trailing slash lets each file name be appended
// directly.
const std::string data_dir = std::string(KVL_SOURCE_DIR) + "/data/";

// A successful stat means the path exists, whatever its type; the skip macro uses this for both
// the stamp and the file it needs.
bool exists(const std::string& name) {
    struct stat status {};
    return stat((data_dir + name).c_str(), &status) == 0;
}

// A data set built before a checkout that removed one of its files is made again by scripts/run.
#define SKIP_UNLESS_BUILT(file) KVL_NEED(exists("default_data.stamp") && exists(file), "the default data set")

// The tables are global, so each test empties them before it loads and again before it ends,
// leaving no bodies for later tests.
void clear_solar_tables() {
    planets.clear();
    satellites.clear();
    clear_loaded_small_objects();
}

// ERFA's heliocentric position (AU) on the J2000 ecliptic of the IAU 1976 obliquity, the frame of
// the ".ppi" files: body 0 .. 7 Mercury .. Neptune, 2 the Earth-Moon barycentre.
void erfa_heliocentric_ecliptic(int body, double jd, double out[3]) {
    double pv[2][3], r[3][3];
    // eraPlan94 numbers the planets from 1, hence body + 1, and takes the date as jd + 0; pv[0] is
    // the position.
    eraPlan94(jd, 0, body + 1, pv);
    eraIr(r);
    // Rotating the J2000 equatorial position about x by the 1976 obliquity at J2000 (epoch
    // 2451545.0) gives the ecliptic frame of the files.
    eraRx(eraObl80(2451545.0, 0), r);
    eraRxp(r, pv[0], out);
}

// atan2 of the cross product's length over the dot product stays accurate for the tiny angles
// expected here; only directions count, so the vectors' lengths do not matter.
double angle_arcsec(double a[3], double b[3]) {
    double cross[3];
    eraPxp(a, b, cross);
    return std::atan2(eraPm(cross), eraPdp(a, b)) * ERFA_DR2AS;
}

// The order follows ERFA's body numbers 0 to 7, so planet_files[body] pairs with
// erfa_heliocentric_ecliptic(body, ...).
constexpr const char* planet_files[] = {"Mercury.ppi", "Venus.ppi",  "Earth_Moon_BC.ppi", "Mars.ppi",
                                        "Jupiter.ppi", "Saturn.ppi", "Uranus.ppi",        "Neptune.ppi"};

TEST(DefaultData, TrajectoriesAgreeWithErfaWithinATenthOfAnArcsecond) {
    SKIP_UNLESS_BUILT("Sun.ppi");
    kvl_trajectory sun;
    ASSERT_TRUE(load_ppi_file(data_dir + "Sun.ppi", sun));
    // The Sun's file must cover the whole range the random dates are drawn from.
    EXPECT_LE(sun.first_time, 2378496.5);
    EXPECT_GE(sun.last_time, 2524593.5);
    // A fixed seed keeps the 2000 sampled dates the same on every run, so a failure repeats.
    std::mt19937 random(34);
    std::uniform_real_distribution<double> date(2378496.5, 2524593.5);
    for (int body = 0; body < 8; ++body) {
        kvl_trajectory planet;
        ASSERT_TRUE(load_ppi_file(data_dir + planet_files[body], planet)) << planet_files[body];
        double worst = 0;
        for (int k = 0; k < 2000; ++k) {
            const double jd = date(random);
            // The planet's point minus the Sun's point at the same date gives the heliocentric
            // vector compared with ERFA.
            const vector3<double> p = interp_trajectory_point(planet, jd) - interp_trajectory_point(sun, jd);
            double from_file[3] = {p.x, p.y, p.z};
            double expected[3];
            erfa_heliocentric_ecliptic(body, jd, expected);
            worst = std::max(worst, angle_arcsec(from_file, expected));
        }
        // Only the largest of the 2000 angles for each planet is checked.
        EXPECT_LT(worst, 0.1) << planet_files[body];
    }
}

TEST(DefaultData, SatellitesLoadMoonFirst) {
    SKIP_UNLESS_BUILT("satellites.dat");
    seam_guard<body_services> services{solar_body_services};
    clear_solar_tables();
    // The Sun and the planets are set up before the satellites are read; each satellite names its
    // planet by index, as Io's 4 shows.
    init_sun_object();
    load_planets();
    directory_slot data;
    set_directory(data, data_dir);
    // Anything the reader writes to stderr makes the empty-string check below fail.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load_satellites(data));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "every record is well-formed";
    ASSERT_EQ(satellites.size(), 9);
    EXPECT_EQ(satellites.key(0), "SAT_E_MOON");
    EXPECT_EQ(satellites[0].frame_type, ORBIT_MOON);
    EXPECT_EQ(satellites[0].texture_file, "moon.jpg");
    const satellite& io = satellites[satellites.find("SAT_J_IO")];
    EXPECT_EQ(io.frame_type, ORBIT_LAPLACE);
    EXPECT_EQ(io.planet_index, 4);
    EXPECT_DOUBLE_EQ(io.a, 421800);
    EXPECT_DOUBLE_EQ(io.node_period, -7.420) << "the node regresses";
    EXPECT_DOUBLE_EQ(io.periapsis_period, 1.625);
    EXPECT_DOUBLE_EQ(io.pole_ra, 268.057);
    EXPECT_NE(satellites.find("SAT_J_THEBE"), -1);
    EXPECT_GE(satellites[satellites.find("SAT_J_GANUMEDE")].rotation, 0);
    clear_solar_tables();
}

TEST(DefaultData, CeresElementsAreTheSources) {
    SKIP_UNLESS_BUILT("small_objects.dat");
    clear_solar_tables();
    std::string why;
    // On failure, why receives the reason and the handle is empty, which stops the test at the
    // next assertion.
    unique_file file(open_named_file(data_dir + "small_objects.dat", CATALOGUE_FILE, why));
    ASSERT_TRUE(file);
    testing::internal::CaptureStderr();
    load_small_objects(file.get());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(small_objects.size(), 7000);
    const int index = small_objects.find("MP_1");
    ASSERT_GE(index, 0);
    const small_object& ceres = small_objects[index];
    // The JPL Small-Body Database values as kstars-data ships them (epoch MJD 59800).
    EXPECT_EQ(ceres.number, 1);
    EXPECT_TRUE(ceres.dwarf_planet);
    EXPECT_EQ(ceres.type, 0);
    EXPECT_DOUBLE_EQ(ceres.orbit.epoch, 2459800.5);
    EXPECT_NEAR(ceres.orbit.a, 2.766619044655007, 1e-6);
    EXPECT_FLOAT_EQ(float(ceres.orbit.e), float(.07863575691875528));
    // The reader takes the angles in single precision.
    EXPECT_NEAR(ceres.orbit.M0, 334.3271698971151 - 360, 1e-4);
    // The expected orientation is Rz(-80.27°)·Rx(-10.59°)·Rz(-73.53°), since each eraR* call
    // multiplies onto the left of r.
    double r[3][3];
    eraIr(r);
    eraRz(-73.53162522557164 * ERFA_DD2R, r);
    eraRx(-10.58679512153367 * ERFA_DD2R, r);
    eraRz(-80.2664361119415 * ERFA_DD2R, r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(ceres.orbit.orientation.m[i * 3 + j], r[i][j], 1e-6) << i << j;
    for (const char* dwarf : {"MP_136199", "MP_136108", "MP_136472"})
        EXPECT_TRUE(small_objects[small_objects.find(dwarf)].dwarf_planet) << dwarf;
    clear_solar_tables();
}

TEST(DefaultData, RingProfileHas2048Depths) {
    SKIP_UNLESS_BUILT("saturn_ring_tau.dat");
    struct stat status {};
    // The skip only checks that the file exists; stat is called again here to read its size.
    ASSERT_EQ(stat((data_dir + "saturn_ring_tau.dat").c_str(), &status), 0);
    // 2048 depths of 4 bytes each make 8192 bytes.
    EXPECT_EQ(status.st_size, 2048 * 4);
}

}  // namespace
