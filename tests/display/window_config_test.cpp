// The window configuration file: value readers, the two passes over window and scene groups, the
// local camera and camera files, and distortion maps read from PNG images.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "core/quaternion.h"
#include "display/camera_file.h"
#include "display/window_config.h"
#include "formats/settings_file.h"
#include "gfx/image_files.h"
#include "support/scratch_directory.h"

namespace {

// Binary mode passes every byte through unchanged, so line endings reach the reader as written.
// The temporary stream is closed at the end of the statement, before any read.
void write_text(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

// The camera file test changes computer_name. Both it and global_settings are copied when the
// fixture is built and put back in TearDown, so no test sees values another test left.
class WindowConfig : public testing::Test {
  protected:
    scratch_directory dir{"window_config"};
    kvl_settings saved = global_settings;
    std::string saved_name = computer_name;
    void TearDown() override {
        global_settings = saved;
        computer_name = saved_name;
    }

    // Writes the text as windows.txt and reads it back. EXPECT rather than ASSERT still returns
    // the window after a failed read, so the caller's own checks report what is missing.
    kvl_draw_window read(const std::string& text) {
        write_text("windows.txt", text);
        kvl_draw_window w;
        EXPECT_TRUE(read_window_config_file("windows.txt", w, false));
        return w;
    }
};

// Each row gives whether the int reader takes the value, the int it leaves, and the float it
// leaves. Keys match in any case. A value must be one whole number with only blanks around it:
// +3.5e1 gives 35 to both readers, 3.5 and 2147483648 pass only as floats, and 1e39, hex, nan and
// inf pass neither.
TEST(WindowConfigValues, ReadersTakeOnlyWellFormedValuesOfTheirKey) {
    const struct {
        const char *key, *value;
        bool taken;
        int int_value;
        float float_value;
    } numbers[] = {
        {"Width", "42", true, 42, 42},
        // A value is one number read whole, never its leading digits.
        {"width", "  -7 px", false, 0, 0},
        {"WIDTH", "+3.5e1", true, 35, 35},
        {"Width", "3.5", false, 0, 3.5f},
        {"Width", " 4e1\r", true, 40, 40},
        {"Width", ".5", false, 0, 0.5f},
        {"Width", "2147483648", false, 0, 2147483648.0f},
        {"Width", "1e39", false, 0, 0},
        {"Width", "0x10", false, 0, 0},
        {"Width", "abc", false, 0, 0},
        {"Width", "", false, 0, 0},
        {"Width", "nan", false, 0, 0},
        {"Width", "-inf", false, 0, 0},
        {"Height", "42", false, 0, 0},
    };
    for (const auto& row : numbers) {
        SCOPED_TRACE(std::string(row.key) + ": " + row.value);
        int i = 0;
        // i starts at 0 and every refused row expects 0, so a refused value leaves the target
        // untouched.
        EXPECT_EQ(set_prm_val({row.key, row.value}, "Width", i), row.taken);
        EXPECT_EQ(i, row.int_value);
        float f = 0;
        const bool float_taken = set_prm_val({row.key, row.value}, "Width", f);
        // A nonzero float_value doubles as the float reader's accepted flag, so no row can expect
        // a float accepted as zero.
        EXPECT_EQ(float_taken, row.float_value != 0);
        EXPECT_FLOAT_EQ(f, row.float_value);
    }

    // The words true and false are taken in any case, as are whole numbers, with any nonzero
    // number meaning true, so -2 is true. The word yes is refused.
    const struct {
        const char* value;
        bool taken, result;
    } bools[] = {{"True", true, true}, {"FALSE", true, false}, {"1", true, true},
                 {"0", true, false},   {"yes", false, true},   {"-2", true, true}};
    for (const auto& row : bools) {
        SCOPED_TRACE(row.value);
        // Starting at true lets the refused yes row show that the value is left as it was.
        bool b = true;
        EXPECT_EQ(set_prm_val_bool({"Buttons", row.value}, "buttons", b), row.taken);
        EXPECT_EQ(b, row.result);
    }

    // A list must hold exactly three integers parted by commas, with spaces or tabs around them.
    // Too few, too many, a non-number or a value past int range refuses the whole list.
    const struct {
        const char* value;
        bool taken;
    } lists[] = {{"1, 2, 3", true},     {" 1 ,2,\t3 ", true}, {"1, 2", false},
                 {"1, 2, 3, 4", false}, {"1, x, 3", false},   {"1, 2, 99999999999", false}};
    for (const auto& row : lists) {
        SCOPED_TRACE(row.value);
        int v[3] = {-1, -1, -1};
        EXPECT_EQ(set_prm_val_array({"Offset", row.value}, "offset", v, 3), row.taken);
        // Only the last slot is checked. It is 3 after success and stays -1 after every refusal,
        // including the four-value list whose third entry is also 3.
        EXPECT_EQ(v[2], row.taken ? 3 : -1);
    }

    int e = -1;
    // The enum reader takes its key from the names table, not from an argument; domemaster lands
    // at index 1.
    EXPECT_TRUE(set_prm_val_enum({"cameratype", "domemaster"}, camera_type_names, e));
    EXPECT_EQ(e, 1);
    // A value not in the table and a pair with another key are both refused, and neither changes e
    // from 1.
    EXPECT_FALSE(set_prm_val_enum({"CameraType", "Fisheye"}, camera_type_names, e));
    EXPECT_FALSE(set_prm_val_enum({"DrawMode", "Normal"}, camera_type_names, e));
    EXPECT_EQ(e, 1);
    std::string s;
    // The key matches in any case, and the value, inner space included, is kept as written.
    EXPECT_TRUE(set_prm_val_str({"scene", "Dome Left"}, "Scene", s));
    EXPECT_EQ(s, "Dome Left");
}

// Group names, not file order, set the window order, so A's area (x0 100) comes before B's. The
// Type value matches in any case. The draw window spans all windows, 0..200 by 0..100, and each
// 100 by 100 window gives the scene an aspect of 1.
TEST_F(WindowConfig, WindowsFollowTheirGroupNamesAndWidenTheDrawWindow) {
    const kvl_draw_window w = read("[B]\nType: Window\nScene: S\nArea: 0, 0, 100, 100\n"
                                   "[A]\ntype: WINDOW\nScene: S\nArea: 100, 0, 200, 100\n"
                                   "[S]\nType: Scene\n");
    ASSERT_EQ(w.scenes.size(), 1u);
    ASSERT_EQ(w.scenes[0].windows.size(), 2u);
    EXPECT_EQ(w.scenes[0].windows[0].area.x0, 100);
    EXPECT_EQ(w.scenes[0].windows[1].area.x0, 0);
    EXPECT_EQ(w.area.x0, 0);
    EXPECT_EQ(w.area.x1, 200);
    EXPECT_EQ(w.area.y1, 100);
    EXPECT_FLOAT_EQ(w.scenes[0].configured_aspect, 1);
    // Two projectors of one dome: each window warps the centred dome master through its own mesh.
    for (const kvl_window& window : w.scenes[0].windows) {
        EXPECT_TRUE(window.distorted);
        EXPECT_EQ(window.mesh.cols, 128);
        EXPECT_EQ(window.mesh.rows, 128);
    }
}

// Scene names sort by byte value, so Left < Right < left. A window joins only the scene whose name
// equals its Scene value exactly. Window w4 names s, so scene S has no window and is left out, and
// the angle-bracket line adds no scene.
TEST_F(WindowConfig, ScenesComeInByteOrderAndMatchTheirWindowsWithCase) {
    const kvl_draw_window w =
        read("[w1]\nType: Window\nScene: Right\nArea: 0, 0, 20, 10\n"
             "[w2]\nType: Window\nScene: left\nArea: 0, 0, 30, 10\n"
             "[w3]\nType: Window\nScene: Left\nArea: 0, 0, 10, 10\n"
             "[w4]\nType: Window\nScene: s\nArea: 0, 0, 10, 10\n"
             "[Right]\nType: Scene\n[left]\nType: Scene\n[Left]\nType: Scene\n[S]\nType: Scene\n"
             "<Left>\nType: Scene\n");
    ASSERT_EQ(w.scenes.size(), 3u);
    // Left, Right, left; S has no window of its exact name.
    const int widths[] = {10, 20, 30};
    // The widths 10, 20 and 30 identify w3, w1 and w2, which confirms the byte order.
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(w.scenes[i].windows.size(), 1u);
        EXPECT_EQ(w.scenes[i].windows[0].area.x1, widths[i]);
    }
}

// Windows a to e each lack one thing: a has no Area, b only three Area values, c zero width (x0 =
// x1 = 100), d a top below its bottom (60 > 50), and e no Scene. Only f is kept.
TEST_F(WindowConfig, WindowsWithoutAUsableAreaOrSceneAreDropped) {
    const kvl_draw_window w = read("[a]\nType: Window\nScene: S\n"
                                   "[b]\nType: Window\nScene: S\nArea: 0, 0, 100\n"
                                   "[c]\nType: Window\nScene: S\nArea: 100, 0, 100, 50\n"
                                   "[d]\nType: Window\nScene: S\nArea: 0, 60, 100, 50\n"
                                   "[e]\nType: Window\nArea: 0, 0, 100, 50\n"
                                   "[f]\nType: Window\nScene: S\nArea: 0, 0, 300, 150\nButtons: TRUE\n"
                                   "[S]\nType: Scene\nFBOSize: 0, 1024\n");
    ASSERT_EQ(w.scenes.size(), 1u);
    const kvl_scene& s = w.scenes[0];
    ASSERT_EQ(s.windows.size(), 1u);
    EXPECT_EQ(s.windows[0].area.x1, 300);
    // Buttons: TRUE gives the window two button groups.
    EXPECT_EQ(s.windows[0].button_groups.size(), 2u);
    // An FBOSize with a zero part is taken as neither size, so both stay 0.
    EXPECT_EQ(s.fbo_width, 0);
    EXPECT_EQ(s.fbo_height, 0);
    // With no SceneSize, the aspect comes from the kept window: 300 / 150 = 2.
    EXPECT_FLOAT_EQ(s.configured_aspect, 2);
}

// Each scene key below reaches its field, with enum values and booleans accepted in any case.
// DM_ProjAzimuth and BlendMapFilename belong to the window, not the scene.
TEST_F(WindowConfig, SceneKeysFillTheScene) {
    const kvl_draw_window w = read(
        "[w]\nType: Window\nScene: S\nArea: 0, 0, 400, 200\nDM_ProjAzimuth: 45\nBlendMapFilename: blend.png\n"
        "[S]\nType: Scene\nCameraType: equirectangular\nDrawMode: AnaglyphCyan\nEyeRole: Right\nEyeShift: "
        "left\n"
        "Rescale: False\nDispMenu: 0\nFBOSize: 512, 256\nSceneSize: 100, 100\nLabelFactor: 2\n"
        "DM_MeshNum: 1\nDM_MeshNum: 99999\nDM_DistortionMapSize: 64\nDM_DomeR: 250\nEyeShiftedLocalCamera: "
        "true\n");
    ASSERT_EQ(w.scenes.size(), 1u);
    const kvl_scene& s = w.scenes[0];
    EXPECT_EQ(s.camera_type, camera_type::equirectangular);
    EXPECT_EQ(s.draw_mode, draw_mode::anaglyph_cyan);
    EXPECT_EQ(s.eye_role, eye_role::right);
    EXPECT_EQ(s.eye_shift, eye_shift::left);
    EXPECT_FALSE(s.rescale);
    EXPECT_FALSE(s.disp_menu);
    EXPECT_TRUE(s.eye_shifted_local_camera);
    EXPECT_EQ(s.fbo_width, 512);
    // SceneSize 100, 100 sets the aspect to 1, in place of the 2 the 400 by 200 window would give.
    EXPECT_FLOAT_EQ(s.configured_aspect, 1);
    EXPECT_FLOAT_EQ(s.factors.label, 2);
    EXPECT_EQ(s.dome_master.mesh_count, 30);
    EXPECT_EQ(s.dome_master.distortion_map_size, 64);
    EXPECT_FLOAT_EQ(s.dome_master.dome_radius, 250);
    EXPECT_FLOAT_EQ(s.windows[0].projector.azimuth, 45);
    EXPECT_EQ(s.windows[0].blend_map_file, "blend.png");
}

// Position alone is not enough. The scene keeps the default camera made from the 200 by 100
// window, with position x 0 and the default frustum.
TEST_F(WindowConfig, ALocalCameraNeedsAllThreeParts) {
    const std::string window = "[w]\nType: Window\nScene: S\nArea: 0, 0, 200, 100\n";
    const render_camera fallback = make_default_local_camera(200, 100);
    const kvl_draw_window alone = read(window + "[S]\nType: Scene\nLocalCameraPosition: 1, 2, 3\n");
    EXPECT_EQ(alone.scenes.at(0).local_camera.position.x, 0);
    EXPECT_FLOAT_EQ(alone.scenes[0].local_camera.near_frustum.right, fallback.near_frustum.right);

    // With all three keys the camera is taken. Orientation values come w first, so 0, 1, 0, 0
    // gives x = 1. The frustum is compared with one built from the first five values, with a near
    // value of 10.
    const kvl_draw_window all =
        read(window + "[S]\nType: Scene\nLocalCameraPosition: 1, 2, 3\n"
                      "LocalCameraOrientation: 0, 1, 0, 0\nLocalCameraFrustum: -1, 1, -2, 2, 10, 99\n");
    const render_camera& c = all.scenes.at(0).local_camera;
    EXPECT_EQ(c.position.z, 3);
    EXPECT_EQ(c.orientation.x, 1);
    render_camera expected;
    set_frustum_pair(expected.near_frustum, expected.far_frustum, -1, 1, -2, 2, 10);
    EXPECT_FLOAT_EQ(c.near_frustum.top, expected.near_frustum.top);
    EXPECT_FLOAT_EQ(c.far_frustum.left, expected.far_frustum.left);
}

// A file with windows but no scene group still reads as a success, with no scenes. A missing file
// or an empty name is a failed read.
TEST_F(WindowConfig, AFileWithoutScenesIsReadButGivesNone) {
    EXPECT_TRUE(read("[w]\nType: Window\nScene: S\nArea: 0, 0, 10, 10\n").scenes.empty());
    kvl_draw_window w;
    EXPECT_FALSE(read_window_config_file("missing.txt", w, false));
    EXPECT_FALSE(read_window_config_file("", w, false));
}

// Builds a turn quaternion from the half angle: degrees * pi / 360 is half the turn in radians, so
// 90 degrees puts cos of 45 degrees in w. The axis is not normalised.
quaternion<double> axis_turn(double degrees, double x, double y, double z) {
    const double h = degrees * M_PI / 360;
    return {std::cos(h), std::sin(h) * x, std::sin(h) * y, std::sin(h) * z};
}

// Entries apply in file order, with each later turn multiplied on the left. has_frustum is set
// false when no Frustum entry is read. The Lens and Scale entries between the turns leave the
// expected product unchanged.
TEST(CameraFile, EntriesComposeInFileOrder) {
    render_camera c;
    bool has_frustum = true;
    parse_glrc_file("Rotate 90 0 0 1\nLens 35 Scale 2 2 2\nRotate 90 1 0 0 Translate 1 2 3\n", c,
                    has_frustum);
    EXPECT_FALSE(has_frustum);
    const quaternion<double> expected = axis_turn(90, 1, 0, 0) * axis_turn(90, 0, 0, 1);
    EXPECT_NEAR(c.orientation.w, expected.w, 1e-12);
    EXPECT_NEAR(c.orientation.x, expected.x, 1e-12);
    EXPECT_NEAR(c.orientation.y, expected.y, 1e-12);
    EXPECT_NEAR(c.orientation.z, expected.z, 1e-12);
    // Checked against the matrix product: z turn first, then x.
    const vector3<double> v = c.orientation.rotate({1, 0, 0});
    EXPECT_NEAR(v.x, 0, 1e-12);
    EXPECT_NEAR(v.y, 0, 1e-12);
    EXPECT_NEAR(v.z, 1, 1e-12);
    // A Translate of 1 lands as 100 in position, as Translate 0 0 1 does in the next test.
    EXPECT_DOUBLE_EQ(c.position.x, 100);
    EXPECT_DOUBLE_EQ(c.position.z, 300);

    // A non-unit axis is not normalised before the turn, only the result afterwards.
    render_camera d;
    parse_glrc_file("Rotate 90 0 0 2", d, has_frustum);
    // The raw quaternion (cos 45, 0, 0, 2 sin 45) is normalised as a whole, so z / w stays 2
    // tan(pi/4) = 2 while the norm becomes 1.
    EXPECT_NEAR(d.orientation.norm2(), 1, 1e-12);
    EXPECT_NEAR(d.orientation.z / d.orientation.w, 2 * std::tan(M_PI / 4), 1e-12);
}

// A 5000-character token at either end, and Translate 1 x with its non-number, are passed over.
// The Frustum and Translate 0 0 1 after them still apply.
TEST(CameraFile, BrokenEntriesAreSkippedAndReadingGoesOn) {
    render_camera c;
    bool has_frustum = false;
    const std::string long_token(5000, 'T');
    parse_glrc_file(long_token + " Translate 1 x Frustum -1 1 -1 1 5 10 Translate 0 0 1 " + long_token, c,
                    has_frustum);
    EXPECT_TRUE(has_frustum);
    EXPECT_DOUBLE_EQ(c.position.z, 100);
    render_camera expected;
    set_frustum_pair(expected.near_frustum, expected.far_frustum, -1, 1, -1, 1, 5);
    EXPECT_FLOAT_EQ(c.near_frustum.right, expected.near_frustum.right);

    render_camera zero_near;
    // A near value of 0 refuses the Frustum entry, which leaves has_frustum false.
    parse_glrc_file("Frustum -1 1 -1 1 0 10", zero_near, has_frustum);
    EXPECT_FALSE(has_frustum);
}

TEST_F(WindowConfig, ACameraFileWithoutFrustumGetsTheDefaultFrusta) {
    computer_name = "host7";
    // %M in GLRC_File becomes computer_name, so cam_%M.txt opens this file.
    write_text("cam_host7.txt", "Translate 0 0 2\nRotate 180 0 1 0\n");
    const kvl_draw_window w =
        read("[w]\nType: Window\nScene: S\nArea: 0, 0, 200, 100\n[S]\nType: Scene\nGLRC_File: cam_%M.txt\n");
    const render_camera& c = w.scenes.at(0).local_camera;
    // Translate 0 0 2 gives z 200. A 180 degree turn about y gives a quaternion whose y has
    // magnitude 1, of either sign.
    EXPECT_DOUBLE_EQ(c.position.z, 200);
    EXPECT_NEAR(std::abs(c.orientation.y), 1, 1e-12);
    // Without a Frustum entry the camera takes the default frusta for the 200 by 100 window, but
    // keeps the file's position and orientation.
    const render_camera fallback = make_default_local_camera(200, 100);
    EXPECT_FLOAT_EQ(c.near_frustum.left, fallback.near_frustum.left);
    EXPECT_FLOAT_EQ(c.far_frustum.top, fallback.far_frustum.top);
}

// Fills an image row by row, with channels interleaved, from the callback and then saves it. An
// empty string from save_image_file means success.
void write_rgb(const std::string& name, int width, int height, int channels,
               void (*pixel)(int x, int y, unsigned char* p)) {
    image im;
    im.resize(width, height, channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixel(x, y, im.data + (y * width + x) * channels);
    ASSERT_EQ(save_image_file(im, name), "");
}

// Red holds the target column in its low four bits and the target row in its high four. Pixel 0, 0
// stores 14 and 14, so u = 14 / 16 = 0.875. Pixel 3, 3 stores 2 and 2, giving u = 0.125 and v = 1
// - 2 / 16 = 0.875.
TEST_F(WindowConfig, DistortionMapsBuildTheWindowMesh) {
    // A mirroring map: each pixel sends its column to the mirrored one.
    write_rgb("mirror.png", 4, 4, 3, [](int x, int y, unsigned char* p) {
        // 16u = 14 - 4x and 16(1 - v) = 14 - 4y are whole: no fractions in green and blue.
        p[0] = (unsigned char)((14 - 4 * x) | ((14 - 4 * y) << 4));
        p[1] = p[2] = 0;
    });
    // A single-channel image, a file that is not an image and a missing file each leave their
    // window undistorted, with an empty mesh.
    write_rgb("grey.png", 4, 4, 1, [](int, int, unsigned char* p) { p[0] = 128; });
    write_text("broken.png", "not a picture");
    // One scene each: a scene of several windows gets projector meshes in place of these.
    const kvl_draw_window w =
        read("[a]\nType: Window\nScene: S1\nArea: 0, 0, 10, 10\nDistortionMapFilename: mirror.png\n"
             "DistortionMapMeshSize: 5, 1\n"
             "[b]\nType: Window\nScene: S2\nArea: 0, 0, 10, 10\nDistortionMapFilename: grey.png\n"
             "[c]\nType: Window\nScene: S3\nArea: 0, 0, 10, 10\nDistortionMapFilename: broken.png\n"
             "[d]\nType: Window\nScene: S4\nArea: 0, 0, 10, 10\nDistortionMapFilename: none.png\n"
             "[S1]\nType: Scene\n[S2]\nType: Scene\n[S3]\nType: Scene\n[S4]\nType: Scene\n");
    ASSERT_EQ(w.scenes.size(), 4u);
    std::vector<kvl_window> windows;
    // Scenes S1 to S4 sort in byte order, so windows[0] is window a with the mirror map.
    for (const kvl_scene& s : w.scenes) windows.push_back(s.windows.at(0));
    const warp_mesh& m = windows[0].mesh;
    EXPECT_TRUE(windows[0].distorted);
    ASSERT_EQ(m.cols, 30);
    EXPECT_EQ(m.rows, 30);
    // The first mesh vertex sits at x = -1 and samples the mirrored column.
    EXPECT_FLOAT_EQ(m.at(0, 0).x, -1);
    EXPECT_NEAR(m.at(0, 0).u, 1 - 0.125, 1e-3);
    EXPECT_NEAR(m.at(29, 29).u, 0.125, 1e-3);
    EXPECT_NEAR(m.at(29, 29).v, 0.875, 1e-3);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_FALSE(windows[i].distorted);
        EXPECT_TRUE(windows[i].mesh.empty());
    }
}

}  // namespace
