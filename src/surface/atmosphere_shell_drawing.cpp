/*
 * Draws a planet's atmosphere shell from the current model-view matrix, whose translation gives
 * the planet's centre in eye space and whose first column's length gives the ground radius in eye
 * units. draw_atmosphere_shell fills an atmosphere_shell_params with magnified radii, the eye
 * distance and the light direction, all in a frame whose third axis points at the eye. It then has
 * the rows computed, which blocks until they are ready, loads that frame and draws both passes
 * additively. The index overload looks the record up in planet_atmospheres and magnifies it by
 * current_zoom_factor(0).
 */
#include "surface/atmosphere_shell_drawing.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "platform/thread_pool.h"
#include "scene/zoom_magnification.h"
#include "surface/atmosphere_shell.h"
#include "surface/atmospheric_scattering.h"
#include "surface/planet_atmospheres.h"

namespace {

// A frame whose third axis points from the planet's centre to the eye.
void shell_frame(const vector3<double>& e3, vector3<double>& e1, vector3<double>& e2) {
    // The helper axis is x only when |e3.y| > |e3.x|, and y otherwise, so it is never parallel to
    // e3 and the cross product never vanishes.
    const vector3<double> other =
        std::abs(e3.y) > std::abs(e3.x) ? vector3<double>{1, 0, 0} : vector3<double>{0, 1, 0};
    e1 = cross(other, e3).normalized();
    // Both factors are unit and orthogonal, so e2 is unit and (e1, e2, e3) is right-handed.
    e2 = cross(e3, e1);
}

void load_frame(const vector3<double>& e1, const vector3<double>& e2, const vector3<double>& e3,
                const vector3<double>& t) {
    // Column-major with columns e1, e2, e3 and t, so shell vertices (z toward the eye) land around
    // the centre t without scaling; the vertices are already in eye units.
    const double m[16] = {e1.x, e1.y, e1.z, 0, e2.x, e2.y, e2.z, 0, e3.x, e3.y, e3.z, 0, t.x, t.y, t.z, 1};
    glLoadMatrixd(m);
}

vector3<float> light_in_frame(const vector3<double>& e1, const vector3<double>& e2,
                              const vector3<double>& e3) {
    float light[4] = {0, 0, 1, 0};
    // GL_POSITION comes back in eye coordinates; w is ignored and the position is read as a
    // direction, with +z when it is zero.
    glGetLightfv(GL_LIGHT0, GL_POSITION, light);
    vector3<double> l{light[0], light[1], light[2]};
    l = l.norm() > 0 ? l.normalized() : vector3<double>{0, 0, 1};
    return {float(dot(l, e1)), float(dot(l, e2)), float(dot(l, e3))};
}

void emit_pass(const std::array<vector3<float>, SHELL_VERTICES>& vertices,
               const std::array<std::array<float, 4>, SHELL_VERTICES>& colours, int stride) {
    // Each strip joins row r to row r + stride, skipping the rows and azimuths in between at
    // coarser levels of detail.
    for (int r = 0; r < SHELL_ROWS - 1; r += stride) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int a = 0; a < SHELL_AZIMUTHS; a += stride) {
            for (int row : {r, r + stride}) {
                // Row-major index, for example row 2, azimuth 3 → 2 × 65 + 3 = 133.
                const size_t n = size_t(row * SHELL_AZIMUTHS + a);
                glColor4fv(colours[n].data());
                glVertex3f(vertices[n].x, vertices[n].y, vertices[n].z);
            }
        }
        glEnd();
    }
}

void draw_shell_mesh(const atmosphere_shell_mesh& mesh, const atmosphere_shell_params& p) {
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Additive blending with depth testing and depth writes off, so the glow brightens whatever
    // lies behind it and never occludes it.
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // From inside the shell the camera faces the back of its triangles.
    if (p.inside) glDisable(GL_CULL_FACE);
    emit_pass(mesh.band_vertices, mesh.band_colours, p.stride);
    emit_pass(mesh.cap_vertices, mesh.cap_colours, p.stride);
    // Restores depth test, culling, alpha blending and depth writes; texturing and lighting stay
    // off.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
}

}  // namespace

void draw_atmosphere_shell(const atmosphere& record, float k, bool second_term) {
    float mv[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    const vector3<double> t{mv[12], mv[13], mv[14]};
    const float s = float(vector3<double>{mv[0], mv[1], mv[2]}.norm()), l = float(t.norm());
    // Nothing is drawn with the eye inside the ground sphere or a radius that is not positive (NaN
    // included).
    if (s > l || !(record.radius > 0)) return;
    atmosphere_shell_params p;
    p.second_term = second_term;
    p.R = float(record.radius * k);
    p.H = float(record.scale_height * k);
    // Lengths grow by k and density shrinks by k, so their product, and with it the optical depth,
    // is unchanged.
    p.N = float(record.number_density / k);
    p.I = float(record.intensity);
    p.s = s;
    // For example, H / R = 0.00125 and thickness 10 give m = 1.0125 s.
    p.m = s + s * (p.H / p.R) * float(record.thickness);
    const float ratio = p.m / l;
    p.inside = 1.001f * p.m >= l;
    if (p.inside) p.m *= 1.001f;
    p.stride = shell_stride(ratio);
    if (p.stride == 0) return;
    const vector3<double> e3 = t * (-1.0 / l);
    vector3<double> e1, e2;
    shell_frame(e3, e1, e2);
    p.Ra = p.R + float(record.thickness) * p.H;
    if (p.inside) p.Ra *= 1.001f;
    // The eye distance in magnified metres: l eye units times R metres per s eye units.
    p.D = p.R * l / s;
    const vector3<float> sun = light_in_frame(e1, e2, e3);
    p.sun[0] = sun.x, p.sun[1] = sun.y, p.sun[2] = sun.z;
    set_shell_angles(p);
    // Returns only when every row is done, so the arrays read below are complete.
    calc_atmosphere_mesh_threadpool(p, thread_pool_size());
    glPushMatrix();
    load_frame(e1, e2, e3, t);
    draw_shell_mesh(atmosphere_shell_arrays(), p);
    glPopMatrix();
}

void draw_atmosphere_shell(int index, bool second_term) {
    const auto it = planet_atmospheres.find(index);
    if (it != planet_atmospheres.end())
        draw_atmosphere_shell(it->second, current_zoom_factor(0), second_term);
}
