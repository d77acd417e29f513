// The star catalogue's readers on files the tests write, its brightness and positions against
// independent truths, and the indexes built over it.
#include "deepsky/star_catalogue.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>

#include "deepsky/star_indexes.h"
#include "deepsky/star_objects.h"
#include "formats/key_data.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "script/object_table.h"
#include "support/scratch_directory.h"
#include "support/star_files.h"

namespace {

// A stream over bytes the test owns; closed by the caller.
FILE* memory_file(std::vector<unsigned char>& bytes) {
    // data() of an empty vector may be null, so a zero-length stream is opened over this static
    // byte instead.
    static unsigned char empty = 0;
    return fmemopen(bytes.empty() ? &empty : bytes.data(), bytes.size(), "rb");
}

// The bytes are taken by value, so the buffer the stream reads stays alive until fclose.
void load_hip(std::vector<unsigned char> bytes) {
    FILE* f = memory_file(bytes);
    ASSERT_NE(f, nullptr);
    load_hip_stars(f);
    std::fclose(f);
}

class StarCatalogue : public testing::Test {
  protected:
    // This copy is made when the fixture is built, before SetUp clears the settings. TearDown puts
    // it back, so no test leaks settings into the next.
    kvl_settings saved = global_settings;
    void SetUp() override {
        // Default settings give the limits these tests expect, such as the MaxVmag of 13 in the
        // first test.
        global_settings = {};
        stars.clear();
    }
    void TearDown() override {
        stars.clear();
        exoplanet_hosts.clear();
        global_settings = saved;
    }
};

// A default record lies at 10 pc, so distance = 1000 / parallax: 10 gives 100 and 0.1 gives 10000.
// The error test accepts 5.7 of 10 but not 5.8. REJECTED marks a real star left out, NOT_A_STAR a
// value no star can have. V = 0 at 10000 pc is M = 0 + 5 - 5 × 4 = -15, the brightest allowed. V =
// -2.1 is brighter than the limit of -2 seen from here.
TEST_F(StarCatalogue, RecordsAreAcceptedOrRejectedByMagnitudeAndParallax) {
    const float nan = std::nanf("");
    struct row {
        const char* what;
        hip_record r;
        int result;
        double distance;
    };
    const row rows[] = {
        {"V at MaxVmag", {.v = 13.0f}, STAR_ACCEPTED, 10},
        {"V above MaxVmag", {.v = 13.01f}, STAR_REJECTED, 0},
        {"error 5.7 of 10", {.parallax = 10, .parallax_error = 5.7f}, STAR_ACCEPTED, 100},
        {"error 5.8 of 10", {.parallax = 10, .parallax_error = 5.8f}, STAR_REJECTED, 0},
        {"negative parallax", {.parallax = -1, .parallax_error = 0}, STAR_REJECTED, 0},
        {"zero parallax and error", {.parallax = 0, .parallax_error = 0}, STAR_REJECTED, 0},
        {"infinite parallax", {.parallax = INFINITY, .parallax_error = 0}, STAR_REJECTED, 0},
        {"fixed distance star",
         {.hip = FIXED_DISTANCE_HIP, .parallax = -1, .parallax_error = 50},
         STAR_ACCEPTED,
         920},
        // A damaged file: no star can be any of these.
        {"NaN V", {.v = nan}, STAR_NOT_A_STAR, 0},
        {"NaN B-V", {.bv = nan}, STAR_NOT_A_STAR, 0},
        {"NaN parallax", {.parallax = nan}, STAR_REJECTED, 0},
        {"brighter than a float holds", {.v = -1e30f}, STAR_NOT_A_STAR, 0},
        {"absolute magnitude -15",
         {.parallax = 0.1f, .parallax_error = 0, .v = 0},
         STAR_ACCEPTED,
         1 / (double(0.1f) * 0.001)},
        {"brighter than absolute magnitude -15",
         {.parallax = 0.1f, .parallax_error = 0, .v = -0.1f},
         STAR_NOT_A_STAR,
         0},
        {"magnitude -2 as seen from here", {.v = -2}, STAR_ACCEPTED, 10},
        {"brighter than any star seen from here", {.parallax = 5000, .v = -2.1f}, STAR_NOT_A_STAR, 0},
        {"a tiny parallax that passes the error test",
         {.parallax = 1e-9f, .parallax_error = 0, .v = 5},
         STAR_NOT_A_STAR,
         0},
        {"right ascension 360", {.ra = 360}, STAR_ACCEPTED, 10},
        {"right ascension past 360", {.ra = 360.5f}, STAR_NOT_A_STAR, 0},
        {"negative right ascension", {.ra = -1}, STAR_NOT_A_STAR, 0},
        {"declination past the pole", {.dec = 90.5f}, STAR_NOT_A_STAR, 0},
        {"declination -90", {.dec = -90}, STAR_ACCEPTED, 10},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<unsigned char> bytes = hip_bytes({r.r});
        FILE* f = memory_file(bytes);
        kvl_star star;
        // Each one-record stream gives its verdict once, then STAR_END.
        EXPECT_EQ(read_star_record_binary(f, star), r.result);
        EXPECT_EQ(read_star_record_binary(f, star), STAR_END);
        std::fclose(f);
        if (r.result != STAR_ACCEPTED) continue;
        // Only accepted records are loaded again, to check the distance of the star they make to a
        // relative 1e-9.
        load_hip(hip_bytes({r.r}));
        ASSERT_EQ(stars.size(), 1u);
        EXPECT_NEAR(std::sqrt(stars[0].position.norm2()), r.distance, 1e-9 * r.distance);
    }
}

// A damaged catalogue: the records no star can be are counted, the stars among them kept.
TEST_F(StarCatalogue, RecordsThatNoStarCanBeAreCounted) {
    // The 98 tiny-parallax records and the one at right ascension 1e30 make the 99 that no star
    // can be. The faint record is merely rejected, and Sirius alone is kept.
    std::vector<hip_record> records(98, hip_record{.parallax = 1e-6f, .parallax_error = 0, .v = 5});
    records.push_back({.hip = 32349, .ra = 101.28716f, .dec = -16.71612f, .parallax = 379.21f, .v = -1.46f});
    records.push_back({.v = 13.5f});  // too faint: left out, but not counted
    records.push_back({.ra = 1e30f});
    std::vector<unsigned char> bytes = hip_bytes(records);
    FILE* f = memory_file(bytes);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(load_hip_stars(f).not_stars, 99);
    std::fclose(f);
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0].key, "HIP_32349");
}

// Each kind of damage to the catalogue file gets its line, naming the file; a sound file gets none.
TEST_F(StarCatalogue, ADamagedCatalogueFileIsReported) {
    const std::vector<unsigned char> sirius =
        hip_bytes({{.hip = 32349, .ra = 101.28716f, .dec = -16.71612f, .parallax = 379.21f, .v = -1.46f}});
    // Builds a file of whole records that are all one byte; the expected lines give catalogue
    // numbers of -1 for 0xFF and 0 for zeros, both below 1.
    const auto repeated = [](unsigned char byte, size_t records) {
        return std::vector<unsigned char>(records * HIP_RECORD_SIZE, byte);
    };
    std::vector<unsigned char> cut = sirius;
    // Twenty zero bytes after one 45-byte record make the "cut inside a record" case.
    cut.insert(cut.end(), 20, 0);
    // Record 1 carries the constellation index under test while record 0 stays valid, so one
    // record of two is dropped.
    const auto constellation = [](uint8_t index) {
        return hip_bytes({{.hip = 1}, {.hip = 2, .constellation = index}});
    };
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        std::string lines;
    } cases[] = {
        {"sound", sirius, ""},
        {"empty", {}, "hip.dat: the file is empty: the catalogue stars are not shown\n"},
        {"shorter than a record", std::vector<unsigned char>(30, 7),
         "hip.dat: cut short before its first whole record: the catalogue stars are not shown\n"},
        {"cut inside a record", cut,
         "hip.dat: cut short: the last 20 bytes are no whole 45-byte record and are left out\n"},
        {"all 0xFF", repeated(0xFF, 100),
         "hip.dat: 100 records dropped of 100; the first: record 0: its catalogue number -1 is out of range "
         "(1 or more)\n"},
        {"all zeros", repeated(0, 100),
         "hip.dat: 100 records dropped of 100; the first: record 0: its catalogue number 0 is out of range "
         "(1 "
         "or more)\n"},
        {"a constellation past the last", constellation(200),
         "hip.dat: 1 record dropped of 2; the first: record 1: its constellation 200 is out of range (0 to "
         "87, "
         "255 none)\n"},
        {"numbers out of order", hip_bytes({{.hip = 5}, {.hip = 4}}),
         "hip.dat: 1 catalogue number(s) out of order, a sign of damage; the first: record 1, number 4 after "
         "5\n"},
        {"faint stars alone", hip_bytes({{.v = 20}}),
         "hip.dat: no record of it is a star to show (none has a usable parallax and a magnitude within "
         "[Star] MaxVmag): the catalogue stars are not shown\n"},
    };
    const scratch_directory scratch("kvl_hip_damaged");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The writer is closed before the file is reopened for reading, so every byte is on
            // disk when load_hip_stars reads it.
            FILE* out = std::fopen("hip.dat", "wb");
            ASSERT_NE(out, nullptr);
            // The write is skipped for the empty case, whose file must hold no bytes.
            if (!c.bytes.empty()) std::fwrite(c.bytes.data(), 1, c.bytes.size(), out);
            std::fclose(out);
        }
        FILE* in = std::fopen("hip.dat", "rb");
        ASSERT_NE(in, nullptr);
        testing::internal::CaptureStderr();
        // load_hip_stars gives the counts, and report_hip_read turns them into the stderr lines
        // compared below.
        report_hip_read("hip.dat", load_hip_stars(in));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.lines);
        std::fclose(in);
    }
}

// M = V + 5 - 5 log10 d, luminosity 10^(-0.4 M): a star of V = 0 at 10 pc is the unit.
TEST_F(StarCatalogue, LuminosityFollowsTheAbsoluteMagnitude) {
    // Parallax 100 is 10 pc, and V 0 gives M 0. Parallax 10 is 100 pc, and V 5 gives M = 5 + 5 -
    // 10 = 0. Sirius at 1000 / 379.21 = 2.637 pc gives M = -1.46 + 5 - 5 log10 2.637 ≈ 1.43.
    load_hip(
        hip_bytes({{.parallax = 100, .v = 0}, {.parallax = 10, .v = 5}, {.parallax = 379.21f, .v = -1.46f}}));
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_NEAR(stars[0].luminosity, 1, 1e-6);
    EXPECT_NEAR(stars[1].luminosity, 1, 1e-6);
    EXPECT_NEAR(-2.5 * std::log10(stars[2].luminosity), 1.43, 0.005) << "Sirius";
    // sqrt_luminosity must square back to luminosity.
    EXPECT_NEAR(stars[2].sqrt_luminosity * stars[2].sqrt_luminosity, stars[2].luminosity, 1e-6);
}

TEST_F(StarCatalogue, PositionsAgreeWithErfa) {
    // This is the IAU 2006 obliquity at J2000. A rotation by it about the x axis takes an
    // equatorial unit vector to the ecliptic one that each star's position is compared with.
    const double eps = eraObl06(ERFA_DJ00, 0);
    for (auto [ra, dec] :
         {std::pair{101.28716f, -16.71612f}, {279.23474f, 38.78369f}, {0.0f, 89.9f}, {200.5f, -60.25f}}) {
        SCOPED_TRACE(ra);
        load_hip(hip_bytes({{.ra = ra, .dec = dec, .parallax = 50}}));
        ASSERT_EQ(stars.size(), 1u);
        double p[3], r[3][3];
        eraS2c(double(ra) * ERFA_DD2R, double(dec) * ERFA_DD2R, p);
        eraIr(r);
        eraRx(eps, r);
        double e[3];
        eraRxp(r, p, e);
        // The position is scaled to unit length so that only its direction is compared, to 0.1
        // arcsecond.
        const vector3<double> u = stars[0].position * (1 / std::sqrt(stars[0].position.norm2()));
        const double sep =
            std::sqrt(std::pow(u.x - e[0], 2) + std::pow(u.y - e[1], 2) + std::pow(u.z - e[2], 2));
        EXPECT_LT(sep * ERFA_DR2AS, 0.1);
    }
}

TEST_F(StarCatalogue, FieldsKeysAndColourClass) {
    // A bv of 0 maps to 10000 K and colour class 8, whose sprite spans u from 8/16 to 9/16 of 16
    // columns. A multiple flag of 1 makes the star binary.
    load_hip(hip_bytes({{.hip = 32349,
                         .bv = 0,
                         .spectral_class = 'A',
                         .spectral_subclass = 1,
                         .multiple = 1,
                         .flamsteed = 9,
                         .bayer = 0,
                         .bayer_index = 2,
                         .constellation = 11,
                         .component = 'A'}}));
    ASSERT_EQ(stars.size(), 1u);
    const kvl_star& s = stars[0];
    EXPECT_EQ(s.key, "HIP_32349");
    EXPECT_EQ(s.name_key, "HIP_32349_L");
    EXPECT_EQ(s.designation_key, "HIP_32349_S");
    EXPECT_EQ(s.hip, 32349);
    EXPECT_FLOAT_EQ(s.temperature, 10000);
    EXPECT_EQ(s.color_class, 8);
    EXPECT_FLOAT_EQ(s.sprite_u0, 8 / 16.0f);
    EXPECT_FLOAT_EQ(s.sprite_u1, 9 / 16.0f);
    EXPECT_EQ(s.spectral_class, 'A');
    EXPECT_EQ(s.spectral_subclass, 1);
    EXPECT_EQ(s.binary, 1);
    EXPECT_EQ(s.flamsteed, 9);
    EXPECT_EQ(s.bayer, 0);
    EXPECT_EQ(s.bayer_index, 2);
    EXPECT_EQ(s.constellation, 11);
    EXPECT_EQ(s.component, 'A');
    EXPECT_EQ(s.exoplanet_host, 0);
    // A bv of -2 reaches the last class, 15, whose sprite ends at u = 1.
    load_hip(hip_bytes({{.bv = -2}}));
    EXPECT_EQ(stars[0].color_class, 15);
    EXPECT_FLOAT_EQ(stars[0].sprite_u1, 1.0f);
}

// A short last record is dropped; every prefix ends in the stars of its whole records.
TEST_F(StarCatalogue, EveryPrefixOfAValidFileLoadsItsWholeRecords) {
    const std::vector<unsigned char> bytes = hip_bytes({{.hip = 1}, {.hip = 2}, {.hip = 3}});
    // Every length from 0 to three whole records is tried. A prefix of n bytes gives n / 45 stars,
    // with the partial record at its end dropped.
    for (size_t n = 0; n <= bytes.size(); ++n) {
        load_hip(std::vector<unsigned char>(bytes.begin(), bytes.begin() + long(n)));
        ASSERT_EQ(stars.size(), n / HIP_RECORD_SIZE) << n;
    }
}

// Clears the global star list, loads the text and returns a copy of the stars it made.
std::vector<kvl_star> load_text(const std::string& text) {
    std::vector<unsigned char> bytes(text.begin(), text.end());
    FILE* f = memory_file(bytes);
    stars.clear();
    load_text_stars(f);
    std::fclose(f);
    return stars;
}

TEST_F(StarCatalogue, TextStarsSkipMalformedRecords) {
    // Each record has seven values after the key, and the third is the distance, so TRAPPIST-1
    // lies at 12.43. SHORT has six values and WORD a word. ZERO, NEGATIVE, NAN and TOO_FAR have
    // distances no star can have, and TOO_BRIGHT has a magnitude none can. Only TRAPPIST-1 and
    // BV_ONLY remain.
    const auto loaded = load_text("TRAPPIST-1 : 346.6223, -5.0413, 12.43, 1.96, 2566, 18.8, 0\n"
                                  "SHORT : 1, 2, 3, 4, 5, 6\n"
                                  "WORD : 1, 2, abc, 4, 5, 6, 0\n"
                                  "ZERO : 1, 2, 0, 4, 5, 6, 0\n"
                                  "NEGATIVE : 1, 2, -4, 4, 5, 6, 0\n"
                                  "NAN : 1, 2, nan, 4, 5, 6, 0\n"
                                  "TOO_BRIGHT : 1, 2, 10, 4, 5, -1e30, 0\n"
                                  "TOO_FAR : 1, 2, 3.4e38, 4, 5, 6, 0\n"
                                  "BV_ONLY : 10, 20, 10, -99, 0, 0, 2\n");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].key, "TRAPPIST-1");
    // A text star has catalogue number -1, and TRAPPIST-1 is marked as a host with no Bayer letter
    // (255).
    EXPECT_EQ(loaded[0].hip, -1);
    EXPECT_FLOAT_EQ(loaded[0].temperature, 2566);
    EXPECT_EQ(loaded[0].exoplanet_host, 1);
    EXPECT_EQ(loaded[0].binary, 0);
    EXPECT_EQ(loaded[0].component, 0);
    EXPECT_EQ(loaded[0].bayer, 255);
    EXPECT_NEAR(std::sqrt(loaded[0].position.norm2()), 12.43, 1e-5);
    EXPECT_EQ(loaded[1].key, "BV_ONLY");
    // BV_ONLY's temperature of 0 is replaced, and its seventh value of 2 counts as multiple.
    EXPECT_FLOAT_EQ(loaded[1].temperature, 10000);
    EXPECT_NEAR(loaded[1].luminosity, 1, 1e-6);
    EXPECT_EQ(loaded[1].binary, 1);
}

// Each bad record stands between two good ones in the file of a scope, as the loading reads it: it
// alone is left out, and the file's line names it with its key and value.
TEST_F(StarCatalogue, ATextStarWithABadValueIsLeftOutAndNamed) {
    const struct row {
        const char* values;
        const char* named;
    } rows[] = {
        {"0x10, 2, 3, 4, 5, 6, 0", "its right ascension \"0x10\" is not a number; a number from 0 to 360"},
        {"5abc, 2, 3, 4, 5, 6, 0", "its right ascension \"5abc\" is not a number; a number from 0 to 360"},
        {"1e400, 2, 3, 4, 5, 6, 0", "its right ascension \"1e400\" is out of range; a number from 0 to 360"},
        {"361, 2, 3, 4, 5, 6, 0", "its right ascension 361 is out of range; a number from 0 to 360"},
        {"1, -90.5, 3, 4, 5, 6, 0", "its declination -90.5 is out of range; a number from -90 to 90"},
        {"1, 2, 0x10, 4, 5, 6, 0", "its distance \"0x10\" is not a number; a number above 0"},
        {"1, 2, 5abc, 4, 5, 6, 0", "its distance \"5abc\" is not a number; a number above 0"},
        {"1, 2, 1e400, 4, 5, 6, 0", "its distance \"1e400\" is out of range; a number above 0"},
        {"1, 2, 0, 4, 5, 6, 0", "its distance 0 is out of range; a number above 0"},
        {"1, 2, 3, 4, 5, 6", "6 values; a record of seven values"},
        {"1, 2, 3, 4, 5, 6, 0.5", "its multiple-star flag \"0.5\" is not a whole number; a whole number"},
    };
    const std::string good = "GOOD : 10, 20, 10, 0.6, 0, 5, 0\n",
                      other = "OTHER : 20, 30, 10, 0.6, 0, 5, 1\n";
    for (const row& r : rows) {
        SCOPED_TRACE(r.values);
        testing::internal::CaptureStderr();
        std::vector<kvl_star> loaded;
        {
            // The scope names the file in the line that reports the dropped record, so the
            // expected text begins with "stars_exoplanet.dat".
            const key_data_file_scope scope("stars_exoplanet.dat");
            // The bad record sits between GOOD and OTHER, so a failure that stopped reading or
            // dropped a neighbour would change the count of two.
            loaded = load_text(good + "BAD : " + r.values + "\n" + other);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "stars_exoplanet.dat: 1 record dropped; the first: the record \"BAD\": " +
                      std::string(r.named) + " was expected\n");
        ASSERT_EQ(loaded.size(), 2u);
        EXPECT_EQ(loaded[0].key, "GOOD");
        EXPECT_EQ(loaded[1].key, "OTHER");
    }
    // Numbers as the settings and command files have them are read.
    const auto read = load_text("ROUND : 1e1, +10, 10., \t10 , 10.0, 1e1, 1e0\n");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_NEAR(std::sqrt(read[0].position.norm2()), 10, 1e-5);
    EXPECT_EQ(read[0].binary, 1);
}

TEST_F(StarCatalogue, HostListSetsFlagsAndNeverClearsThem) {
    const scratch_directory dir("k36_hosts");
    load_hip(hip_bytes({{.hip = 10}, {.hip = 20}, {.hip = 30}}));
    // A text star already flagged, with catalogue number -1, checks that loading the list never
    // clears a flag.
    stars.push_back(kvl_star{});
    stars.back().hip = -1;
    stars.back().exoplanet_host = 1;
    // A missing file returns 0 and sets nothing.
    EXPECT_EQ(load_exoplanet_hosts("missing.dat"), 0);
    // Of the eight lines, 10, 30 and -1 are read. Five are dropped: the number followed by 98
    // blanks and 20, "x 20", a number past int32_t, a 151-digit number and "12345 is absent".
    write_text("hosts.dat", "10\n5" + std::string(98, ' ') + "20\n   30\nx 20\n99999999999999\n-1\n" + "1" +
                                std::string(150, '0') + "\n12345 is absent\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_exoplanet_hosts("hosts.dat"), 1);
    // A line is one number read whole: with more after it, it is none.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "hosts.dat: 5 records dropped of 8; the first: line 2, \"5" + std::string(98, ' ') +
                  "20\", is not a catalogue number\n");
    EXPECT_EQ(stars[0].exoplanet_host, 1);
    EXPECT_EQ(stars[1].exoplanet_host, 0) << "neither a long line's tail nor a number after text counts";
    EXPECT_EQ(stars[2].exoplanet_host, 1) << "leading blanks before the number";
    EXPECT_EQ(stars[3].exoplanet_host, 1) << "a text star stays a host";
    // Every number read enters exoplanet_hosts, -1 included, whether or not a loaded star has it.
    EXPECT_EQ(exoplanet_hosts, (std::set<int32_t>{-1, 10, 30}));
}

// A line is named by its place in the file, blank lines counted; a list whose last line has no line
// end is said to be cut short, as every text file is.
TEST_F(StarCatalogue, HostListNamesTheFilesOwnLineAndACutEnd) {
    const scratch_directory dir("k36_host_lines");
    const struct row {
        std::string text, said;
    } rows[] = {
        {"10\n\n\n   \n\n\t\n\n\n12x34\n30\n",
         "hosts.dat: 1 record dropped of 3; the first: line 9, \"12x34\", is not a catalogue number\n"},
        {"\n\n10\n\n" + std::string(4097, '1') + "\n30\n",
         "hosts.dat: 1 record dropped of 3; the first: line 5, longer than the 4096 bytes a line of this "
         "file may hold\n"},
        {"10\n30", "hosts.dat: ends inside a line (its last line has no line end): it may be cut short\n"},
        {"10\r\n30\r\n", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.said);
        write_text("hosts.dat", r.text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(load_exoplanet_hosts("hosts.dat"), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), r.said);
        EXPECT_TRUE(exoplanet_hosts.contains(10) && exoplanet_hosts.contains(30));
    }
}

// Adds the scene objects, labels and star indexes to the state cleared around each test, in the
// reverse order of setup.
class StarObjects : public StarCatalogue {
  protected:
    void SetUp() override {
        StarCatalogue::SetUp();
        clear_scene_objects();
        labels.clear();
    }
    void TearDown() override {
        clear_scene_objects();
        labels.clear();
        all_star_objects.clear();
        star_octree.root.reset();
        for (auto& tree : star_face_quadtrees) tree.root.reset();
        StarCatalogue::TearDown();
    }
};

// Walks a tree depth first, gathering the items of every node, inner ones included.
template <typename Node>
void count_items(const Node& node, std::vector<int>& seen) {
    for (int item : node.items) seen.push_back(item);
    for (const auto& child : node.children)
        if (child) count_items(*child, seen);
}

TEST_F(StarObjects, EveryStarIsInOneFaceTreeAndTheOctree) {
    // 400 stars step through right ascension and declination by fixed strides, with parallaxes
    // from 1 to 50.
    std::vector<hip_record> records;
    for (int i = 0; i < 400; ++i)
        records.push_back({.hip = i + 1,
                           .ra = float(i * 37 % 360),
                           .dec = float(i * 13 % 180 - 90),
                           .parallax = float(1 + i % 50)});
    records.push_back({.hip = 999, .ra = 45, .dec = 35.2643897f, .parallax = 10});  // a cube corner
    load_hip(hip_bytes(records));
    kvl_star origin;
    // A star added by hand at the origin has no direction. It belongs in the octree but in no face
    // quadtree.
    origin.set_key("ORIGIN");
    stars.push_back(origin);
    build_star_octree();
    ASSERT_EQ(all_star_objects.size(), stars.size());
    std::vector<int> in_faces, in_octree;
    for (const auto& tree : star_face_quadtrees) count_items(*tree.root, in_faces);
    count_items(*star_octree.root, in_octree);
    std::sort(in_faces.begin(), in_faces.end());
    std::sort(in_octree.begin(), in_octree.end());
    std::vector<int> expected = all_star_objects;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(in_octree, expected);
    // The origin star's object is removed from the expected list before the comparison with the
    // face trees.
    expected.erase(std::find(expected.begin(), expected.end(), stars.back().object_index));
    EXPECT_EQ(in_faces, expected) << "each once, the star at the origin in none";
    // Each star's scene object points back at it by kind and index, and its key finds that object.
    for (size_t j = 0; j < stars.size(); ++j) {
        const kvl_object& o = scene_object(stars[j].object_index);
        EXPECT_EQ(o.kind, OBJECT_STAR);
        EXPECT_EQ(o.index, int(j));
        EXPECT_EQ(find_object_index(stars[j].key), stars[j].object_index);
    }
    EXPECT_EQ(labels.size(), stars.size());
}

// Removing label entries leaves the object and star indices where they were.
TEST_F(StarObjects, IndicesStayValidWhenLabelsAreRemoved) {
    load_hip(hip_bytes({{.hip = 1}, {.hip = 2, .ra = 90}, {.hip = 3, .ra = 180}}));
    build_star_octree();
    // The index erase_label returns is passed to erase_object. Afterwards the stars' objects and
    // all_star_objects must still line up.
    const int erased = erase_label(0);
    ASSERT_GE(erased, 0);
    erase_object(erased);
    for (size_t j = 0; j < stars.size(); ++j) {
        EXPECT_EQ(scene_object(stars[j].object_index).kind, OBJECT_STAR);
        EXPECT_EQ(scene_object(stars[j].object_index).index, int(j));
        EXPECT_EQ(all_star_objects[j], stars[j].object_index);
    }
}

}  // namespace

#include "deepsky/star_services.h"

namespace {

// Five magnitudes are a factor 100 in brightness; the apparent sizes keep the ratio 100^x within
// the fast power's truncation of the mantissa to ten bits.
TEST_F(StarCatalogue, BrightnessAndApparentSizeFollowTheMagnitudes) {
    // At the same distance, V 1 and V 6 differ by five magnitudes, a luminosity ratio of 100.
    load_hip(hip_bytes({{.parallax = 50, .v = 1}, {.parallax = 50, .v = 6}}));
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_NEAR(stars[0].luminosity / stars[1].luminosity, 100, 1e-3);
    // init_fast_pow builds image_pow_table from the settings, and star_point_size_of reads that
    // table.
    init_fast_pow();
    const float ratio = star_point_size_of(stars[0].luminosity) / star_point_size_of(stars[1].luminosity);
    // Sizes go as luminosity^0.3, so the ratio is 100^0.3 ≈ 3.98. The tolerance is 2/1024 of that,
    // for the ten-bit mantissa.
    EXPECT_NEAR(ratio, std::pow(100.0f, 0.3f), std::pow(100.0f, 0.3f) * 2.0f / 1024);
    EXPECT_EQ(star_point_size_of(1), 1.0f);
    // A luminosity of 1 gives size 1, and a negative one gives 0.
    EXPECT_EQ(star_point_size_of(-1), 0.0f);
    // An index that gives no power falls back to the default.
    for (float x : {0.0f, -1.0f, std::nanf("")}) {
        global_settings.star.image_pow_index = x;
        init_fast_pow();
        EXPECT_NEAR(star_point_size_of(2), std::pow(2.0f, 0.3f), 0.002) << x;
    }
    // With the table emptied, every size reads as 0.
    image_pow_table = {};
    EXPECT_EQ(star_point_size_of(2), 0.0f) << "before the table is built";
}

}  // namespace
