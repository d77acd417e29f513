// The trackball's surface, the rotation of a drag and its mirror, and the turning rate of a step.
#include "ui/trackball.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

trackball_record ball_over(int width, int height) {
    trackball_record ball;
    set_trackball_rect(ball, 0, 0, width, height);
    return ball;
}

TEST(Trackball, SphereNearTheCentreAndHyperbolaOutside) {
    const trackball_record ball = ball_over(800, 600);
    const vector3<float> centre = trackball_surface_point(ball, 0, 0);
    EXPECT_FLOAT_EQ(centre.x, 0);
    EXPECT_FLOAT_EQ(centre.y, 0);
    EXPECT_FLOAT_EQ(centre.z, 0.8f);
    // Inside r / sqrt 2 the point lies on the sphere of radius 0.8 ...
    const vector3<float> inside = trackball_surface_point(ball, 0.3f, 0.4f);
    EXPECT_NEAR(inside.norm(), 0.8f, 1e-6f);
    // ... outside on z = e^2 / d, with e = 0.8 / sqrt 2: continuous at d = e.
    const double e = 0.8 / std::sqrt(2.0);
    const vector3<float> outside = trackball_surface_point(ball, 0.6f, 0.8f);
    EXPECT_NEAR(outside.z, e * e / 1.0, 1e-6);
    const float d = float(e) - 1e-4f;
    EXPECT_NEAR(trackball_surface_point(ball, d, 0).z, trackball_surface_point(ball, d + 2e-4f, 0).z, 1e-3f);
}

TEST(Trackball, ClientPointsNormaliseOverTheRectangleWithYUp) {
    trackball_record ball;
    set_trackball_rect(ball, 100, 50, 500, 250);
    const vector2<float> corner = trackball_normalised_point(ball, 100, 50);
    EXPECT_FLOAT_EQ(corner.x, -1);
    EXPECT_FLOAT_EQ(corner.y, 1);
    const vector2<float> centre = trackball_normalised_point(ball, 300, 150);
    EXPECT_FLOAT_EQ(centre.x, 0);
    EXPECT_FLOAT_EQ(centre.y, 0);
}

// Only the end point counts: coming back to the press point undoes the drag, however it went.
TEST(Trackball, BackAtThePressPointTheRotationIsTheIdentity) {
    trackball_record ball = ball_over(800, 600);
    const vector2<float> press = trackball_normalised_point(ball, 350, 280);
    ball.start_point = trackball_surface_point(ball, press.x, press.y);
    const int path[][2] = {{600, 100}, {790, 590}, {10, 300}, {351, 281}, {350, 280}};
    quaternion<float> r;
    for (const auto& p : path) {
        r = trackball_rotate(ball, p[0], p[1], 1);
        EXPECT_NEAR(r.norm2(), 1, 1e-5f);
    }
    EXPECT_EQ(r, (quaternion<float>{}));
}

TEST(Trackball, TheViewTurnsAgainstTheDragByTheScaledAngle) {
    trackball_record ball = ball_over(800, 600);
    ball.start_point = trackball_surface_point(ball, 0, 0);
    const quaternion<float> drag = trackball_drag_rotation(ball, 500, 300);
    // Dragging right turns the ball about +y.
    EXPECT_GT(drag.y, 0);
    EXPECT_NEAR(drag.x, 0, 1e-7f);
    const float h = std::acos(drag.w);
    const quaternion<float> view = trackball_rotate(ball, 500, 300, 0.5f);
    EXPECT_NEAR(std::acos(view.w), 0.5f * h, 1e-6f);
    EXPECT_LT(view.y, 0) << "the inverse of the drag";
}

// The head drag's mirror turns x and y of the axis round and leaves the angle.
TEST(Trackball, TheMirroredDragTurnsAboutTheMirroredAxis) {
    trackball_record plain = ball_over(800, 600);
    trackball_record mirrored = plain;
    mirrored.mirror = true;
    for (trackball_record* ball : {&plain, &mirrored}) {
        const vector2<float> n = trackball_normalised_point(*ball, 300, 200);
        ball->start_point = trackball_surface_point(*ball, n.x, n.y);
    }
    const quaternion<float> a = trackball_drag_rotation(plain, 520, 410);
    const quaternion<float> b = trackball_drag_rotation(mirrored, 520, 410);
    EXPECT_FLOAT_EQ(b.w, a.w);
    EXPECT_FLOAT_EQ(b.x, -a.x);
    EXPECT_FLOAT_EQ(b.y, -a.y);
    EXPECT_FLOAT_EQ(b.z, a.z);
}

TEST(Trackball, RateIsHalfTheTurnedAnglePerSecondAboutTheAxis) {
    const float half = 0.1f;  // a turn of 0.2 radians about z
    const vector3<float> rate = rotation_rate({std::cos(half), 0, 0, std::sin(half)}, 0.05f);
    EXPECT_NEAR(rate.z, half / 0.05f, 1e-4f);
    EXPECT_EQ(rotation_rate({}, 0.05f), (vector3<float>{}));
}

}  // namespace
