// The dome master, the equirectangular map and the captures, over a space view whose infrared Milky Way
// picture paints the six directions of the sky in six colours: each sampled pixel shows the colour of the
// direction that an independently coded projection gives for it (an equidistant fisheye: zenith at the
// centre, the horizon at radius 1; the plain longitude-latitude map). The picture is a JPEG, so colours
// are compared within a margin.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <thread>

#include <unistd.h>

#include "core/cube_face_table.h"
#include "core/current_time.h"
#include "deepsky/milkyway_sky.h"
#include "display/capture.h"
#include "display/capture_orientation.h"
#include "display/clipboard_copy.h"
#include "display/cube_faces.h"
#include "display/display_layout.h"
#include "display/dome_setup.h"
#include "display/frame_output.h"
#include "display/frame_output_status.h"
#include "display/framebuffer_stack.h"
#include "display/retained_frame.h"
#include "display/scene_rendering.h"
#include "display/screen_capture.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "gfx/image_files.h"
#include "gfx/png_file.h"
#include "platform/clipboard.h"
#include "platform/task_queue.h"
#include "scene/camera_math.h"
#include "scene/frame_recording.h"
#include "scene/scene_state.h"
#include "script/command_handlers.h"
#include "script/mode_check.h"
#include "script/object_table.h"
#include "script/state_object.h"
#include "script/switches.h"
#include "script/time_commands.h"
#include "script/view_params.h"
#include "six_colour_sky.h"
#include "solar/sun.h"
#include "support/picture_files.h"
#include "support/scratch_directory.h"
#include "support/x_selection_reader.h"

namespace {

// The window size, used for every draw window and checked again in the header of the clipboard
// BMP.
constexpr int W = 160, H = 120;
constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180;

vector3<double> turn_x(const vector3<double>& v, double degrees) {
    const double c = std::cos(degrees * deg), s = std::sin(degrees * deg);
    return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}

vector3<double> turn_y(const vector3<double>& v, double degrees) {
    const double c = std::cos(degrees * deg), s = std::sin(degrees * deg);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}

// The camera direction at (u, v) of the fisheye disc (v up the picture): the dome's zenith is the
// camera's forward raised by 90 - elevation degrees, front at the bottom of the disc, the camera's
// right on the right; the camera rotation turns the dome about the camera's vertical.
vector3<double> dome_direction(double u, double v, double elevation, double rotation) {
    // Applies the same tilt and turn as the dome's cube rotation to the fisheye's own axes:
    // forward, up and right.
    const auto dome = [&](const vector3<double>& a) { return turn_y(turn_x(a, 90 - elevation), -rotation); };
    const vector3<double> zenith = dome({0, 0, -1}), up = dome({0, 1, 0}), right = dome({1, 0, 0});
    // Equidistant fisheye: the angle from the zenith grows linearly with radius, so r = 1 is 90
    // degrees (the horizon) and u = 0.5, v = 0 points 45 degrees from the zenith toward the right.
    const double r = std::sqrt(u * u + v * v), theta = r * pi / 2;
    // At the centre, u / r and v / r would divide by zero, so the zenith is returned directly.
    if (r == 0) return zenith;
    return zenith * std::cos(theta) + (right * (u / r) + up * (v / r)) * std::sin(theta);
}

// Longitude to the right of the view direction, latitude up.
vector3<double> map_direction(double longitude, double latitude) {
    // Longitude 0 and latitude 0 give (0, 0, -1), the view direction; longitude pi/2 gives +x;
    // latitude pi/2 gives +y.
    return {std::cos(latitude) * std::sin(longitude), std::sin(latitude),
            -std::cos(latitude) * std::cos(longitude)};
}

// Saturated colours that a JPEG round trip leaves near where they were.
bool near_colour(const rgba& a, const rgba& b) {
    // A margin of 48 per channel allows for JPEG loss, and alpha is not compared.
    return std::abs(a.r - b.r) < 48 && std::abs(a.g - b.g) < 48 && std::abs(a.b - b.b) < 48;
}

image read_png_file(const std::string& path) {
    image im;
    // EXPECT is used instead of ASSERT because the helper returns a value; a failed read returns
    // an empty image, which the size checks that follow then reject.
    EXPECT_TRUE(read_picture_file(im, path)) << path;
    return im;
}

class CaptureViews : public gl_test {
  protected:
    // The settings, the Milky Way mode and the textures directory are captured when the fixture is
    // built, and TearDown puts them back.
    kvl_settings saved = global_settings;
    const int saved_milkyway = get_mode(MILKYWAY);
    const directory_slot saved_textures = directories[DIR_TEXTURES];
    const std::string textures = testing::TempDir() + "capture_views_" + std::to_string(getpid()) + "/";
    frame_parameters frame;

    // The order matters. The framebuffer check has to pass before any offscreen capture, the
    // windows and scenes are set up before each draw window is resized, and the six-colour sky is
    // saved as the infrared Milky Way picture before the textures directory and mode 3 point at
    // it. Marking the textures stale makes the next draw load that picture.
    void SetUp() override {
        gl_test::SetUp();
        check_fbo_support();
        ASSERT_TRUE(fbo_supported);
        clear_all_switches();
        clear_scene_objects();
        init_sun_object();
        mode_array[TARGET] = sun_object_index();
        mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
        frame.main_mode = MODE_MAIN_SPACE;
        global_settings.window = {0, 0, W, H};
        global_settings.dome_master.buffer_size = 128;
        setup_windows_and_scenes(false);
        for (int w = 0; w < DRAW_WINDOW_COUNT; ++w) resize_draw_window(w, W, H);
        init_dome_master_buffer();
        // A folder of this process's own: ctest runs these cases side by side, each writing the map.
        std::filesystem::create_directories(textures);
        // save_image_file reports success with an empty message.
        ASSERT_EQ(save_image_file(six_colour_sky_picture(256, 128), textures + "milkyway_IR.jpg"), "");
        set_directory(directories[DIR_TEXTURES], textures);
        set_mode_if_valid(MILKYWAY, 3);
        mark_milkyway_textures_stale();
        // Draws one frame at the window size before any test runs.
        draw_offscreen(W, H);
    }
    void TearDown() override {
        mode_array[MODE_DISPMODE] = MODE_DISPLAY_NORMAL;
        mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
        mode_array[TARGET] = 0;
        clear_scene_objects();
        clear_all_switches();
        // The draw windows, cube buffer, retained frame, clipboard ownership and Milky Way
        // textures are released before the saved state is restored.
        for (kvl_draw_window& dw : draw_windows) dw = {};
        cube_face_buffer.release();
        release_retained_frame();
        release_clipboard_owner();
        free_milkyway_textures();
        std::filesystem::remove_all(textures);
        set_mode_if_valid(MILKYWAY, saved_milkyway);
        // Clearing this flag makes the next fixture load the sky picture from its own folder.
        milkyway_texture_loaded = false;
        directories[DIR_TEXTURES] = saved_textures;
        global_settings = saved;
        gl_test::TearDown();
    }

    // Uses the display mode as the draw-window index. at(0) throws if that window has no scene.
    kvl_scene& scene_of(int display_mode) { return draw_windows[size_t(display_mode)].scenes.at(0); }
};

TEST_F(CaptureViews, DomeMasterIsAnEquidistantFisheyeAroundTheZenith) {
    constexpr int S = 96;
    const float cases[][2] = {{90, 0}, {30, 0}, {90, 90}, {30, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "elevation " << c[0] << " rotation " << c[1]);
        dome_master_config& cfg = scene_of(MODE_DISPLAY_DOME_MASTER).dome.config;
        cfg.elevation_angle = c[0];
        cfg.camera_rotation_angle = c[1];
        image im;
        im.channels = 3;
        ASSERT_TRUE(capture_draw_window(MODE_DISPLAY_DOME_MASTER, frame, im, S, S));
        ASSERT_EQ(im.width, S);
        ASSERT_EQ(im.height, S);
        // The corners lie outside the disc and must be opaque black; they are inset by one pixel.
        for (const auto& corner :
             {std::pair{1, 1}, std::pair{S - 2, 1}, std::pair{1, S - 2}, std::pair{S - 2, S - 2}})
            EXPECT_EQ(image_pixel(im, corner.first, corner.second), (rgba{0, 0, 0, 255}));
        int checked = 0;
        for (int y = 2; y < S; y += 5)
            for (int x = 2; x < S; x += 5) {
                // These are pixel centres mapped to [-1, 1]. With S = 96, x = 47 gives 47.5 / 48 -
                // 1 ≈ -0.010.
                const double u = (x + 0.5) / (S / 2.0) - 1, v = (y + 0.5) / (S / 2.0) - 1;
                rgba want;
                // Samples are kept inside radius 0.93, away from the disc's rim, and only
                // directions for which sky_colour yields a colour are compared.
                if (u * u + v * v > 0.93 * 0.93 || !sky_colour(dome_direction(u, v, c[0], c[1]), want))
                    continue;
                ++checked;
                EXPECT_PRED2(near_colour, image_pixel(im, x, y), want) << "at " << x << ", " << y;
            }
        // Requiring more than 60 compared samples stops the check from passing on an almost empty
        // set.
        EXPECT_GT(checked, 60);
    }
}

TEST_F(CaptureViews, EquirectangularMapSpansEveryLongitudeAndLatitude) {
    constexpr int S = 64;
    image im;
    im.channels = 3;
    ASSERT_TRUE(capture_draw_window(MODE_DISPLAY_EQUIRECTANGULAR, frame, im, 2 * S, S));
    ASSERT_EQ(im.width, 2 * S);
    ASSERT_EQ(im.height, S);
    int checked = 0;
    for (int y = 1; y < S; y += 4)
        for (int x = 1; x < 2 * S; x += 4) {
            // Longitude runs from -pi to pi across the 2S columns and latitude from -pi/2 to pi/2
            // down the rows. With S = 64, x = 1 gives (1.5 / 64 - 1) pi ≈ -0.977 pi.
            const double longitude = ((x + 0.5) / S - 1) * pi, latitude = ((y + 0.5) / S - 0.5) * pi;
            rgba want;
            if (!sky_colour(map_direction(longitude, latitude), want)) continue;
            ++checked;
            EXPECT_PRED2(near_colour, image_pixel(im, x, y), want) << "at " << x << ", " << y;
        }
    EXPECT_GT(checked, 200);
    // Both poles, and both sides of the seam behind the camera.
    EXPECT_PRED2(near_colour, image_pixel(im, S, S - 1), axis_colour(1, true));
    // Row 0 is latitude -pi/2, which is the -y colour. The last row, checked just before this, is
    // +y.
    EXPECT_PRED2(near_colour, image_pixel(im, S / 3, 0), axis_colour(1, false));
    // The first and last columns are both about longitude ±pi, behind the camera, so both show the
    // +z colour.
    EXPECT_PRED2(near_colour, image_pixel(im, 0, S / 2), axis_colour(2, true));
    EXPECT_PRED2(near_colour, image_pixel(im, 2 * S - 1, S / 2), axis_colour(2, true));
    // The centre of the map is longitude 0, latitude 0: the -z view direction.
    EXPECT_PRED2(near_colour, image_pixel(im, S, S / 2), axis_colour(2, false));
}

// The asked 300x70 differs from the 160x120 window. The framebuffer binding has to come back
// unchanged and the framebuffer stack has to be left empty.
TEST_F(CaptureViews, OffscreenCaptureHasTheAskedSizeWhateverTheWindow) {
    const GLint test_target = gl_integer(GL_FRAMEBUFFER_BINDING);
    image im;
    im.channels = 3;
    ASSERT_TRUE(capture_scene_offscreen(frame, im, 300, 70));
    EXPECT_EQ(im.width, 300);
    EXPECT_EQ(im.height, 70);
    EXPECT_PRED2(near_colour, image_pixel(im, 150, 35), axis_colour(2, false));
    EXPECT_EQ(gl_integer(GL_FRAMEBUFFER_BINDING), test_target);
    EXPECT_TRUE(framebuffer_stack.empty());
    // Sides are clamped to the range from 1 to the largest framebuffer width.
    EXPECT_EQ(clamp_capture_side(0), 1);
    EXPECT_EQ(clamp_capture_side(-7), 1);
    EXPECT_EQ(clamp_capture_side(max_framebuffer_size.width + 1), max_framebuffer_size.width);
}

TEST_F(CaptureViews, TargetTheDriverCannotMakeWritesNothing) {
    const scratch_directory dir("capture_too_wide");
    const GLint test_target = gl_integer(GL_FRAMEBUFFER_BINDING);
    // A limit above the driver's own lets the size through to the driver, which refuses it.
    max_framebuffer_size = {1 << 20, 1 << 20};
    image im;
    im.channels = 3;
    // A failed capture leaves no pixel data.
    EXPECT_FALSE(capture_scene_offscreen(frame, im, 1 << 17, 4));
    EXPECT_EQ(im.data, nullptr);
    global_settings.capture_cube_map.capture_size = 1 << 17;
    capture_cube_map_files(frame);
    // The cube capture gives up before writing any face.
    EXPECT_FALSE(std::filesystem::exists("capture__posx.png"));
    // Empties the GL error queue so the refused allocation's errors don't reach the checks that
    // follow.
    while (glGetError() != GL_NO_ERROR) {
    }
    check_fbo_support();
    EXPECT_EQ(gl_integer(GL_FRAMEBUFFER_BINDING), test_target);
    EXPECT_TRUE(framebuffer_stack.empty());
}

TEST_F(CaptureViews, ClipboardCopyOfTheNormalViewIsTheWindowsPicture) {
    x_selection_reader reader;
    ASSERT_TRUE(reader.connected());
    draw_frame_contents(&frame);
    copy_frame_to_clipboard();
    const auto bmp = reader.request("image/bmp");
    ASSERT_TRUE(bmp);
    ASSERT_GE(bmp->bytes.size(), 54u);
    // The BMP file header takes 14 bytes. The width sits at offset 4 and the height at offset 8 of
    // the info header, both little-endian; the low two bytes are enough for 160 and 120.
    EXPECT_EQ(bmp->bytes[14 + 4] | bmp->bytes[14 + 5] << 8, W);
    EXPECT_EQ(bmp->bytes[14 + 8] | bmp->bytes[14 + 9] << 8, H);
    // The view looks along -z: the yellow of that face at the centre, blue, green, red.
    const unsigned char* p = &bmp->bytes[54 + size_t(H / 2) * size_t(W) * 3 + size_t(W / 2) * 3];
    EXPECT_PRED2(near_colour, (rgba{p[2], p[1], p[0], 255}), axis_colour(2, false));
}

TEST_F(CaptureViews, CubeMapFilesShowTheFacesOfTheChosenFrame) {
    const scratch_directory dir("cube_capture");
    global_settings.capture_cube_map.capture_size = 32;
    // The camera turned 30 degrees to the left and 20 up.
    const double a = 15 * deg, b = 10 * deg;
    const quaternion<double> camera = quaternion<double>{std::cos(a), 0, std::sin(a), 0} *
                                      quaternion<double>{std::cos(b), std::sin(b), 0, 0};
    set_observer_orientation(frame.camera, camera);
    // Each coordinates setting picks a different frame. capture_orientation gives the turn that
    // the faces are expected to carry in that frame.
    for (int coordinates = 0; coordinates < 4; ++coordinates) {
        SCOPED_TRACE(coordinates);
        global_settings.capture_cube_map.coordinates = coordinates;
        capture_cube_map_files(frame);
        const matrix3<double> turn = quaternion_to_matrix3(capture_orientation(coordinates, camera));
        for (const cube_face_entry& face : cube_face_table) {
            SCOPED_TRACE(face.name);
            const image im = read_png_file(std::string("capture__") + face.name + ".png");
            ASSERT_EQ(im.width, 32);
            ASSERT_EQ(im.height, 32);
            const vector3<float>& d = face.direction;
            const vector3<double> world = turn * vector3<double>{d.x, d.y, d.z};
            // The picture's poles are blurred by its mipmaps: a face looking at one shows a blend.
            if (std::abs((MAT_GAL_TO_ECL.transposed() * world).z) > std::cos(15 * deg)) continue;
            rgba want;
            ASSERT_TRUE(sky_colour(world, want));
            // Samples the centre of each 32-pixel face.
            EXPECT_PRED2(near_colour, image_pixel(im, 16, 16), want);
        }
    }
}

TEST_F(CaptureViews, CubeCaptureAskedOnAnotherThreadIsMadeOnTheMainThread) {
    const scratch_directory dir("cube_capture_thread");
    global_settings.capture_cube_map.capture_size = 16;
    // The flag is atomic so that the main loop reads the asker's write across threads.
    std::atomic<bool> done{false};
    std::thread asker([&done] {
        run_cube_map_capture();
        done = true;
    });
    // Keeps running queued main-thread tasks until the asking thread returns, so that a capture
    // sent to the main thread is carried out.
    while (!done) {
        run_main_thread_tasks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    asker.join();
    for (const cube_face_entry& face : cube_face_table)
        EXPECT_EQ(read_png_file(std::string("capture__") + face.name + ".png").width, 16) << face.name;
}

// capture_screen asks for a capture, and capture_drawn_frame writes it after the frame. The dome
// master comes out square at the capture size; the equirectangular map comes out twice as wide as
// it is high, 200x100.
TEST_F(CaptureViews, CaptureCommandInDomeMasterModeSavesTheCaptureSize) {
    const scratch_directory dir("dome_capture");
    global_settings.dome_master.capture_size = 100;
    mode_array[MODE_DISPMODE] = MODE_DISPLAY_DOME_MASTER;
    capture_screen();
    capture_drawn_frame(W, H);
    const image im = read_png_file("capture.png");
    EXPECT_EQ(im.width, 100);
    EXPECT_EQ(im.height, 100);
    mode_array[MODE_DISPMODE] = MODE_DISPLAY_EQUIRECTANGULAR;
    capture_screen();
    capture_drawn_frame(W, H);
    const image map = read_png_file("capture.png");
    EXPECT_EQ(map.width, 200);
    EXPECT_EQ(map.height, 100);
}

TEST_F(CaptureViews, ClipboardCopyInDomeMasterModeOffersTheCaptureAsPngAndBmp) {
    x_selection_reader reader;
    ASSERT_TRUE(reader.connected());
    global_settings.dome_master.capture_size = 100;
    mode_array[MODE_DISPMODE] = MODE_DISPLAY_DOME_MASTER;
    image captured;
    captured.channels = 3;
    capture_dome_master(captured);
    ASSERT_EQ(captured.width, 100);
    copy_frame_to_clipboard();

    const auto png = reader.request("image/png");
    ASSERT_TRUE(png);
    // Reads the pasted PNG from memory, and compares the decoded pixels byte for byte with the
    // capture.
    FILE* stream = fmemopen(const_cast<unsigned char*>(png->bytes.data()), png->bytes.size(), "rb");
    ASSERT_NE(stream, nullptr);
    image pasted;
    EXPECT_TRUE(read_png(pasted, stream));
    std::fclose(stream);
    ASSERT_EQ(pasted.width, 100);
    ASSERT_EQ(pasted.height, 100);
    ASSERT_EQ(pasted.channels, 3);
    EXPECT_EQ(std::memcmp(pasted.data, captured.data, size_t(captured.byte_size)), 0);

    const auto bmp = reader.request("image/bmp");
    ASSERT_TRUE(bmp);
    const std::vector<unsigned char>& b = bmp->bytes;
    // 14 + 40 header bytes plus 100 rows of 300 bytes. 300 is a multiple of four, so there is no
    // row padding.
    ASSERT_EQ(b.size(), 14u + 40u + 300u * 100u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(b[14 + 4], 100);
    EXPECT_EQ(b[14 + 8], 100);
    // Bit count at offset 14 of the info header: 24 bits per pixel.
    EXPECT_EQ(b[14 + 14], 24);
    // Row 0 is the bottom of the picture, as the read-back has it; pixels blue, green, red.
    for (const auto& [x, y] : {std::pair{50, 50}, std::pair{10, 90}, std::pair{70, 20}}) {
        const unsigned char* p = &b[54 + size_t(y) * 300 + size_t(x) * 3];
        const rgba want = image_pixel(captured, x, y);
        EXPECT_EQ((rgba{p[2], p[1], p[0], 255}), want);
    }
}

// Registers the set-time handler so that transitions can move the clock. TearDown stops any
// recording and restores the default output parameters.
class FrameOutput : public CaptureViews {
  protected:
    void SetUp() override {
        CaptureViews::SetUp();
        set_command_handler<double>(COMMAND_SET_TIME, set_time_command);
    }
    void TearDown() override {
        stop_frame_output();
        set_output_frames_params(
            {"BaseFileName:output_frames", "OutputType:NORMAL", "W:640", "H:400", "NumDigits:3", "FPS:1"});
        CaptureViews::TearDown();
    }
    // A state at the given Julian date with the Sun as target and no acceleration or deceleration
    // time.
    static kvl_state_object state_at(double jd) {
        kvl_state_object s;
        s.time = jd;
        s.target = s.view_target = sun_object_index();
        s.acceleration_time = s.deceleration_time = 0;
        return s;
    }
};

TEST_F(FrameOutput, StepWritesOneFramePerPassAlongTheTransition) {
    const scratch_directory dir("frame_output");
    const kvl_state_object from = state_at(2451545.0), to = state_at(2451545.5);
    // Frames 0 to 2. output_sequence_frame returns true only on the last one.
    start_frame_output(0, 2, from, to);
    ASSERT_TRUE(recording_active());
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(output_sequence_frame(), n == 2);
        // Frame n shows the step at n seconds of two.
        EXPECT_NEAR(current_jd(), 2451545.0 + 0.5 * n / 2, 1e-6);
        const image im = read_png_file(frame_file_stem("output_frames", 3, n) + ".png");
        EXPECT_EQ(im.width, 640);
        EXPECT_EQ(im.height, 400);
    }
    EXPECT_FALSE(recording_active());
    // No frame is written beyond the last asked number.
    EXPECT_FALSE(std::filesystem::exists("output_frames_003.png"));
}

TEST_F(FrameOutput, DomeMasterIgnoresTheHeightAndCubeWritesSixFaces) {
    const scratch_directory dir("frame_output_types");
    // For a dome master, W gives both sides, so the asked H of 300 has no effect.
    set_output_frames_params({"OutputType:DOME_MASTER", "W:64", "H:300", "BaseFileName:dome"});
    start_frame_output(3, 3, state_at(2451545.0), state_at(2451546.0));
    EXPECT_TRUE(output_sequence_frame());
    const image dome = read_png_file("dome_003.png");
    EXPECT_EQ(dome.width, 64);
    EXPECT_EQ(dome.height, 64);
    // A step without duration shows its end state.
    EXPECT_NEAR(current_jd(), 2451546.0, 1e-6);

    set_output_frames_params({"OutputType:CUBE", "W:32", "BaseFileName:seq"});
    // A cube step writes six face files named after the frame and face, and no plain frame file.
    start_frame_output(4, 4, state_at(2451545.0), state_at(2451545.0));
    EXPECT_TRUE(output_sequence_frame());
    for (const cube_face_entry& face : cube_face_table) {
        const image im = read_png_file(std::string("seq_004_") + face.name + ".png");
        EXPECT_EQ(im.width, 32);
        EXPECT_EQ(im.height, 32);
    }
    EXPECT_FALSE(std::filesystem::exists("seq_004.png"));
}

TEST_F(FrameOutput, StopEndsRecordingAfterTheCurrentFrame) {
    const scratch_directory dir("frame_output_stop");
    set_output_frames_params({"W:16", "H:8"});
    start_frame_output(0, 5, state_at(2451545.0), state_at(2451546.0));
    // The first of five frames is not the last, so the call returns false.
    EXPECT_FALSE(output_sequence_frame());
    stop_frame_output();
    EXPECT_FALSE(recording_active());
    EXPECT_FALSE(output_sequence_frame());
    EXPECT_TRUE(std::filesystem::exists("output_frames_000.png"));
    EXPECT_FALSE(std::filesystem::exists("output_frames_001.png"));
    // Progress counts the single frame that was written.
    EXPECT_EQ(get_frame_output_progress().current, 1);
}

TEST_F(FrameOutput, StatusPanelDimsTheWindowWhileRecording) {
    start_frame_output(0, 5, state_at(2451545.0), state_at(2451546.0));
    // On white, the dimming of the status panel leaves the corner at about 230 of 255, roughly 90
    // percent.
    clear_to(1, 1, 1, 1);
    draw_frame_output_status();
    const rgba corner = pixel_at(2, 2);
    EXPECT_NEAR(corner.r, 230, 2);
    EXPECT_NEAR(corner.b, 230, 2);
}

}  // namespace
