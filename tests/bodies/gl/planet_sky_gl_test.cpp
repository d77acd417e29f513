// A planet seen from the ground is dimmed by the sky the dome draws in its direction and by nothing
// else: over Stockholm on 2027-06-10, the sky drawn off-screen around Jupiter against the point of
// light and the name's fade that the planetarium's collector gives Jupiter, in the twilight with
// single and with twice-scattered light, with the atmosphere off, and in daylight; a satellite
// beside it is drawn over the twilight and left out of the daylight; and a planet too faint for its
// point, drawn from its sphere, is never darker than the twilight sky.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "bodies/planet_planetarium.h"
#include "bodies/planetarium_objects.h"
#include "bodies/satellite_planetarium.h"
#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/satellite_records.h"
#include "deepsky/star_services.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/shader_programs.h"
#include "gfx/srgb_tables.h"
#include "platform/gl_context.h"
#include "scene/landing_site.h"
#include "scene/surface_frames.h"
#include "script/mode_check.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/planet_magnitude.h"
#include "solar/planetarium_geometry.h"
#include "support/earth_ground.h"
#include "support/gl_test_context.h"
#include "surface/emission_map.h"
#include "surface/planet_atmospheres.h"
#include "surface/sky_from_ground.h"

namespace {

constexpr int size = 64;
constexpr int earth = GROUND_EARTH;
constexpr int jupiter = 4;
constexpr double view_angle = 10;

const utc_instant TWILIGHT{2461566.5, 21.5 / 24};  // the Sun 6 degrees down, Jupiter 10 degrees up
const utc_instant DAY{2461566.5, 10.0 / 24};

// How far a picture drawn over the sky brightens and darkens it: the largest change of a channel.
struct sky_change {
    int brightened = 0, darkened = 0;
    int sky_green = 0;  // the brightest green of the sky
};

sky_change change_over(const image& sky, const image& seen) {
    sky_change c;
    for (int n = 0; n < size * size * 4; ++n) {
        if (n % 4 == 3) continue;
        c.brightened = std::max(c.brightened, seen.data[n] - sky.data[n]);
        c.darkened = std::max(c.darkened, sky.data[n] - seen.data[n]);
        if (n % 4 == 1) c.sky_green = std::max(c.sky_green, int(sky.data[n]));
    }
    return c;
}

class PlanetSkyGl : public gl_test {
  protected:
    std::map<int, atmosphere> saved_atmospheres = planet_atmospheres;
    vector3<double> saved_sun = sun_position;
    vector3<double> saved_positions[PLANET_COUNT];
    int saved_atmosphere = get_mode(ATMOSPHERE);
    location saved_site = current_location();
    bool saved_glsl = glsl_available;
    kvl_draw_struct draw;

    void SetUp() override {
        gl_test::SetUp();
        draw_offscreen(size, size);
        std::copy(std::begin(planet_positions), std::end(planet_positions), saved_positions);
        set_up_earth_ground(draw);
        init_planet_atmospheres();
        init_fast_pow();
        move_location_to(18.07f, 59.33f);
        draw.sky_radius = global_settings.configuration.far_z * 0.001f;
    }
    void TearDown() override {
        if (gl_context_is_current()) glUseProgram(0);
        release_shader_programs();
        glsl_available = saved_glsl;
        emission_map = emmap_table{};
        planet_atmospheres = saved_atmospheres;
        sun_position = saved_sun;
        std::copy(std::begin(saved_positions), std::end(saved_positions), planet_positions);
        set_mode_if_valid(ATMOSPHERE, saved_atmosphere);
        move_location_to(saved_site.longitude, saved_site.latitude);
        tear_down_earth_ground();
        gl_test::TearDown();
    }

    void stand_at(const utc_instant& t) {
        stand_on_earth(draw, current_location(), t);
        planet_positions[earth] = planet_position(earth, t.tt());
        planet_positions[jupiter] = planet_position(jupiter, t.tt());
    }
    // A square view `view_angle` across centred on Jupiter, over black.
    void look_at_jupiter() {
        draw.pixel_size = float(2 * std::tan(view_angle / 2 * M_PI / 180) / size);
        const location site = current_location();
        const vector3<double> zenith =
            local_horizontal_frame(scene_object(draw.target_index), site.longitude, site.latitude).column(2);
        const vector3<double> forward = (planet_positions[jupiter] - draw.camera.position).normalized();
        const vector3<double> right = cross(forward, zenith).normalized(), up = cross(right, forward);
        const double t = std::tan(view_angle / 2 * M_PI / 180), n = 0.1;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-t * n, t * n, -t * n, t * n, n, 1000);
        load_eye_rotation(matrix3<double>::from_rows(right, up, -forward));
        draw.view_angle = float(view_angle);
        draw.render_camera.near_frustum =
            frustum(float(-t * n), float(t * n), float(-t * n), float(t * n), float(n), 1000);
        draw.use_near_planes = true;
        clear_to(0, 0, 0, 1);
    }

    // The same view moved by half a pixel each way, so that Jupiter lies on a pixel's centre.
    void look_at_jupiter_on_a_pixel() {
        look_at_jupiter();
        double projection[16];
        glMatrixMode(GL_PROJECTION);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glLoadIdentity();
        glTranslated(1.0 / size, 1.0 / size, 0);
        glMultMatrixd(projection);
        glMatrixMode(GL_MODELVIEW);
    }

    // The dome's own colour (sRGB, 0 to 1) at the picture's centre: drawn over black and over white,
    // the difference gives its opacity, which is then taken out. Black where no dome is drawn.
    std::array<float, 3> drawn_sky_at_jupiter() {
        look_at_jupiter();
        draw_sky_from_ground(draw, 100);
        const rgba black = pixel_at(size / 2, size / 2);
        clear_to(1, 1, 1, 1);
        draw_sky_from_ground(draw, 100);
        const rgba white = pixel_at(size / 2, size / 2);
        const float opacity =
            1 - float(white.r + white.g + white.b - black.r - black.g - black.b) / (3 * 255);
        if (!(opacity > 0.05f)) return {0, 0, 0};
        return {black.r / 255.0f / opacity, black.g / 255.0f / opacity, black.b / 255.0f / opacity};
    }

    // Jupiter's name fades and its point of light dims as the sky drawn around it says.
    std::array<float, 3> expect_jupiter_dimmed_by_the_drawn_sky() {
        const std::array<float, 3> sky = drawn_sky_at_jupiter();
        std::vector<plnt_obj_z> list;
        collect_planetarium_objects(list, draw, jupiter, jupiter);
        const planet_view_record& v = planet_view_info[jupiter];
        const double s = srgb_decode(sky[1]) / global_settings.earth.atmosphere_intensity_planetarium;
        const double magnitude = calc_planet_magnitude(jupiter, draw.camera.position);
        const double point =
            planet_point_factor(planet_point_brightness(magnitude, v.from_camera.norm(), s)) *
            global_settings.configuration.far_z * 0.001 * 0.001226 / draw.sky_radius;
        EXPECT_NEAR(v.icon_size, point, 0.03 * point) << "sky " << s;
        // The name goes with the point: Jupiter's disc is far below a pixel here.
        EXPECT_NEAR(v.label_fade, point > 0 ? daylight_point_factor(s, magnitude) : 0, 0.03) << "sky " << s;
        return sky;
    }
};

}  // namespace

TEST_F(PlanetSkyGl, APlanetIsDimmedByTheSkyTheDomeDrawsInItsDirection) {
    stand_at(TWILIGHT);
    std::array<float, 3> single{};
    {
        SCOPED_TRACE("twilight, single scattering");
        set_mode_if_valid(ATMOSPHERE, 1);
        single = expect_jupiter_dimmed_by_the_drawn_sky();
        EXPECT_GT(planet_view_info[jupiter].icon_size, 0) << "Jupiter shows in the twilight";
        EXPECT_GT(planet_view_info[jupiter].label_fade, 0.5f) << "and so does its name";
    }
    {
        SCOPED_TRACE("twilight, twice-scattered light");
        // Uniform second-order light, about as much as the single scattering toward Jupiter.
        emmap_table table;
        table.n = 2, table.m = 2, table.H_e = 8000, table.N_e = 0, table.chi_max = 2;
        table.r_min = planet_atmospheres[earth].radius;
        table.r_max = table.r_min + 20 * table.H_e;
        table.axis = {table.r_min, table.r_max};
        table.S.assign(4, {1e-9f, 1e-9f, 1e-9f});
        table.loaded = true;
        emission_map = table;
        set_mode_if_valid(ATMOSPHERE, 2);
        const std::array<float, 3> twice = expect_jupiter_dimmed_by_the_drawn_sky();
        EXPECT_GE(twice[1], single[1] + 3 / 255.0f) << "the twice-scattered light brightens the sky drawn";
    }
    {
        SCOPED_TRACE("the atmosphere off");
        set_mode_if_valid(ATMOSPHERE, 0);
        EXPECT_EQ(expect_jupiter_dimmed_by_the_drawn_sky(), (std::array<float, 3>{0, 0, 0}));
        EXPECT_EQ(planet_view_info[jupiter].label_fade, 1);
    }
    {
        SCOPED_TRACE("daylight");
        stand_at(DAY);
        set_mode_if_valid(ATMOSPHERE, 1);
        expect_jupiter_dimmed_by_the_drawn_sky();
        EXPECT_EQ(planet_view_info[jupiter].icon_size, 0) << "the daylight sky hides the point";
    }
}

// A satellite other than the Moon, which has no brightness of its own to weigh against the sky, is
// drawn in the twilight and left out where the daylight sky takes a planet's point away.
TEST_F(PlanetSkyGl, ASatelliteGoesWhereTheSkyTakesAPlanetsPointAway) {
    set_mode_if_valid(ATMOSPHERE, 1);
    draw.pixel_size = float(2 * std::tan(view_angle / 2 * M_PI / 180) / size);
    for (const bool day : {false, true}) {
        SCOPED_TRACE(day ? "daylight" : "twilight");
        stand_at(day ? DAY : TWILIGHT);
        // In Jupiter's direction, as large on the sky as a point of half of three pixels.
        satellites.clear();
        satellite moon_of_jupiter;
        moon_of_jupiter.key = "SAT_J_TEST";
        moon_of_jupiter.current_position = planet_positions[jupiter];
        const double d = (planet_positions[jupiter] - draw.camera.position).norm() / KM_IN_PC_EXACT;
        moon_of_jupiter.radii[0] = 0.5 * 3 * draw.pixel_size / satellite_sky_size(1) * d;
        const int index = satellites.append(moon_of_jupiter, moon_of_jupiter.key);
        look_at_jupiter();
        draw_sky_from_ground(draw, 100);
        const rgba sky = pixel_at(size / 2, size / 2);
        std::vector<plnt_obj_z> list{{OBJECT_SATELLITE, index, 1}};
        draw_obj_list_planetarium(draw, list, 1, false);
        const rgba seen = pixel_at(size / 2, size / 2);
        if (day)
            EXPECT_EQ(seen, sky);
        else
            EXPECT_GT(seen.g, sky.g + 100) << sky;
    }
}

// A faint satellite adds its light to the twilight sky, in front of its planet's disc or beside it,
// and is hidden behind that disc.
TEST_F(PlanetSkyGl, ASatelliteAddsToTheSkyAndHidesBehindItsPlanet) {
    set_mode_if_valid(ATMOSPHERE, 1);
    draw.pixel_size = float(2 * std::tan(view_angle / 2 * M_PI / 180) / size);
    stand_at(TWILIGHT);
    std::vector<plnt_obj_z> planets;
    collect_planetarium_objects(planets, draw, jupiter, jupiter);
    const planet_view_record& v = planet_view_info[jupiter];
    const vector3<double> to_jupiter = planet_positions[jupiter] - draw.camera.position;
    const double d = to_jupiter.norm();
    const vector3<double> aside = cross(v.relative_position, {0, 0, 1}).normalized() * (v.radius * d);
    struct placing {
        const char* what;
        double farther;  // times Jupiter's distance
        double off;      // Jupiter's radii aside
        bool drawn;
    };
    const placing cases[] = {
        {"beside the disc, behind", 1.001, 4, true},
        {"in front of the disc", 0.999, 0, true},
        {"behind the disc", 1.001, 0, false},
    };
    for (const placing& c : cases) {
        SCOPED_TRACE(c.what);
        satellites.clear();
        satellite moon_of_jupiter;
        moon_of_jupiter.key = "SAT_J_TEST";
        moon_of_jupiter.planet_index = jupiter;
        moon_of_jupiter.current_position = draw.camera.position + to_jupiter * c.farther + aside * c.off;
        // A point of a fifth of full grey.
        moon_of_jupiter.radii[0] = 0.02 * 3 * draw.pixel_size / satellite_sky_size(1) * d / KM_IN_PC_EXACT;
        const int index = satellites.append(moon_of_jupiter, moon_of_jupiter.key);
        look_at_jupiter();
        draw_sky_from_ground(draw, 100);
        const image sky = read_rgba(0, 0, size, size);
        std::vector<plnt_obj_z> list{{OBJECT_SATELLITE, index, c.farther * d}};
        draw_obj_list_planetarium(draw, list, 1, false);
        const sky_change change = change_over(sky, read_rgba(0, 0, size, size));
        EXPECT_GT(change.sky_green, 20) << "the twilight sky is drawn";
        EXPECT_EQ(change.darkened, 0) << "nothing is drawn darker than the sky";
        if (c.drawn)
            EXPECT_GE(change.brightened, 20) << "the satellite shows";
        else
            EXPECT_EQ(change.brightened, 0) << "the disc hides the satellite";
    }
}

// A planet too faint for its point of light is drawn from its sphere, as Mercury is in an evening
// sky: under a pixel across it only adds its light to what lies behind it, the twilight sky or, the
// air off, a lit background (the Milky Way); as a disc its surface with the sky in front of it is
// never darker than the sky around it. With the planet programs and without.
TEST_F(PlanetSkyGl, AFaintPlanetIsNeverDarkerThanTheSky) {
    const double pixel = 2 * std::tan(view_angle / 2 * M_PI / 180) / size;
    draw.pixel_size = float(pixel);
    stand_at(TWILIGHT);
    build_planet_programs();
    glsl_available = true;
    // A dark surface, as Mercury's.
    GLuint dark = 0;
    glGenTextures(1, &dark);
    glBindTexture(GL_TEXTURE_2D, dark);
    const unsigned char texel[4] = {10, 10, 10, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    planets[jupiter].texture = dark;
    const struct {
        const char* what;
        double radius;  // pixels
        int atmosphere;
        float behind;  // grey of what lies behind the sky
    } cases[] = {
        {"under a pixel, in the twilight", 0.4, 1, 0},
        {"a disc, in the twilight", 4, 1, 0},
        {"under a pixel, the air off, over a lit background", 0.4, 0, 0.25f},
    };
    for (const bool shaders : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (shaders ? ", planet programs" : ", fixed function"));
            set_switch_bit(SWITCH_ENABLE_SHADER, shaders);
            ASSERT_EQ(shaders_in_use(), shaders);
            set_mode_if_valid(ATMOSPHERE, c.atmosphere);
            std::vector<plnt_obj_z> list;
            collect_planetarium_objects(list, draw, jupiter, jupiter);
            planet_view_record& v = planet_view_info[jupiter];
            v.icon = false;
            v.icon_size = 0;
            v.relative_position = (planet_positions[jupiter] - draw.camera.position).normalized();
            v.radius = c.radius * pixel / satellite_sky_size(1);
            look_at_jupiter_on_a_pixel();
            clear_to(c.behind, c.behind, c.behind, 1);
            draw_sky_from_ground(draw, 100);
            const image sky = read_rgba(0, 0, size, size);
            list = {{OBJECT_PLANET, jupiter, v.from_camera.norm()}};
            draw_obj_list_planetarium(draw, list, 1, false);
            const sky_change change = change_over(sky, read_rgba(0, 0, size, size));
            EXPECT_GT(change.sky_green, 20) << "the sky or the background is lit";
            EXPECT_EQ(change.darkened, 0) << "nothing is drawn darker than the sky";
            EXPECT_GE(change.brightened, 5) << "the planet's light shows";
        }
}
