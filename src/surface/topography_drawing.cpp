/*
 * Draws a relief sphere from the current model-view matrix. Each patch facing the eye and not
 * wholly outside the frustum is drawn at a level picked from its apparent size. For each patch
 * drawn, build_vertices writes into file-wide scratch arrays and draw_patch_grid sends them as GL
 * strips right away, so builds must not overlap. built_vertex and built_normal read whatever the
 * last build left there. When the eye is far from the sphere, or the sphere has no patches, an
 * ordinary textured sphere is drawn instead, turned by the sphere's longitude offset.
 */
#include "surface/topography_drawing.h"

#include <GL/glew.h>

#include <cmath>

#include "gfx/kvl_draw_struct.h"
#include "gfx/sphere_drawing.h"
#include "script/redraw.h"

namespace {

constexpr float far_ratio = 0.10510424f;  // tan 6 degrees
// Scaled by 2^k and squared in choose_patch_level to give each level's threshold.
constexpr float level_threshold = 0.0022689279f;

// Holds (ny+3) by (nx+3) positions including the border ring, with row width nx+3, so nx+3 and
// ny+3 must not exceed 259.
vector3<float> positions[259 * 259];
vector3<float> vertices[257 * 257];
vector3<float> normals[257 * 257];

// Applies only the upper 3x3 of the column-major matrix, leaving out the translation.
vector3<float> rotate(const topo_matrix& m, const vector3<float>& v) {
    return {m.m[0] * v.x + m.m[4] * v.y + m.m[8] * v.z, m.m[1] * v.x + m.m[5] * v.y + m.m[9] * v.z,
            m.m[2] * v.x + m.m[6] * v.y + m.m[10] * v.z};
}
vector3<float> translation(const topo_matrix& m) {
    return {m.m[12], m.m[13], m.m[14]};
}

// In eye space the view looks down -z. Comparing x times near against left times depth tests
// x/depth against the near-plane bound without dividing. Bits 1, 2, 4, 8, 16 and 32 stand for
// left, right, bottom, top, near and far.
int outcode(const vector3<float>& p, const frustum& f) {
    const float depth = -p.z;
    int code = 0;
    if (p.x * f.near < f.left * depth) code |= 1;
    if (f.right * depth < p.x * f.near) code |= 2;
    if (p.y * f.near < f.bottom * depth) code |= 4;
    if (f.top * depth < p.y * f.near) code |= 8;
    if (depth < f.near) code |= 16;
    if (f.far < depth) code |= 32;
    return code;
}

size_t vi(int row, int column) {
    return size_t(row) * 257 + size_t(column);
}

}  // namespace

// The rotated corner is the outward normal of the unit sphere, and n + t is the corner's eye-space
// position. A negative dot product means the normal points toward the eye, so any corner facing
// the eye keeps the patch.
bool patch_faces_away(const topo_matrix& m, const TopoPatch& patch) {
    const vector3<float> t = translation(m);
    for (const vector3<float>& c : patch.corners) {
        const vector3<float> n = rotate(m, c);
        if (dot(n, n + t) < 0) return false;
    }
    return true;
}

bool patch_outside_frustum(const topo_matrix& m, const TopoPatch& patch, const frustum& f) {
    const vector3<float> t = translation(m);
    int all = 63;
    // The AND keeps only the planes that all four corners lie outside. A patch spread across
    // several planes is still drawn.
    for (const vector3<float>& c : patch.corners) all &= outcode(rotate(m, c) + t, f);
    return all != 0;
}

// Takes the highest level k whose threshold (t times 2^k) squared is below a. For example, a = 5t²
// passes k = 1 but not k = 2, and low_res then lowers the level to 0.
int choose_patch_level(float a, int last_level, bool low_res) {
    int level = -1;
    for (int k = last_level; k >= 0; --k) {
        const float s = std::ldexp(level_threshold, k);
        if (a > s * s) {
            level = k;
            break;
        }
    }
    if (low_res) --level;
    return level < 0 ? 0 : level;
}

void build_vertices(const PatchGrid& g, float hs) {
    const int w = g.nx + 3;
    // A row beyond a pole has a negative cosine and the pole row has about zero, so a negative sum
    // marks the first row as a pole.
    const bool first_pole = g.cos_lat[0] + g.cos_lat[1] < 0;
    const bool last_pole = !first_pole && g.cos_lat[size_t(g.ny + 1)] + g.cos_lat[size_t(g.ny + 2)] < 0;
    for (int r = -1; r <= g.ny + 1; ++r) {
        for (int c = -1; c <= g.nx + 1; ++c) {
            // Radial scale of the unit sphere: 1 plus the height times the height scale.
            const float k = 1 + float(g.at(r, c)) * hs;
            const float cl = g.cos_lat[size_t(r + 1)];
            const vector3<float> p{k * cl * g.cos_lon[size_t(c + 1)], k * cl * g.sin_lon[size_t(c + 1)],
                                   k * g.sin_lat[size_t(r + 1)]};
            positions[size_t((r + 1) * w + c + 1)] = p;
            if (r >= 0 && r <= g.ny && c >= 0 && c <= g.nx) vertices[vi(r, c)] = p;
        }
    }
    for (int r = 0; r <= g.ny; ++r) {
        const bool pole = (r == 0 && first_pole) || (r == g.ny && last_pole);
        for (int c = 0; c <= g.nx; ++c) {
            if (pole) {
                // At a pole the neighbouring rows meet, so the radial direction is used instead of
                // differences.
                normals[vi(r, c)] = vertices[vi(r, c)].normalized();
                continue;
            }
            const vector3<float>& u = positions[size_t(r * w + c + 1)];
            const vector3<float>& d = positions[size_t((r + 2) * w + c + 1)];
            const vector3<float>& l = positions[size_t((r + 1) * w + c)];
            const vector3<float>& rr = positions[size_t((r + 1) * w + c + 2)];
            // Central differences through the border ring: down minus up across rows, right minus
            // left across columns.
            normals[vi(r, c)] = cross(d - u, rr - l).normalized();
        }
    }
}

vector3<float> built_vertex(int row, int column) {
    return vertices[vi(row, column)];
}
vector3<float> built_normal(int row, int column) {
    return normals[vi(row, column)];
}

int draw_patch_grid(const PatchGrid& g, float hs, bool wireframe) {
    build_vertices(g, hs);
    if (wireframe) {
        for (int r = 0; r <= g.ny; ++r) {
            glBegin(GL_LINE_STRIP);
            for (int c = 0; c <= g.nx; ++c) glVertex3fv(&vertices[vi(r, c)].x);
            glEnd();
        }
        for (int c = 0; c <= g.nx; ++c) {
            glBegin(GL_LINE_STRIP);
            for (int r = 0; r <= g.ny; ++r) glVertex3fv(&vertices[vi(r, c)].x);
            glEnd();
        }
        // nx+1 column strips plus ny+1 row strips.
        return g.nx + g.ny + 2;
    }
    // Texture coordinates step evenly from the level's (tu0, tv0) to (tu1, tv1).
    const float du = (g.tu1 - g.tu0) / float(g.nx), dv = (g.tv1 - g.tv0) / float(g.ny);
    for (int i = 0; i < g.ny; ++i) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int j = 0; j <= g.nx; ++j) {
            const float u = g.tu0 + float(j) * du;
            glTexCoord2f(u, g.tv0 + float(i) * dv);
            glNormal3fv(&normals[vi(i, j)].x);
            glVertex3fv(&vertices[vi(i, j)].x);
            glTexCoord2f(u, g.tv0 + float(i + 1) * dv);
            glNormal3fv(&normals[vi(i + 1, j)].x);
            glVertex3fv(&vertices[vi(i + 1, j)].x);
        }
        glEnd();
    }
    return g.ny;
}

namespace {

void plain_sphere(const TopoSphere& sphere) {
    glRotatef(sphere.lon_offset, 0, 0, 1);
    draw_textured_sphere_ex(false, false);
}

int draw_patches(const TopoSphere& sphere, const topo_matrix& m, float s2, const frustum& f, bool wireframe,
                 bool low_res) {
    // Height in units of the radius, because the patches sit on the unit sphere.
    const float hs = sphere.height_scale * sphere.height_factor.load() / sphere.radius;
    unsigned bound = 0;
    int drawn = 0;
    for (const TopoPatch& p : sphere.patches) {
        if (patch_faces_away(m, p) || patch_outside_frustum(m, p, f)) continue;
        const vector3<float> c = rotate(m, p.center) + translation(m);
        // s2 is the squared eye-space length of the unit radius, so a is the patch's squared size
        // over its squared distance.
        const float a = p.size * p.size * s2 / dot(c, c);
        const PatchGrid& g = *p.levels[choose_patch_level(a, p.last_level, low_res)];
        // A level's own texture wins over the sphere's base texture, and the bind is skipped when
        // it is already bound.
        const unsigned texture = g.texture ? g.texture : sphere.texture;
        if (texture != bound) glBindTexture(GL_TEXTURE_2D, texture);
        bound = texture;
        draw_patch_grid(g, hs, wireframe);
        ++drawn;
    }
    return drawn;
}

}  // namespace

int draw_lod(const TopoSphere& sphere, const frustum& f, bool wireframe, bool low_res) {
    // Restores the blend, lighting and normalize enables that are changed below.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_BLEND);
    if (wireframe) {
        glDisable(GL_LIGHTING);
    } else {
        glEnable(GL_LIGHTING);
        glEnable(GL_NORMALIZE);
    }
    glPushMatrix();
    int drawn = 0;
    topo_matrix m{};
    glGetFloatv(GL_MODELVIEW_MATRIX, m.m);
    const vector3<float> t = translation(m);
    const float d2 = dot(t, t);
    // d2 is the squared distance to the centre, and s2 the squared radius in eye units.
    const float s2 = m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2];
    if (sphere.patches.empty()) {
        plain_sphere(sphere);
    } else if (d2 - s2 > 0) {
        // Radius over distance below tan 6 degrees gives the plain sphere. For example, radius 1
        // at distance 20 gives 0.05.
        if (s2 / d2 < far_ratio * far_ratio)
            plain_sphere(sphere);
        else
            drawn = draw_patches(sphere, m, s2, f, wireframe, low_res);
    }
    glPopMatrix();
    glPopAttrib();
    return drawn;
}

void draw_topography_lod(TopoSphere* topography, const kvl_draw_struct& context, int detail) {
    if (!topography) return;
    const bool low_res = low_res_drawing.load();
    // Any nonzero detail draws wireframe.
    draw_lod(*topography, context.render_camera.near_frustum, detail != 0, low_res);
}
