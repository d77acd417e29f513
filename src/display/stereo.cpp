/*
 * Places the two eyes of a stereo pair and composes a grey anaglyph from two renders.
 * get_eye_position moves the local camera along its own right axis by a signed offset, and
 * calc_eye_frustum copies the camera's frusta and, when the scene rescales, reshapes them with
 * fit_eye_frustum. The anaglyph needs two calls with the same rectangle, in order:
 * read_back_red_eye after the red eye is drawn, then compose_grey_anaglyph after the cyan eye. The
 * first fills the red bytes of the shared combined buffer; the second fills green and blue and
 * draws the result back.
 */
#include "display/stereo.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "gfx/gl_window_helpers.h"

rgb_buffer anaglyph_read_buffer;
rgb_buffer anaglyph_combined_buffer;

std::pair<vector3<float>, float> get_eye_position(const kvl_scene& scene, float d) {
    // When eye_shifted_local_camera is set, each eye's offset shrinks by half the configured eye
    // distance. For example, d = 0.06 and an eye distance of 0.06 give a = 0.03, so the left eye's
    // c is -0.03 + 0.03 = 0.
    const float a = scene.eye_shifted_local_camera ? global_settings.configuration.eye_distance / 2 : 0;
    // Left is negative and right positive. With d = 0.064 and a = 0, c is -0.032 for the left eye,
    // 0.032 for the right and 0 for none.
    const float c = scene.eye_shift == eye_shift::left    ? -d / 2 + a
                    : scene.eye_shift == eye_shift::right ? d / 2 - a
                                                          : 0;
    vector3<double> eye = scene.local_camera.position;
    if (scene.eye_shift != eye_shift::none && d != 0) {
        quaternion<double> q = scene.local_camera.orientation;
        // Normalising keeps the derived right axis at unit length, so c is a true distance. A zero
        // quaternion is left as it is and then yields the axis (1, 0, 0).
        const double n = std::sqrt(q.norm2());
        if (n > 0) q = {q.w / n, q.x / n, q.y / n, q.z / n};
        // This is the first column of the rotation matrix of q, that is, the local x axis turned
        // into world space.
        const vector3<double> right{1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z),
                                    2 * (q.x * q.z - q.w * q.y)};
        eye = eye + right * double(c);
    }
    return {{float(eye.x), float(eye.y), float(eye.z)}, c};
}

frustum fit_eye_frustum(const frustum& f, float k, float screen_distance, float c) {
    // Both extents of the result come from h, half of the smaller side of the incoming frustum.
    const float h = std::min(f.top - f.bottom, f.right - f.left) / 2;
    frustum out = f;
    // For k <= 1 the width stays 2h and the height becomes 2h/k; otherwise the height stays 2h and
    // the width becomes 2kh. For example, h = 1 and k = 2 give left -2, right 2, bottom -1, top 1.
    if (k <= 1) {
        out.left = -h;
        out.bottom = -h / k;
    } else {
        out.left = -k * h;
        out.bottom = -h;
    }
    out.right = -out.left;
    out.top = -out.bottom;
    // The eye offset is scaled from the screen plane to this frustum's distance and taken off both
    // sides, so both eyes' windows meet at screen_distance. With near 0.1, screen 2 and c 0.03,
    // both sides move by -0.0015.
    const float s = f.near / screen_distance;
    out.left -= c * s;
    out.right -= c * s;
    return out;
}

void calc_eye_frustum(kvl_scene& scene, eye_view& view, float k, float d) {
    const auto [position, c] = get_eye_position(scene, d);
    // Orientation, position and both frusta are always copied; the fit below only reshapes the
    // frusta. Writing !(k > 0) also turns away a NaN aspect.
    view.orientation = scene.local_camera.orientation;
    view.position = {position.x, position.y, position.z};
    view.near_frustum = scene.local_camera.near_frustum;
    view.far_frustum = scene.local_camera.far_frustum;
    // A degenerate aspect would divide by zero in the fit.
    if (!scene.rescale || !(k > 0)) return;
    const float screen_z = global_settings.configuration.screen_z;
    view.near_frustum = fit_eye_frustum(view.near_frustum, k, screen_z, c);
    view.far_frustum = fit_eye_frustum(view.far_frustum, k, screen_z, c);
}

namespace {

// Each buffer is reallocated, zero-filled, only when its size changes. Repeating the same
// rectangle therefore keeps the red bytes between the two anaglyph calls.
void resize_buffers(int w, int h) {
    const size_t size = size_t(w) * size_t(h) * 3;
    rgb_buffer& read = anaglyph_read_buffer;
    if (read.width != w || read.height != h) read = {w, h, std::vector<uint8_t>(size)};
    rgb_buffer& combined = anaglyph_combined_buffer;
    if (combined.width != w || combined.height != h || combined.data.size() != size)
        combined = {w, h, std::vector<uint8_t>(size)};
}

// Reads the rectangle of the bound target; false when it is empty.
bool read_view(const int_rect& view) {
    const int w = std::max(view.width(), 0), h = std::max(view.height(), 0);
    resize_buffers(w, h);
    if (w == 0 || h == 0) return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A pack alignment of 1 makes each row exactly 3w bytes, matching the size that resize_buffers
    // allocated.
    glReadPixels(view.x0, view.y0, w, h, GL_RGB, GL_UNSIGNED_BYTE, anaglyph_read_buffer.data.data());
    return true;
}

// Writes the luma of every read pixel into channels first to first + count - 1 of the combined
// pixel: (0, 1) writes red only, and (1, 2) writes green and blue.
void store_luma(int first, int count) {
    const std::vector<uint8_t>& in = anaglyph_read_buffer.data;
    std::vector<uint8_t>& out = anaglyph_combined_buffer.data;
    for (size_t i = 0; i + 2 < in.size(); i += 3) {
        const uint8_t y = luma(in[i], in[i + 1], in[i + 2]);
        for (int c = first; c < first + count; ++c) out[i + size_t(c)] = y;
    }
}

void draw_combined(const int_rect& view) {
    const int w = view.width(), h = view.height();
    glViewport(view.x0, view.y0, w, h);
    begin_2d_overlay_rect(0, w, h, 0);
    glDisable(GL_TEXTURE_2D);
    // With blending off, the composed bytes replace what the target holds instead of mixing with
    // it.
    glDisable(GL_BLEND);
    glRasterPos2i(0, h);
    glPixelZoom(1, 1);
    // The unpack alignment of 1 matches the tightly packed rows of the combined buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(w, h, GL_RGB, GL_UNSIGNED_BYTE, anaglyph_combined_buffer.data.data());
    end_2d_overlay();
}

}  // namespace

void read_back_red_eye(const int_rect& view) {
    // Nothing is drawn here; the combined buffer only gains its red bytes, and an empty rectangle
    // leaves it untouched.
    if (read_view(view)) store_luma(0, 1);
}

void compose_grey_anaglyph(const int_rect& view) {
    // An empty rectangle returns before anything is written or drawn.
    if (!read_view(view)) return;
    store_luma(1, 2);
    draw_combined(view);
}
