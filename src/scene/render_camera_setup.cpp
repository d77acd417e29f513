/*
 * Fills a kvl_draw_struct for one view from the scene camera, the view request and a snapshot of
 * modes, time and target. setup_render_camera gathers that snapshot, and render_camera_init copies
 * it in under the scene lock. The store steps then run in an order they depend on. store_sky sets
 * sky_eye_ratio before store_eye reads it. store_view sets the viewport before calc_pixel_size.
 * turn_cameras orients the cameras before store_transform and both frustum plane sets use them.
 * project_to_window and current_planes read the finished struct.
 */
#include "scene/render_camera_setup.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/constants.h"
#include "core/current_time.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "scene/camera_math.h"
#include "scene/camera_orientations.h"
#include "scene/navigation.h"
#include "scene/object_positions.h"
#include "scene/surface_frames.h"
#include "script/object_table.h"

namespace {

matrix3<double> inverse_rotation(const quaternion<double>& q) {
    // For a unit quaternion, the transposed rotation matrix is the inverse rotation.
    return quaternion_to_matrix3(q).transposed();
}

void store_sky(kvl_draw_struct& draw) {
    draw.view_angle = view_angle;
    // View kinds 1 and 2 use a sky sphere of 0.001 x far_z centred on the eye; other kinds use the
    // planetarium's sphere and eye offset.
    if (draw.view_kind == 1 || draw.view_kind == 2) {
        draw.sky_radius = global_settings.configuration.far_z * 0.001f;
        draw.sky_eye_offset = 0;
    } else {
        draw.sky_radius = planetarium_sky_radius;
        draw.sky_eye_offset = planetarium_eye_offset;
    }
    // Radius 2 with eye offset 1 gives ratio -0.5. A zero radius gives 0 instead of dividing.
    draw.sky_eye_ratio = draw.sky_radius != 0 ? -draw.sky_eye_offset / draw.sky_radius : 0;
}

void store_eye(kvl_draw_struct& draw, const vector3<float>& offset) {
    const camera_state& c = draw.observer_camera;
    // The view's eye offset is given in observer axes and GL units. Dividing by world_to_gl turns
    // it into world units. It runs before turn_cameras, so it uses the observer axes as the scene
    // gave them.
    draw.eye_shift = (c.right * double(offset.x) + c.up * double(offset.y) - c.view_dir * double(offset.z)) /
                     draw.world_to_gl;
    draw.eye_position = c.position + draw.eye_shift;
    draw.sky_eye_shift = c.view_dir * double(draw.sky_eye_ratio);
}

void store_view(kvl_draw_struct& draw, const view_request& view, float font_size) {
    draw.viewport = {
        view.left, view.right, view.top, view.bottom, view.right - view.left, view.bottom - view.top};
    draw.aspect = view.aspect;
    draw.overlay_tilt = view.overlay_tilt;
    std::copy(std::begin(view.size_factors), std::end(view.size_factors), draw.size_factors);
    // Cleared on every call, so nothing from an earlier view carries over.
    std::fill(std::begin(draw.reserved), std::end(draw.reserved), 0.0f);
    calc_pixel_size(draw);
    // Font size 10 with size factor 1 gives a label size of 12.
    draw.label_size = 1.2f * font_size * draw.size_factors[2];
    draw.per_object_axes = view.per_object_axes;
}

void turn_cameras(kvl_draw_struct& draw) {
    camera_state& observer = draw.observer_camera;
    // The surface tilt is applied first and the head turn composed after it. The render camera's
    // own turn is then added to the copy in draw.camera only, leaving observer_camera without it.
    set_observer_orientation(observer, apply_surface_tilt(observer.position, observer.orientation));
    const quaternion<double> head = calc_head_orientation(observer.position, observer.orientation);
    set_observer_orientation(observer, observer.orientation * head);
    draw.camera = observer;
    set_observer_orientation(draw.camera, observer.orientation * draw.render_camera.orientation);
    draw.camera_right = {float(draw.camera.right.x), float(draw.camera.right.y), float(draw.camera.right.z)};
    draw.camera_up = {float(draw.camera.up.x), float(draw.camera.up.y), float(draw.camera.up.z)};
}

void store_transform(kvl_draw_struct& draw) {
    const matrix3<double> v = inverse_rotation(draw.observer_camera.orientation);
    const matrix3<double> b = inverse_rotation(get_base_orientation());
    const matrix3<double> l = inverse_rotation(draw.render_camera.orientation);
    // Render camera, base and observer inverses composed, so the observer's rotation is applied
    // first.
    const matrix3<double> lbv = l * b * v;
    const double w = draw.world_to_gl;
    draw.world_to_eye = lbv;
    for (double& e : draw.world_to_eye.m) e *= w;
    draw.eye_to_world = lbv.transposed();
    for (double& e : draw.eye_to_world.m) e /= w;
    const vector3<double> p = draw.observer_camera.position;
    // Together with world_to_eye this gives eye = w L B V (p - observer position) - L (render
    // camera position), the form project_to_window uses.
    draw.eye_translation = l * (b * (v * p * -w) - draw.render_camera.position);
}

}  // namespace

render_camera default_render_camera(int width, int height) {
    const auto& c = global_settings.configuration;
    // The screen height follows the window's aspect: screen_w 40 in a 1600 x 900 window gives
    // 22.5. An empty window keeps the screen square.
    const float other = width > 0 && height > 0 ? c.screen_w * float(height) / float(width) : c.screen_w;
    render_camera camera;
    camera.near_frustum = frustum::from_screen(c.screen_w, other, c.screen_z, c.near_z, c.mid_z, 0);
    // The far frustum starts overlap_z before mid_z, so the near and far depth ranges overlap.
    camera.far_frustum =
        frustum::from_screen(c.screen_w, other, c.screen_z, c.mid_z - c.overlap_z, c.far_z, 0);
    return camera;
}

void setup_render_camera(kvl_draw_struct& draw, const view_request& view, const camera_state& scene) {
    render_state state;
    // Gathered before render_camera_init takes the scene lock; object_view_point takes that lock
    // on its own.
    state.main_mode = get_mode(MODE_MAIN);
    state.sub_mode = get_mode(MODE_SUBMODE);
    state.target_index = get_mode(TARGET);
    state.julian_date = current_jd();
    state.font_size = global_settings.font.size;
    state.target_position = object_view_point(state.target_index);
    render_camera_init(draw, view, scene, state);
}

void render_camera_init(kvl_draw_struct& draw, const view_request& view, const camera_state& scene,
                        const render_state& state) {
    const std::lock_guard lock(scene_lock());
    draw.main_mode = state.main_mode;
    draw.sub_mode = state.sub_mode;
    draw.view_kind = view.view_kind;
    draw.julian_date = state.julian_date;
    draw.scene_camera = draw.observer_camera = draw.camera = scene;
    draw.render_camera = view.camera;
    draw.z_list = view.z_list;
    draw.label_modes = view.label_modes;
    draw.target_position = state.target_position;
    draw.target_index = state.target_index;
    // The near planes are active by default.
    draw.use_near_planes = true;
    draw.world_to_gl = scene.world_to_gl;
    // The GL length of one parsec at this view's world_to_gl.
    draw.view_scale = view_scale_numerator() / draw.world_to_gl;
    store_sky(draw);
    store_eye(draw, view.eye_offset);
    store_view(draw, view, state.font_size);
    turn_cameras(draw);
    store_transform(draw);
    calc_frustum_planes(draw, draw.render_camera.near_frustum, draw.near_plane_normals,
                        draw.near_plane_offsets);
    calc_frustum_planes(draw, draw.render_camera.far_frustum, draw.far_plane_normals, draw.far_plane_offsets);
    // Measured from the camera after turn_cameras.
    draw.origin_distance = draw.camera.position.norm();
}

void calc_frustum_planes(const kvl_draw_struct& draw, const frustum& f, vector3<double> normals[6],
                         double offsets[6]) {
    const camera_state& o = draw.observer_camera;
    const vector3<double> lp = draw.render_camera.position;
    // The frustum's apex is the camera position plus the render camera's offset, taken in observer
    // axes and brought into world units.
    const vector3<double> apex =
        draw.camera.position + (o.right * lp.x + o.up * lp.y - o.view_dir * lp.z) / draw.world_to_gl;
    const double n = f.near, l = f.left, r = f.right, b = f.bottom, t = f.top;
    // Eye-axes normals for the left, right, bottom, top, near and far planes of a frustum whose
    // near plane lies at z = -n.
    const vector3<double> eye_normals[6] = {{-n, 0, -l}, {n, 0, r}, {0, -n, -b},
                                            {0, n, t},   {0, 0, 1}, {0, 0, -1}};
    const matrix3<double> to_world = draw.world_to_eye.transposed();
    const double w = draw.world_to_eye.row(2).norm();
    for (int i = 0; i < 6; ++i) {
        // Normalising removes the world_to_gl scale that world_to_eye carries, leaving unit world
        // normals.
        normals[i] = (to_world * eye_normals[i].normalized()).normalized();
        offsets[i] = -dot(normals[i], apex);
    }
    // Each plane first passes through the apex. The near and far planes are then moved by the
    // frustum's near and far depths, converted into world units through the row scale w.
    offsets[4] += f.near / w;
    offsets[5] -= f.far / w;
}

void calc_pixel_size(kvl_draw_struct& draw) {
    const frustum& f = draw.render_camera.near_frustum;
    const double width = draw.viewport.width, height = draw.viewport.height;
    // A magnification factor that is zero or negative counts as 1.
    const double mag = global_settings.display.mag_factor > 0 ? global_settings.display.mag_factor : 1;
    // An empty view or frustum has no pixel to measure.
    if (!(width > 0 && height > 0 && f.near > 0)) {
        draw.pixel_size = 0;
        return;
    }
    // This is the mean of the frustum's width and height per pixel at unit distance, divided by
    // the magnification. A frustum 2 wide at near 1 across 1000 pixels gives 0.002.
    draw.pixel_size =
        float(((f.right - f.left) / (width * f.near) + (f.top - f.bottom) / (height * f.near)) / 2 / mag);
}

vector3<float> project_to_window(const kvl_draw_struct& draw, const vector3<double>& p) {
    const frustum& f = draw.render_camera.near_frustum;
    const vector3<double> e = draw.world_to_eye * p + draw.eye_translation;
    // Scales the eye point back onto the near plane.
    const double s = -double(f.near) / e.z;
    // A point at the frustum's left edge lands on viewport.left. The returned z is always 0.
    const double x = draw.viewport.width * ((e.x * s - f.left) / (f.right - f.left)) + draw.viewport.left;
    const double y = draw.viewport.height * ((e.y * s - f.bottom) / (f.top - f.bottom)) + draw.viewport.top;
    return {float(x), float(y), 0};
}

std::pair<const vector3<double>*, const double*> current_planes(const kvl_draw_struct& draw) {
    // Each pointer addresses six entries: left, right, bottom, top, near and far.
    if (draw.use_near_planes) return {draw.near_plane_normals, draw.near_plane_offsets};
    return {draw.far_plane_normals, draw.far_plane_offsets};
}
