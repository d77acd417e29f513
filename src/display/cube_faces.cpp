/*
 * Sets up cube-face rendering for the dome master and the equirectangular map. It holds the table
 * of face directions and builds each face's axes, orientation, frusta and viewport. It also fills
 * the warp meshes, which pair an output position with a face texture coordinate.
 * gl_dome_master::init sets up five faces, then fills their meshes with calc_face_meshes. The four
 * side faces cover only the upper half of the buffer; the +z face covers all of it.
 */
#include "display/cube_faces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "formats/settings.h"

const std::array<cube_face_direction, 6> cube_face_directions{{
    {{1, 0, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 0, 1}},
    {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, 1}},
    {{0, 0, 1}, {0, -1, 0}},
    {{0, 0, -1}, {0, -1, 0}},
}};

gl_frame_buffer cube_face_buffer;

namespace {

constexpr float pi = std::numbers::pi_v<float>;

vector3<float> unit(const vector3<float>& v) {
    const float n = std::sqrt(dot(v, v));
    // A zero vector is returned unchanged rather than divided by zero.
    return n > 0 ? v * (1 / n) : v;
}

// Columns of the projector's rotation, as rows: the projector axis is the third.
struct projector_rows {
    vector3<float> r1, r2, r3;
};

projector_rows projector_rotation(const dome_projector_config& p) {
    constexpr float to_rad = pi / 180;
    // All angles are in degrees. For example, with every angle 0 the rows are (1,0,0), (0,0,1) and
    // (0,1,0), so the projector axis is +y.
    const float l = std::cos(p.azimuth * to_rad), n = -std::sin(p.azimuth * to_rad);
    const float t = std::cos(p.elevation_angle * to_rad), A = std::sin(p.elevation_angle * to_rad);
    const float E = std::cos(p.slue * to_rad), G = std::sin(p.slue * to_rad);
    return {{l * E - n * A * G, n * E + l * A * G, -G * t},
            {l * G + n * A * E, n * G - l * A * E, E * t},
            {-n * t, l * t, A}};
}

}  // namespace

int cube_face_buffer_size() {
    // BufferSize is clamped to 128..4096 pixels.
    return std::clamp(global_settings.dome_master.buffer_size, 128, 4096);
}

quaternion<float> quaternion_from_columns(const vector3<float>& a, const vector3<float>& b,
                                          const vector3<float>& c) {
    const float m00 = a.x, m10 = a.y, m20 = a.z, m01 = b.x, m11 = b.y, m21 = b.z, m02 = c.x, m12 = c.y,
                m22 = c.z;
    const float trace = m00 + m11 + m22;
    // The test is trace >= 0, so w >= 0.5 and dividing by 4w stays well conditioned. Otherwise the
    // largest diagonal element picks the branch. For example, the identity matrix has trace 3,
    // giving w = 1 and x = y = z = 0.
    if ((trace + 1) / 4 >= 0.25f) {
        const float w = std::sqrt((trace + 1) / 4);
        return {w, (m21 - m12) / (4 * w), (m02 - m20) / (4 * w), (m10 - m01) / (4 * w)};
    }
    if (m00 >= m11 && m00 >= m22) {
        const float s = 2 * std::sqrt(1 + m00 - m11 - m22);
        return {(m21 - m12) / s, s / 4, (m01 + m10) / s, (m02 + m20) / s};
    }
    if (m11 >= m22) {
        const float s = 2 * std::sqrt(1 + m11 - m00 - m22);
        return {(m02 - m20) / s, (m01 + m10) / s, s / 4, (m12 + m21) / s};
    }
    const float s = 2 * std::sqrt(1 + m22 - m00 - m11);
    return {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, s / 4};
}

void kvl_cube_face::init(int index, int cols, int rows) {
    const cube_face_direction& d = cube_face_directions[size_t(index)];
    forward = d.forward;
    up = d.up;
    right = unit(cross(forward, up));
    // Columns right, up and -forward make the face camera look down its -z axis.
    const quaternion<float> b = quaternion_from_columns(right, up, forward * -1.0f);
    // Left-multiplying by (0, 1, 0, 0), a half turn about x, negates the y and z axes of the
    // result.
    orientation = quaternion<float>{0, 1, 0, 0} * b;
    mesh.resize(cols, rows);
}

void gl_dome_master::init(const dome_master_config& cfg, const dome_projector_config& proj) {
    config = cfg;
    projector = proj;
    const auto& c = global_settings.configuration;
    const int N = cfg.mesh_count, S = cube_face_buffer_size();
    for (int i = 0; i < 5; ++i) {
        kvl_cube_face& f = faces[size_t(i)];
        const bool side = i < 4;
        // Face 4 is +z, the top, with N rows. The side faces keep N/2 rows because only their
        // upper half is used.
        f.init(i, N, side ? N / 2 : N);
        // The side faces' frusta start at 0 at the bottom, so they show only the half above the
        // horizon; the top face keeps the full square.
        const float bottom_near = side ? 0 : -c.near_z, bottom_far = side ? 0 : -c.mid_z;
        f.near_frustum = frustum(-c.near_z, c.near_z, bottom_near, c.near_z, c.near_z, c.mid_z);
        f.far_frustum = frustum(-c.mid_z, c.mid_z, bottom_far, c.mid_z, c.mid_z, c.far_z);
        // The side faces draw into rows S/2..S and sample v from 0.5 to 1. For example, S = 2048
        // gives y0 = 1024.
        const int y0 = side ? S / 2 : 0;
        std::copy_n(std::array{0, y0, S, S}.data(), 4, f.viewport);
        std::copy_n(std::array{0.0f, side ? 0.5f : 0.0f, 1.0f, 1.0f}.data(), 4, f.texture_rect);
    }
    calc_face_meshes();
}

void gl_dome_master::calc_face_meshes() {
    // A radius not above 0 is taken as 1. k scales everything to a unit dome.
    const float R = config.dome_radius > 0 ? config.dome_radius : 1, k = 1 / R;
    vector3<float> v{config.viewpoint_x * k, config.viewpoint_y * k, config.viewpoint_z * k};
    if (dot(v, v) >= 1) {
        // Outside the dome no ray from the viewpoint meets it.
        std::fprintf(stderr, "Dome viewpoint outside the dome; the centre is used\n");
        v = {0, 0, 0};
        config.viewpoint_x = config.viewpoint_y = config.viewpoint_z = 0;
    }
    // c0 is negative, because the viewpoint is now strictly inside the dome.
    const float c0 = dot(v, v) - 1;
    vector3<float> o{projector.offset_x * k, projector.offset_y * k, projector.offset_z * k};
    if (!std::isfinite(dot(o, o))) o = {0, 0, 0};  // a tiny radius must not make NaN
    // The view angle is clamped to 5..300 degrees. For example, 180 gives s = 1, so a point 90
    // degrees off the projector axis lands at radius 1.
    const float s = 180 / std::clamp(projector.view_angle, 5.0f, 300.0f);
    const projector_rows rot = projector_rotation(projector);
    for (kvl_cube_face& f : faces) {
        warp_mesh& m = f.mesh;
        if (m.empty()) continue;
        const float* t = f.texture_rect;
        for (int j = 0; j < m.rows; ++j)
            for (int i = 0; i < m.cols; ++i) {
                const float tv = t[1] + float(j) / float(m.rows - 1) * (t[3] - t[1]);
                const float tu = t[0] + float(i) / float(m.cols - 1) * (t[2] - t[0]);
                // The ray through this texel of the face, made unit length.
                const vector3<float> d = unit(f.right * (2 * tu - 1) + f.up * (2 * tv - 1) + f.forward);
                // Solves |v + d*t| = 1, that is t^2 + 2bt + c0 = 0, for its positive root r - b.
                // Because c0 < 0, b*b - c0 is always positive.
                const float b = dot(v, d), r = std::sqrt(b * b - c0);
                // For b > 0 the equal form c0 / -(b + r) avoids subtracting two nearly equal
                // numbers.
                const float dist = b <= 0 ? r - b : c0 / -(b + r);
                const vector3<float> p = v + d * dist - o;
                const float a1 = dot(rot.r1, p), a2 = dot(rot.r2, p), a3 = dot(rot.r3, p);
                // theta is the angle from the projector axis and phi the angle around it.
                const float theta = std::atan2(std::sqrt(a1 * a1 + a2 * a2), a3), phi = std::atan2(-a2, a1);
                // An equidistant fisheye: radius grows linearly with theta.
                const float rho = theta / (pi / 2) * s;
                // The first two values are the output position, moved by the projector shift; the
                // last two are where the texel sits on the face.
                m.at(i, j) = {std::cos(phi) * rho + projector.shift_x,
                              std::sin(phi) * rho - projector.shift_y, tu, tv};
            }
    }
}

void calc_equirectangular_meshes(std::array<kvl_cube_face, 6>& faces) {
    for (size_t k = 0; k < faces.size(); ++k) {
        kvl_cube_face& f = faces[k];
        warp_mesh& m = f.mesh;
        if (m.empty()) continue;
        const float* t = f.texture_rect;
        // In this map y is the polar axis, so faces 2 and 3 (+y and -y) hold the poles.
        const bool pole = k == 2 || k == 3;
        for (int j = 0; j < m.rows; ++j)
            for (int i = 0; i < m.cols; ++i) {
                const float s = t[0] + (t[2] - t[0]) * float(i) / float(m.cols - 1);
                const float tt = t[1] + (t[3] - t[1]) * float(j) / float(m.rows - 1);
                if (!pole) {
                    const vector3<float> d = unit(f.right * (2 * s - 1) + f.up * (2 * tt - 1) + f.forward);
                    const float theta = std::atan2(std::sqrt(d.x * d.x + d.z * d.z), d.y),
                                phi = std::atan2(d.x, d.z);
                    // x runs from -2 to 2 with phi; y is 1 at the +y pole and -1 at the -y pole.
                    m.at(i, j) = {2 * phi / pi, 1 - theta / (pi / 2), s, tt};
                    continue;
                }
                // On a pole face the mesh is laid out in polar form: s sweeps the angle alpha over
                // -pi..pi, its sign set by the face's forward.y, and tt is the radius.
                const float rho = tt, alpha = pi * (2 * s - 1) * f.forward.y;
                const float mm = std::max(std::abs(std::sin(alpha)), std::abs(std::cos(alpha)));
                // Dividing by mm puts D on the square face itself. For example, alpha = 0 and rho
                // = 1 give D = (0, forward.y, 1), the edge midpoint, with theta = 45 degrees on
                // the +y face.
                const vector3<float> D{std::sin(alpha) * rho / mm, f.forward.y, std::cos(alpha) * rho / mm};
                const float theta = std::atan2(rho / mm, f.forward.y);
                m.at(i, j) = {2 * alpha / pi, 1 - theta / (pi / 2), (dot(f.right, D) + 1) / 2,
                              (dot(f.up, D) + 1) / 2};
            }
    }
}
