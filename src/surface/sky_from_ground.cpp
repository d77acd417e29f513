/*
 * Colours and draws the Earth's sky as seen from a landing site, and gives the same colours to
 * callers that dim bodies seen on the sky. current_sky builds the scattering parameters from the
 * Earth's atmosphere entry, magnified by the zoom factor. dome_sky_of adds the site frame, the
 * camera and the Moon's shadow to make one record per frame, and dome_color evaluates any
 * direction against that record. draw_sky_from_ground lays a 31 x 31 grid of directions either
 * across the view frustum or over the hemisphere. It colours each direction as sRGB with an
 * opacity and draws the grid as blended triangle strips. The planetarium_* functions reuse the
 * record and the colour path, so a body is dimmed by the sky the dome draws behind it.
 */
#include "surface/sky_from_ground.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "scene/landing_site.h"
#include "scene/surface_frames.h"
#include "scene/zoom_magnification.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/planetarium_geometry.h"
#include "surface/atmospheric_scattering.h"
#include "surface/emission_map.h"
#include "surface/planet_atmospheres.h"
#include "surface/shadow_geometry.h"
#include "surface/topography.h"

namespace {

constexpr int EARTH = 2;
// Sample count handed to inline_calc_scattered_light_intensity for each direction.
constexpr int SKY_SAMPLES = 22;
// The Moon's shade is probed at one point this far from the camera along a direction, not
// integrated along the ray.
constexpr double ECLIPSE_PROBE_KM = 100;

// The landing site's horizontal frame in scene axes (x south, y east, z the zenith).
matrix3<double> site_frame(const kvl_draw_struct& draw) {
    const location site = current_location();
    // The columns are the local axes in scene axes, so frame * local gives scene directions and
    // the transpose takes them back.
    return local_horizontal_frame(scene_object(draw.target_index), site.longitude, site.latitude);
}

// The sky of the current frame in scene axes; false without the Earth's air.
bool current_sky(const kvl_draw_struct& draw, sky_params& p) {
    const auto it = planet_atmospheres.find(EARTH);
    if (it == planet_atmospheres.end() || !observer_on_earth(draw)) return false;
    // Lengths grow by k and the density shrinks by k, so the density integrated along any path is
    // unchanged: with k = 10 a path ten times longer crosses air a tenth as dense.
    const double k = current_zoom_factor(3);
    p.R = it->second.radius * k;
    p.H = it->second.scale_height * k;
    p.N = it->second.number_density / k;
    // The top of the air sits 20 scale heights up, for example 160 above R when H is 8.
    p.Ra = p.R + 20 * p.H;
    p.k = k;
    p.second_term = get_mode(ATMOSPHERE) == 2;
    p.I = global_settings.earth.atmosphere_intensity_planetarium;
    const location site = current_location();
    // Unmagnified metres on the magnified radius, as the bodies seen from the ground take it.
    const double h = planet_site_terrain_height_m(EARTH, site.longitude, site.latitude);
    // On the zenith of the frame the sky's directions are given in, not on the camera's radius: the
    // camera stands on the ellipsoid, whose radius leans up to 0.19 degrees from the zenith, and the
    // air's horizon and the Sun's altitude in it would lean with it.
    p.observer = site_frame(draw).column(2) * (p.R + h);
    const vector3<double> sun = sun_position - draw.camera.position;
    // The fallback to the scene's +z keeps a zero vector out of normalized() when the Sun sits at
    // the camera.
    p.sun = sun.norm() > 0 ? sun.normalized() : vector3<double>{0, 0, 1};
    return true;
}

// The Moon's shadow cones of the frame, into the sky's record.
void add_eclipse(const kvl_draw_struct& draw, dome_sky_frame& sky) {
    if (!is_switch_on(SWITCH_ECLIPSE_DISP) || !satellites.contains(0)) return;
    double a = 0, b = 0, c = 0;
    // Only the first of the three radii is used, as the Moon's radius.
    get_moon_radii_eclipse(a, b, c);
    sky.moon = get_satellite_position_for_eclipse(0);
    sky.moon_radius = a * KM_IN_PC_EXACT;
    const double earth = get_eclipse_body_radius(draw.main_mode, EARTH) * KM_IN_PC_EXACT;
    // Only the cones' validity is kept; the shade itself is worked out again for each direction in
    // uncovered_toward.
    sky.eclipse = calc_shadow_cones(planet_object_position(EARTH), earth, sky.moon, sky.moon_radius,
                                    sun_position, SUN_RADIUS_KM * KM_IN_PC_EXACT)
                      .valid;
}

// Fraction of the Sun left uncovered toward d. It is 1 without an eclipse, otherwise 1 minus the
// shade at the probe point, with negative shade treated as 0: a shade of 0.3 leaves 0.7, and a
// shade of -0.1 leaves 1.
double uncovered_toward(const dome_sky_frame& sky, const vector3<double>& d) {
    if (!sky.eclipse) return 1;
    const vector3<double> P = sky.camera + d * (ECLIPSE_PROBE_KM * KM_IN_PC_EXACT);
    return 1 - std::max(0.0, shade_of_point(P, sky.moon, sky.moon_radius, sun_position,
                                            SUN_RADIUS_KM * KM_IN_PC_EXACT));
}

// The dome's linear colour toward d (scene axes).
vector3<float> dome_color(const dome_sky_frame& sky, const vector3<double>& d) {
    return sky_linear_color(sky.p, d, uncovered_toward(sky, d));
}

// A local direction below the horizon taken at the horizon, where the dome's lowest row lies.
vector3<double> lifted_to_horizon(vector3<double> d) {
    // A zero vector, which is what a frustum ray that misses the sphere yields, becomes (0, 0,
    // 1e-5) and so the zenith. (1, 0, -0.2) becomes almost exactly (1, 0, 0).
    d.z = std::max(d.z, 1e-5);
    return d.normalized();
}

void draw_dome(const std::array<vector3<double>, SKY_MESH * SKY_MESH>& vertices,
               const std::array<std::array<float, 4>, SKY_MESH * SKY_MESH>& colours) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth testing stays off so the dome colours the background whatever its distance; the alpha
    // from sky_display_color lets the stars through.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    for (int r = 0; r + 1 < SKY_MESH; ++r) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int c = 0; c < SKY_MESH; ++c) {
            // Emitting row r + 1 before row r fixes each strip's winding, which decides what the
            // face culling keeps.
            for (int row : {r + 1, r}) {
                const size_t n = size_t(row * SKY_MESH + c);
                glColor4fv(colours[n].data());
                glVertex3d(vertices[n].x, vertices[n].y, vertices[n].z);
            }
        }
        glEnd();
    }
    // Only culling and blending are switched back off; lighting, texturing and depth testing
    // remain disabled on return.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

}  // namespace

bool sky_below_night_cutoff(const sky_params& p) {
    const double sun_z = dot(p.sun, p.observer.normalized());
    // Compares the Sun's depression with twice the horizon's dip seen from the top of the air.
    // With R = 6371 and Ra = 6531, R / Ra is about 0.9755, so acos gives about 12.7 degrees and
    // the sky stays until the Sun is about 25.4 degrees down. The clamps keep rounding out of asin
    // and acos.
    return std::asin(std::clamp(-sun_z, -1.0, 1.0)) > 2 * std::acos(std::clamp(p.R / p.Ra, -1.0, 1.0));
}

vector3<double> hemisphere_direction(int a, int b) {
    // a from 0 to 30 spans zenith distances 0 to 90 degrees and b from 0 to 30 spans azimuths 0 to
    // 360 degrees, so column 30 closes the seam on column 0. For example a = 15, b = 0 gives
    // (0.707, 0, 0.707).
    const double theta = a / 30.0 * M_PI / 2, phi = b / 30.0 * 2 * M_PI;
    return {std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta), std::cos(theta)};
}

double full_view_angle(double view_angle, double w, double h) {
    const double half = view_angle * 0.5 / 180 * M_PI;
    const double big = std::max(std::abs(w), std::abs(h)), small = std::min(std::abs(w), std::abs(h));
    // tan(full / 2) = tan(half) * big / small, so view_angle spans the smaller extent. For example
    // 60 degrees with w = 2 and h = 1 gives atan2(0.5 * 2, 0.866) = 49.1 degrees, so a full angle
    // of 98.2.
    return 2 * std::atan2(std::sin(half) * big, small * std::cos(half)) * 180 / M_PI;
}

vector3<float> sky_linear_color(const sky_params& p, const vector3<double>& d, double uncovered) {
    const double U = uncovered * p.I;
    vector3<float> c =
        inline_calc_scattered_light_intensity(p.R, p.Ra, p.N, p.H, U, p.observer, d, p.sun, SKY_SAMPLES);
    // The table is in real metres.
    if (p.second_term)
        c = c + calc_emmap_scattering(p.observer * (1 / p.k), d, p.sun) * float(0.96 * U + 0.04 * p.I);
    return c;
}

std::array<float, 4> sky_display_color(const vector3<float>& linear) {
    const std::array<float, 3> c = srgb_of_linear_vector(linear);
    const float top = std::max({c[0], c[1], c[2]});
    // Opacity is 14 times the brightest sRGB channel, capped at 1, so any channel from about 0.071
    // up hides the stars: a top of 0.05 gives 0.7. A non-finite top gives opacity 0.
    return {c[0], c[1], c[2], std::min(1.0f, 14 * (std::isfinite(top) ? top : 0))};
}

namespace {

// The dome's vertices over the view: the model-view (the local frame scaled to the sky) current.
void fill_frustum_mesh(const kvl_draw_struct& draw,
                       std::array<vector3<double>, SKY_MESH * SKY_MESH>& vertices) {
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    matrix3<double> eye_to_local;
    double radius = 0;
    for (int r = 0; r < 3; ++r) {
        // Row r of the upper 3 x 3 block of the column-major matrix; its length is the scale, and
        // the largest length is taken as the sky's radius.
        const vector3<double> row{m[r], m[4 + r], m[8 + r]};
        const double n = row.norm();
        radius = std::max(radius, n);
        // Stores the transpose of the row-normalised block, which for a rotation times a uniform
        // scale is the rotation back from eye to local axes.
        for (int c = 0; c < 3; ++c) eye_to_local(c, r) = n > 0 ? m[4 * c + r] / n : 0;
    }
    const frustum& f = current_frustum(draw);
    // A near plane that is not positive is taken as 1, which keeps the division below finite.
    const double near = f.near > 0 ? f.near : 1;
    for (int b = 0; b < SKY_MESH; ++b)
        for (int a = 0; a < SKY_MESH; ++a) {
            // a and b step from the frustum's left and bottom edges to its right and top edges
            // over 30 intervals; dividing by near turns near-plane coordinates into tangents.
            // Entries are stored row b, column a.
            const double x = (f.left + a / 30.0 * (f.right - f.left)) / near;
            const double y = (f.bottom + b / 30.0 * (f.top - f.bottom)) / near;
            vertices[size_t(b * SKY_MESH + a)] =
                sky_frustum_direction(eye_to_local, {m[12], m[13], m[14]}, radius, x, y);
        }
}

}  // namespace

bool sky_sun_direction(const kvl_draw_struct& draw, vector3<double>& sun) {
    sky_params p;
    if (!current_sky(draw, p)) return false;
    sun = site_frame(draw).transposed() * p.sun;
    return true;
}

bool sky_uses_frustum_mesh(const kvl_draw_struct& draw) {
    // Any other view_kind, and a near plane that is not positive or is NaN, falls back to the
    // hemisphere.
    if (draw.view_kind != 0) return false;
    const frustum& f = current_frustum(draw);
    if (!(f.near > 0)) return false;
    // Half extents over near are tangents; full_view_angle depends only on their ratio.
    const double w = (f.right - f.left) / 2 / f.near, h = (f.top - f.bottom) / 2 / f.near;
    return full_view_angle(draw.view_angle, w, h) < 90;
}

vector3<double> sky_frustum_direction(const matrix3<double>& eye_to_local, const vector3<double>& centre,
                                      double radius, double x, double y) {
    // The eye looks down -z, so the ray passes through (x, y) on the plane z = -1.
    const vector3<double> e = vector3<double>{x, y, -1}.normalized();
    // The eye sits at -centre from the sky's centre.
    const vector3<double> q = -centre;
    // Solves |q + t e| = radius; the larger root t = sqrt(root) - eq is where the ray leaves the
    // sphere around the eye. With q = 0 and radius 1, t = 1 and the point is e itself.
    const double eq = dot(e, q), root = eq * eq - q.norm2() + radius * radius;
    vector3<double> d =
        root < 0 ? vector3<double>{} : eye_to_local * (q + e * (std::sqrt(root) - eq)).normalized();
    return lifted_to_horizon(d);
}

dome_sky_frame dome_sky_of(const kvl_draw_struct& draw) {
    dome_sky_frame sky;
    // The order matters: current_sky fills sky.p before sky_below_night_cutoff reads it.
    sky.drawn = get_mode(ATMOSPHERE) != 0 && current_sky(draw, sky.p) && !sky_below_night_cutoff(sky.p);
    if (!sky.drawn) return sky;
    // frame, camera and the eclipse fields are filled only for a drawn sky; readers check drawn
    // first.
    sky.frame = site_frame(draw);
    sky.camera = draw.camera.position;
    add_eclipse(draw, sky);
    return sky;
}

void draw_sky_from_ground(const kvl_draw_struct& draw, double radius) {
    const dome_sky_frame sky = dome_sky_of(draw);
    if (!sky.drawn) return;
    glPushMatrix();
    apply_observer_frame();
    // The scale must come before fill_frustum_mesh, which reads the sphere's radius back from this
    // model-view.
    glScaled(radius, radius, radius);
    std::array<vector3<double>, SKY_MESH * SKY_MESH> vertices;
    std::array<std::array<float, 4>, SKY_MESH * SKY_MESH> colours;
    if (sky_uses_frustum_mesh(draw)) {
        fill_frustum_mesh(draw, vertices);
    } else {
        for (int a = 0; a < SKY_MESH; ++a)
            for (int b = 0; b < SKY_MESH; ++b)
                vertices[size_t(a * SKY_MESH + b)] = hemisphere_direction(a, b);
    }
    for (size_t n = 0; n < vertices.size(); ++n)
        colours[n] = sky_display_color(dome_color(sky, sky.frame * vertices[n]));
    draw_dome(vertices, colours);
    glPopMatrix();
}

bool planetarium_scattered_light(const kvl_draw_struct& draw, const vector3<double>& u, float intensity,
                                 float second, float rgb[3]) {
    sky_params p;
    // false for a zero or NaN u as well as without the Earth's air.
    if (!current_sky(draw, p) || !(u.norm() > 0)) return false;
    p.I = intensity;
    // With the second term off here, the second-order light is added below with the caller's
    // weight. uncovered = 1 leaves it undimmed by any eclipse.
    p.second_term = false;
    vector3<float> c = sky_linear_color(p, u.normalized(), 1);
    if (get_mode(ATMOSPHERE) == 2)
        c = c + calc_emmap_scattering(p.observer * (1 / p.k), u.normalized(), p.sun) * second;
    rgb[0] = c.x, rgb[1] = c.y, rgb[2] = c.z;
    return true;
}

bool planetarium_sky_color(const dome_sky_frame& sky, const vector3<double>& direction, float rgb[3]) {
    // Zeroed first so that every false return leaves black.
    rgb[0] = rgb[1] = rgb[2] = 0;
    if (!(direction.norm() > 0) || !sky.drawn) return false;
    // The direction goes to local axes, is lifted to the horizon there, and comes back to scene
    // axes, so it matches the dome's lowest row.
    const vector3<double> d = sky.frame * lifted_to_horizon(sky.frame.transposed() * direction.normalized());
    const vector3<float> c = dome_color(sky, d);
    rgb[0] = c.x, rgb[1] = c.y, rgb[2] = c.z;
    return true;
}

bool planetarium_sky_color(const kvl_draw_struct& draw, const vector3<double>& direction, float rgb[3]) {
    // Builds a fresh record per call; to colour many directions in one frame, build it once with
    // dome_sky_of and use the overload above.
    return planetarium_sky_color(dome_sky_of(draw), direction, rgb);
}
