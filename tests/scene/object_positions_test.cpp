// Positions of scene objects by kind, one table over every kind, read from the records and entries
// the test fills; the galactic turns against ERFA's galactic frame.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/frame_rotations.h"
#include "core/galactic_center_position.h"
#include "core/globular_cluster_records.h"
#include "core/maser_source_records.h"
#include "core/nearby_galaxy_records.h"
#include "core/s_star_records.h"
#include "core/satellite_orbit.h"
#include "core/satellite_records.h"
#include "core/scale_line_table.h"
#include "core/small_body_records.h"
#include "core/spacecraft_positions.h"
#include "core/star_records.h"
#include "formats/color_table.h"
#include "formats/settings_file.h"
#include "gfx/label.h"
#include "scene/fixed_objects.h"
#include "scene/label_objects.h"
#include "scene/object_positions.h"
#include "scene/subtitle_objects.h"
#include "script/object_table.h"
#include "script/value_commands.h"
#include "support/planet_records.h"
#include "support/record_table_guard.h"

namespace {

// A quarter turn about z, so that an S star's place shows that its frame was applied.
const matrix3<double> s_star_test_frame = matrix3<double>::from_rows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});

// Each record stands at a point that names its kind and index.
void fill_records() {
    // Planets stand at {3, i, 0}, so planet 4 is expected at {3, 4, 0}.
    for (int i = 0; i < PLANET_COUNT; ++i) planet_positions[i] = {3, double(i), 0};
    for (int i = 0; i < 3; ++i) {
        small_object body;
        // Small-body orbit positions are read as astronomical units: body 2 at {5, 2, 1} is
        // expected at {5, 2, 1} AU expressed in parsecs.
        body.orbit.position = {5, double(i), 1};
        small_objects.append(body, "MP_" + std::to_string(i));
    }
    for (int i = 0; i < 4; ++i) stars.emplace_back().position = {7, double(i), 0};
    // These are stored as float, so the expected value uses double(10.1f) rather than 10.1.
    for (int i = 0; i < 7; ++i) globular_clusters.emplace_back().position = {10.1f, float(i), 0};
    for (int i = 0; i < 10; ++i) nearby_galaxies.emplace_back().position = {13, float(i), 0};
    // S-star positions pass through s_star_frame and are offset by the galactic centre: body 2 at
    // {8, 2, 0} turns to {2, -8, 0}.
    for (int i = 0; i < 3; ++i) s_stars.emplace_back().orbit.position = {8, double(i), 0};
    s_star_frame = s_star_test_frame;
    for (int i = 0; i < 2; ++i) keso_objects.emplace_back().position = {11, float(i), 0};
    // There are six spacecraft, so index 6 lies outside the table.
    for (int i = 0; i < 6; ++i) spacecraft_positions.push_back({15, double(i), 0});
    satellites.append(satellite{}, "SAT_E_MOON");
    // Subtitle 0 names a key that gets registered, subtitle 1 a key never registered, and subtitle
    // 2 an empty key.
    subtitle_objects() = {{"A", -1, "PLNT_MARS"}, {"B", -1, "NO_SUCH_KEY"}, {"C", -1, ""}};
}

// Fills every record table with test positions. The guards and saved copies restore the tables,
// the sun and the S-star frame.
class ObjectPositions : public testing::Test {
  protected:
    planet_records_guard planet_records;
    record_table_guard<vector_map<satellite>> satellite_records{satellites};
    vector3<double> saved_sun = sun_position;
    record_table_guard<vector_map<small_object>> small_body_records{small_objects};
    record_table_guard<std::vector<kvl_star>> star_records{stars};
    record_table_guard<std::vector<globular_cluster>> cluster_records{globular_clusters};
    record_table_guard<std::vector<nearby_galaxy2>> galaxy_records{nearby_galaxies};
    record_table_guard<std::vector<subtitle_object_info>> subtitle_entries{subtitle_objects()};
    record_table_guard<std::vector<S_star>> s_star_records{s_stars};
    const matrix3<double> saved_s_star_frame = s_star_frame;
    record_table_guard<std::vector<KESO_OBJ>> maser_records{keso_objects};
    record_table_guard<std::vector<vector3<double>>> spacecraft_records{spacecraft_positions};

    void SetUp() override {
        // reset runs first, so the fixed object added below is the only one, at index 0, and fixed
        // index 1 is out of range.
        reset();
        fill_records();
        // The sun lies off the origin, so the sun and Oort-cloud cases show that its position is
        // read, not assumed to be zero.
        sun_position = {1e-5, 2e-5, -3e-7};
        satellites[0].current_position = {4, 0, 4};
        set_floating_object_position({1, 1, 1});
        add_fixed_object({16, 0, 0}, 12);
        clear_color_table();
        read_ini_colors(profile_file{});
    }
    void TearDown() override {
        sun_position = saved_sun;
        s_star_frame = saved_s_star_frame;
        reset();
    }
    // Shared by SetUp and TearDown; it clears the global object table, the labels, the fixed
    // objects and the floating point, so nothing carries over between tests.
    static void reset() {
        clear_scene_objects();
        labels.clear();
        fixed_objects.clear();
        set_floating_object_position({});
    }
};

vector3<double> gc() {
    return galactic_center_position();
}

// A point given by galactic longitude and latitude (radians), in world axes through ERFA.
vector3<double> erfa_galactic_to_world(double l, double b) {
    // eraG2icrs turns galactic longitude and latitude into ICRS right ascension and declination.
    // The unit vector is then rotated about x by the J2000 obliquity.
    double ra, dec;
    eraG2icrs(l, b, &ra, &dec);
    const vector3<double> equatorial{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra),
                                     std::sin(dec)};
    return frame_r1(OBLIQUITY_J2000_IAU1976) * equatorial;
}

double angle_between(const vector3<double>& a, const vector3<double>& b) {
    // atan2 of the cross and dot products stays accurate near zero, where acos of a dot product
    // loses precision; the checks compare angles of about 1e-5 radians.
    return std::atan2(cross(a, b).norm(), dot(a, b));
}

TEST_F(ObjectPositions, EachKindFromItsOwnTable) {
    // ERFA_DR2AS, the arcseconds in a radian, also counts the AU in a parsec, so its reciprocal
    // converts AU to parsecs.
    const double au = 1 / ERFA_DR2AS;  // parsecs
    // Row 0 of the scale lines lies in the ecliptic (frame flag 2).
    const scale_entry& first = scale_line_entry(0);
    // The row's label angle, in degrees, places its anchor on a circle of the row's radius about
    // the origin.
    const double a = double(first.label_angle) * M_PI / 180;
    // Out-of-range indices (satellite 1, maser 2, spacecraft 6 and -1, fixed 1, scale line
    // SCALE_LINE_COUNT) and unknown kinds 14, 17, 22, 99 and -1 are expected at the origin. A
    // missing S star (index 3 of three) is expected at the galactic centre instead.
    struct position_case {
        int kind, index;
        vector3<double> expected;
    } const cases[] = {
        {OBJECT_FLOATING_POINT, 0, {1, 1, 1}},
        {OBJECT_SUN, 0, sun_position},
        {OBJECT_PLANET, 4, {3, 4, 0}},
        {OBJECT_SATELLITE, 0, {4, 0, 4}},
        {OBJECT_SATELLITE, 1, {}},
        {OBJECT_SMALL_BODY, 2, {5 * au, 2 * au, au}},
        {OBJECT_OORT_CLOUD, 0, sun_position},
        {OBJECT_STAR, 3, {7, 3, 0}},
        {OBJECT_S_STAR, 2, vector3<double>{2, -8, 0} + gc()},
        {OBJECT_S_STAR, 3, gc()},
        {OBJECT_GALACTIC_CENTER, 0, gc()},
        {OBJECT_GLOBULAR_CLUSTER, 6, {double(10.1f), 6, 0}},
        {OBJECT_MASER_SOURCE, 1, {11, 1, 0}},
        {OBJECT_MASER_SOURCE, 2, {}},
        {OBJECT_OUR_GALAXY, 0, gc()},
        {OBJECT_NEARBY_GALAXY, 9, {13, 9, 0}},
        {14, 0, {}},
        {OBJECT_SPACECRAFT, 5, {15, 5, 0}},
        {OBJECT_SPACECRAFT, 6, {}},
        {OBJECT_SPACECRAFT, -1, {}},
        {OBJECT_FIXED_POINT, 0, {16, 0, 0}},
        {OBJECT_FIXED_POINT, 1, {}},
        {17, 0, {}},
        {OBJECT_SCALE_LINE, 0, {first.radius * std::cos(a), first.radius * std::sin(a), 0}},
        {OBJECT_SCALE_LINE, SCALE_LINE_COUNT, {}},
        {OBJECT_GALACTIC_SCALE_LINE, SCALE_LINE_COUNT, {}},
        {OBJECT_NONE, 0, {}},
        {22, 0, {}},
        {99, 1, {}},
        {-1, 0, {}},
    };
    // The tolerance is 1e-7 of the expected distance, floored at 1e-7 absolute. {13, 9, 0} has a
    // norm of about 15.8, so it may miss by about 1.6e-6.
    for (const position_case& c : cases) {
        const vector3<double> p = get_object_position(kvl_object(c.kind, c.index, 0, 0));
        EXPECT_LT((p - c.expected).norm(), 1e-7 * std::max(1.0, c.expected.norm()))
            << "kind " << c.kind << " index " << c.index;
    }
    // The frame flag 2 row stays in the ecliptic: nothing turns it.
    EXPECT_EQ(get_object_position(kvl_object(OBJECT_SCALE_LINE, 0, 0, 0)).z, 0);
}

// Scale-line anchors in the galactic plane: kind 18 about the origin, kind 19 about the galactic centre.
TEST_F(ObjectPositions, GalacticScaleLinesLieInTheGalacticPlane) {
    // Row 5 (one light year) lies in the galactic plane, row 0 (1 AU) in the ecliptic.
    const auto direction_of = [](int row) {
        // The row's label angle is read as a galactic longitude at latitude 0.
        return erfa_galactic_to_world(double(scale_line_entry(row).label_angle) * M_PI / 180, 0);
    };
    const double r5 = scale_line_entry(5).radius;
    // Row 5 of kind 18 must keep the row's radius and point along its galactic direction.
    const vector3<double> galactic_row = get_object_position(kvl_object(OBJECT_SCALE_LINE, 5, 0, 0));
    EXPECT_NEAR(galactic_row.norm(), r5, 1e-7 * r5);
    EXPECT_LT(angle_between(galactic_row, direction_of(5)), 2e-5);  // the frames' definitions differ by ~1"
    // Under kind 19 both rows must lie in the galactic plane at the row's radius about the centre,
    // including row 0, which kind 18 keeps in the ecliptic.
    for (int row : {0, 5}) {
        const double r = scale_line_entry(row).radius;
        const vector3<double> p =
            get_object_position(kvl_object(OBJECT_GALACTIC_SCALE_LINE, row, 0, 0)) - gc();
        EXPECT_NEAR(p.norm(), r, 1e-6 * r) << row;  // 1 AU taken back off 8 kpc
        EXPECT_LT(angle_between(p, direction_of(row)), 2e-5) << "every kind-19 row is galactic, " << row;
    }
}

TEST_F(ObjectPositions, LabelsAndSubtitlesStandAtTheirObjects) {
    // Registered first, the fixed point takes index 0, the entry that subtitles fall back on.
    const int first = register_object(kvl_object(OBJECT_FIXED_POINT, 0, 0, 0), "FIXED");
    const int mars = register_object(kvl_object(OBJECT_PLANET, 3, 0, 1), "PLNT_MARS");
    register_object(kvl_object(OBJECT_STAR, 8, 0, 1), "HIP_8");
    const int label = add_label("PLNT_MARS", mars, "NameObject", 1, 1, 0, 0, true);
    // The owner of this label is the first label's entry, so its view point must lead through two
    // steps to Mars.
    const int label_of_label =
        add_label("LABEL_PLNT_MARS", labels[size_t(label)].object, "NameObject", 1, 1, 0, 0, true);
    // Owner 1000 lies outside the table.
    const int stray = add_label("STRAY", 1000, "NameObject", 1, 1, 0, 0, true);
    const vector3<double> mars_position{3, 3, 0};

    EXPECT_EQ(object_view_point(labels[size_t(label)].object), mars_position);
    EXPECT_EQ(object_view_point(labels[size_t(label_of_label)].object), mars_position);
    EXPECT_EQ(object_view_point(labels[size_t(stray)].object), vector3<double>{})
        << "owner outside the table";
    // No label 77 exists, so the origin is expected.
    EXPECT_EQ(get_object_position(kvl_object(OBJECT_LABEL, 77, 0, 0)), vector3<double>{});

    // Subtitle 0 names Mars; subtitle 1 an unknown key and subtitle 2 none, which fall back to the first
    // entry.
    const vector3<double> first_position = object_view_point(first);
    ASSERT_EQ(first_position, (vector3<double>{16, 0, 0}));
    EXPECT_EQ(get_object_position(kvl_object(OBJECT_SUBTITLE, 0, 0, 0)), mars_position);
    EXPECT_EQ(get_object_position(kvl_object(OBJECT_SUBTITLE, 1, 0, 0)), first_position);
    EXPECT_EQ(get_object_position(kvl_object(OBJECT_SUBTITLE, 2, 0, 0)), first_position);
    EXPECT_EQ(object_view_point(-1), vector3<double>{});
    // Both -1 and an index equal to the count lie outside the table.
    EXPECT_EQ(object_view_point(scene_object_count()), vector3<double>{});
}

// A label or subtitle that leads back to itself ends at the origin instead of recursing forever.
TEST_F(ObjectPositions, ChainsThatLoopEnd) {
    // In an empty table the subtitle becomes entry 0, and its fallback, entry 0, is itself.
    const int subtitle = register_object(kvl_object(OBJECT_SUBTITLE, 2, 0, 0), "SUBTITLE_LOOP");
    ASSERT_EQ(subtitle, 0) << "subtitle 2 names no key, so it falls back to itself";
    EXPECT_EQ(object_view_point(subtitle), vector3<double>{});
    const int label = add_label("SELF", 0, "NameObject", 1, 1, 0, 0, true);
    // Setting the label's owner to its own entry makes a loop of one step.
    labels[size_t(label)].owner = labels[size_t(label)].object;
    EXPECT_EQ(object_view_point(labels[size_t(label)].object), vector3<double>{});
}

}  // namespace
