/*
 * Builds the column-major 4x4 matrices of the head-up frame in double precision and loads them
 * into the fixed-function model-view stack. The camera's view matrix comes first, then the inverse
 * of the display's base orientation, then the overlay tilt about x and the shift to the screen
 * plane at ScreenZ. load_hud_units puts the ScreenW / 180 scale on top.
 */
#include "guides/hud_frame.h"

#include <GL/glew.h>

#include <cmath>
#include <numbers>

#include "formats/settings.h"
#include "scene/camera_orientations.h"

namespace {

// The product a·b of column-major matrices: element (r, c) sits at index 4c + r, so b acts on a
// point first.
gl_matrix multiply(const gl_matrix& a, const gl_matrix& b) {
    gl_matrix out{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) out[size_t(4 * c + r)] += a[size_t(4 * k + r)] * b[size_t(4 * c + k)];
    return out;
}

gl_matrix rotation(const matrix3<double>& m) {
    gl_matrix out{};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[size_t(4 * c + r)] = m(r, c);
    out[15] = 1;
    return out;
}

gl_matrix translation(const vector3<double>& t) {
    gl_matrix out = rotation(matrix3<double>::identity());
    out[12] = t.x;
    out[13] = t.y;
    out[14] = t.z;
    return out;
}

quaternion<double> normalised(const quaternion<double>& q) {
    const double n = std::sqrt(q.norm2());
    return n > 0 ? quaternion<double>{q.w / n, q.x / n, q.y / n, q.z / n} : quaternion<double>{};
}

}  // namespace

gl_matrix make_view_matrix(const quaternion<double>& q, const vector3<double>& p) {
    // A zero quaternion skips inverse(), and normalised() then returns the default quaternion
    // instead of dividing by zero.
    const quaternion<double> inverse = normalised(q.norm2() > 0 ? q.inverse() : quaternion<double>{});
    return multiply(rotation(quaternion_to_matrix3(inverse)), translation(-p));
}

gl_matrix hud_frame_matrix(const kvl_draw_struct& draw, const quaternion<double>& base) {
    const render_camera& camera = draw.render_camera;
    gl_matrix m = make_view_matrix(camera.orientation, camera.position);
    // The transpose of the normalised base rotation is its inverse, so this undoes the base
    // orientation; overlay_tilt is then turned from degrees into radians.
    m = multiply(m, rotation(quaternion_to_matrix3(normalised(base)).transposed()));
    const double tilt = double(draw.overlay_tilt) * std::numbers::pi / 180;
    const matrix3<double> tilt_x{
        {1, 0, 0, 0, std::cos(tilt), -std::sin(tilt), 0, std::sin(tilt), std::cos(tilt)}};
    m = multiply(m, rotation(tilt_x));
    return multiply(m, translation({0, 0, -double(global_settings.configuration.screen_z)}));
}

void set_camera_fixed_modelview(const kvl_draw_struct& draw) {
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(hud_frame_matrix(draw, get_base_orientation()).data());
}

void load_hud_units(const kvl_draw_struct& draw) {
    set_camera_fixed_modelview(draw);
    const float s = global_settings.configuration.screen_w / 180;
    glScalef(s, s, s);
}
