/*
 * Checks compose_object_info, which replaces a line vector with a panel for one picked object. The
 * panel is a title, a "Type:" line and detail lines that depend on the kind. The fixture fills the
 * global record tables with bare records. It sets only two UI texts, so every other key prints as
 * itself. Each test fills a table, composes an object by kind and index, and compares the lines.
 * The cases cover how titles fall back when a record has no key or designation, how type codes
 * outside their tables read, and indices past a table. TearDown empties every table the fixture
 * touches so no record reaches another test.
 */
#include "guides/object_info.h"

#include <gtest/gtest.h>

#include "core/maser_source_records.h"
#include "core/planet_records.h"
#include "core/s_star_records.h"
#include "core/satellite_records.h"
#include "core/small_body_records.h"
#include "deepsky/globular_clusters.h"
#include "deepsky/nearby_galaxies.h"
#include "deepsky/star_catalogue.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/ui_strings.h"

namespace {

using lines_t = std::vector<std::string>;

// One record of each kind, and a UI table where a few names are keys; every other key shows
// as itself, which keeps the expected lines readable.
class ObjectInfo : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_ui_strings();
        // This makes every type line begin "Type: ".
        set_ui_text("INFO_TYPE", "Type");
        // A star whose key is NAMED_STAR gets the title "Named" from this table.
        set_ui_text("NAMED_STAR", "Named");
        // Nine planets in order, so index 4 is JUPITER and index 8 is PLUTO below.
        planets.assign(9, planet{});
        const char* keys[9] = {"MERCURY", "VENUS",  "EARTH",   "MARS", "JUPITER",
                               "SATURN",  "URANUS", "NEPTUNE", "PLUTO"};
        for (int i = 0; i < 9; ++i) planets[size_t(i)].key = keys[i];
        satellites.clear();
        satellite io;
        io.key = "IO";
        io.planet_key = "JUPITER";
        // Only IO has a designation; BARE shows that without one the "Jupiter I" line is left out.
        io.designation = "I";
        // append returns the index of the new record, which the tests use as the object index.
        satellites.append(io, "IO");
        satellite bare;
        bare.key = "BARE";
        bare.planet_key = "JUPITER";
        satellites.append(bare, "BARE");
        small_objects.clear();
        stars.clear();
        globular_clusters.clear();
        nearby_galaxies.clear();
        keso_objects.clear();
        s_stars.clear();
    }
    void TearDown() override {
        clear_ui_strings();
        planets.clear();
        satellites.clear();
        small_objects.clear();
        stars.clear();
        globular_clusters.clear();
        nearby_galaxies.clear();
        keso_objects.clear();
        s_stars.clear();
    }

    static lines_t compose(int kind, int index) {
        lines_t lines{"stale"};
        // The vector starts with "stale", so every expectation also proves that the old contents
        // are replaced, not appended to.
        compose_object_info(kvl_object(kind, index, 0, 0), kvl_draw_struct{}, lines);
        return lines;
    }
    static int add_minor(bool dwarf, int type, int number, const std::string& key = "ERIS") {
        small_object body;
        body.key = key;
        body.dwarf_planet = dwarf;
        body.type = type;
        body.number = number;
        // Returns the record's index in small_objects; callers clear the table first, so it is 0
        // in the minor-body cases.
        return small_objects.append(body, key);
    }
    static int add_star(const std::string& key, int hip) {
        kvl_star star;
        star.key = key;
        star.hip = hip;
        stars.push_back(star);
        return int(stars.size()) - 1;
    }
    static int add_galaxy(int t, bool barred, char catalogue = 'N') {
        nearby_galaxy2 g;
        // A name that is no UI key, so the title falls back to the catalogue letter and number,
        // for example 'N' and 224 giving "NGC 224".
        g.name = "NOKEY";
        g.catalogue = catalogue;
        g.number = 224;
        g.hubble_type = int8_t(t);
        g.barred = barred;
        nearby_galaxies.push_back(g);
        return int(nearby_galaxies.size()) - 1;
    }
};

TEST_F(ObjectInfo, StarsByWhatTheyHold) {
    const int hip_only = add_star("HIP_321", 321);
    // The title is built from the HIP number, not the key, which would print as "HIP_321".
    EXPECT_EQ(compose(OBJECT_STAR, hip_only),
              (lines_t{"HIP321", "Type: INFO_TYPE_STAR", "INFO_HIP_NUMBER: 321"}));
    // No key, no number: the type line is all (a panel of a title alone).
    const int bare = add_star("TXT_1", -1);
    // A key with no UI text and a HIP number of -1 leave only the type line.
    EXPECT_EQ(compose(OBJECT_STAR, bare), (lines_t{"Type: INFO_TYPE_STAR"}));
    const int named = add_star("NAMED_STAR", 7);
    // Constellation 0 puts the abbreviation "And" in the second line; the third line is not
    // checked.
    stars[size_t(named)].constellation = 0;
    stars[size_t(named)].bayer = 0;
    stars[size_t(named)].spectral_class = 'K';
    stars[size_t(named)].spectral_subclass = 5;
    stars[size_t(named)].exoplanet_host = 1;
    const lines_t lines = compose(OBJECT_STAR, named);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Named");
    EXPECT_NE(lines[1].find("And"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[3], "INFO_STAR_SPECTRAL_TYPE: K5");
    EXPECT_EQ(lines[4], "INFO_HIP_NUMBER: 7");
    // A nonzero exoplanet_host adds a final line.
    EXPECT_EQ(lines[5], "INFO_STAR_WITH_PLANET");
    // A constellation code of no constellation leaves the abbreviation out, not the table's end.
    const int odd = add_star("X", 9);
    // Code 120 lies past the constellation table, and the abbreviation is left out instead.
    stars[size_t(odd)].constellation = 120;
    stars[size_t(odd)].flamsteed = 12;
    EXPECT_EQ(compose(OBJECT_STAR, odd)[0].find("And"), std::string::npos);
}

TEST_F(ObjectInfo, MinorBodiesAndPlanets) {
    const struct {
        bool dwarf;
        int type, number;
        lines_t expected;
    } cases[] = {
        {true,
         12,
         136199,
         {"INFO_TYPE_PLUTOID", "Type: INFO_TYPE_PLUTOID", "INFO_MP_NUMBER: 136199",
          "INFO_MP_ORBIT_TYPE: MP_ORBIT_TYPE_TNO"}},
        {true,
         1,
         -1,
         {"INFO_TYPE_DWARF_PLANET", "Type: INFO_TYPE_DWARF_PLANET",
          "INFO_MP_ORBIT_TYPE: MP_ORBIT_TYPE_ATIRA"}},
        {false, 0, 5, {"INFO_TYPE_MINOR_PLANET", "Type: INFO_TYPE_MINOR_PLANET", "INFO_MP_NUMBER: 5"}},
        // Codes from the file outside the table read as undefined.
        {false,
         40,
         -1,
         {"INFO_TYPE_MINOR_PLANET", "Type: INFO_TYPE_MINOR_PLANET",
          "INFO_MP_ORBIT_TYPE: MP_ORBIT_TYPE_UNDEF"}},
        {false,
         -3,
         -1,
         {"INFO_TYPE_MINOR_PLANET", "Type: INFO_TYPE_MINOR_PLANET",
          "INFO_MP_ORBIT_TYPE: MP_ORBIT_TYPE_UNDEF"}},
    };
    for (const auto& c : cases) {
        // Clearing first makes each case's record index 0.
        small_objects.clear();
        // Dwarf and code 12 gives a plutoid with a TNO orbit. A number of -1 drops the number
        // line. Code 0 shows no orbit line, while 40 and -3 read as undefined.
        EXPECT_EQ(compose(OBJECT_SMALL_BODY, add_minor(c.dwarf, c.type, c.number)), c.expected) << c.type;
    }
    // The planet entry at index 8 is described as a plutoid with its minor-planet number and a TNO
    // orbit, though it comes from the planet table.
    EXPECT_EQ(compose(OBJECT_PLANET, 8),
              (lines_t{"PLUTO", "Type: INFO_TYPE_PLUTOID", "INFO_MP_NUMBER: 134340",
                       "INFO_MP_ORBIT_TYPE: MP_ORBIT_TYPE_TNO"}));
    EXPECT_EQ(compose(OBJECT_PLANET, 4), (lines_t{"JUPITER", "Type: INFO_TYPE_PLANET"}));
    EXPECT_EQ(compose(OBJECT_SATELLITE, 0), (lines_t{"IO", "Jupiter I", "Type: INFO_TYPE_SATELLITE"}));
    EXPECT_EQ(compose(OBJECT_SATELLITE, 1), (lines_t{"BARE", "Type: INFO_TYPE_SATELLITE"}));
}

TEST_F(ObjectInfo, GalaxyTypes) {
    const struct {
        int t;
        bool barred;
        const char* line;
    } cases[] = {
        {9, false, "INFO_GALAXY_TYPE: INFO_GALAXY_TYPE_SI (Sm)"},
        {12, false, "INFO_GALAXY_TYPE: INFO_GALAXY_TYPE_SI (S)"},
        {14, false, "INFO_GALAXY_TYPE: INFO_GALAXY_TYPE_UNDETERMINED"},
        {127, false, "INFO_GALAXY_TYPE: INFO_GALAXY_TYPE_UNDETERMINED"},
        {4, true, "INFO_GALAXY_TYPE: INFO_GALAXY_TYPE_SB (SBbc)"},
        {3, false, "INFO_GALAXY_TYPE: INFO_GALAXY_TYPE_S (Sb)"},
        {-6, false, "INFO_GALAXY_TYPE: INFO_GALAXY_TYPE_E (E)"},
        {0, false, "INFO_GALAXY_TYPE: INFO_GALAXY_TYPE_S0_A (S0/a)"},
    };
    for (const auto& c : cases) {
        const lines_t lines = compose(OBJECT_NEARBY_GALAXY, add_galaxy(c.t, c.barred));
        // Each galaxy panel is title, type line and galaxy type line.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "NGC 224");
        // Codes 14 and 127 fall outside the table and read as undetermined; barred code 4 gives
        // SBbc.
        EXPECT_EQ(lines[2], c.line) << c.t;
    }
    // Catalogue letter 'T' yields no designation, so the title falls back to the type name.
    EXPECT_EQ(compose(OBJECT_NEARBY_GALAXY, add_galaxy(13, false, 'T'))[0], "INFO_TYPE_GALAXY");
}

TEST_F(ObjectInfo, ClustersMasersAndTheRest) {
    globular_cluster starred;
    starred.name = "NOKEY";
    starred.catalogue = "*";
    globular_clusters.push_back(starred);
    globular_cluster ngc = starred;
    ngc.catalogue = "NGC";
    ngc.number = 104;
    globular_clusters.push_back(ngc);
    // Catalogue "*" yields no designation, so the type name doubles as the title.
    EXPECT_EQ(compose(OBJECT_GLOBULAR_CLUSTER, 0),
              (lines_t{"INFO_TYPE_GLOBULAR_CLUSTER", "Type: INFO_TYPE_GLOBULAR_CLUSTER"}));
    EXPECT_EQ(compose(OBJECT_GLOBULAR_CLUSTER, 1), (lines_t{"NGC 104", "Type: INFO_TYPE_GLOBULAR_CLUSTER"}));

    for (int type : {1, 7, -1}) {
        keso_objects.clear();
        KESO_OBJ source;
        source.name = "W49N";
        source.source_type = type;
        keso_objects.push_back(source);
        // Only source type 1 maps to AGB here; 7 and -1 both read as unknown.
        EXPECT_EQ(compose(OBJECT_MASER_SOURCE, 0)[1],
                  type == 1 ? "Type: INFO_TYPE_KESO_TYPE_AGB" : "Type: INFO_TYPE_KESO_TYPE_UNKNOWN");
    }
    S_star s2;
    s2.name = "S2";
    s2.spectral_letter = 'B';
    s_stars.push_back(s2);
    // An S star shows its spectral letter alone, with no subclass.
    EXPECT_EQ(compose(OBJECT_S_STAR, 0),
              (lines_t{"S2", "Type: INFO_TYPE_S_STAR", "INFO_STAR_SPECTRAL_TYPE: B"}));
    // The Sun and the galaxy below need no table: their lines are fixed.
    EXPECT_EQ(compose(OBJECT_SUN, 0),
              (lines_t{"SUN", "Type: INFO_TYPE_STAR", "INFO_STAR_SPECTRAL_TYPE: G2"}));
    EXPECT_EQ(compose(OBJECT_OUR_GALAXY, 0)[2], "INFO_GALAXY_TYPE: INFO_GALAXY_TYPE_SB (SBbc)");
    const lines_t undefined{"INFO_TYPE_UNDEFINED", "INFO_TYPE_UNDEFINED"};
    // A fixed point has no description: undefined as both title and type.
    EXPECT_EQ(compose(OBJECT_FIXED_POINT, 0), undefined);
    // Indices past a table (stale after a rebuild) describe nothing rather than reading past it.
    EXPECT_EQ(compose(OBJECT_STAR, 99), undefined);
    // A negative index is treated like one past the end.
    EXPECT_EQ(compose(OBJECT_SATELLITE, -1), undefined);
    EXPECT_EQ(compose(OBJECT_SPACECRAFT, 3), undefined);
}

}  // namespace
