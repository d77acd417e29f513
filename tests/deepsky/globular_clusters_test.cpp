// Globular clusters and maser sources: the catalogue records, the member model's reader on every
// prefix and on hostile counts, the member lists, the fades and thinning of the drawing, the dust
// dimming, the Gaussian deviates of the glow and the maser positions against ERFA.
#include "deepsky/globular_clusters.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/constants.h"
#include "core/maser_source_records.h"
#include "core/random.h"
#include "deepsky/maser_sources.h"
#include "formats/paths.h"
#include "script/object_table.h"
#include "script/selection.h"
#include "support/scratch_directory.h"
#include "support/text_stream.h"

namespace {

// Turns an inline list of C strings into the vector of strings that the record parsers take, so
// each case can write its record in one line.
std::vector<std::string> values(std::initializer_list<const char*> list) {
    return {list.begin(), list.end()};
}

// A record is the catalogue, the number, then seven numbers; the fifth value becomes the length of
// the position, so 7100 reads back as the norm.
TEST(GlobularClusters, RecordsOfNineValues) {
    globular_cluster c;
    ASSERT_TRUE(globular_cluster_from_values(
        "GC_NGC_6205", values({"NGC", "6205", "250.42", "36.46", "7100", "5.78", "3.49", "0.68", "-1.53"}),
        c));
    EXPECT_EQ(c.number, 6205);
    EXPECT_EQ(c.has_model, 1);
    EXPECT_FLOAT_EQ(c.radius, 3.49f);
    EXPECT_NEAR(c.position.norm(), 7100, 0.01);
    EXPECT_FLOAT_EQ(std::max({c.color[0], c.color[1], c.color[2]}), 1);
    EXPECT_GT(c.color[0], c.color[2]);  // an old population is yellowish

    // A "*" catalogue and an unreadable number still give a record, with number 0 and has_model 0,
    // where NGC 6205 above had 1.
    ASSERT_TRUE(globular_cluster_from_values("GC_NGC_6205X",
                                             values({"*", "n/a", "1", "2", "3", "4", "5", "0.6", "7"}), c));
    EXPECT_EQ(c.number, 0);
    EXPECT_EQ(c.has_model, 0);
    EXPECT_EQ(c.catalogue, "*");

    // Refused, in order: eight values instead of nine, a text coordinate, a number too large for
    // an int, and a distance of 1e60.
    EXPECT_FALSE(globular_cluster_from_values("A", values({"NGC", "1", "1", "2", "3", "4", "5", "0.6"}), c));
    EXPECT_FALSE(
        globular_cluster_from_values("A", values({"NGC", "1", "x", "2", "3", "4", "5", "0.6", "7"}), c));
    EXPECT_FALSE(
        globular_cluster_from_values("A", values({"NGC", "1e99", "1", "2", "3", "4", "5", "0.6", "7"}), c));
    EXPECT_FALSE(
        globular_cluster_from_values("A", values({"NGC", "1", "1", "2", "1e60", "4", "5", "0.6", "7"}), c));
}

// The member-model format is a four-byte count in host byte order, then 20 bytes per member (five
// floats). The count is written apart from the list, so a test can promise more or fewer members
// than follow.
std::string model_file(int32_t n, const std::vector<std::array<float, 5>>& stars) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &n, 4);
    for (const auto& s : stars) bytes.append(reinterpret_cast<const char*>(s.data()), 20);
    return bytes;
}

// Per member: x, y, z offset, magnitude, then the colour value that the class bounds sort on.
const std::vector<std::array<float, 5>> ten_stars = {
    {0.1f, 0, 0, 12, 1.4f}, {0, 0.2f, 0, 13, 1.2f},    {0, 0, 0.3f, 18, -0.5f}, {1, 1, 1, 19, -0.2f},
    {0.5f, 0, 0, 19, 0.2f}, {0, 0.5f, 0, 19.5f, 0.7f}, {0, 0, 0.5f, 20, 1.2f},  {2, 0, 0, 20, 1.7f},
    {0, 2, 0, 21, 0.55f},   {0, 0, 2, 16, 0.05f}};

// Sums every list in cluster_model_stars, the colour classes and the bright list at index
// CLUSTER_CLASSES alike.
size_t model_size() {
    size_t n = 0;
    for (const auto& list : cluster_model_stars) n += list.size();
    return n;
}

// At scale 2 all ten members are kept. The eight dimmer ones split 2, 2, 2, 1, 1 over the five
// colour classes, bluest first. The two bright ones appear only in their own list, so the total
// stays ten.
TEST(GlobularClusters, MemberModelListsAndScale) {
    const std::string bytes = model_file(10, ten_stars);
    text_stream file(bytes);
    ASSERT_TRUE(read_gc_model(file.get(), 2));
    EXPECT_EQ(model_size(), size_t(10));
    // Brightness e^(0.4 (19 - m)) above 9 (glow above 3): the two brightest.
    ASSERT_EQ(cluster_model_stars[CLUSTER_CLASSES].size(), size_t(2));
    // Offsets are multiplied by the scale passed to read_gc_model: the magnitude-12 member's x of
    // 0.1 reads back as 0.2. Its sprite uses e^(0.4·(19−12)) ≈ 16.4 under the root, capped at 50.
    EXPECT_FLOAT_EQ(cluster_model_stars[CLUSTER_CLASSES][0].offset.x, 0.2f);
    EXPECT_FLOAT_EQ(cluster_model_stars[CLUSTER_CLASSES][0].sprite_size,
                    std::min(50.0f, std::sqrt(cluster_model_stars[CLUSTER_CLASSES][0].max_component *
                                              std::exp(0.4f * 7))));
    EXPECT_EQ(cluster_model_stars[0].size(), size_t(2));  // -0.5 (bluer than every bound) and -0.2
    EXPECT_EQ(cluster_model_stars[1].size(), size_t(2));
    EXPECT_EQ(cluster_model_stars[2].size(), size_t(2));
    EXPECT_EQ(cluster_model_stars[3].size(), size_t(1));
    EXPECT_EQ(cluster_model_stars[4].size(), size_t(1));
    EXPECT_GT(cluster_class_colors[0][2], cluster_class_colors[0][0]);
    EXPECT_GT(cluster_class_colors[4][0], cluster_class_colors[4][2]);
}

TEST(GlobularClusters, MemberModelRefusesWhatTheFileCannotHold) {
    const std::string good = model_file(10, ten_stars);
    // Every cut of a good file, the empty one included, is refused, and model_size 0 shows that
    // nothing half-read stays behind.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        text_stream file(good.substr(0, cut));
        EXPECT_FALSE(read_gc_model(file.get(), 1)) << cut;
        EXPECT_EQ(model_size(), size_t(0)) << cut;
    }
    // Counts that are huge, negative or one more than the ten members present are all refused.
    for (int32_t n : {INT32_MAX, -1, INT32_MIN, 11}) {
        const std::string bytes = model_file(n, ten_stars);
        text_stream file(bytes);
        EXPECT_FALSE(read_gc_model(file.get(), 1)) << n;
        EXPECT_EQ(model_size(), size_t(0)) << n;
    }
    // A count of 0 with no members is a valid, empty model.
    const std::string empty = model_file(0, {});
    text_stream file(empty);
    EXPECT_TRUE(read_gc_model(file.get(), 1));
    // A member the radius scales past the float limit is left out; the others stay.
    const std::string far = model_file(2, {{0.1f, 0, 0, 10, 0.5f}, {3e38f, 0, 0, 10, 0.5f}});
    text_stream far_file(far);
    ASSERT_TRUE(read_gc_model(far_file.get(), 2));
    EXPECT_EQ(model_size(), size_t(1));
}

// With true the glow is fully shown at any scale; without it, the fade reads 1 at 13000 and 0.5 at
// 6750, halfway between 500 and 13000.
TEST(GlobularClusters, FadesAndThinning) {
    EXPECT_EQ(cluster_glow_fade(500, true), 1);
    EXPECT_EQ(cluster_glow_fade(13000, false), 1);
    EXPECT_FLOAT_EQ(cluster_glow_fade(6750, false), 0.5f);
    EXPECT_LT(cluster_glow_fade(1000, false), 0.01f);

    // The members show only between scales 4 and 30000, both ends excluded. Inside that range the
    // values fit (100/scale)² capped at 1: 50 gives 1, 1000 gives 0.01, and 22500 adds a further
    // factor of 0.5.
    EXPECT_EQ(cluster_model_alpha(1, 3.9), 0);
    EXPECT_EQ(cluster_model_alpha(1, 30001), 0);
    EXPECT_EQ(cluster_model_alpha(1, 30000), 0);
    EXPECT_FLOAT_EQ(cluster_model_alpha(1, 50), 1);
    EXPECT_FLOAT_EQ(cluster_model_alpha(1, 1000), 0.01f);
    EXPECT_FLOAT_EQ(cluster_model_alpha(1, 22500), 0.5f / (225.0f * 225.0f));

    const struct {
        float alpha, a;
        int step;
    } cases[] = {{0.5f, 0.5f, 1}, {0.015625f, 0.015625f, 2}, {0.0078125f, 0.0078125f, 4}, {0.029f, 0.02f, 2}};
    for (const auto& c : cases) {
        const cluster_thinning t = thin_cluster_model(c.alpha, c.a);
        EXPECT_EQ(t.step, c.step) << c.alpha;
        EXPECT_GE(t.alpha, 0.03f);
    }
    EXPECT_EQ(thin_cluster_model(0, 0).step, 0);  // view scale exactly 30000: nothing, and no endless loop
    // With a of 1e-12, reaching 0.03 needs a step above 3e10, so the step must grow past a million
    // rather than stop.
    const cluster_thinning tiny = thin_cluster_model(1e-12f, 1e-12f);
    EXPECT_GT(tiny.step, 1000000);
    EXPECT_GE(tiny.alpha, 0.03f);
}

// The argument scales an exponential loss: 3 gives e^−3 in red and e^(−3·1.78) in blue, and green
// lies between them.
TEST(GlobularClusters, DustDimsBlueMost) {
    float t[3];
    cluster_dust_transmittance(0, t);
    EXPECT_FLOAT_EQ(t[0], 1);
    cluster_dust_transmittance(3, t);
    EXPECT_NEAR(t[0], std::exp(-3.0), 0.01);
    EXPECT_NEAR(t[2], std::exp(-3 * 1.78), 0.002);
    EXPECT_GT(t[0], t[1]);
    EXPECT_GT(t[1], t[2]);
}

TEST(GlobularClusters, GaussianDeviatesOfTheGlow) {
    rand_seed(99);
    double sum = 0, sum2 = 0;
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
        const double g = rand_gauss();
        sum += g;
        sum2 += g * g;
    }
    EXPECT_NEAR(sum / n, 0, 0.04);  // four standard errors
    EXPECT_NEAR(sum2 / n - (sum / n) * (sum / n), 1, 0.05);
    // The polar method's second deviate is kept and returned next without drawing.
    rand_gauss();
    const random_state before = random_generator;
    rand_gauss();
    EXPECT_EQ(random_generator.idum1, before.idum1);
    EXPECT_FALSE(random_generator.gauss_cached);
    // The offset list is cleared before filling, so its size is exactly what one call makes, and
    // cleared afterwards so later tests start without it.
    cluster_member_offsets.clear();
    generate_cluster_star_offsets();
    EXPECT_EQ(cluster_member_offsets.size(), size_t(CLUSTER_GLOW_POINTS));
    cluster_member_offsets.clear();
}

TEST(MaserSources, RecordsAndMarkerCells) {
    text_stream file("M1 : 10, 0.5, 2, SFR, 0\n"
                     "M2 : 10, 0.5, 2, AGB, 1\n"
                     "M3 : 10, 0.5, 2, OTHER, 9\n"
                     "M4 : 10, 0.5, 2, SFR\n"
                     "M5 : 10, 0.5, 2, SFR, 3, 4\n"
                     "M6 : ten, 0.5, 2, SFR, 3\n"
                     "M7 : 10, 0.5, 2, SFR, x\n"
                     "M8 : 10, 0.5, 2, SFR, 4\n");
    std::vector<std::pair<std::string, int>> kept;
    std::vector<int> types;
    KESO_OBJ s;
    // parse_keso_record returns 1 for a kept record, 0 for a line it skips, and a negative value
    // at the end of the stream.
    for (int r = parse_keso_record(file.get(), s); r >= 0; r = parse_keso_record(file.get(), s))
        if (r == 1) {
            kept.emplace_back(s.name, s.marker);
            types.push_back(s.source_type);
        }
    // M4 (four values), M5 (six), M6 and M7 (a text number) are skipped. Markers read back one
    // below the file's value, clamped to 0..6: 1 gives 0, 4 gives 3, 9 gives 6, and 0 stays 0.
    EXPECT_EQ(kept, (std::vector<std::pair<std::string, int>>{{"M1", 0}, {"M2", 0}, {"M3", 6}, {"M8", 3}}));
    // SFR gives type 0, AGB gives 1, and any other name gives 2.
    EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 0}));
}

TEST(MaserSources, PositionFromGalacticCoordinatesAgreesWithErfa) {
    const struct {
        double l, b, d;
    } cases[] = {{0, 0, 8}, {133.948, 1.064, 1.95}, {209.009, -19.383, 0.415}, {300, 60, 3}};
    for (const auto& c : cases) {
        KESO_OBJ s;
        char l[32], b[32], d[32];
        // The coordinates go in as six-decimal text, as they would appear in a file.
        std::snprintf(l, sizeof l, "%.6f", c.l);
        std::snprintf(b, sizeof b, "%.6f", c.b);
        std::snprintf(d, sizeof d, "%.6f", c.d);
        ASSERT_TRUE(keso_from_values("M", {l, b, d, "SFR", "1"}, s));
        double ra = 0, dec = 0;
        // The expected place: ERFA's galactic-to-ICRS angles as a unit vector, turned to ecliptic
        // axes, times the distance in parsecs (kiloparsecs × 1000).
        eraG2icrs(c.l * ERFA_DD2R, c.b * ERFA_DD2R, &ra, &dec);
        const vector3<double> eq{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
        const vector3<double> expected = MAT_EQ_TO_ECL * eq * (c.d * 1000);
        const vector3<double> got{s.position.x, s.position.y, s.position.z};
        EXPECT_LT((got - expected).norm() / (c.d * 1000), 5e-6) << c.l;  // about an arcsecond
    }
}

// A flag of true forces full visibility. Otherwise the fade is 0 at 5, half at 505, whole at
// 100000, half again at 300000, and 0 past 500000.
TEST(MaserSources, ScaleFade) {
    EXPECT_EQ(maser_scale_fade(5, true), 1);
    EXPECT_EQ(maser_scale_fade(5, false), 0);
    EXPECT_FLOAT_EQ(maser_scale_fade(505, false), 0.5f);
    EXPECT_EQ(maser_scale_fade(100000, false), 1);
    EXPECT_FLOAT_EQ(maser_scale_fade(300000, false), 0.5f);
    EXPECT_EQ(maser_scale_fade(500001, false), 0);
}

}  // namespace

namespace {

TEST(MaserSources, SelectedFlagsFollowTheSelection) {
    const scratch_directory scratch("kvl_keso");
    // Two maser sources in a scratch directory, so the loader reads its real file format.
    write_file_in(scratch.path(), "KESO.dat", "KESO_A : 10, 0.5, 2, SFR, 1\nKESO_B : 20, 0.5, 3, AGB, 2\n");
    directory_slot dir;
    set_directory(dir, scratch.path().string());
    clear_selection();
    // The selected flags change only when update_selection_flags runs, so it follows each change
    // of selection.
    update_selection_flags();
    load_keso_objects(dir);
    ASSERT_EQ(keso_objects.size(), size_t(2));
    EXPECT_GE(find_object_index("KESO_B"), 0);
    EXPECT_FALSE(keso_objects[1].selected);
    set_selection("KESO_B", true);
    update_selection_flags();
    EXPECT_TRUE(keso_objects[1].selected);
    EXPECT_FALSE(keso_objects[0].selected);
    clear_selection();
    update_selection_flags();
    EXPECT_FALSE(keso_objects[1].selected);
    // keso_objects is global and is emptied so that later tests start without these sources.
    keso_objects.clear();
}

}  // namespace

namespace {

TEST(GalacticCatalogues, CrlfLinesLoadLikeLf) {
    text_stream masers("M1 : 10, 0.5, 2, AGB\r\nM2 : 10, 0.5, 2, SFR, 3\r\n");
    KESO_OBJ s;
    // A four-value record is still skipped when its line ends in CR; the next line's marker 3
    // reads back as 2.
    EXPECT_EQ(parse_keso_record(masers.get(), s), 0);
    EXPECT_EQ(parse_keso_record(masers.get(), s), 1);
    EXPECT_EQ(s.marker, 2);
    globular_cluster c;
    EXPECT_TRUE(
        globular_cluster_from_values("A", values({"NGC", "1", "1", "2", "3", "4", "5", "0.6", "7\r"}), c));
    EXPECT_FLOAT_EQ(c.extra2, 7);
    KESO_OBJ typed;
    ASSERT_TRUE(keso_from_values("M", values({"1", "2", "3", "AGB\r", "1\r"}), typed));
    EXPECT_EQ(typed.source_type, 1);
    // Kiloparsecs whose parsecs overflow a float give no source.
    EXPECT_FALSE(keso_from_values("FAR", values({"1", "2", "3e38", "AGB", "1"}), typed));
    // Marker numbers outside the cells take the nearest, the most negative int included.
    ASSERT_TRUE(keso_from_values("LOW", values({"1", "2", "3", "AGB", "-2147483648"}), typed));
    EXPECT_EQ(typed.marker, 0);
}

}  // namespace
