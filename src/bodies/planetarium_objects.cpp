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
#include "gfx/gl_matrices.h"
#include "gfx/srgb_tables.h"
#include "guides/horizon.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/object_positions.h"
#include "scene/surface_frames.h"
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

// The faintest planets and the satellites go once the sky's relative brightness reaches this; a
// brighter point holds out against a sky as much brighter as its own light is, as the eye sees a
// point against a bright background by its contrast.
constexpr double FAINT_POINT_SKY_LIMIT = 0.005;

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

// What every body of one pass shares, worked out once: the dome's sky, and where the ground and the
// view leave a body unseen, so that no sky, mesh or ring is worked out for it.
struct body_pass {
    dome_sky_frame sky;
    vector3<double> zenith;
    bool ground_covers = false;  // an opaque ground hides all below the horizon
    bool view_known = false;
    double modelview[16] = {}, projection[16] = {};
    double radius = 1;  // of the sphere the bodies are drawn on
};

body_pass pass_of(const kvl_draw_struct& draw) {
    body_pass pass;
    pass.sky = dome_sky_of(draw);
    const location site = current_location();
    pass.zenith = local_horizontal_frame(observer_body(draw), site.longitude, site.latitude).column(2);
    pass.ground_covers = on(SWITCH_GROUND_DISP) && view_ground_opacity(draw.observer_camera) >= 1;
    return pass;
}

// The view's matrices as the bodies are drawn: the model-view current.
void add_view(body_pass& pass, double radius) {
    pass.radius = radius;
    glGetDoublev(GL_MODELVIEW_MATRIX, pass.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, pass.projection);
    pass.view_known = true;
}

// Wholly below the horizon under an opaque ground: a body of angular radius `extent` about u.
bool under_ground(const body_pass& pass, const vector3<double>& u, double extent) {
    constexpr double MARGIN = 0.01;  // radians: the ground's mesh against the true horizon
    return pass.ground_covers && std::asin(std::clamp(dot(u, pass.zenith), -1.0, 1.0)) < -(extent + MARGIN);
}

// Out of the view with its point, glow and name: a body of angular radius `extent` about u, the
// view's edge widened by half of it for what is drawn beside the body.
bool out_of_view(const body_pass& pass, const vector3<double>& u, double extent) {
    return pass.view_known && sphere_outside_frustum(pass.modelview, pass.projection, u * pass.radius,
                                                     extent * pass.radius, 1.5);
}

// The relative brightness (green over the intensity) and display colour of the sky the dome draws
// toward u: a planet and its name are dimmed by the sky they are seen on, and by nothing else.
double sky_toward(const dome_sky_frame& sky, const vector3<double>& u, float display[3]) {
    const float intensity = global_settings.earth.atmosphere_intensity_planetarium;
    if (!planetarium_sky_color(sky, u, display)) return 0;
    const double s = intensity > 0 ? display[1] / intensity : 0;
    color_linear_to_srgb(display);
    return s;
}

// A satellite other than the Moon has no brightness of its own to weigh against the sky: it goes
// where the sky of relative brightness s takes a faint planet's point away.
bool sky_hides_satellite(double s) {
    return daylight_point_factor(s, FAINT_POINT_MAGNITUDE) == 0;
}

// Behind its planet's disc, which hides it.
bool behind_its_planet(int satellite, const vector3<double>& u, double distance) {
    const int planet = satellites[satellite].planet_index;
    if (planet < 0 || planet >= PLANETARIUM_PLANETS) return false;
    const planet_view_record& v = planet_view_info[planet];
    const double planet_distance = v.from_camera.norm();
    return distance > planet_distance && planet_distance > 0 &&
           std::acos(std::clamp(dot(u, v.relative_position), -1.0, 1.0)) < v.radius;
}

// The disc is drawn a few pixels across, large enough to carry its name without a point.
bool disc_seen(const kvl_draw_struct& draw, const planet_view_record& r) {
    return draw.pixel_size > 0 && satellite_sky_size(r.radius) >= 1.5 * draw.pixel_size;
}

void fill_planet_view(const kvl_draw_struct& draw, const body_pass& pass, int planet) {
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
    r.radius = d > 0 ? get_planet_radius(draw.main_mode, planet) * KM_IN_PC_EXACT / d : 0;
    float display[3] = {0, 0, 0};
    const double s = under_ground(pass, u, r.radius) ? 0 : sky_toward(pass.sky, u, display);
    const double magnitude = calc_planet_magnitude(planet, camera);
    const double b = planet_point_brightness(magnitude, d, s);
    const double m = sky_magnification(draw.sky_radius);
    const double scale = m > 0 ? 0.001226 / m : 0;
    r.icon_size = planet_point_factor(b) * scale;
    r.icon = 1.7 * r.radius < r.icon_size;
    // The name goes with the point; a disc drawn large enough keeps it until the sky washes it out.
    const float point = r.icon_size > 0 ? float(daylight_point_factor(s, magnitude)) : 0;
    const float disc = disc_seen(draw, r) ? 1 - 2 * std::max({display[0], display[1], display[2]}) : 0;
    r.label_fade = std::max({0.0f, point, disc});
}

void use_satellite_material() {
    const float a = global_settings.lighting.ambient;
    const GLfloat diffuse[4] = {1, 1, 1, 1}, ambient[4] = {a, a, a, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glEnable(GL_LIGHT0);
}

// A planet's disc, point and name lie wholly under the ground or out of the view.
bool planet_unseen(const body_pass& pass, int planet) {
    const planet_view_record& v = planet_view_info[planet];
    const double extent = std::max(v.radius, v.icon_size);
    return under_ground(pass, v.relative_position, extent) || out_of_view(pass, v.relative_position, extent);
}

void draw_entry(const kvl_draw_struct& draw, const body_pass& pass, const plnt_obj_z& e, double radius,
                bool names) {
    const int atmosphere = get_mode(ATMOSPHERE);
    const float intensity = global_settings.earth.atmosphere_intensity_planetarium;
    if (e.kind == OBJECT_SUN) {
        draw_sun_planetarium(draw, radius, intensity);
        if (names && on(SWITCH_SUN_NAME)) draw_sun_name(draw);
    } else if (e.kind == OBJECT_PLANET) {
        if (e.index >= 0 && e.index < PLANETARIUM_PLANETS && planet_unseen(pass, e.index)) return;
        draw_planet_planetarium(draw, e.index, radius, atmosphere, intensity);
        if (names && on(SWITCH_PLANET_NAME)) draw_planet_name(draw, e.index);
    } else if (e.kind == OBJECT_SATELLITE && e.index == moon_satellite_index()) {
        draw_moon_planetarium(draw, radius, atmosphere, intensity);
        if (names && on(SWITCH_SATELLITE_NAME)) draw_moon_name(draw);
    } else if (e.kind == OBJECT_SATELLITE) {
        if (!satellites.contains(e.index)) return;
        double d = 0;
        const vector3<double> u = sky_direction(draw, satellite_sky_position(draw, e.index), d);
        if (under_ground(pass, u, 0) || out_of_view(pass, u, 0) || behind_its_planet(e.index, u, d)) return;
        float display[3];
        if (sky_hides_satellite(sky_toward(pass.sky, u, display))) return;
        use_satellite_material();
        draw_satellite_planetarium(draw, e.index, radius, display);
        if (names && on(SWITCH_SATELLITE_NAME)) draw_satellite_name(draw, e.index, radius);
    }
}

}  // namespace

double daylight_point_factor(double sky, double magnitude) {
    const double weight =
        std::pow(10.0, -0.4 * (std::min(magnitude, FAINT_POINT_MAGNITUDE) - FAINT_POINT_MAGNITUDE));
    return std::max(0.0, 1 - sky / (FAINT_POINT_SKY_LIMIT * weight));
}

double planet_point_brightness(double magnitude, double distance, double sky) {
    if (!(distance > 0)) return 0;
    const double absolute = std::pow(10.0, -0.4 * (magnitude + 5 - 5 * std::log10(distance)));
    const double b = global_settings.star.brightness * 100000 / star_brightness_divisor() * absolute /
                     (distance * distance) * daylight_point_factor(sky, magnitude);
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
    const body_pass pass = pass_of(draw);
    for (int i = std::max(first, 0); i <= std::min(last, PLANETARIUM_PLANETS - 1); ++i) {
        if (planet_shown(i))
            list.push_back({OBJECT_PLANET, i, (planet_position_now(i) - draw.camera.position).norm()});
        fill_planet_view(draw, pass, i);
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
    body_pass pass = pass_of(draw);
    add_view(pass, radius);
    for (const plnt_obj_z& e : list)
        if (!observer_stands_on(draw, e)) draw_entry(draw, pass, e, radius, names);
}
