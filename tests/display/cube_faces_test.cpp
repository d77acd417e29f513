// Cube faces of the dome master and the equirectangular map: bases, frusta, viewports, mesh sizes,
// the fisheye the face meshes make, and the projector meshes of multi-window domes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "display/cube_faces.h"
#include "display/display_layout.h"
#include "display/dome_setup.h"

namespace {

// Checks the cube faces behind the dome master and equirectangular outputs. It covers each face's
// basis and orientation from init, the meshes, viewports, texture rectangles and frusta of the
// five dome faces, and their warp vertices against an equidistant fisheye worked out here. It also
// covers the equirectangular face meshes and the per-window projector meshes of a multi-window
// dome. The CubeFaces fixture copies global_settings when built and restores it in TearDown,
// because tests change dome settings and read the configuration's frustum depths.
constexpr float pi = std::numbers::pi_v<float>;

class CubeFaces : public testing::Test {
  protected:
    kvl_settings saved = global_settings;
    void TearDown() override { global_settings = saved; }
};

TEST_F(CubeFaces, EachFaceCameraLooksAlongItsForwardAxis) {
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        kvl_cube_face f;
        f.init(i, 2, 2);
        const vector3<float> F = cube_face_directions[size_t(i)].forward;
        EXPECT_NEAR(dot(f.right, f.up), 0, 1e-6);
        EXPECT_NEAR(dot(f.right, F), 0, 1e-6);
        // The columns of b are right, up and -forward, so b carries the camera's -z onto the
        // face's forward axis.
        const quaternion<float> b = quaternion_from_columns(f.right, f.up, F * -1.0f);
        const vector3<float> looks = b.rotate({0, 0, -1}), right = b.rotate({1, 0, 0}),
                             up = b.rotate({0, 1, 0});
        for (const auto& [got, want] :
             {std::pair{looks, F}, std::pair{right, f.right}, std::pair{up, f.up}}) {
            EXPECT_NEAR(got.x, want.x, 1e-6);
            EXPECT_NEAR(got.y, want.y, 1e-6);
            EXPECT_NEAR(got.z, want.z, 1e-6);
        }
        // Quaternions here are written w, x, y, z, so {0, 1, 0, 0} is a half-turn about x. The
        // face orientation must equal that half-turn applied after b.
        const quaternion<float> h_b = quaternion<float>{0, 1, 0, 0} * b;
        EXPECT_NEAR(f.orientation.w, h_b.w, 1e-6);
        EXPECT_NEAR(f.orientation.x, h_b.x, 1e-6);
        EXPECT_NEAR(f.orientation.y, h_b.y, 1e-6);
        EXPECT_NEAR(f.orientation.z, h_b.z, 1e-6);
    }
}

TEST_F(CubeFaces, DomeFacesHaveHalfSidesAndAFullZenith) {
    // With a buffer size of 10000 the faces are still expected to use 4096 as their full size.
    global_settings.dome_master.buffer_size = 10000;
    const auto& c = global_settings.configuration;
    // Side faces get half the mesh rows, so 30 and 31 both give 15, while the zenith face keeps
    // the full count.
    for (const auto& [count, side_rows] : {std::pair{30, 15}, std::pair{31, 15}}) {
        gl_dome_master dome;
        dome_master_config cfg;
        cfg.mesh_count = count;
        dome.init(cfg, {});
        for (int i = 0; i < 5; ++i) {
            const kvl_cube_face& f = dome.faces[size_t(i)];
            const bool side = i < 4;
            EXPECT_EQ(f.mesh.cols, count);
            EXPECT_EQ(f.mesh.rows, side ? side_rows : count);
            // Side faces cover only the upper half of their square. Their viewport starts at 2048,
            // their texture rectangle at 0.5 and their frusta at bottom 0, while the zenith face
            // spans it whole.
            EXPECT_EQ(f.viewport[1], side ? 2048 : 0);
            EXPECT_EQ(f.viewport[3], 4096);
            EXPECT_FLOAT_EQ(f.texture_rect[1], side ? 0.5f : 0);
            EXPECT_FLOAT_EQ(f.near_frustum.bottom, side ? 0 : -c.near_z);
            EXPECT_FLOAT_EQ(f.near_frustum.far, c.mid_z);
            EXPECT_FLOAT_EQ(f.far_frustum.near, c.mid_z);
            EXPECT_FLOAT_EQ(f.far_frustum.bottom, side ? 0 : -c.mid_z);
        }
    }
}

// An equidistant fisheye worked out here: zenith at the centre, the horizon at radius 1 / scale.
vector3<float> fisheye(const vector3<float>& d, float scale = 1) {
    // theta is the angle from the +z zenith and phi the azimuth from +x. r grows linearly with
    // theta, so 45 degrees gives r = 0.5·scale and the horizon gives r = scale.
    const float theta = std::atan2(std::sqrt(d.x * d.x + d.y * d.y), d.z), phi = std::atan2(d.y, d.x);
    const float r = theta / (pi / 2) * scale;
    return {std::cos(phi) * r, std::sin(phi) * r, 0};
}

TEST_F(CubeFaces, ACentredDomeIsAnEquidistantFisheye) {
    gl_dome_master dome;
    dome_master_config cfg;
    cfg.mesh_count = 9;
    dome.init(cfg, {});
    for (const kvl_cube_face& f : dome.faces)
        for (int j = 0; j < f.mesh.rows; ++j)
            for (int i = 0; i < f.mesh.cols; ++i) {
                const warp_vertex& w = f.mesh.at(i, j);
                // Mesh u and v in 0..1 become -1..1 across the face plane, one unit out along
                // forward, which gives the direction that vertex samples.
                const vector3<float> d = f.right * (2 * w.u - 1) + f.up * (2 * w.v - 1) + f.forward;
                const vector3<float> e = fisheye(d);
                ASSERT_NEAR(w.x, e.x, 1e-5);
                ASSERT_NEAR(w.y, e.y, 1e-5);
            }
    // 45 degrees above the horizon toward +x: the top edge of face 0.
    const warp_vertex& up45 = dome.faces[0].mesh.at(4, 3);  // top row, centre column
    // With 9 columns and 9/2 = 4 rows, index (4, 3) is the centre of the last row. It looks along
    // (1, 0, 1), 45 degrees from the zenith, so r = 0.5 toward +x.
    EXPECT_NEAR(up45.x, 0.5f, 1e-5);
    EXPECT_NEAR(up45.y, 0, 1e-5);
}

TEST_F(CubeFaces, ProjectorAngleShiftsAndViewpointMoveTheFisheye) {
    dome_master_config cfg;
    cfg.mesh_count = 31;
    dome_projector_config wide;
    wide.view_angle = 200;
    wide.shift_x = 0.1f;
    wide.shift_y = 0.1f;
    gl_dome_master dome;
    dome.init(cfg, wide);
    // A 200-degree lens puts the horizon at 90/100 = 0.9, and shift_x adds 0.1 to give 1.0.
    // shift_y moves y by -0.1, and the zenith likewise lands at (0.1, -0.1).
    const warp_vertex& horizon = dome.faces[0].mesh.at(15, 0);  // straight along +x
    EXPECT_NEAR(horizon.x, 0.9f + 0.1f, 1e-5);
    EXPECT_NEAR(horizon.y, -0.1f, 1e-5);
    const warp_vertex& zenith = dome.faces[4].mesh.at(15, 15);
    EXPECT_NEAR(zenith.x, 0.1f, 1e-5);
    EXPECT_NEAR(zenith.y, -0.1f, 1e-5);

    // From a viewpoint at half the radius, straight ahead along +x still meets the dome at the
    // horizon (r = 1). Straight up meets it 30 degrees from the zenith as seen from the centre, so
    // r = 30/90 = 1/3.
    cfg.viewpoint_x = cfg.dome_radius / 2;
    dome.init(cfg, {});
    EXPECT_NEAR(dome.faces[0].mesh.at(15, 0).x, 1, 1e-5);
    EXPECT_NEAR(dome.faces[4].mesh.at(15, 15).x, 1.0f / 3, 1e-5);
    EXPECT_NEAR(dome.faces[4].mesh.at(15, 15).y, 0, 1e-5);

    // A viewpoint outside the dome meets no dome: the centre stands in for it.
    cfg.viewpoint_x = cfg.dome_radius * 2;
    dome.init(cfg, {});
    // The viewpoint is reset to 0 in the stored config, so the zenith maps back to the centre.
    EXPECT_FLOAT_EQ(dome.config.viewpoint_x, 0);
    EXPECT_NEAR(dome.faces[4].mesh.at(15, 15).x, 0, 1e-5);
}

TEST_F(CubeFaces, EquirectangularFacesLandAtTheirLongitudes) {
    kvl_scene scene;
    scene.windows.resize(1);
    init_cube_faces(scene);
    const auto& faces = scene.equirect.faces;
    for (const kvl_cube_face& f : faces) {
        // Every equirectangular face mesh is 33 by 33, so (16, 16) is its centre.
        EXPECT_EQ(f.mesh.cols, 33);
        EXPECT_EQ(f.mesh.rows, 33);
    }
    const warp_vertex& plus_x = faces[0].mesh.at(16, 16);
    // With +z at x = 0 and +x at x = 1, a full turn spans x from -2 to 2, a quarter turn per unit.
    EXPECT_NEAR(plus_x.x, 1, 1e-5);
    EXPECT_NEAR(plus_x.y, 0, 1e-5);
    EXPECT_NEAR(faces[4].mesh.at(16, 16).x, 0, 1e-5);  // +z at longitude 0
    // The -z face straddles the seam: its edge columns lie near -2 and +2.
    EXPECT_NEAR(std::abs(faces[5].mesh.at(0, 16).x), 2, 0.6);
    EXPECT_NEAR(faces[2].mesh.at(16, 0).y, 1, 1e-5);  // the +y pole at the top
}

TEST_F(CubeFaces, SeveralWindowsGetProjectorMeshesAroundACentredDome) {
    kvl_scene scene;
    scene.windows.resize(2);
    scene.windows[0].projector.azimuth = 90;
    scene.dome_master.distortion_map_size = 16;
    dome_projector_config odd;
    odd.view_angle = 120;
    // The 120-degree config is set only around init_dome_master and reset right after, so other
    // tests see the default. With two windows the dome is still expected to use 180 degrees and to
    // give each window a 16 by 16 projector mesh.
    set_dome_projector_config(odd);
    init_dome_master(scene);
    set_dome_projector_config({});
    EXPECT_FLOAT_EQ(scene.dome.projector.view_angle, 180);
    for (const kvl_window& w : scene.windows) {
        EXPECT_TRUE(w.distorted);
        EXPECT_EQ(w.mesh.cols, 16);
        EXPECT_EQ(w.mesh.rows, 16);
    }
    // Window 0's projector azimuth of 90 turns its mesh a quarter against window 1's, so one
    // mesh's x matches the other's y at the same vertex.
    EXPECT_NEAR(scene.windows[0].mesh.at(3, 5).x, scene.windows[1].mesh.at(3, 5).y,
                1e-5);  // turned a quarter

    kvl_scene single;
    single.windows.resize(1);
    single.windows[0].projector = odd;
    // A single window keeps its own 120-degree projector and is not marked distorted.
    init_dome_master(single);
    EXPECT_FLOAT_EQ(single.dome.projector.view_angle, 120);
    EXPECT_FALSE(single.windows[0].distorted);
}

}  // namespace
