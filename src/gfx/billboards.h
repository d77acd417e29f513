#pragma once
// Marks and labels turned toward the viewer: the billboard quad, and the model-view rotations that
// face the eye or a target while keeping the frame's origin. Main thread only, with the context
// current.
#include "core/quaternion.h"
#include "core/vector.h"

struct kvl_draw_struct;

// The leading members of a view's render camera: what facing needs. The render camera of the scene
// model begins with these two, so that it can be passed wherever a camera_pose is taken.
struct camera_pose {
    vector3<double> position;
    quaternion<double> orientation;  // w, x, y, z
};

// One GL_QUADS quad of half-diagonal size x scale around `position`, its corners on the axes a and
// b: position + s a, position + s b, position - s a, position - s b. No texture coordinate or colour
// is set: the caller's current ones apply. The drawing context is not used.
void draw_point(const kvl_draw_struct& context, float size, float scale, const vector3<double>& position,
                const vector3<float>& a, const vector3<float>& b);
// The four vertices alone, for callers that draw many points inside one glBegin(GL_QUADS).
void draw_point_in_batch(float size, float scale, const vector3<double>& position, const vector3<float>& a,
                         const vector3<float>& b);

// A model-view matrix (column-major) whose rotation faces along f with its y axis the camera's up
// made perpendicular to f, and the distance that sizes what is drawn in it.
struct facing_frame {
    double matrix[16];
    float distance;
};
// From the current model-view matrix: the frame keeps its translation T; P = T - R(-camera position)
// with R the rotation of the inverse camera orientation is the origin as the camera sees it, and
// the distance is |P|. Facing the eye, f = -P / |P|; facing a target (given in the same coordinates
// as P), f = (target - P) / |target - P| while the distance stays |P|. When f is undefined (P or
// target - P is zero) the frame faces along the camera's z axis; when f is along the up axis its x
// axis is the camera's x axis.
facing_frame facing_eye_frame(const double modelview[16], const camera_pose& camera);
facing_frame facing_target_frame(const double modelview[16], const camera_pose& camera,
                                 const vector3<double>& target);

// Load the facing frame into the model-view matrix and return its distance.
float toward_eye_pos(const camera_pose& camera);
float toward_pos(const camera_pose& camera, const vector3<double>& target);
