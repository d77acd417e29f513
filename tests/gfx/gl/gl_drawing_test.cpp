/*
 * Tests the fixed-function drawing helpers: the 2D overlay brackets, frame-buffer read-back,
 * frustum and body-orientation matrices, facing frames, point quads and spheres. Each test sets up
 * the matrices it needs itself. It judges the result either by reading GL matrices back with
 * get_matrix or by sampling the offscreen target with pixel_at. Where a helper promises to restore
 * state, such as the overlay putting back depth test, lighting, viewport and matrices, the test
 * checks that state after the helper returns.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/body_rotation_table.h"
#include "gfx/billboards.h"
#include "gfx/gl_matrices.h"
#include "gfx/gl_window_helpers.h"
#include "gfx/sphere_drawing.h"
#include "support/gl_test_context.h"

namespace {

using GlDrawing = gl_test;

// GL returns the matrix in column-major order, so elements 12 to 14 hold the translation and
// elements 8 to 10 the third column.
void get_matrix(GLenum which, double out[16]) {
    glGetDoublev(which, out);
}

// Each element is compared separately, so a failure names its index. A tolerance of 0 demands
// exact equality.
void expect_matrix(GLenum which, const double (&expected)[16], double tolerance) {
    double m[16];
    get_matrix(which, m);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], tolerance) << i;
}

// Fills the axis-aligned rectangle from (x0, y0) to (x1, y1) as one quad in the current colour.
void fill_unit_square(float x0, float y0, float x1, float y1) {
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

// The overlay maps one unit to one pixel, so the 1 x 1 square lights exactly one pixel. The test
// checks which corner that pixel lands in for each direction.
TEST_F(GlDrawing, TheOverlayBracketMapsPixelZeroToTheTopOrBottomLeft) {
    draw_offscreen(32, 16);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    for (bool top_down : {true, false}) {
        clear_to(0, 0, 0, 1);
        begin_2d_overlay(top_down);
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        glColor3f(1, 1, 1);
        fill_unit_square(0, 0, 1, 1);
        end_2d_overlay();
        // On the 16-high target the lit row is 15, the top, when top_down is true, and 0, the
        // bottom, otherwise. The opposite row and the pixel to its right must stay black.
        const int row = top_down ? 15 : 0;
        EXPECT_EQ(pixel_at(0, row), (rgba{255, 255, 255, 255})) << top_down;
        EXPECT_EQ(pixel_at(0, 15 - row), (rgba{0, 0, 0, 255})) << top_down;
        EXPECT_EQ(pixel_at(1, row), (rgba{0, 0, 0, 255})) << top_down;
    }
    // After both passes, depth test, lighting and both matrices must be back as they were before
    // the first bracket.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expect_matrix(GL_PROJECTION_MATRIX, identity, 0);
    expect_matrix(GL_MODELVIEW_MATRIX, identity, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlDrawing, TheViewportBracketDrawsInItsRectangleAndRestoresTheViewport) {
    draw_offscreen(32, 32);
    clear_to(0, 0, 0, 1);
    // The viewport starts at x 16 and is 16 wide and 16 high: the lower-right quarter of the 32 x
    // 32 target.
    begin_2d_overlay_viewport(16, 0, 16, 16);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 16);
    EXPECT_EQ(viewport[2], 16);
    // The projection still spans the 32 x 32 viewport it began on, now squeezed into 16 x 16.
    glColor3f(1, 0, 0);
    fill_unit_square(0, 0, 32, 32);
    end_2d_overlay();
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[2], 32);
    // Red inside the quarter (x 16 to 31, y 0 to 15), and clear to its left and above it.
    EXPECT_EQ(pixel_at(20, 4), (rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel_at(4, 4), (rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel_at(20, 20), (rgba{0, 0, 0, 255}));
}

// The clear values 0.2, 0.4, 0.6 and 0.8 read back as 51, 102, 153 and 204. The image's channel
// count picks the format: 4 for RGBA, 3 for RGB, 1 for luminance (1.2 clamps to 255) and 2 for
// luminance with alpha. Any other count, such as 0 or 7, becomes 3.
TEST_F(GlDrawing, ReadBackFollowsTheImageChannelCount) {
    draw_offscreen(8, 8);
    clear_to(0.2f, 0.4f, 0.6f, 0.8f);
    const struct {
        int channels, expected_channels;
        int first[4];
    } cases[] = {
        {4, 4, {51, 102, 153, 204}}, {3, 3, {51, 102, 153}}, {1, 1, {255}},  // luminance: the sum, clamped
        {2, 2, {255, 204}},          {0, 3, {51, 102, 153}}, {7, 3, {51, 102, 153}},
    };
    for (const auto& c : cases) {
        image im;
        im.resize(0, 0, c.channels);
        // Reads a 3 x 2 block starting at (2, 2), which is 6 pixels of the chosen channel count.
        read_frame_buffer(im, 2, 2, 3, 2);
        ASSERT_EQ(im.channels, c.expected_channels) << c.channels;
        ASSERT_EQ(im.byte_size, 3 * 2 * c.expected_channels);
        for (int k = 0; k < c.expected_channels; ++k) EXPECT_EQ(im.data[k], c.first[k]) << c.channels;
    }
    image none;
    none.resize(0, 0, 4);
    // A negative width reads nothing and leaves the data pointer null.
    read_frame_buffer(none, 0, 0, -3, 2);
    EXPECT_EQ(none.data, nullptr);
}

TEST_F(GlDrawing, SetFrustumLoadsThePerspectiveOfTheRecord) {
    glMatrixMode(GL_MODELVIEW);
    set_frustum({-1, -0.75f, 1, 0.75f, 0.1f, 100});
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    // glFrustum(l, r, b, t, n, f) by hand: 2n/(r-l), 2n/(t-b), (r+l)/(r-l), (t+b)/(t-b),
    // -(f+n)/(f-n), -2fn/(f-n).
    const double n = 0.1f, f = 100;
    // The record runs left, bottom, right, top, near, far. So r - l = 2 and t - b = 1.5, and the
    // centre terms are 0 because the window is symmetric. n goes through float so that it matches
    // the 0.1f the record holds.
    const double expected[16] = {
        2 * n / 2, 0, 0, 0, 0, 2 * n / 1.5, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n),
        0};
    expect_matrix(GL_PROJECTION_MATRIX, expected, 1e-6);
    // An off-centre window shows in the third column.
    set_frustum({0, 0, 2, 1, 1, 10});
    double m[16];
    get_matrix(GL_PROJECTION_MATRIX, m);
    // With l = 0, r = 2, b = 0 and t = 1, both (r + l)/(r - l) and (t + b)/(t - b) come to 1, in
    // elements 8 and 9.
    EXPECT_NEAR(m[8], 1, 1e-6);
    EXPECT_NEAR(m[9], 1, 1e-6);
}

// The single entry is a quarter turn about z, written row by row. Indexes -1, 1 and 7 fall outside
// the one-entry table and must leave the modelview as the identity.
TEST_F(GlDrawing, ObjectOrientationMultipliesTheBodyMatrixTransposedIntoPlace) {
    body_rotations.clear();
    orientation entry;
    entry.body = {{0, -1, 0, 1, 0, 0, 0, 0, 1}};
    body_rotations.push_back(entry);
    glMatrixMode(GL_MODELVIEW);
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int index : {-1, 1, 7}) {
        glLoadIdentity();
        apply_object_orientation(index);
        expect_matrix(GL_MODELVIEW_MATRIX, identity, 0);
    }
    glLoadIdentity();
    glTranslated(5, 0, 0);
    // The nine body values land in the modelview in their own order, so the first column reads (0,
    // -1, 0) and the rotation appears transposed. The earlier translation of 5 on x stays in
    // element 12.
    apply_object_orientation(0);
    const double expected[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    expect_matrix(GL_MODELVIEW_MATRIX, expected, 0);
    body_rotations.clear();
}

// The object's frame puts its origin at (3, 0, -4), which is sqrt(9 + 16) = 5 from the camera at
// the origin. toward_eye_pos returns 5 and must leave loaded the frame that facing_eye_frame
// computes from the same matrix and camera.
TEST_F(GlDrawing, TowardEyeLoadsTheFacingFrameAndReturnsItsDistance) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(3, 0, -4);
    glRotated(30, 1, 1, 0);
    glScaled(2, 2, 2);
    double before[16];
    get_matrix(GL_MODELVIEW_MATRIX, before);
    const camera_pose camera{{0, 0, 0}, {1, 0, 0, 0}};
    const facing_frame expected = facing_eye_frame(before, camera);
    EXPECT_FLOAT_EQ(toward_eye_pos(camera), 5);
    expect_matrix(GL_MODELVIEW_MATRIX, expected.matrix, 1e-6);  // GL keeps floats

    glLoadMatrixd(before);
    // The matrix is reloaded first, because toward_eye_pos replaced it. Aimed at (0, 10, 0),
    // toward_pos also returns 5 here.
    EXPECT_FLOAT_EQ(toward_pos(camera, {0, 10, 0}), 5);
    double m[16];
    get_matrix(GL_MODELVIEW_MATRIX, m);
    // Elements 8 to 10 are the frame's z column. The offset from (3, 0, -4) to the target is (-3,
    // 10, 4), and its dot product with that column equals the offset's length sqrt(125) only when
    // the column is a unit vector pointing straight at the target.
    EXPECT_NEAR(m[8] * -3 + m[9] * 10 + m[10] * 4, std::sqrt(9.0 + 100 + 16), 1e-5);  // z toward the target
}

TEST_F(GlDrawing, APointIsASquareOnItsTwoAxes) {
    draw_offscreen(32, 32);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 32, 0, 32, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    clear_to(0, 0, 0, 1);
    glColor3f(0, 1, 0);
    // Axes along the diagonals: a square of half-diagonal 8 around (16, 16), sides parallel to x, y.
    const float h = float(std::sqrt(0.5));
    glBegin(GL_QUADS);
    draw_point_in_batch(4, 2, {16, 16, 0}, {h, h, 0}, {-h, h, 0});
    glEnd();
    // A half-diagonal of 8 gives a half-side of 8 / sqrt(2), which int() truncates to 5.
    const int half_side = int(8 * h);
    EXPECT_EQ(pixel_at(16, 16), (rgba{0, 255, 0, 255}));
    // One pixel inside the top-left corner, at (12, 20), is green. One pixel past the right edge
    // and two below the bottom edge are black.
    EXPECT_EQ(pixel_at(16 - half_side + 1, 16 + half_side - 1), (rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel_at(16 + half_side + 1, 16), (rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel_at(16, 16 - half_side - 2), (rgba{0, 0, 0, 255}));
}

// At distance 5 the centre pixel is lit whichever side is drawn. Nearer, at 1 and 0.5, drawing
// from outside leaves it black, and at 0.5 drawing from inside lights it again.
TEST_F(GlDrawing, TheSphereIsDrawnFromOutsideOnlyUnlessAskedForTheInside) {
    draw_offscreen(32, 32);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.1, 0.1, -0.1, 0.1, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    // Face culling is off, so any blackness in the cases below comes from the sphere routine
    // itself.
    glDisable(GL_CULL_FACE);
    glColor3f(1, 1, 1);
    const struct {
        double distance;
        bool from_inside;
        bool drawn;
    } cases[] = {
        {5, false, true}, {5, true, true}, {1, false, false}, {0.5, false, false}, {0.5, true, true}};
    for (const auto& c : cases) {
        clear_to(0, 0, 0, 1);
        glLoadIdentity();
        glTranslated(0, 0, -c.distance);
        draw_textured_sphere_ex(c.from_inside, false);
        const rgba expected = c.drawn ? rgba{255, 255, 255, 255} : rgba{0, 0, 0, 255};
        EXPECT_EQ(pixel_at(16, 16), expected) << c.distance << " " << c.from_inside;
    }
    clear_to(0, 0, 0, 1);
    glLoadIdentity();
    glTranslated(0, 0, -5);
    // The fixed-step sphere with a step of 30 also covers the centre pixel from distance 5.
    draw_sphere_fixed_step(30, false, false);
    EXPECT_EQ(pixel_at(16, 16), (rgba{255, 255, 255, 255}));
}

// The eye 1e-4 radii (640 m on the Earth) over a corner of the 3-degree grid on the equator, looking
// along the surface: the ground of a map filtered anisotropically reaches the horizon, just below the
// middle row, and the map keeps its filter.
TEST_F(GlDrawing, TheGroundUnderALowEyeOverAGridCornerIsDrawnToTheHorizon) {
    if (!GLEW_EXT_texture_filter_anisotropic) GTEST_SKIP() << "no anisotropic filtering";
    draw_offscreen(64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A half-width of 1e-5 at a near distance of 1e-5 gives a 90-degree view across.
    glFrustum(-1e-5, 1e-5, -1e-5, 1e-5, 1e-5, 10);
    glMatrixMode(GL_MODELVIEW);
    // Rows east (+y), up (+x), south (-z): the corner at longitude 0 on the equator.
    const double h = 1 + 1e-4;
    // In column-major order, eye y is world x minus h. The eye therefore sits at x = h, 1e-4 above
    // the point (1, 0, 0), at longitude 0 on the equator.
    const double modelview[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, -h, 0, 1};
    glLoadMatrixd(modelview);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A white RGBA texture, so every textured fragment is white whatever its coordinates.
    const unsigned char white[4 * 4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Anisotropy is set to 4 before drawing. The reads after the draw check that it stayed 4 and
    // that unit 0 is still the active texture unit.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4);
    glEnable(GL_TEXTURE_2D);
    // As a globe is drawn: the far side, seen from within, would fill any hole in the near one.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glColor3f(1, 1, 1);
    clear_to(0, 0, 0, 1);
    draw_sphere_fixed_step(3, false, false);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    float samples = 0;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &samples);
    EXPECT_EQ(samples, 4);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    glDeleteTextures(1, &texture);
    int ground = 0, sky = 0;
    // Every pixel in rows 0 to 29 must be lit as ground and none in rows 34 to 63 lit as sky. Rows
    // 30 to 33, around the horizon, are not judged.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool lit = pixel_at(x, y) == (rgba{255, 255, 255, 255});
            if (y < 30) ground += lit;
            if (y > 33) sky += lit;
        }
    EXPECT_EQ(ground, 30 * 64);
    EXPECT_EQ(sky, 0);
}

}  // namespace
