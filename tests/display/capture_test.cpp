// The pure parts of the captures: the frames a cube capture is aligned to (against ERFA), the
// frame-output settings and file names, and the bitmap handed to the clipboard.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/constants.h"
#include "core/cube_face_table.h"
#include "display/capture_orientation.h"
#include "display/clipboard_copy.h"
#include "display/frame_output.h"

namespace {

// Tests the capture helpers that need no window. capture_orientation and capture_face_orientation
// are checked against ERFA's J2000 obliquity and galactic conversion and against the cube face
// table. apply_output_frames_items and frame_file_stem are checked for frame sequences, and
// pack_dib, dib_to_bmp_file and encode_png for the clipboard image. The helpers at the top carry
// ERFA's equatorial and galactic directions into the ecliptic world frame, so each turned camera
// axis can be compared with its target. Every frame-output row starts from the default
// output_frames_params and lists only the fields it expects to change.
vector3<double> turned(const quaternion<double>& q, const vector3<double>& v) {
    return quaternion_to_matrix3(q) * v;
}

// The J2000 mean equator's axes in the world frame, the J2000 ecliptic.
vector3<double> equatorial_to_world(double p[3]) {
    double r[3][3], e[3];
    // Starts from the identity matrix and rotates it about x by the mean obliquity at J2000,
    // eraObl80 at ERFA_DJ00. Applying that matrix to an equatorial vector gives its ecliptic
    // coordinates.
    eraIr(r);
    eraRx(eraObl80(ERFA_DJ00, 0), r);
    eraRxp(r, p, e);
    return {e[0], e[1], e[2]};
}

vector3<double> galactic_to_world(double l, double b) {
    double ra = 0, dec = 0, p[3];
    // Galactic l and b become ICRS right ascension and declination, then a unit vector, which is
    // treated as the J2000 mean equator frame.
    eraG2icrs(l, b, &ra, &dec);
    eraS2c(ra, dec, p);
    return equatorial_to_world(p);
}

void expect_near(const vector3<double>& got, const vector3<double>& want, double tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(CubeCapture, EclipticAndLocalCameraFramesKeepTheirAxes) {
    const quaternion<double> camera{0.5, 0.5, -0.5, 0.5};
    EXPECT_EQ(capture_orientation(CAPTURE_LOCAL_CAMERA, camera), camera);
    // The id 7 is expected to behave like the local-camera frame and return the camera unchanged.
    EXPECT_EQ(capture_orientation(7, camera), camera);
    // The ecliptic frame ignores the camera and gives the identity quaternion, because the world
    // frame is already the ecliptic.
    EXPECT_EQ(capture_orientation(CAPTURE_ECLIPTIC, camera), (quaternion<double>{}));
}

TEST(CubeCapture, EquatorialFrameTurnsTheCameraAxesOntoTheJ2000EquatorsAxes) {
    const quaternion<double> q = capture_orientation(CAPTURE_EQUATORIAL, {});
    // For a unit quaternion the turn angle is 2·acos(w), so the whole rotation must be the
    // obliquity, about 23.44 degrees.
    EXPECT_NEAR(2 * std::acos(q.w), eraObl80(ERFA_DJ00, 0), 1e-12);
    double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        const vector3<double> camera_axis{axes[i][0], axes[i][1], axes[i][2]};
        expect_near(turned(q, camera_axis), equatorial_to_world(axes[i]), 1e-9);
    }
}

TEST(CubeCapture, GalacticFrameLooksAtTheGalacticCentreWithTheNorthPoleUp) {
    const quaternion<double> q = capture_orientation(CAPTURE_GALACTIC, {});
    // The system's galactic matrix comes from single-precision directions.
    EXPECT_NEAR(q.norm2(), 1, 1e-6);
    // The camera looks along -z. Forward must land on the galactic centre (l = 0, b = 0), camera y
    // on the galactic north pole and camera x on l = -90 degrees.
    const vector3<double> forward = turned(q, {0, 0, -1});
    expect_near(forward, galactic_to_world(0, 0), 1e-5);
    // Column 0 of MAT_GAL_TO_ECL is where the galactic x axis, the centre direction, lands in the
    // ecliptic frame.
    expect_near(forward, MAT_GAL_TO_ECL.column(0), 1e-6);
    expect_near(turned(q, {0, 1, 0}), galactic_to_world(0, ERFA_DPI / 2), 1e-5);
    expect_near(turned(q, {1, 0, 0}), galactic_to_world(-ERFA_DPI / 2, 0), 1e-5);
}

TEST(CubeCapture, FaceCamerasLookAlongTheirDirectionWithTheirUp) {
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(cube_face_table[face].name);
        const quaternion<float> q = capture_face_orientation(face);
        const vector3<float> d = cube_face_table[face].direction, up = cube_face_table[face].up;
        const vector3<float> forward = q.rotate({0, 0, -1}), y = q.rotate({0, 1, 0});
        EXPECT_NEAR(forward.x, d.x, 1e-6);
        EXPECT_NEAR(forward.y, d.y, 1e-6);
        EXPECT_NEAR(forward.z, d.z, 1e-6);
        EXPECT_NEAR(y.x, up.x, 1e-6);
        EXPECT_NEAR(y.y, up.y, 1e-6);
        EXPECT_NEAR(y.z, up.z, 1e-6);
    }
}

TEST(FrameOutputParams, ItemsApplyInOrderAndABadOneIsSkipped) {
    struct row {
        std::vector<std::string> items;
        output_frames_params want;
    };
    const output_frames_params d;
    auto with = [&](auto change) {
        output_frames_params p = d;
        change(p);
        return p;
    };
    // Digit counts are held to 0..10, and a non-positive FPS becomes 0.001. A value that does not
    // parse, an unknown output type, an empty base name, an item with no colon or no key, and an
    // unknown key are each skipped. Key and output-type names ignore case and spaces around the
    // colon. A quoted base name ends at its closing quote, W sets width like Width, and later
    // items override earlier ones.
    const row rows[] = {
        {{"NumDigits:0"}, with([](auto& p) { p.num_digits = 0; })},
        {{"NumDigits:12"}, with([](auto& p) { p.num_digits = 10; })},
        {{"numdigits : -3"}, with([](auto& p) { p.num_digits = 0; })},
        {{"FPS:0"}, with([](auto& p) { p.fps = 0.001f; })},
        {{"FPS:-5"}, with([](auto& p) { p.fps = 0.001f; })},
        {{"FPS:abc"}, d},
        {{"W:abc", "H:300"}, with([](auto& p) { p.height = 300; })},
        {{"OutputType:cube"}, with([](auto& p) { p.output_type = OUTPUT_CUBE; })},
        {{"OutputType:SPHERE"}, d},
        {{"BaseFileName:"}, d},
        {{"Width", ":5", "Bogus:1"}, d},
        {{"BaseFileName:\"c:/frames\":ignored"}, with([](auto& p) { p.base_file_name = "c:/frames"; })},
        {{"OutputType:DOME_MASTER", "W:2048", "FPS:30", "NumDigits:5", "BaseFileName:dome/frame",
          "Width:abc"},
         with([](auto& p) {
             p.output_type = OUTPUT_DOME_MASTER;
             p.width = 2048;
             p.fps = 30;
             p.num_digits = 5;
             p.base_file_name = "dome/frame";
         })},
        {{"Width:10", "Width:20", "OutputType:equirectangular", "Height:7"}, with([](auto& p) {
             p.width = 20;
             p.height = 7;
             p.output_type = OUTPUT_EQUIRECTANGULAR;
         })},
    };
    for (const row& r : rows) {
        // Each row is traced by its first item, so a failing row can be found among the others.
        SCOPED_TRACE(r.items.front());
        const output_frames_params got = apply_output_frames_items(d, r.items);
        EXPECT_EQ(got.base_file_name, r.want.base_file_name);
        EXPECT_EQ(got.output_type, r.want.output_type);
        EXPECT_EQ(got.width, r.want.width);
        EXPECT_EQ(got.height, r.want.height);
        EXPECT_EQ(got.num_digits, r.want.num_digits);
        EXPECT_FLOAT_EQ(got.fps, r.want.fps);
    }
}

TEST(FrameOutputParams, FileNamesPadTheFrameNumberWithoutCuttingTheName) {
    // A digit count of 3 pads 7 to 007. A count of 0 writes the number bare, and a count of 10
    // pads 1234 to ten digits.
    EXPECT_EQ(frame_file_stem("output_frames", 3, 7) + ".png", "output_frames_007.png");
    EXPECT_EQ(frame_file_stem("output_frames", 0, 7) + ".png", "output_frames_7.png");
    EXPECT_EQ(frame_file_stem("output_frames", 0, 12), "output_frames_12");
    EXPECT_EQ(frame_file_stem("seq", 3, 4) + "_" + cube_face_table[0].name + ".png", "seq_004_posx.png");
    EXPECT_EQ(frame_file_stem("f", 10, 1234), "f_0000001234");
    const std::string long_base(300, 'a');
    // A 300-character base is kept whole, with only the underscore and padded number added.
    EXPECT_EQ(frame_file_stem(long_base, 3, 1), long_base + "_001");
}

uint32_t le32(const unsigned char* p) {
    // Reads four bytes as a little-endian unsigned value, the byte order of the bitmap header
    // fields.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

TEST(ClipboardBitmap, RowsArePaddedBlueGreenRedAndBottomUp) {
    image im;
    // A row of 1366 pixels at 3 bytes takes 4098 bytes. Rounding up to a multiple of 4 gives the
    // 4100-byte stride and two zero padding bytes per row.
    im.resize(1366, 3, 3);
    // Filling with i*7+1 makes neighbouring bytes differ, so a swapped channel or a wrong row
    // would show.
    for (int64_t i = 0; i < im.byte_size; ++i) im.data[i] = static_cast<unsigned char>(i * 7 + 1);
    const std::vector<unsigned char> dib = pack_dib(im);
    const size_t stride = 4100;
    // A 40-byte info header comes first, then three padded rows.
    ASSERT_EQ(dib.size(), 40 + stride * 3);
    EXPECT_EQ(le32(&dib[0]), 40u);
    EXPECT_EQ(le32(&dib[4]), 1366u);
    // The header holds size 40, width 1366, height 3, 1 plane, 24 bits per pixel, compression 0
    // and the image size stride*3. The last 16 bytes of the header are zero.
    EXPECT_EQ(le32(&dib[8]), 3u);
    EXPECT_EQ(dib[12] | dib[13] << 8, 1);
    EXPECT_EQ(dib[14] | dib[15] << 8, 24);
    EXPECT_EQ(le32(&dib[16]), 0u);
    EXPECT_EQ(le32(&dib[20]), stride * 3);
    for (int k = 24; k < 40; ++k) EXPECT_EQ(dib[size_t(k)], 0) << k;
    for (int y = 0; y < 3; ++y) {
        const unsigned char* row = &dib[40 + size_t(y) * stride];
        const unsigned char* source = im.data + size_t(y) * 1366 * 3;
        for (int x : {0, 1, 1365}) {
            // Each bitmap pixel holds the source bytes in reverse order, so source bytes 0,1,2
            // come out as 2,1,0.
            EXPECT_EQ(row[3 * x], source[3 * x + 2]);
            EXPECT_EQ(row[3 * x + 1], source[3 * x + 1]);
            EXPECT_EQ(row[3 * x + 2], source[3 * x]);
        }
        EXPECT_EQ(row[4098], 0);
        EXPECT_EQ(row[4099], 0);
    }
    const std::vector<unsigned char> bmp = dib_to_bmp_file(dib);
    // The file adds a 14-byte header: "BM", the total size at offset 2, and the pixel offset 54
    // (14 + 40) at offset 10. The DIB follows unchanged.
    ASSERT_EQ(bmp.size(), 14 + dib.size());
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(le32(&bmp[2]), bmp.size());
    EXPECT_EQ(le32(&bmp[10]), 54u);
    EXPECT_EQ(std::memcmp(bmp.data() + 14, dib.data(), dib.size()), 0);
}

TEST(ClipboardBitmap, AnImageWithoutPixelsGivesNothing) {
    image none;
    none.channels = 3;
    // An image with channels but no pixels gives empty output from all three encoders.
    EXPECT_TRUE(pack_dib(none).empty());
    EXPECT_TRUE(dib_to_bmp_file({}).empty());
    EXPECT_TRUE(encode_png(none).empty());
}

}  // namespace
