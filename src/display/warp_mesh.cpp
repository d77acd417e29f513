/*
 * Builds and draws warp meshes. resize sizes a zero-filled grid, then one builder fills each
 * vertex's screen position (x, y) and texture coordinate (u, v): build_from_distortion_map reads
 * (u, v) from an image, and calc_projector_distortion_mesh traces each dome-master point through a
 * projector's orientation. draw renders adjacent column pairs as triangle strips with whatever
 * texture is bound. All three return without work on a mesh with fewer than two vertices per side.
 */
#include "display/warp_mesh.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/vector.h"

bool warp_mesh_side_allowed(int side) {
    return side >= warp_mesh_min_side && side <= warp_mesh_max_side;
}

bool warp_mesh::resize(int new_cols, int new_rows) {
    if (!warp_mesh_side_allowed(new_cols) || !warp_mesh_side_allowed(new_rows)) return false;
    cols = new_cols;
    rows = new_rows;
    // Every vertex is reset to zero, and any previous content is discarded.
    data.assign(size_t(cols) * size_t(rows), {});
    return true;
}

void warp_mesh::clear() {
    cols = rows = 0;
    data.clear();
}

void decode_distortion_pixel(unsigned char r, unsigned char g, unsigned char b, double& u, double& v) {
    // For example, r = 0x35, g = 0 and b = 255 give u = (1 + 5) / 16 = 0.375 and v = 1 - (0 + 3) /
    // 16 = 0.8125.
    u = (b / 255.0 + (r & 0x0F)) / 16;
    v = 1 - (g / 255.0 + (r >> 4)) / 16;
}

void warp_mesh::build_from_distortion_map(const image* map) {
    if (empty()) return;
    // Fewer than three channels, no data or a zero size all give the identity mesh, where u and v
    // equal the grid fractions.
    const bool usable = map && map->data && map->channels >= 3 && map->width > 0 && map->height > 0;
    for (int r = 0; r < rows; ++r) {
        // The fractions a and b run from 0 to 1, and x and y span -1 to 1, with row 0 at y = -1.
        const double a = double(r) / (rows - 1);
        for (int c = 0; c < cols; ++c) {
            const double b = double(c) / (cols - 1);
            warp_vertex& w = at(c, r);
            w.x = float(2 * b - 1);
            w.y = float(2 * a - 1);
            if (!usable) {
                w.u = float(b);
                w.v = float(a);
                continue;
            }
            // Sampling is nearest-pixel, and a = 1 is clamped to the last row. With a height of
            // 100 and 5 rows, row 2 samples image row 50.
            const int py = std::clamp(int(map->height * a), 0, map->height - 1);
            const int px = std::clamp(int(map->width * b), 0, map->width - 1);
            // The offset is computed in 64 bits so that large images do not overflow int.
            const unsigned char* p = map->data + (int64_t(map->width) * py + px) * map->channels;
            double u = 0, v = 0;
            decode_distortion_pixel(p[0], p[1], p[2], u, v);
            w.u = float(u);
            w.v = float(v);
        }
    }
}

void calc_projector_distortion_mesh(warp_mesh& mesh, const dome_projector_config& projector,
                                    float dome_radius) {
    if (mesh.empty()) return;
    constexpr float pi = std::numbers::pi_v<float>, to_rad = pi / 180;
    // A view angle of 180 gives s = 1, so a point 90° off the projector axis lands at radius 1;
    // the angle is clamped to 5..300.
    const float s = 180 / std::clamp(projector.view_angle, 5.0f, 300.0f);
    const float l = std::cos(projector.azimuth * to_rad), n = -std::sin(projector.azimuth * to_rad);
    const float t = std::cos(projector.elevation_angle * to_rad),
                A = std::sin(projector.elevation_angle * to_rad);
    const float E = std::cos(projector.slue * to_rad), G = std::sin(projector.slue * to_rad);
    const vector3<float> row1{l * E - n * A * G, n * E + l * A * G, -G * t};
    const vector3<float> row2{l * G + n * A * E, n * G - l * A * E, E * t};
    const vector3<float> row3{-n * t, l * t, A};
    const float R = dome_radius != 0 ? dome_radius : 1;
    // The offset is measured in dome radii, and a zero radius is treated as 1.
    vector3<float> offset{projector.offset_x / R, projector.offset_y / R, projector.offset_z / R};
    if (!std::isfinite(dot(offset, offset))) offset = {0, 0, 0};  // a tiny radius must not make NaN
    for (int r = 0; r < mesh.rows; ++r) {
        const float q = float(r) / float(mesh.rows - 1);
        for (int c = 0; c < mesh.cols; ++c) {
            const float p = float(c) / float(mesh.cols - 1);
            const float X = 2 * p - 1, Y = 1 - 2 * q;
            const float alpha = std::sqrt(X * X + Y * Y) * pi / 2;
            // The vector (Xf, Yf, cos alpha) has length 1 and lies alpha from the zenith: an
            // equidistant dome-master point. Near the centre, f takes its limit π/2 to avoid 0/0.
            const float f = alpha > 0.001f ? std::sin(alpha) / alpha * pi / 2 : pi / 2;
            const vector3<float> e = vector3<float>{X * f, Y * f, std::cos(alpha)} - offset;
            const float a1 = dot(row1, e), a2 = dot(row2, e), a3 = dot(row3, e);
            const float theta = std::atan2(std::sqrt(a1 * a1 + a2 * a2), a3);
            const float phi = std::atan2(-a2, a1);
            // For example, theta = π/4 with a view angle of 180 gives radius 0.5.
            const float radius = theta / (pi / 2) * s;
            // Each vertex keeps the dome-master coordinate (p, q) it came from as its texture
            // coordinate, placed at the projector position computed above.
            mesh.at(c, r) = {std::cos(phi) * radius + projector.shift_x,
                             projector.shift_y - std::sin(phi) * radius, p, q};
        }
    }
}

float seam_x(float x, float next_x) {
    // For example, x = 2 with a neighbour at -1.5 differs by 3.5, so the vertex is drawn at -2.
    return x - next_x >= 3 ? x - 4 : x;
}

void warp_mesh::draw() const {
    if (empty()) return;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // There is one strip per pair of adjacent columns, each strip holding 2 × rows vertices.
    for (int c = 0; c + 1 < cols; ++c) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int r = 0; r < rows; ++r) {
            const warp_vertex& a = at(c, r);
            const warp_vertex& b = at(c + 1, r);
            glTexCoord2f(a.u, a.v);
            glVertex3f(seam_x(a.x, b.x), a.y, 0);
            glTexCoord2f(b.u, b.v);
            glVertex3f(b.x, b.y, 0);
        }
        glEnd();
    }
}
