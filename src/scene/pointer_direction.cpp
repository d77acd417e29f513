/*
 * Turns a window pixel into a world sky direction. pixel_eye_direction places the pixel on the
 * active frustum. screen_point_to_dir re-centres that direction on the planetarium sky sphere
 * outside the space view, then rotates it into world axes. The azimuth and right-ascension
 * functions convert its result. Each screen_point_to_dir call also records the pointer's offset
 * within the view. update_pointer_direction caches the direction for pointer_direction, marking
 * the cache invalid when the ray misses. All this state lives at file level with no lock.
 */
#include "scene/pointer_direction.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "gfx/kvl_draw_struct.h"

namespace {

// The main_mode for which directions are taken straight from the eye, with no sky-sphere step.
constexpr int SPACE_VIEW = 1;
int pointer_x = 0, pointer_y = 0;
pointer_sky_direction last_direction;

// From the eye, offset `h` from the centre of the sky sphere of radius `r`, to the centre's view of
// the point where the ray meets the sphere.
vector3<double> onto_sky_sphere(const vector3<double>& d, double h, double r) {
    // The ray's points relative to the sphere's centre are t d - (0, 0, h). Setting their length
    // to r gives t^2 - 2 h d.z t + h^2 - r^2 = 0, solved here for the larger root. With h = 0,
    // disc = r^2 and t = r, so d comes back unchanged.
    const double b = -d.z * h;
    const double disc = b * b - (h * h - r * r);
    if (disc < 0) throw std::invalid_argument("the pointer's ray misses the sky sphere");
    const double t = std::sqrt(disc) - b;
    return (d * t - vector3<double>{0, 0, h}).normalized();
}

}  // namespace

void store_pointer_position(const view_rect& rect, int x, int y) {
    pointer_x = x - rect.left;
    // Measured from the top edge, since the rectangle's y grows upwards.
    pointer_y = rect.top - y;
}

void get_pointer_position(int& x, int& y) {
    x = pointer_x;
    y = pointer_y;
}

vector3<double> pixel_eye_direction(const kvl_draw_struct& draw, const view_rect& rect, int x, int y) {
    const frustum& f =
        draw.use_near_planes ? draw.render_camera.near_frustum : draw.render_camera.far_frustum;
    const double w = rect.right - rect.left, h = rect.top - rect.bottom;
    // A zero-width or zero-height rectangle takes the frustum's centre. A pixel halfway across
    // gives (left + right) / 2.
    const double px = f.left + (f.right - f.left) * (w != 0 ? (x - rect.left) / w : 0.5);
    const double py = f.bottom + (f.top - f.bottom) * (h != 0 ? (y - rect.bottom) / h : 0.5);
    // The pixel's point on the near plane at z = -near, made a unit vector.
    return vector3<double>{px, py, -double(f.near)}.normalized();
}

vector3<double> screen_point_to_dir(const kvl_draw_struct& draw, const view_rect& rect, int x, int y) {
    store_pointer_position(rect, x, y);
    vector3<double> d = pixel_eye_direction(draw, rect, x, y);
    if (draw.main_mode != SPACE_VIEW) d = onto_sky_sphere(d, draw.sky_eye_offset, draw.sky_radius);
    const camera_state& c = draw.camera;
    // Eye axes to world axes: x along right, y along up, and -z along the view direction.
    return (c.right * d.x + c.up * d.y - c.view_dir * d.z).normalized();
}

azimuth_altitude screen_point_to_azimuth_altitude(const kvl_draw_struct& draw, const view_rect& rect, int x,
                                                  int y) {
    const vector3<double> d = screen_point_to_dir(draw, rect, x, y);
    // Angle from world x towards world y, wrapped into [0, 2 pi). The clamp keeps asin defined
    // when rounding pushes d.z past 1.
    double azimuth = std::atan2(d.y, d.x);
    if (azimuth < 0) azimuth += 2 * std::numbers::pi;
    return {azimuth, std::asin(std::clamp(d.z, -1.0, 1.0))};
}

ra_dec_rad screen_point_to_ra_dec(const kvl_draw_struct& draw, const view_rect& rect, int x, int y) {
    return direction_to_ra_dec(screen_point_to_dir(draw, rect, x, y));
}

void update_pointer_direction(const kvl_draw_struct& draw, const view_rect& rect, int x, int y) {
    try {
        // A ray that misses the sky sphere leaves the previous direction in place but marks it
        // invalid.
        last_direction = {screen_point_to_dir(draw, rect, x, y), true};
    } catch (const std::invalid_argument&) {
        last_direction.valid = false;
    }
}

pointer_sky_direction pointer_direction() {
    return last_direction;
}
