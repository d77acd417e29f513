// The bodies seen from the ground under GL: from Tokyo at fixed dates the Sun's disc and the Moon's
// are drawn where ERFA's observed places (without refraction) put them, the Moon's lit limb faces
// the Sun, a planet shows as its icon or its sphere by PLANET_DISP_BILLBOARD, through its own program
// and with its eclipse over it, and the Moon keeps to the fixed-function path when its program is
// missing.
#include <GL/glew.h>
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bodies/body_names.h"
#include "bodies/moon_planetarium.h"
#include "bodies/planet_planetarium.h"
#include "bodies/planetarium_objects.h"
#include "bodies/sun_planetarium.h"
#include "core/angle_units.h"
#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/planet_tables.h"
#include "core/satellite_records.h"
#include "core/seam.h"
#include "deepsky/star_sprites.h"
#include "display/planetarium_composition.h"
#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/font_faces.h"
#include "gfx/gl_font.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/label.h"
#include "gfx/shader_programs.h"
#include "gfx/ui_strings.h"
#include "guides/places.h"
#include "platform/system.h"
#include "scene/locations.h"
#include "scene/surface_frames.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/planetarium_geometry.h"
#include "support/earth_ground.h"
#include "support/gl_test_context.h"
#include "support/marked_programs.h"
#include "surface/atmospheric_scattering.h"
#include "surface/planet_atmospheres.h"

namespace {

constexpr int size = 256;
constexpr double half_fov_deg = 2;
constexpr int earth = GROUND_EARTH;

// The observed direction (scene axes) of an astrometric ICRS direction from the geocentre, or of a
// geocentric GCRS position (au) made topocentric, at Tokyo without refraction.
struct erfa_site {
    eraASTROM astrom{};
    double eo = 0;
    double earth_barycentric[3]{};

    erfa_site(const utc_instant& t, const location& site) {
        eraApco13(t.utc1, t.utc2, 0, site.longitude * DEG_TO_RAD, site.latitude * DEG_TO_RAD, 0, 0, 0, 0, 15,
                  0.5, 0.55, &astrom, &eo);
        double tt1 = 0, tt2 = 0, tai1 = 0, tai2 = 0, pvh[2][3], pvb[2][3];
        eraUtctai(t.utc1, t.utc2, &tai1, &tai2);
        eraTaitt(tai1, tai2, &tt1, &tt2);
        eraEpv00(tt1, tt2, pvh, pvb);
        for (int k = 0; k < 3; ++k) earth_barycentric[k] = pvb[0][k];
    }
    // Azimuth (from north through east) and altitude, radians.
    std::pair<double, double> observed(double direction[3]) {
        double ra = 0, dec = 0, ri = 0, di = 0, aob = 0, zob = 0, hob = 0, dob = 0, rob = 0;
        eraC2s(direction, &ra, &dec);
        eraAtciq(eraAnp(ra), dec, 0, 0, 0, 0, &astrom, &ri, &di);
        eraAtioq(ri, di, &astrom, &aob, &zob, &hob, &dob, &rob);
        return {aob, M_PI / 2 - zob};
    }
    std::pair<double, double> topocentric(const double geocentric_au[3]) {
        double d[3];
        for (int k = 0; k < 3; ++k) d[k] = geocentric_au[k] - (astrom.eb[k] - earth_barycentric[k]);
        return observed(d);
    }
};

class PlanetariumBodiesGl : public gl_test {
  protected:
    std::map<int, atmosphere> saved_atmospheres = planet_atmospheres;
    vector3<double> saved_sun = sun_position;
    bool saved_glsl = glsl_available;
    unsigned saved_moon_program = moon_hapke_program;
    unsigned saved_moon_plain_program = moon_hapke_plain_program;
    kvl_draw_struct draw;
    location tokyo = default_location();
    matrix3<double> eye;  // rows right, up, backward

    void SetUp() override {
        release_shader_programs();
        gl_test::SetUp();
        draw_offscreen(size, size);
        planet_atmospheres.clear();  // a black, clear sky
        set_up_earth_ground(draw);
    }
    void TearDown() override {
        if (gl_context_is_current()) glUseProgram(0);
        release_shader_programs();
        planet_atmospheres = saved_atmospheres;
        sun_position = saved_sun;
        glsl_available = saved_glsl;
        moon_hapke_program = saved_moon_program;
        moon_hapke_plain_program = saved_moon_plain_program;
        tear_down_earth_ground();
        gl_test::TearDown();
    }

    void stand_at(const utc_instant& t) { stand_on_earth(draw, tokyo, t); }
    vector3<double> scene_direction(double azimuth, double altitude) {
        const matrix3<double> frame =
            local_horizontal_frame(scene_object(draw.target_index), tokyo.longitude, tokyo.latitude);
        const vector3<double> local{-std::cos(altitude) * std::cos(azimuth),
                                    std::cos(altitude) * std::sin(azimuth), std::sin(altitude)};
        return frame * local;
    }
    // Looks a little beside `target`, so that the body is off the centre of the picture.
    void look_near(const vector3<double>& target) {
        const vector3<double> aside = get_a_normal_unit_vector(target);
        const vector3<double> forward = (target + aside * 0.01).normalized();
        const vector3<double> right = cross(forward, get_a_normal_unit_vector(forward)).normalized();
        const vector3<double> up = cross(right, forward);
        eye = matrix3<double>::from_rows(right, up, -forward);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const double n = 0.01, h = n * std::tan(half_fov_deg * DEG_TO_RAD);
        glFrustum(-h, h, -h, h, n, 10);
        load_eye_rotation(eye);
        draw.camera_right = {float(right.x), float(right.y), float(right.z)};
        draw.camera_up = {float(up.x), float(up.y), float(up.z)};
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    vector2<double> project_after_look(const vector3<double>& d) {
        look_near(d);
        return project(d);
    }
    // The cosine, on the picture, between the way from direction m toward direction w and `offset`.
    double picture_cosine(const vector3<double>& m, const vector3<double>& w,
                          const vector2<double>& offset) const {
        const vector3<double> wn = w.normalized();
        const vector3<double> tangent = eye * (wn - m * dot(wn, m));
        const double n = std::hypot(tangent.x, tangent.y) * std::hypot(offset.x, offset.y);
        return n > 0 ? (tangent.x * offset.x + tangent.y * offset.y) / n : 0;
    }
    // Pixel coordinates of a scene direction.
    vector2<double> project(const vector3<double>& d) const {
        const vector3<double> e = eye * d;
        const double t = std::tan(half_fov_deg * DEG_TO_RAD);
        return {(e.x / -e.z / t + 1) * size / 2, (e.y / -e.z / t + 1) * size / 2};
    }
    // Centroid of the pixels brighter than `level` in red, weighted by `weight`; count in `lit`.
    static vector2<double> centroid(const image& im, int level, int& lit) {
        double x = 0, y = 0;
        lit = 0;
        for (int row = 0; row < im.height; ++row)
            for (int col = 0; col < im.width; ++col)
                if (im.data[4 * (row * im.width + col)] > level) {
                    x += col + 0.5;
                    y += row + 0.5;
                    ++lit;
                }
        return lit ? vector2<double>{x / lit, y / lit} : vector2<double>{-1, -1};
    }
    void add_moon(const utc_instant& t) {
        satellite moon;
        moon.key = "SAT_E_MOON";
        moon.planet_index = earth;
        moon.frame_type = ORBIT_MOON;
        moon.radii[0] = moon.radii[1] = moon.radii[2] = 1737.4;
        moon.current_position = moon.position(t.tt());
        satellites.append(moon, moon.key);
    }
};

TEST_F(PlanetariumBodiesGl, SunDiscWhereErfaPutsIt) {
    for (const utc_instant t : {utc_instant{2460390.5, 3.0 / 24}, utc_instant{2460480.5, 23.0 / 24}}) {
        stand_at(t);
        erfa_site site(t, tokyo);
        double pvh[2][3], pvb[2][3];
        eraEpv00(t.tt(), 0, pvh, pvb);
        double to_sun[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
        const auto [azimuth, altitude] = site.observed(to_sun);
        const vector3<double> expected = scene_direction(azimuth, altitude);
        look_near(expected);
        draw_sun_planetarium(draw, 1, 20);
        int lit = 0;
        const vector2<double> c = centroid(read_rgba(0, 0, size, size), 128, lit);
        const vector2<double> p = project(expected);
        EXPECT_GT(lit, 100) << t.utc2;
        EXPECT_NEAR(c.x, p.x, 2) << t.utc2;
        EXPECT_NEAR(c.y, p.y, 2) << t.utc2;
    }
}

TEST_F(PlanetariumBodiesGl, MoonWhereErfaPutsItLitTowardTheSun) {
    // First quarter, 2024-03-17 04:11 UT.
    const utc_instant t{2460386.5, 4.18 / 24};
    stand_at(t);
    add_moon(t);
    erfa_site site(t, tokyo);
    double pv[2][3];
    eraMoon98(t.tt(), 0, pv);
    const auto [azimuth, altitude] = site.topocentric(pv[0]);
    const vector3<double> expected = scene_direction(azimuth, altitude);
    const vector2<double> p = project_after_look(expected);
    // Lit from behind the eye the whole disc shows: its centroid is the Moon's centre.
    const vector3<double> real_sun = sun_position;
    sun_position = draw.camera.position - expected * 1e-3;
    draw_moon_planetarium(draw, 1, 0, 20);
    int lit = 0;
    const vector2<double> full = centroid(read_rgba(0, 0, size, size), 30, lit);
    EXPECT_GT(lit, 200);
    EXPECT_NEAR(full.x, p.x, 2);
    EXPECT_NEAR(full.y, p.y, 2);
    // By the real Sun only the half toward it is lit, and at first quarter that is the western half.
    sun_position = real_sun;
    look_near(expected);
    draw_moon_planetarium(draw, 1, 0, 20);
    const vector2<double> half = centroid(read_rgba(0, 0, size, size), 30, lit);
    ASSERT_GT(lit, 50);
    const vector2<double> offset{half.x - p.x, half.y - p.y};
    EXPECT_GT(picture_cosine(expected, sun_position - draw.camera.position, offset), 0.9);
    EXPECT_GT(picture_cosine(expected, scene_direction(1.5 * M_PI, 0), offset), 0.5);
}

TEST_F(PlanetariumBodiesGl, PlanetIconOrSphereByTheBillboardSwitch) {
    constexpr int jupiter = 4;
    init_star_texture();  // the eight glow sprites, made in this test's context
    const vector3<double> forward{0, 0, -1};
    sun_position = {0, 0, 10};  // behind the eye: the sphere is fully lit
    planet_view_record& v = planet_view_info[jupiter];
    v.position = {0, 0, -5};
    v.from_camera = v.position;
    v.relative_position = forward;
    v.radius = 0.005;
    v.icon_size = 0.02;
    v.icon = true;
    struct picture {
        int lit = 0;
        int centre = 0;  // red at the planet's centre
    };
    const auto draw_jupiter = [&](bool billboard) {
        set_switch_bit(SWITCH_PLANET_DISP_BILLBOARD, billboard);
        look_near(forward);
        draw_planet_planetarium(draw, jupiter, 1, 0, 20);
        const image im = read_rgba(0, 0, size, size);
        picture p;
        const vector2<double> c = centroid(im, 60, p.lit);
        EXPECT_NEAR(c.x, project(forward).x, 1.5) << billboard;
        EXPECT_NEAR(c.y, project(forward).y, 1.5) << billboard;
        p.centre = im.data[4 * (int(project(forward).y) * size + int(project(forward).x))];
        return p;
    };
    // Pixels per radian of the picture.
    const double scale = size / 2 / std::tan(half_fov_deg * DEG_TO_RAD);
    // The icon is one whole sprite, brightest in the middle, within the square of half-diagonal s.
    const picture icon = draw_jupiter(true);
    EXPECT_GT(icon.centre, 200);
    EXPECT_GT(icon.lit, 0.2 * 2 * std::pow(0.02 * scale, 2));
    EXPECT_LT(icon.lit, 2 * std::pow(0.02 * scale, 2));
    const picture sphere = draw_jupiter(false);
    EXPECT_NEAR(sphere.lit, M_PI * std::pow(0.005 * scale, 2), 0.15 * sphere.lit);
    // The icon of the planet the observer stands on is never drawn.
    clear_scene_objects();
    draw.target_index = register_object(kvl_object(OBJECT_PLANET, jupiter, 0, 0), "PLNT_JUPITER");
    set_switch_bit(SWITCH_PLANET_DISP_BILLBOARD, true);
    look_near(forward);
    draw_planet_planetarium(draw, jupiter, 1, 0, 20);
    int lit = 0;
    centroid(read_rgba(0, 0, size, size), 0, lit);
    EXPECT_EQ(lit, 0);
}

TEST_F(PlanetariumBodiesGl, TheShadedSphereTakesEachPlanetsProgram) {
    build_marked_programs();
    glsl_available = true;
    set_switch_bit(SWITCH_ENABLE_SHADER, true);
    sun_position = {0, 0, 10};
    draw.view_angle = 60;
    const struct {
        int planet;
        program_mark mark;
    } cases[] = {{0, HAPKE_MARK}, {4, PLANET_MARK}, {5, RING_SHADOW_MARK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planet);
        planet_view_record& v = planet_view_info[c.planet];
        v.position = v.from_camera = {0, 0, -5};
        v.relative_position = {0, 0, -1};
        v.radius = 0.005;
        look_near({0, 0, -1});
        draw_planet_planetarium(draw, c.planet, 1, 0, 20);
        const image im = read_rgba(0, 0, size, size);
        EXPECT_GT(pixels_marked(im.data, size * size, c.mark), 50);
    }
}

// A satellite between Jupiter and the Sun: its shadow (ECLIPSE_DISP) or its outlines (ECLIPSE_BORDER)
// show over the sphere on the sky only while a switch asks.
TEST_F(PlanetariumBodiesGl, APlanetsEclipseShowsOnTheSkyWhileASwitchAsks) {
    constexpr int jupiter = 4;
    const double k = KM_IN_PC_EXACT, radius_km = planets[jupiter].radius;
    const vector3<double> forward{0, 0, -1};
    planet_positions[jupiter] = draw.camera.position + forward * (radius_km / 0.005 * k);
    planets[jupiter].eclipse_objects = {eclipse_obj_info{OBJECT_SATELLITE, 0, {0, 0, 0}}};
    satellite occulter;
    occulter.key = "SAT_J_IO";
    occulter.radii[0] = occulter.radii[1] = occulter.radii[2] = 0.3 * radius_km;
    occulter.current_position = planet_positions[jupiter] - forward * (5 * radius_km * k);
    satellites.append(occulter, occulter.key);
    sun_position = draw.camera.position - forward * AU_IN_PC_EXACT;
    planet_view_record& v = planet_view_info[jupiter];
    v.position = planet_positions[jupiter];
    v.from_camera = v.position - draw.camera.position;
    v.relative_position = forward;
    v.radius = 0.005;
    const auto picture = [&] {
        look_near(forward);
        draw_planet_planetarium(draw, jupiter, 1, 0, 20);
        return read_rgba(0, 0, size, size);
    };
    const image plain = picture();
    const vector2<double> centre = project(forward);
    const rgba sunlit = pixel_at(int(centre.x), int(centre.y));
    EXPECT_GT(sunlit.r + sunlit.g + sunlit.b, 150) << sunlit;
    for (const int id : {SWITCH_ECLIPSE_DISP, SWITCH_ECLIPSE_BORDER}) {
        SCOPED_TRACE(id);
        clear_all_switches();
        set_switch_bit(id, true);
        const image shadowed = picture();
        int changed = 0;
        for (size_t i = 0; i < size_t(4 * size * size); i += 4)
            changed += plain.data[i] != shadowed.data[i] || plain.data[i + 1] != shadowed.data[i + 1] ||
                       plain.data[i + 2] != shadowed.data[i + 2];
        EXPECT_GT(changed, 5);
    }
}

TEST_F(PlanetariumBodiesGl, MoonKeepsToTheFixedPathWithoutItsProgram) {
    const utc_instant t{2460386.5, 4.18 / 24};
    stand_at(t);
    add_moon(t);
    glsl_available = true;
    set_switch_bit(SWITCH_ENABLE_SHADER, true);
    moon_hapke_program = 0;
    ASSERT_TRUE(shaders_in_use());
    moon_hapke_plain_program = 0;
    EXPECT_FALSE(
        set_moon_shader_uniforms(0, 1, {0, 0, 1}, 0.005, {1, 0, 0}, {0, 0, 1}, {1, 1, 1}, {0, 0, 0}, true));
    EXPECT_FALSE(
        set_moon_shader_uniforms(0, 1, {0, 0, 1}, 0.005, {1, 0, 0}, {0, 0, 1}, {1, 1, 1}, {0, 0, 0}, false));
    const vector3<double> moon = (satellites[0].current_position - draw.camera.position).normalized();
    sun_position = draw.camera.position - moon * 1e-3;
    look_near(moon);
    draw_moon_planetarium(draw, 1, 0, 20);
    EXPECT_EQ(gl_integer(GL_CURRENT_PROGRAM), 0);
    int lit = 0;
    const vector2<double> c = centroid(read_rgba(0, 0, size, size), 100, lit);
    EXPECT_GT(lit, 200);
    EXPECT_NEAR(c.x, project(moon).x, 2);
}

// The Moon seen from the ground carries the names of its places, on the half that faces the viewer
// only. The disc is unlit, so that a green name is all the green there is.
TEST_F(PlanetariumBodiesGl, APlaceNameOnTheMoonSeenFromTheGround) {
    const utc_instant t{2460386.5, 4.18 / 24};
    stand_at(t);
    add_moon(t);
    set_font_bitmap_size(1024, 64);
    ASSERT_TRUE(init_freetype());
    ASSERT_TRUE(reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0));
    glyph_font.textures.clear();
    set_ui_text("PLACE_TEST", "Mare");
    const vector3<double> moon = (satellites[0].current_position - draw.camera.position).normalized();
    sun_position = satellites[0].current_position + moon * 1e-3;
    draw.label_size = 0.5f;
    // The Moon's frame is the scene's (no rotation model): a place's direction is a scene direction.
    const auto green_pixels = [&](const vector3<double>& direction) {
        Places places;
        PlaceItem& place = places.items["PLACE_TEST"];
        place.lon = float(std::atan2(direction.y, direction.x) * RAD_TO_DEG);
        place.lat = float(std::asin(direction.z) * RAD_TO_DEG);
        place.r1 = 10;  // large enough to show on the Moon at its real size
        place.color = {0, 1, 0, 1};
        replace_place_table({{"SAT_E_MOON", places}});
        look_near(moon);
        draw_moon_planetarium(draw, 1, 0, 20);
        const image im = read_rgba(0, 0, size, size);
        int green = 0;
        for (size_t i = 0; i < size_t(4 * size * size); i += 4)
            green += im.data[i + 1] > 100 && im.data[i] < 60 && im.data[i + 2] < 60;
        return green;
    };
    set_switch_bit(SWITCH_SATELLITE_NAME, true);
    EXPECT_GT(green_pixels(-moon), 30) << "a name on the half toward the viewer";
    EXPECT_EQ(green_pixels(moon), 0) << "a name on the far side";
    set_switch_bit(SWITCH_SATELLITE_NAME, false);
    EXPECT_EQ(green_pixels(-moon), 0) << "SATELLITE_NAME off";
    clear_places();
    clear_ui_strings();
}

// The names drawn beside the bodies: a planet's up and to the right of its icon, in its class's
// colour; none while its label fade is 0.
TEST_F(PlanetariumBodiesGl, APlanetsNameAppearsBesideIt) {
    constexpr int jupiter = 4;
    set_font_bitmap_size(1024, 64);
    ASSERT_TRUE(init_freetype());
    ASSERT_TRUE(reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0));
    glyph_font.textures.clear();
    for (const default_color_tag& tag : default_color_list) set_color_by_key(tag.key, tag.value);
    const vector3<double> forward{0, 0, -1};
    planet_view_record& v = planet_view_info[jupiter];
    v.relative_position = forward;
    v.icon = true;
    v.icon_size = 0.002;
    draw.label_size = 0.2f;
    const RGBAf colour = label_color_of_key(planet_name_style(jupiter).color_key);
    for (const float fade : {1.0f, 0.0f}) {
        SCOPED_TRACE(fade);
        v.label_fade = fade;
        look_near(forward);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        draw_planet_name(draw, jupiter);
        const image im = read_rgba(0, 0, size, size);
        const vector2<double> at = project(forward);
        int beside = 0, elsewhere = 0, off_colour = 0;
        for (int row = 0; row < size; ++row)
            for (int col = 0; col < size; ++col) {
                const uint8_t* p = &im.data[4 * (row * size + col)];
                if (p[0] + p[1] + p[2] < 150) continue;
                (col > at.x && row > at.y ? beside : elsewhere)++;
                const int r = int(colour.r * 255), g = int(colour.g * 255), b = int(colour.b * 255);
                off_colour += std::abs(p[0] * (r + g + b) - r * (p[0] + p[1] + p[2])) > 40 * (r + g + b);
            }
        if (fade > 0) {
            EXPECT_GT(beside, 30);
            EXPECT_EQ(off_colour, 0);
        } else {
            EXPECT_EQ(beside, 0);
        }
        EXPECT_EQ(elsewhere, 0);
    }
}

}  // namespace
