// The minor bodies of "small_objects.dat" and their shape models as the start-up loading leaves them,
// malformed records, their positions checked against the two-body invariants, and the Oort cloud.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/kepler.h"
#include "core/small_body_records.h"
#include "core/special_small_bodies.h"
#include "formats/file_open.h"
#include "formats/paths.h"
#include "gfx/label.h"
#include "gfx/model_mesh.h"
#include "scene/fixed_objects.h"
#include "script/object_table.h"
#include "solar/model_files.h"
#include "solar/oort_cloud.h"
#include "solar/particle_ring.h"
#include "solar/small_objects.h"
#include "support/loaded_bodies.h"

namespace {

const std::string fixtures = std::string(KVL_FIXTURES_DIR) + "/solar/";

class SmallObjects : public testing::Test {
  protected:
    // The spacecraft directory is pointed at the fixtures before the model list is read, and the
    // models load before the bodies. The stderr of the body loading is kept in notes for the
    // malformed-record test.
    void SetUp() override {
        clear();
        set_directory(directories[DIR_SPACECRAFT], fixtures);
        load("small_object_3d_models.dat", load_small_object_models);
        testing::internal::CaptureStderr();
        load("small_objects.dat", load_small_objects);
        notes = testing::internal::GetCapturedStderr();
    }
    // Resets the directories, which SetUp changed, after clearing the globals.
    void TearDown() override {
        clear();
        init_default_directories();
    }
    // An ASSERT failure here returns only from this helper, so the test runs on and fails at its
    // own checks.
    static void load(const char* name, void (*loader)(FILE*)) {
        std::string why;
        unique_file file(open_named_file(fixtures + name, CATALOGUE_FILE, why));
        ASSERT_TRUE(file) << name;
        loader(file.get());
    }
    // Empties each global that the two loaders, the trajectory and the position code fill, so each
    // test starts from nothing.
    static void clear() {
        clear_loaded_small_objects();
        ring_list.clear();
        small_object_models.clear();
        small_object_model_index.clear();
        ryugu_trajectory = {};
        model_list.clear();
        model_paths.clear();
        sun_position = {};
    }
    std::string notes;
};

TEST_F(SmallObjects, RecordsGetTheirElementsObjectsAndRows) {
    // Holds one row per fixture record, in load order. orbit_size equals a for the ellipses but is
    // 1000 for MP_1I_2017_U1, whose e of 1.2 makes it hyperbolic.
    struct Expected {
        const char* key;
        int number, type;
        bool dwarf;
        double a, e, M0, orbit_size;
        int builtin_row, rotation_type;  // -1: none
    } expected[] = {
        // a from Kepler's third law with the Gaussian constant
        {"MP_1", 1, 0, true, 2.766107, 0.0785, 162.686, 2.766107, 0, 0},
        {"MP_10199", 10199, 12, false, 26.2462, 0.1, -170, 26.2462, 9, 3},
        {"MP_162173", 162173, 0, false, 1, 0.1902, 21.5, 1, 11, 2},
        {"MP_1I_2017_U1", 0, 13, false, 1.3922, 1.2, 190, 1000, 20, -1},
        {"MP_136199", 136199, 11, true, 67.6078, 0.441, -154.1, 67.6078, 13, -1},
    };
    ASSERT_EQ(small_object_count(), 5) << notes;
    for (int k = 0; k < 5; ++k) {
        const Expected& x = expected[k];
        SCOPED_TRACE(x.key);
        const small_object& body = small_objects[k];
        EXPECT_EQ(find_small_object_index(x.key), k);
        EXPECT_EQ(body.number, x.number);
        EXPECT_EQ(body.type, x.type);
        EXPECT_EQ(body.dwarf_planet, x.dwarf);
        // a is checked to a relative 1e-5, while e is checked only to float precision.
        EXPECT_NEAR(body.orbit.a, x.a, x.a * 1e-5);
        EXPECT_FLOAT_EQ(float(body.orbit.e), float(x.e));
        EXPECT_NEAR(body.orbit.M0, x.M0, 1e-4);
        EXPECT_NEAR(body.orbit_size, x.orbit_size, x.orbit_size * 1e-5);
        EXPECT_EQ(body.builtin_row, x.builtin_row);
        if (x.builtin_row == 9) {  // MP_10199, the only ringed one
            ASSERT_EQ(body.ring, 0);
            EXPECT_FLOAT_EQ(ring_list[0].value, 1.0f);
        } else {
            EXPECT_EQ(body.ring, -1);
        }
        // Each body has its own scene entry of kind OBJECT_SMALL_BODY, pointing back at its row,
        // with flag 1 after loading.
        const int object = find_object_index(x.key);
        ASSERT_GE(object, 0);
        EXPECT_EQ(body.object, object);
        EXPECT_EQ(scene_object(object).kind, OBJECT_SMALL_BODY);
        EXPECT_EQ(scene_object(object).index, k);
        EXPECT_EQ(scene_object(object).flag, 1);
        // Only bodies with a rotation row carry one, and that row must belong to the small-body
        // family and have the expected type.
        if (x.rotation_type < 0) {
            EXPECT_EQ(body.rotation, -1);
        } else {
            ASSERT_EQ(body.rotation, rotation_index_of(x.key));
            EXPECT_EQ(body_rotations.at(size_t(body.rotation)).family, ROTATION_SMALL_BODY);
            EXPECT_EQ(body_rotations.at(size_t(body.rotation)).type, x.rotation_type);
        }
    }
    // n of one AU's mean motion gives exactly 1 AU.
    EXPECT_EQ(small_objects[2].orbit.a, 1.0);
    EXPECT_EQ(get_small_object_radii(1), (vector3<double>{124, 124, 124}));
    EXPECT_EQ(get_small_object_radii(5), vector3<double>{});
    // Row 9 of the built-in table is MP_10199's builtin_row, and it must hold ring 0, the one the
    // loader added.
    EXPECT_EQ(special_small_bodies()[9].ring, 0) << "MP_10199 carries the only ring";
    EXPECT_FLOAT_EQ(small_body_rings[0].inner_radius, 3.069375f);
}

TEST_F(SmallObjects, MalformedRecordsAreSkippedWithOneLineEach) {
    // Each malformed record must be absent from both the body table and the scene entries, and its
    // key must appear in the captured notes.
    for (const char* key : {"MP_BAD_NUMBER", "MP_ZERO_N", "MP_NEGATIVE_N", "MP_SHORT", "MP_NEGATIVE_E",
                            "MP_HUGE_NUMBER", "MP_OVERFLOW"}) {
        EXPECT_EQ(find_small_object_index(key), -1) << key;
        EXPECT_EQ(find_object_index(key), -1) << key;
        EXPECT_NE(notes.find(key), std::string::npos) << key;
    }
    // The records that did load must all have a finite, positive semi-major axis.
    for (int k = 0; k < small_object_count(); ++k) {
        EXPECT_TRUE(std::isfinite(small_objects[k].orbit.a));
        EXPECT_GT(small_objects[k].orbit.a, 0);
    }
}

TEST_F(SmallObjects, TheMinorPlanetsLabelStandsAtItsFixedPoint) {
    const int object = find_object_index("MinorPlanetsLabel0");
    ASSERT_GE(object, 0);
    EXPECT_EQ(scene_object(object).kind, OBJECT_FIXED_POINT);
    EXPECT_EQ(scene_object(object).flag, 0);
    const fixed_object& point = fixed_objects.at(size_t(scene_object(object).index));
    // Positions are in scene units, so x divided by AU_IN_PC gives the 2.5 AU the fixed point lies
    // out.
    EXPECT_NEAR(point.position.x / double(AU_IN_PC), 2.5, 1e-6);
    EXPECT_EQ(point.type, OBJECT_SMALL_BODY);
    const int label_object = find_object_index("LABEL_LABEL_MINOR_PLANETS");
    ASSERT_GE(label_object, 0);
    const kvl_label& label = labels.at(size_t(scene_object(label_object).index));
    EXPECT_EQ(label.owner, object);
    EXPECT_EQ(label.color_key, "NameObject");
    // The label's angle is 10 degrees, stored in radians (≈ 0.1745).
    EXPECT_FLOAT_EQ(label.angle, 10 * float(M_PI) / 180);
}

TEST_F(SmallObjects, ModelsLoadOnceForKnownBodiesWithAReadableScale) {
    // MP_10199's scale does not parse, MP_162173's file is missing, MP_99999 names no body.
    ASSERT_EQ(small_object_models.size(), 3u);
    EXPECT_EQ(small_object_models[0].scale, 2.0f);
    ASSERT_EQ(small_object_model_index.size(), 1u);
    const int model = small_object_model_index.at("MP_1");
    ASSERT_EQ(model_list.size(), 1u);
    EXPECT_EQ(model, 0);
    EXPECT_EQ(model_list[0].scale, 2.0f);
    EXPECT_EQ(model_list[0].slot_index, DIR_SPACECRAFT);
    EXPECT_EQ(model_list[0].mesh.positions.empty(), false);
    EXPECT_EQ(model_paths.at(fixtures + "no_such_model.obj"), -1) << "a failed path is remembered";
}

TEST_F(SmallObjects, RyuguFollowsItsTrajectoryInsideItsSpanOnly) {
    // The Julian date of J2000; the trajectory's times are counted in days after it.
    const double j2000 = 2451545.0;
    load_ryugu_trajectory(fixtures + "three_records_and_junk.ppi");
    ASSERT_TRUE(ryugu_trajectory.loaded);
    const int ryugu = find_small_object_index("MP_162173");
    // Day 4.5 lies inside the fixture's span, so the position comes from the trajectory.
    update_small_object_positions(j2000 + 4.5);
    // The fixture's track in km at 4.5 days after J2000.
    const double u = 4.5;
    const vector3<double> km{1.5e8 + 2.0e5 * u - 3.0 * u * u + 0.002 * u * u * u,
                             -4.0e7 + 1.0e5 * u + 1.5 * u * u - 0.001 * u * u * u,
                             2.0e6 - 50.0 * u + 0.25 * u * u};
    const vector3<double> au = small_body_position_au(ryugu);
    // Kilometres per astronomical unit, used to turn the fixture's km track into AU.
    const double km_per_au = 1.495978707e8;
    EXPECT_NEAR(au.x, km.x / km_per_au, 1e-6);
    EXPECT_NEAR(au.y, km.y / km_per_au, 1e-6);
    EXPECT_NEAR(au.z, km.z / km_per_au, 1e-6);
    // Outside the span, the Kepler orbit about the Sun.
    sun_position = {1e-6, 0, 0};
    update_small_object_positions(j2000 + 100);
    const vector3<double> kepler = orbit_position_at_time(small_objects[ryugu].orbit, j2000 + 100);
    EXPECT_NEAR(small_body_position_au(ryugu).x, kepler.x + 1e-6 / double(AU_IN_PC), 1e-9);
    // Indices below 0 or past the last body give the zero vector.
    EXPECT_EQ(small_body_position_au(-1), vector3<double>{});
    EXPECT_EQ(small_body_position_au(small_object_count()), vector3<double>{});
}

// Two-body invariants at random dates: the vis-viva speed, a constant angular momentum of the size
// the conic gives, and the same point one period later for the ellipses.
TEST_F(SmallObjects, PositionsObeyTheTwoBodyInvariants) {
    // A fixed seed gives the same dates on every run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> dates(2440000.5, 2470000.5);
    for (int k = 0; k < small_object_count(); ++k) {
        // Ryugu is skipped because inside its trajectory span its position does not follow its
        // conic.
        if (small_objects[k].number == RYUGU_NUMBER) continue;
        const orbit_elements& orbit = small_objects[k].orbit;
        SCOPED_TRACE(small_objects.key(k));
        const double e = orbit.e, a = orbit.a;
        // h = √(GM a |1 − e²|) covers ellipses and hyperbolas alike, with a taken as positive.
        const double h_expected = std::sqrt(SUN_GM * a * std::abs(1 - e * e));
        for (int i = 0; i < 20; ++i) {
            const double jd = dates(rng);
            update_small_object_positions(jd);
            const vector3<double> r = orbit.position, v = orbit.velocity;
            const double radius = std::sqrt(dot(r, r));
            const double speed2 = dot(v, v);
            // Vis-viva gives v² = GM(2/r − 1/a) for an ellipse and GM(2/r + 1/a) for a hyperbola
            // with positive a.
            const double vis_viva = SUN_GM * (2 / radius + (e < 1 ? -1 : 1) / a);
            EXPECT_NEAR(speed2 / vis_viva, 1, 1e-5) << jd;
            const vector3<double> h = cross(r, v);
            EXPECT_NEAR(std::sqrt(dot(h, h)) / h_expected, 1, 1e-5) << jd;
            if (e < 1) {
                // 360 / n is one period with n in degrees per day, so the body must come back to
                // the same point, within 1e-8 of its distance.
                update_small_object_positions(jd + 360 / orbit.n);
                const vector3<double> d = orbit.position - r;
                EXPECT_LT(std::sqrt(dot(d, d)), 1e-8 * radius) << jd;
            }
        }
    }
}

TEST(OortCloud, TheSameCloudEveryRunWithItsRadialLaw) {
    generate_oort_particles();
    // Generating twice must give identical particles, so the cloud does not change from one run to
    // the next.
    const std::vector<vector3<float>> first = oort_particles;
    generate_oort_particles();
    ASSERT_EQ(oort_particles.size(), size_t(OORT_PARTICLE_COUNT));
    EXPECT_EQ(first, oort_particles);
    int inner = 0;
    for (const vector3<float>& p : oort_particles) {
        const double r =
            std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z) / double(AU_IN_PC);
        // Every particle must lie between 2000 and 200000 AU, with 1e-5 of slack for float
        // rounding.
        ASSERT_GE(r, 2000 * (1 - 1e-5));
        ASSERT_LE(r, 200000 * (1 + 1e-5));
        if (r < 20000) ++inner;
    }
    // q = 27 / 0.999 particles inside 20000 AU for each one outside.
    EXPECT_NEAR(inner / double(OORT_PARTICLE_COUNT), 0.964, 0.006);
}

TEST(OortCloud, ItsLabelObjectSitsWithTheCloud) {
    // Labels and scene entries are emptied so that init_oort_cloud's are the only ones. They are
    // emptied again at the end, since this test has no fixture to do it.
    labels.clear();
    clear_scene_objects();
    init_oort_cloud();
    const int object = find_object_index("LABEL_OORT_CLOUD");
    ASSERT_GE(object, 0);
    EXPECT_EQ(scene_object(object).kind, OBJECT_OORT_CLOUD);
    EXPECT_FLOAT_EQ(scene_object(object).depth_bias, -0.1f);
    const int label_object = find_object_index("LABEL_LABEL_OORT_CLOUD");
    ASSERT_GE(label_object, 0);
    const kvl_label& label = labels.at(size_t(scene_object(label_object).index));
    EXPECT_EQ(label.owner, object);
    // offset_factor is in scene units, so dividing by AU_IN_PC puts the label 4000 AU from its
    // object.
    EXPECT_NEAR(label.offset_factor / AU_IN_PC, 4000, 0.01);
    labels.clear();
    clear_scene_objects();
}

}  // namespace
