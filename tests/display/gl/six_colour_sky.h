#pragma once
// A fake world for the capture tests: the sky around the eye painted in six colours, one per world
// axis direction, so that the colour of a pixel tells which way the view looked there.
#include <GL/glew.h>

#include <cmath>
#include <utility>

#include "core/vector.h"
#include "gfx/kvl_draw_struct.h"
#include "support/gl_test_context.h"

// +x red, -x cyan, +y green, -y magenta, +z blue, -z yellow.
inline rgba axis_colour(int axis, bool positive) {
    static const rgba colours[3][2] = {{{0, 255, 255, 255}, {255, 0, 0, 255}},
                                       {{255, 0, 255, 255}, {0, 255, 0, 255}},
                                       {{255, 255, 0, 255}, {0, 0, 255, 255}}};
    return colours[axis][positive ? 1 : 0];
}

// The colour of the sky in world direction d; false when d lies too near a cube edge to tell.
inline bool sky_colour(const vector3<double>& d, rgba& colour) {
    const double a[3] = {std::abs(d.x), std::abs(d.y), std::abs(d.z)};
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (a[i] > a[k]) k = i;
    for (int i = 0; i < 3; ++i)
        if (i != k && a[i] > 0.8 * a[k]) return false;
    const double v[3] = {d.x, d.y, d.z};
    colour = axis_colour(k, v[k] > 0);
    return true;
}

// The unit cube around the eye, turned by the view's world-to-eye rotation, inside the view's own
// field of view.
inline void draw_six_colour_sky(const kvl_draw_struct& draw) {
    const frustum& f = draw.render_camera.near_frustum;
    if (!(f.near > 0)) return;
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    const double k = 0.1 / f.near;
    glFrustum(f.left * k, f.right * k, f.bottom * k, f.top * k, 0.1, 10);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    double m[16] = {};
    for (int r = 0; r < 3; ++r) {
        const vector3<double> row = draw.world_to_eye.row(r);
        const double n = std::sqrt(dot(row, row));
        for (int c = 0; c < 3; ++c) m[4 * c + r] = n > 0 ? draw.world_to_eye(r, c) / n : 0;
    }
    m[15] = 1;
    glLoadMatrixd(m);
    glBegin(GL_QUADS);
    for (int axis = 0; axis < 3; ++axis)
        for (int sign : {-1, 1}) {
            const rgba c = axis_colour(axis, sign > 0);
            glColor3ub(GLubyte(c.r), GLubyte(c.g), GLubyte(c.b));
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (const auto& corner :
                 {std::pair{-1, -1}, std::pair{1, -1}, std::pair{1, 1}, std::pair{-1, 1}}) {
                double p[3];
                p[axis] = sign;
                p[u] = corner.first;
                p[v] = corner.second;
                glVertex3dv(p);
            }
        }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

inline rgba image_pixel(const image& im, int x, int y) {
    const size_t i = (size_t(y) * size_t(im.width) + size_t(x)) * size_t(im.channels);
    return {im.data[i], im.data[i + 1], im.data[i + 2], 255};
}
