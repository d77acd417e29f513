#include "bodies/planetarium_objects.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bodies/body_names.h"
#include "bodies/moon_planetarium.h"
#include "bodies/planet_planetarium.h"
#include "bodies/satellite_planetarium.h"
#include "bodies/sun_planetarium.h"
#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "deepsky/star_point_size.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/srgb_tables.h"
#include "scene/object_positions.h"
#include "script/object_table.h"
#include "script/selection.h"
#include "script/switches.h"
#include "solar/body_radii.h"
#include "solar/planet_magnitude.h"
#include "solar/planetarium_geometry.h"
#include "surface/sky_from_ground.h"

planet_view_record planet_view_info[PLANETARIUM_PLANETS];
std::vector<plnt_obj_z> planetarium_object_list;

namespace {

// Object keys, for the selection; "" for none.
std::string planet_key(int planet) {
    return planet >= 0 && size_t(planet) < planets.size() ? planets[size_t(planet)].key : std::string{};
}

std::string satellite_record_key(int satellite) {
    return satellites.contains(satellite) ? satellites[satellite].key : std::string{};
}

bool on(int id) {
    return is_switch_on(id);
}

kvl_object observer_body(const kvl_draw_struct& draw) {
    return scene_object(draw.target_index);
}

vector3<double> planet_position_now(int planet) {
    return planet_object_position(planet);
}

bool planet_shown(int planet) {
    if (!on(SWITCH_PLANET_DISP)) return false;
    return !on(SWITCH_PLANET_SELECT) || is_selected(planet_key(planet));
}

// The relative brightness (green over the intensity) and display colour of the sky the dome draws
// toward u: a planet and its name are dimmed by the sky they are seen on, and by nothing else.
double sky_toward(const kvl_draw_struct& draw, const vector3<double>& u, float display[3]) {
    const float intensity = global_settings.earth.atmosphere_intensity_planetarium;
    if (!planetarium_sky_color(draw, u, display)) return 0;
    const double s = intensity > 0 ? display[1] / intensity : 0;
    color_linear_to_srgb(display);
    return s;
}

// What the sky of relative brightness s leaves of a point of light: nothing from s = 0.005 on.
double daylight_point_factor(double s) {
    return std::max(0.0, 1 - 200 * s);
}

// A satellite other than the Moon has no brightness of its own to weigh against the sky: it goes
// where the sky takes a planet's point away.
bool sky_hides_satellite(const kvl_draw_struct& draw, int satellite) {
    double d = 0;
    const vector3<double> u = sky_direction(draw, satellite_sky_position(draw, satellite), d);
    float display[3];
    return daylight_point_factor(sky_toward(draw, u, display)) == 0;
}

void fill_planet_view(const kvl_draw_struct& draw, int planet) {
    planet_view_record& r = planet_view_info[planet];
    const vector3<double> camera = draw.camera.position;
    const bool aberration = on(SWITCH_CALC_ABERRATION);
    r.position = aberration ? planet_position_light_time(planet, draw.julian_date, camera)
                            : planet_position_now(planet);
    r.from_camera = r.position - camera;
    const double d = r.from_camera.norm();
    vector3<double> u = d > 0 ? r.from_camera * (1 / d) : vector3<double>{};
    const kvl_object& body = observer_body(draw);
    if (body.kind == OBJECT_PLANET && aberration) u = apply_aberration(u, planet_velocity(body.index));
    r.relative_position = u;
    float display[3];
    const double s = sky_toward(draw, u, display);
    const double b = planet_point_brightness(calc_planet_magnitude(planet, camera), d, s);
    const double scale =
        draw.sky_radius > 0 ? global_settings.configuration.far_z * 0.001 * 0.001226 / draw.sky_radius : 0;
    r.icon_size = planet_point_factor(b) * scale;
    r.radius = d > 0 ? get_planet_radius(draw.main_mode, planet) * KM_IN_PC_EXACT / d : 0;
    r.icon = 1.7 * r.radius < r.icon_size;
    r.label_fade = std::max(0.0f, 1 - 2 * std::max({display[0], display[1], display[2]}));
}

void use_satellite_material() {
    const float a = global_settings.lighting.ambient;
    const GLfloat diffuse[4] = {1, 1, 1, 1}, ambient[4] = {a, a, a, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glEnable(GL_LIGHT0);
}

void draw_entry(const kvl_draw_struct& draw, const plnt_obj_z& e, double radius, bool names) {
    const int atmosphere = get_mode(ATMOSPHERE);
    const float intensity = global_settings.earth.atmosphere_intensity_planetarium;
    if (e.kind == OBJECT_SUN) {
        draw_sun_planetarium(draw, radius, intensity);
        if (names && on(SWITCH_SUN_NAME)) draw_sun_name(draw);
    } else if (e.kind == OBJECT_PLANET) {
        draw_planet_planetarium(draw, e.index, radius, atmosphere, intensity);
        if (names && on(SWITCH_PLANET_NAME)) draw_planet_name(draw, e.index);
    } else if (e.kind == OBJECT_SATELLITE && e.index == moon_satellite_index()) {
        draw_moon_planetarium(draw, radius, atmosphere, intensity);
        if (names && on(SWITCH_SATELLITE_NAME)) draw_moon_name(draw);
    } else if (e.kind == OBJECT_SATELLITE) {
        if (sky_hides_satellite(draw, e.index)) return;
        use_satellite_material();
        draw_satellite_planetarium(draw, e.index, radius);
        if (names && on(SWITCH_SATELLITE_NAME)) draw_satellite_name(draw, e.index, radius);
    }
}

}  // namespace

double planet_point_brightness(double magnitude, double distance, double sky) {
    if (!(distance > 0)) return 0;
    const double absolute = std::pow(10.0, -0.4 * (magnitude + 5 - 5 * std::log10(distance)));
    const double b = global_settings.star.brightness * 100000 / star_brightness_divisor() * absolute /
                     (distance * distance) * daylight_point_factor(sky);
    return std::isfinite(b) ? b : 0;
}

double planet_point_factor(double brightness) {
    if (brightness > 1) return star_point_size(brightness);
    return brightness > 0.1 ? 1 : 0;
}

void add_sun_to_planetarium_list(std::vector<plnt_obj_z>& list, const kvl_draw_struct& draw) {
    if (on(SWITCH_SUN_DISP)) list.push_back({OBJECT_SUN, -1, (sun_position - draw.camera.position).norm()});
}

void collect_planetarium_objects(std::vector<plnt_obj_z>& list, const kvl_draw_struct& draw, int first,
                                 int last) {
    for (int i = std::max(first, 0); i <= std::min(last, PLANETARIUM_PLANETS - 1); ++i) {
        if (planet_shown(i))
            list.push_back({OBJECT_PLANET, i, (planet_position_now(i) - draw.camera.position).norm()});
        fill_planet_view(draw, i);
    }
}

void add_satellite_to_planetarium_list(int satellite, std::vector<plnt_obj_z>& list,
                                       const kvl_draw_struct& draw) {
    if (satellite < 0 || !on(SWITCH_SATELLITE_DISP)) return;
    if (on(SWITCH_SATELLITE_SELECT) && !is_selected(satellite_record_key(satellite))) return;
    const vector3<double> p =
        satellites.contains(satellite) ? satellites[satellite].current_position : vector3<double>{};
    list.push_back({OBJECT_SATELLITE, satellite, (p - draw.camera.position).norm()});
}

void sort_planetarium_list(std::vector<plnt_obj_z>& list) {
    std::sort(list.begin(), list.end(),
              [](const plnt_obj_z& a, const plnt_obj_z& b) { return a.distance > b.distance; });
}

bool observer_stands_on(const kvl_draw_struct& draw, const plnt_obj_z& entry) {
    const kvl_object body = observer_body(draw);
    return entry.kind == body.kind && (entry.kind == OBJECT_SUN || entry.index == body.index);
}

void draw_obj_list_planetarium(const kvl_draw_struct& draw, std::vector<plnt_obj_z>& list, double radius,
                               bool names) {
    sort_planetarium_list(list);
    for (const plnt_obj_z& e : list)
        if (!observer_stands_on(draw, e)) draw_entry(draw, e, radius, names);
}
