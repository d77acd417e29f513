/*
 * Draws lensing around the point returned by galactic_center_position() as a screen-space warp.
 * The drawn viewport is copied into a texture and redrawn over itself as a textured grid. Each
 * grid point's texture coordinate follows its view ray after bending by the deflection profile,
 * and a black sphere goes on top. draw_black_hole_lensing runs capture_frame, upload_frame,
 * draw_lensed_frame (lensing_grid_coords, then draw_grid) and draw_black_sphere, in that order.
 * lensing keeps the image, resolve target, texture and grid between frames.
 */
#include "deepsky/black_hole_lensing.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "core/galactic_center_position.h"
#include "core/kvl_object.h"
#include "deepsky/galactic_center.h"
#include "formats/settings.h"
#include "gfx/draw_helpers.h"
#include "gfx/frame_buffer.h"
#include "gfx/image.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/read_frame_buffer.h"

namespace {

// Below this many black-hole units a ray has no defined plane of deflection.
constexpr double STRAIGHT_RAY = 1e-9;

// s and t hold one texture coordinate per grid vertex, LENSING_GRID squared, row by row from the
// frustum's bottom. texture_width and texture_height are the allocated texture size, which can
// exceed the viewport.
struct lensing_state {
    image frame;
    gl_frame_buffer resolve;
    unsigned texture = 0;
    int texture_width = 0, texture_height = 0;
    std::vector<float> s, t;
};

lensing_state lensing;

double lerp(double a, double b, double f) {
    return a + (b - a) * f;
}

// A multisampled framebuffer cannot be read with glReadPixels, so it is reported here. Binding 0,
// the default framebuffer, counts as single-sampled.
bool multisampled_target() {
    GLint bound = 0, samples = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    if (bound == 0) return false;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    return samples > 0;
}

void capture_frame(int x0, int y0, int w, int h) {
    // Three channels, because the frame is read and uploaded as RGB.
    lensing.frame.resize(w, h, 3);
    if (!multisampled_target()) {
        read_frame_buffer(lensing.frame, x0, y0, w, h);
        return;
    }
    GLint read = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    // The resolve target is rebuilt only when the viewport size changes. If the rebuild fails,
    // nothing is read.
    if ((lensing.resolve.width != w || lensing.resolve.height != h) &&
        !lensing.resolve.create(COLOR_RENDERBUFFER, w, h, false, false))
        return;
    // Blitting from the current draw framebuffer into the single-sampled target resolves the
    // samples. The viewport is then read from that target's origin.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(draw));
    lensing.resolve.bind_draw();
    glBlitFramebuffer(x0, y0, x0 + w, y0 + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    lensing.resolve.bind_read();
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    read_frame_buffer(lensing.frame, 0, 0, w, h);
    // Restores both bindings, so later drawing goes to the original target.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
}

void upload_frame(int w, int h) {
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    // An existing texture is kept while it covers the viewport, with the viewport clipped to the
    // GL limit.
    const bool fits = lensing.texture && lensing.texture_width >= std::min(w, int(max_size)) &&
                      lensing.texture_height >= std::min(h, int(max_size));
    if (!fits) {
        if (lensing.texture) glDeleteTextures(1, &lensing.texture);
        // Powers of two capped at the GL limit. For example, a 1920 by 1080 viewport with a 16384
        // limit gets 2048 by 2048.
        lensing.texture_width = lensing_texture_side(w, max_size);
        lensing.texture_height = lensing_texture_side(h, max_size);
        glGenTextures(1, &lensing.texture);
        glBindTexture(GL_TEXTURE_2D, lensing.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, lensing.texture_width, lensing.texture_height, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, lensing.texture);
    // RGB rows need not be 4-byte aligned. For example, width 1001 gives 3003-byte rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only the viewport-sized corner is written, which the fs and ft scales in lensing_grid_coords
    // account for.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, std::min(w, lensing.texture_width),
                    std::min(h, lensing.texture_height), GL_RGB, GL_UNSIGNED_BYTE, lensing.frame.data);
}

void draw_grid(int x0, int y0, int w, int h) {
    // Lighting, depth, blending and culling are off, so the quads show the captured colours
    // unchanged. The pushed attributes restore them afterwards.
    glPushAttrib(GL_TEXTURE_BIT | GL_ENABLE_BIT | GL_VIEWPORT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_NORMALIZE);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, lensing.texture);
    glColor4f(1, 1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Pixel coordinates with y growing downward: y0 at the top edge and y0 + h at the bottom.
    glOrtho(x0, x0 + w, y0 + h, y0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const int n = LENSING_GRID;
    const double last = n - 1;
    // Each strip joins grid rows i and i + 1, giving n - 1 strips of n vertex pairs.
    for (int i = 0; i + 1 < n; ++i) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int j = 0; j < n; ++j) {
            const double x = x0 + w * j / last;
            for (int r = i; r <= i + 1; ++r) {
                const size_t k = size_t(r) * size_t(n) + size_t(j);
                glTexCoord2f(lensing.s[k], lensing.t[k]);
                // Row r = 0 lands at y0 + h, the bottom edge under this projection, matching grid
                // row 0 taken at the frustum's bottom.
                glVertex2d(x, h - (h * r / last - y0));
            }
        }
        glEnd();
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void draw_black_sphere(const vector3<double>& offset) {
    glPushMatrix();
    glTranslated(offset.x, offset.y, offset.z);
    glScaled(BLACK_HOLE_SPHERE, BLACK_HOLE_SPHERE, BLACK_HOLE_SPHERE);
    prepare_black_sphere();
    glPopMatrix();
}

}  // namespace

double lensing_deflection(const deflection_table& table, double x) {
    // Rays closer than STRAIGHT_RAY, and NaN values, get no deflection.
    if (!(x >= STRAIGHT_RAY)) return 0;
    return lensing_profile(table, x);
}

// Doubles from 1 until the side reaches n or the limit, then caps it at the limit (at least 1).
// For example, n = 1000 with limit 4096 gives 1024, and n = 5000 with limit 3000 gives 3000.
int lensing_texture_side(int n, int limit) {
    int side = 1;
    while (side < n && side < limit) side *= 2;
    return std::min(side, std::max(limit, 1));
}

void lensing_grid_coords(const lensing_grid_input& in, const deflection_table& table, std::vector<float>& s,
                         std::vector<float>& t) {
    const int n = LENSING_GRID;
    s.assign(size_t(n) * n, 0);
    t.assign(size_t(n) * n, 0);
    const frustum& f = in.view_frustum;
    // The frustum edges are scaled from the near plane to the plane at screen_z, then by a further
    // factor of 1.002.
    const double k = in.screen_z * 1.002 / f.near;
    const double left = f.left * k, right = f.right * k, bottom = f.bottom * k, top = f.top * k;
    // to_eye maps scene directions back to eye axes by the transpose.
    const matrix3<double> to_eye = in.eye_to_scene.transposed();
    // fs and ft shrink the coordinates to the viewport's share of the texture. For example, 1000
    // pixels in a 1024 texture give 0.977.
    const double fs = double(in.width) / in.texture_width, ft = double(in.height) / in.texture_height;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // The unit ray through grid point (j, i) of the screen plane at z = -screen_z.
            const vector3<double> e = vector3<double>{lerp(left, right, j / (n - 1.0)),
                                                      lerp(bottom, top, i / (n - 1.0)), -in.screen_z}
                                          .normalized();
            const vector3<double> d = in.eye_to_scene * e;
            // m is perpendicular to both the ray and the hole direction. Because d has unit
            // length, |m| is |black_hole| sin θ, the hole's distance from the ray's line.
            const vector3<double> m = cross(d, in.black_hole);
            const double mn = m.norm();
            // The impact parameter in BLACK_HOLE_UNIT is turned into an angle by the deflection
            // table.
            const double alpha = lensing_deflection(table, mn / BLACK_HOLE_UNIT);
            vector3<double> bent = d;
            // Rotates d by alpha about m/|m|, with no axial term because m is perpendicular to d.
            // Since (d × b) × d is b's part across d, the ray turns toward the hole.
            if (alpha != 0) bent = d * std::cos(alpha) + cross(m / mn, d) * std::sin(alpha);
            const vector3<double> eb = to_eye * bent;
            // A bent ray that points behind the eye is held just in front of it, so the
            // perspective division stays finite.
            const double z = std::min(eb.z, -1e-9);
            // Projects the bent ray back onto the plane at z = -screen_z.
            const double x = eb.x * (-in.screen_z / z), y = eb.y * (-in.screen_z / z);
            const size_t g = size_t(i) * n + size_t(j);
            // The plane position is mapped linearly from left..right and bottom..top to 0..1, then
            // scaled by fs and ft.
            s[g] = float((x - left) / (right - left) * fs);
            t[g] = float((y - bottom) / (top - bottom) * ft);
        }
    }
}

void draw_lensed_frame(const kvl_draw_struct& view) {
    GLint vp[4] = {};
    glGetIntegerv(GL_VIEWPORT, vp);
    lensing_grid_input in;
    in.view_frustum = view.use_near_planes ? view.render_camera.near_frustum : view.render_camera.far_frustum;
    in.eye_to_scene = view.eye_to_world;
    // The scale reaches d, and so |m|, and again reaches eb through the transpose. The perspective
    // ratio cancels it.
    for (double& e : in.eye_to_scene.m) e *= view.world_to_gl;
    in.black_hole = galactic_center_position() - view.eye_position;
    in.screen_z = global_settings.configuration.screen_z;
    in.width = vp[2];
    in.height = vp[3];
    // The guard keeps fs and ft finite. upload_frame has already run in this frame, so the sizes
    // are set.
    in.texture_width = std::max(lensing.texture_width, 1);
    in.texture_height = std::max(lensing.texture_height, 1);
    // Recomputed every frame, because the eye and the hole direction change.
    lensing_grid_coords(in, ref_angles, lensing.s, lensing.t);
    draw_grid(vp[0], vp[1], vp[2], vp[3]);
}

void draw_black_hole_lensing(const kvl_draw_struct& view, int, const kvl_object& entry, bool) {
    // An offset of almost zero length skips the effect.
    if (entry.offset.norm2() < 1e-100) return;
    GLint vp[4] = {};
    glGetIntegerv(GL_VIEWPORT, vp);
    if (vp[2] <= 0 || vp[3] <= 0) return;
    capture_frame(vp[0], vp[1], vp[2], vp[3]);
    // Nothing is drawn when the image holds no data.
    if (!lensing.frame.data) return;
    upload_frame(vp[2], vp[3]);
    draw_lensed_frame(view);
    // The sphere goes on top of the warped frame, at the entry's offset.
    draw_black_sphere(entry.offset);
}
