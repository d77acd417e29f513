// The space view's satellites, minor bodies and Oort cloud under a GL context: which globe a satellite
// takes with shaders on (the surface services replaced by recorders), a minor body's material with and
// without its texture, and where the Oort cloud's particles land on screen.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/seam.h"
#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/shader_programs.h"
#include "script/switches.h"
#include "solar/oort_cloud.h"
#include "solar/oort_cloud_drawing.h"
#include "solar/planet_surface_services.h"
#include "solar/satellite_drawing.h"
#include "solar/satellites.h"
#include "solar/small_object_drawing.h"
#include "solar/small_objects.h"
#include "solar/solar_textures.h"
#include "support/gl_test_context.h"
#include "support/silent_seams.h"

namespace {

// Side in pixels of the square target; centre_brightness reads the pixel at (64, 64).
constexpr int size = 128;
// The test satellite's three radii, giving a sphere of 1000 km.
constexpr double RADIUS_KM = 1000;

// Log that the replaced surface services append to, compared whole per case.
std::vector<std::string> calls;

// Only non-null matters: the recording topography service ignores the pointer. The static marker
// keeps its address stable.
TopoSphere* fake_topography() {
    static int marker;
    return reinterpret_cast<TopoSphere*>(&marker);
}

// Returned by find_places_of_object so a satellite appears to have places; nothing reads through
// the pointer in these tests.
Places* fake_places() {
    static int marker;
    return reinterpret_cast<Places*>(&marker);
}

class SpaceViewBodies : public gl_test {
  protected:
    seam_guard<planet_surface_services> services{planet_surface_calls};
    bool saved_glsl = glsl_available;
    float saved_ambient = global_settings.lighting.ambient;
    // The Ceres test overwrites minor_planet_texture, so its value is saved and put back in
    // TearDown.
    unsigned saved_minor_texture = minor_planet_texture;

    void SetUp() override {
        gl_test::SetUp();
        calls.clear();
        satellites.clear();
        small_objects.clear();
        small_object_model_index.clear();
        clear_all_switches();
        set_mode_if_valid(ZOOM, 0);
        // Ambient 0 leaves unlit sides black, which gives the brightness checks their contrast.
        global_settings.lighting.ambient = 0;
        sun_position = {};
        // Starts from the silent services, so only the two overridden below record anything.
        planet_surface_calls = surfaces_drawing_nothing();
        planet_surface_calls.draw_body_ellipsoid = [](bool, const body_shading&, float, float, float, float) {
            calls.push_back("shaded ellipsoid");
            return true;
        };
        planet_surface_calls.draw_topography = [](TopoSphere*, const kvl_draw_struct&, int) {
            calls.push_back("topography");
        };
        draw_offscreen(size, size);
        clear_to(0, 0, 0, 1);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1, 1, -1, 1, 1, 20);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    void TearDown() override {
        glsl_available = saved_glsl;
        global_settings.lighting.ambient = saved_ambient;
        minor_planet_texture = saved_minor_texture;
        satellites.clear();
        small_objects.clear();
        clear_all_switches();
        gl_test::TearDown();
    }

    static void set_shaders(bool on) {
        glsl_available = on;
        set_switch_bit(SWITCH_ENABLE_SHADER, on);
    }

    // A body 3 units in front of the eye, lit from the eye's side, drawn one unit large.
    static kvl_object entry_in_front(int index, double radius_km) {
        // A satellite entry; the Ceres test later changes kind to a small body.
        kvl_object entry(OBJECT_SATELLITE, index, 0, 0);
        entry.offset = {0, 0, -3};
        // pull_in divides 1 by the radius in parsecs, scaling the body to one drawing unit.
        entry.pull_in = 1 / (radius_km * KM_IN_PC_EXACT);
        return entry;
    }

    // Brightest channel of the centre pixel, where the body's Sun-facing middle projects.
    static int centre_brightness() {
        const rgba c = pixel_at(size / 2, size / 2);
        return std::max({c.r, c.g, c.b});
    }
};

TEST_F(SpaceViewBodies, ASatelliteTakesTheShadedEllipsoidOnlyWithANormalMapOrSurface) {
    // Seen one radius across from three radii away: large enough for the topography.
    const struct {
        const char* name;
        unsigned normal_map;
        Places* places;
        TopoSphere* topography;
        std::vector<std::string> calls;
    } cases[] = {
        {"plain", 0, nullptr, nullptr, {}},
        {"normal map", 7, nullptr, nullptr, {"shaded ellipsoid"}},
        {"places", 0, fake_places(), nullptr, {"shaded ellipsoid"}},
        {"topography", 0, nullptr, fake_topography(), {"topography"}},
    };
    set_shaders(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        satellites.clear();
        satellite s;
        s.key = "SAT_J_IO";
        s.radii[0] = s.radii[1] = s.radii[2] = RADIUS_KM;
        s.current_position = {0, 0, -3};
        s.normal_map = c.normal_map;
        // The lambda has no captures, so it cannot capture c; the static pointer, set per case, is
        // how the case's places reach it.
        static Places* places;
        places = c.places;
        planet_surface_calls.find_places_of_object = [](const std::string&) { return places; };
        s.topography = c.topography;
        satellites.append(s, s.key);
        calls.clear();
        clear_to(0, 0, 0, 1);
        // A default-built view context is enough here; the case only decides which globe path is
        // taken.
        draw_satellite_entry(kvl_draw_struct{}, 0, entry_in_front(0, RADIUS_KM), true);
        EXPECT_EQ(calls, c.calls);
        // The fixed-function ellipsoid lights its Sun side, which faces the eye here.
        if (c.calls.empty()) {
            EXPECT_GT(centre_brightness(), 200);
        }
    }
}

TEST_F(SpaceViewBodies, ASatellitesEclipsesAreAskedForWithItsViewOnlyWhenSwitchedOn) {
    planet_surface_calls.draw_satellite_shadows = [](const kvl_draw_struct& context, int index, double sky) {
        calls.push_back("shadows " + std::to_string(index) + " mode " + std::to_string(context.main_mode) +
                        " sky " + std::to_string(int(sky)));
    };
    satellite s;
    s.key = "SAT_J_IO";
    s.radii[0] = s.radii[1] = s.radii[2] = RADIUS_KM;
    s.current_position = {0, 0, -3};
    satellites.append(s, s.key);
    kvl_draw_struct context;
    context.main_mode = MODE_MAIN_SPACE;
    draw_satellite_entry(context, 0, entry_in_front(0, RADIUS_KM), true);
    // With both eclipse switches off, no shadow call is made.
    EXPECT_TRUE(calls.empty());
    // Each switch alone is enough. Each run records one call with satellite index 0, the space
    // view's mode 1, and sky 0.
    for (const int id : {SWITCH_ECLIPSE_DISP, SWITCH_ECLIPSE_BORDER}) {
        clear_all_switches();
        set_switch_bit(id, true);
        calls.clear();
        draw_satellite_entry(context, 0, entry_in_front(0, RADIUS_KM), true);
        EXPECT_EQ(calls, std::vector<std::string>{"shadows 0 mode 1 sky 0"});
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
    // Reuses the satellite entry's offset and scale, with pull_in set from Ceres's radius of 487.3
    // km.
    entry.kind = OBJECT_SMALL_BODY;

    minor_planet_texture = 0;
    draw_small_object(context, 0, entry, true);
    const int untextured = centre_brightness();
    // The dark albedo leaves the untextured centre dim but not black: between 5 and 40.
    EXPECT_GT(untextured, 5);
    EXPECT_LT(untextured, 40);

    GLuint white = 0;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const unsigned char texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // The default minification filter uses mipmaps, and this texture has only level 0; without
    // NEAREST it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    minor_planet_texture = white;
    clear_to(0, 0, 0, 1);
    draw_small_object(context, 0, entry, true);
    EXPECT_GT(centre_brightness(), 200);
    glDeleteTextures(1, &white);
}

TEST_F(SpaceViewBodies, TheOortCloudFromTenRadiiLightsOnlyItsDisc) {
    generate_oort_particles();
    clear_color_table();
    for (const default_color_tag& tag : default_color_list) set_color_by_key(tag.key, tag.value);
    const double distance = 10 * double(OORT_RADIUS_OUTER);
    // At ten outer radii away, the fade draws every 16th particle.
    const oort_fade fade = oort_cloud_fade(distance, distance, int(oort_particles.size()));
    ASSERT_EQ(fade.stride, 16);
    // The Sun off to the left of the view, so that most of the picture lies outside the disc.
    const vector3<double> sun = vector3<double>{-0.35, 0, -1}.normalized() * distance;
    double outermost = 0;
    // Only the particles the stride draws are measured, starting at index 0 in steps of 16.
    for (size_t i = 0; i < oort_particles.size(); i += size_t(fade.stride))
        outermost = std::max(outermost, double(oort_particles[i].norm()));
    ASSERT_LT(outermost, 0.5 * distance);
    // The angular radius of the drawn cloud seen from the eye, plus 0.02 radians of slack for
    // point size and pixel rounding.
    const double disc = std::asin(outermost / distance) + 0.02;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double near = 0.1 * distance;
    // Extents equal to the near distance give a 90 degree field, so pixel (x, y) looks along ((x +
    // 0.5) / 64 - 1, (y + 0.5) / 64 - 1, -1), which is the ray built below.
    glFrustum(-near, near, -near, near, near, 3 * distance);
    glMatrixMode(GL_MODELVIEW);
    kvl_draw_struct context;
    context.origin_distance = distance;
    kvl_object entry(OBJECT_OORT_CLOUD, 0, 0, 0);
    entry.offset = sun;
    draw_oort_cloud(context, 0, entry, true);

    const image im = read_rgba(0, 0, size, size);
    const vector3<double> toward_sun = sun.normalized();
    int inside = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = &im.data[size_t(4 * (y * size + x))];
            // Black pixels are skipped. Every lit pixel's ray must lie within the disc's angle of
            // the Sun direction.
            if (std::max({p[0], p[1], p[2]}) == 0) continue;
            const vector3<double> ray =
                vector3<double>{(x + 0.5) * 2 / size - 1, (y + 0.5) * 2 / size - 1, -1}.normalized();
            const double angle = std::acos(std::clamp(dot(ray, toward_sun), -1.0, 1.0));
            ASSERT_LE(angle, disc) << x << ", " << y;
            ++inside;
        }
    EXPECT_GT(inside, 10);
}

}  // namespace
