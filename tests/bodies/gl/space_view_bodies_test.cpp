// The space view's satellites, minor bodies and Oort cloud under a GL context: which globe a satellite
// takes with shaders on (told by the programs each painting its own colour), its eclipse shadows, a
// minor body's material with and without its texture, and where the Oort cloud's particles land on
// screen.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bodies/satellite_drawing.h"
#include "bodies/small_object_drawing.h"
#include "core/body_positions.h"
#include "core/constants.h"
#include "core/satellite_records.h"
#include "core/small_body_records.h"
#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/shader_programs.h"
#include "guides/places.h"
#include "script/switches.h"
#include "solar/oort_cloud.h"
#include "solar/oort_cloud_drawing.h"
#include "solar/small_objects.h"
#include "solar/solar_textures.h"
#include "support/body_drawing_gl_test.h"
#include "support/marked_programs.h"
#include "surface/topography.h"

namespace {

constexpr int size = BODY_PICTURE_SIZE;
constexpr double RADIUS_KM = 1000;

// Counts pixels whose red, green or blue differ, ignoring alpha; both images are read back as size
// by size RGBA, four bytes a pixel.
int pixels_changed(const image& a, const image& b) {
    int n = 0;
    for (size_t i = 0; i < size_t(4 * size * size); i += 4)
        n += a.data[i] != b.data[i] || a.data[i + 1] != b.data[i + 1] || a.data[i + 2] != b.data[i + 2];
    return n;
}

class SpaceViewBodies : public body_drawing_test {
  protected:
    // Taken when the fixture is built, before a test can change the global, and put back in
    // TearDown, so the Ceres test's texture handle, deleted at its end, does not reach later
    // tests.
    unsigned saved_minor_texture = minor_planet_texture;

    void SetUp() override {
        body_drawing_test::SetUp();
        satellites.clear();
        small_objects.clear();
        small_object_model_index.clear();
        // With no ambient light the unlit side stays black, which the brightness thresholds below
        // rely on.
        global_settings.lighting.ambient = 0;
    }

    void TearDown() override {
        // The first test may install a place table for its satellite, so it is dropped after every
        // test.
        clear_places();
        minor_planet_texture = saved_minor_texture;
        satellites.clear();
        small_objects.clear();
        body_drawing_test::TearDown();
    }

    // A body 3 units in front of the eye, lit from the eye's side, drawn one unit large.
    static kvl_object entry_in_front(int index, double radius_km) {
        kvl_object entry(OBJECT_SATELLITE, index, 0, 0);
        entry.offset = {0, 0, -3};
        entry.pull_in = 1 / (radius_km * KM_IN_PC_EXACT);
        return entry;
    }

    // The body sits on the view's axis, so the centre pixel lies on its disc; the brightest
    // channel is taken so the body's colour does not matter.
    static int centre_brightness() {
        const rgba c = pixel_at(size / 2, size / 2);
        return std::max({c.r, c.g, c.b});
    }
};

TEST_F(SpaceViewBodies, ASatelliteTakesTheShadedEllipsoidOnlyWithANormalMapOrSurface) {
    // Seen one radius across from three radii away: large enough for the topography.
    TopoSphere topography;  // no patches: the plain sphere of the topography path
    enum class globe { fixed_function, ellipsoid, normal_mapped, hapke_topography };
    const struct {
        const char* name;
        unsigned normal_map;
        bool places;
        TopoSphere* topography;
        globe expected;
    } cases[] = {
        {"plain", 0, false, nullptr, globe::fixed_function},
        {"normal map", 7, false, nullptr, globe::normal_mapped},
        {"places", 0, true, nullptr, globe::ellipsoid},
        {"topography", 0, false, &topography, globe::hapke_topography},
    };
    // Each marked program paints its own colour, so the program that drew the globe is found by
    // counting pixels of its mark.
    build_marked_programs();
    build_marked_surface_program();
    // Without both programs the topography case could not be told apart from the others, so the
    // test stops here.
    ASSERT_TRUE(surface_programs_ready && surface_hapke_program);
    set_shaders(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each round so that index 0 passed to draw_satellite_entry is always this round's
        // satellite.
        satellites.clear();
        satellite s;
        s.key = "SAT_J_IO";
        s.radii[0] = s.radii[1] = s.radii[2] = RADIUS_KM;
        s.current_position = {0, 0, -3};
        s.normal_map = c.normal_map;
        s.topography = c.topography;
        satellites.append(s, s.key);
        // Even an empty place table under the satellite's key is expected to select the plain
        // ellipsoid.
        if (c.places)
            replace_place_table({{"SAT_J_IO", Places{}}});
        else
            clear_places();
        clear_to(0, 0, 0, 1);
        draw_satellite_entry(kvl_draw_struct{}, 0, entry_in_front(0, RADIUS_KM), true);
        const image im = read_rgba(0, 0, size, size);
        const int plain = pixels_marked(im.data, size * size, PLANET_MARK);
        const int normal_mapped = pixels_marked(im.data, size * size, NORMAL_MAP_MARK);
        switch (c.expected) {
        case globe::fixed_function:
            // The fixed-function ellipsoid lights its Sun side, which faces the eye here.
            EXPECT_EQ(plain + normal_mapped, 0);
            EXPECT_GT(centre_brightness(), 200);
            break;
        case globe::ellipsoid:
            EXPECT_GT(plain, 100);
            break;
        case globe::normal_mapped:
            EXPECT_GT(normal_mapped, 100);
            break;
        case globe::hapke_topography:
            // Only the surface program draws the patches, neither ellipsoid nor the fixed-function globe.
            EXPECT_EQ(plain + normal_mapped, 0);
            EXPECT_GT(coloured_pixels(size, size), 100);
            // Every coloured pixel carries the Hapke mark, so no other program painted any part of
            // the picture.
            EXPECT_EQ(coloured_pixels(size, size), pixels_marked(im.data, size * size, SURFACE_HAPKE_MARK));
            break;
        }
    }
}

// A second satellite between the Sun and the first: its shadow (ECLIPSE_DISP) or its outlines
// (ECLIPSE_BORDER) show over the first's disc only while a switch asks.
TEST_F(SpaceViewBodies, ASatellitesEclipsesShowOnlyWhenSwitchedOn) {
    const double k = KM_IN_PC_EXACT;
    satellite io;
    io.key = "SAT_J_IO";
    io.radii[0] = io.radii[1] = io.radii[2] = RADIUS_KM;
    // Three radii in front of the eye in parsecs, matching the entry's offset of 3 units of one
    // radius each.
    io.current_position = {0, 0, -3 * RADIUS_KM * k};
    // Index 1 is the occulter, appended second below.
    io.eclipse_objects = {eclipse_obj_info{OBJECT_SATELLITE, 1, {0, 0, 0}}};
    satellites.append(io, io.key);
    satellite occulter;
    occulter.key = "SAT_J_EUROPA";
    occulter.radii[0] = occulter.radii[1] = occulter.radii[2] = RADIUS_KM / 2;
    // Five radii further along +z puts it at z = +2 radii, between the eye and the Sun at +z, so
    // it stands between the Sun and Io.
    occulter.current_position = io.current_position + vector3<double>{0, 0, 5 * RADIUS_KM * k};
    satellites.append(occulter, occulter.key);
    sun_position = {0, 0, AU_IN_PC_EXACT};  // behind the eye
    kvl_draw_struct context;
    context.main_mode = MODE_MAIN_SPACE;
    // Drawn once before any switch is set in the loop: the reference picture each switched round
    // must differ from by more than 20 pixels.
    draw_satellite_entry(context, 0, entry_in_front(0, RADIUS_KM), true);
    const image plain = read_rgba(0, 0, size, size);
    EXPECT_GT(centre_brightness(), 200);
    for (const int id : {SWITCH_ECLIPSE_DISP, SWITCH_ECLIPSE_BORDER}) {
        SCOPED_TRACE(id);
        // All switches are cleared first, so each round tests one eclipse switch on its own.
        clear_all_switches();
        set_switch_bit(id, true);
        clear_to(0, 0, 0, 1);
        draw_satellite_entry(context, 0, entry_in_front(0, RADIUS_KM), true);
        EXPECT_GT(pixels_changed(plain, read_rgba(0, 0, size, size)), 20);
    }
}

TEST_F(SpaceViewBodies, CeresWithoutItsTextureTakesItsAlbedoColour) {
    small_object ceres;
    ceres.key = "MP_1";
    ceres.number = 1;
    ceres.builtin_row = 0;  // albedo 0.09
    ceres.orbit.position = {0, 0, -3 / AU_IN_PC_EXACT};
    small_objects.append(ceres, ceres.key);
    kvl_draw_struct context;
    kvl_object entry = entry_in_front(0, 487.3);
    entry.kind = OBJECT_SMALL_BODY;

    // Handle 0 takes the untextured path: for an albedo of 0.09, 0.09 × 255 ≈ 23, inside the 5 to
    // 40 window below.
    minor_planet_texture = 0;
    draw_small_object(context, 0, entry, true);
    const int untextured = centre_brightness();
    EXPECT_GT(untextured, 5);
    EXPECT_LT(untextured, 40);

    GLuint white = 0;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const unsigned char texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // The default minifying filter uses mipmaps, and a texture with only level 0 would be
    // incomplete; nearest filtering makes the single texel usable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    minor_planet_texture = white;
    clear_to(0, 0, 0, 1);
    draw_small_object(context, 0, entry, true);
    // A white texture lifts the centre far above the albedo colour, showing the texture replaces
    // that colour.
    EXPECT_GT(centre_brightness(), 200);
    glDeleteTextures(1, &white);
}

TEST_F(SpaceViewBodies, TheOortCloudFromTenRadiiLightsOnlyItsDisc) {
    generate_oort_particles();
    // The colour table is reset to its defaults so the cloud is drawn in its default colour rather
    // than whatever an earlier test left.
    clear_color_table();
    for (const default_color_tag& tag : default_color_list) set_color_by_key(tag.key, tag.value);
    const double distance = 10 * double(OORT_RADIUS_OUTER);
    const oort_fade fade = oort_cloud_fade(distance, distance, int(oort_particles.size()));
    // From ten outer radii every 16th particle is drawn; the loop below samples with the same
    // stride, so it measures only particles that are drawn.
    ASSERT_EQ(fade.stride, 16);
    // The Sun off to the left of the view, so that most of the picture lies outside the disc.
    const vector3<double> sun = vector3<double>{-0.35, 0, -1}.normalized() * distance;
    double outermost = 0;
    for (size_t i = 0; i < oort_particles.size(); i += size_t(fade.stride))
        outermost = std::max(outermost, double(oort_particles[i].norm()));
    ASSERT_LT(outermost, 0.5 * distance);
    // The disc's angular radius plus a 0.02 rad margin: if the outermost particle were 0.3 of the
    // distance, asin(0.3) = 0.305 and disc = 0.325 rad.
    const double disc = std::asin(outermost / distance) + 0.02;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double near = 0.1 * distance;
    // Edges at ±near at distance near give a 90 degree field, so a pixel's ray is ((x +
    // 0.5)·2/size − 1, (y + 0.5)·2/size − 1, −1), as computed below.
    glFrustum(-near, near, -near, near, near, 3 * distance);
    glMatrixMode(GL_MODELVIEW);
    kvl_draw_struct context;
    context.origin_distance = distance;
    kvl_object entry(OBJECT_OORT_CLOUD, 0, 0, 0);
    // The entry's offset places the cloud's centre, the Sun, off to the left of the view.
    entry.offset = sun;
    draw_oort_cloud(context, 0, entry, true);

    const image im = read_rgba(0, 0, size, size);
    const vector3<double> toward_sun = sun.normalized();
    int inside = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = &im.data[size_t(4 * (y * size + x))];
            // Black pixels are skipped: only the lit ones must lie within the disc.
            if (std::max({p[0], p[1], p[2]}) == 0) continue;
            const vector3<double> ray =
                vector3<double>{(x + 0.5) * 2 / size - 1, (y + 0.5) * 2 / size - 1, -1}.normalized();
            const double angle = std::acos(std::clamp(dot(ray, toward_sun), -1.0, 1.0));
            ASSERT_LE(angle, disc) << x << ", " << y;
            ++inside;
        }
    // More than 10 lit pixels make sure the cloud was drawn at all, so the angle check above was
    // not passed by an empty picture.
    EXPECT_GT(inside, 10);
}

}  // namespace
