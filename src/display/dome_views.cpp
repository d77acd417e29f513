/*
 * Renders a scene's cube faces one at a time. Each face gets a camera at the scene's eye, turned
 * by the cube rotation. It is drawn into the single shared square buffer and then at once drawn as
 * a textured mesh into the view rectangle under an orthographic projection. Because the buffer is
 * reused, each face must be warped before the next one is rendered. The dome master turns the cube
 * by elevation and camera rotation; the equirectangular map leaves it unturned.
 */
#include "display/dome_views.h"

#include <GL/glew.h>

#include <cmath>
#include <mutex>

#include "deepsky/draw_list_planetarium.h"
#include "display/draw_list_space.h"
#include "display/framebuffer_stack.h"
#include "display/scene_rendering.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "scene/render_camera_setup.h"
#include "scene/scene_state.h"

namespace {

constexpr float degrees_to_radians = 3.14159265358979f / 180;

// The list is built for the face's main mode first. draw_view then takes the scene lock
// separately, since build_draw_list_space takes that lock itself.
void render_face_into_buffer(kvl_cube_face& face, bool disp_menu) {
    const int S = cube_face_buffer_size();
    push_framebuffer(&cube_face_buffer);
    glViewport(0, 0, S, S);
    if (face.view.main_mode == MODE_MAIN_SPACE)
        build_draw_list_space(&face.view, 1);
    else
        build_draw_list_planetarium(face.view);
    {
        const std::lock_guard lock(scene_lock());
        draw_view(face.view, true, disp_menu);
    }
    pop_framebuffer();
}

void warp_face(const kvl_cube_face& face, const int_rect& view, const ortho_extents& e) {
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom and top are swapped, so y runs downwards in warp coordinates.
    glOrtho(-e.half_width, e.half_width, e.half_height, -e.half_height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(view.x0, view.y0, view.width(), view.height());
    // GL_REPLACE draws the face texture untinted by the current colour; the environment is set
    // back to GL_MODULATE after the mesh.
    if (cube_face_buffer.color_texture) glBindTexture(GL_TEXTURE_2D, cube_face_buffer.color_texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    face.mesh.draw();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_CULL_FACE);
}

// Needs at least one face, since faces[0] is read after the loop.
template <size_t N>
void render_cube_faces(kvl_scene& scene, std::array<kvl_cube_face, N>& faces, int view_kind,
                       const frame_parameters& frame, const int_rect& view, const quaternion<float>& cube,
                       float tilt, const ortho_extents& e) {
    for (kvl_cube_face& face : faces) {
        set_cube_face_camera(face, view_kind, scene.eye, cube, frame.camera, scene, tilt);
        render_face_into_buffer(face, scene.disp_menu);
        warp_face(face, view, e);
    }
    // The overlays draw with face 0's context; it is not a perspective view, so no picking.
    scene.view = faces[0].view;
}

}  // namespace

ortho_extents dome_master_extents(int w, int h) {
    // The shorter side spans [-1, 1] so the unit disc fits: 1920 x 1080 gives {1.778, 1}. The
    // callers ensure both sides are positive.
    if (w > h) return {float(w) / float(h), 1};
    return {1, float(h) / float(w)};
}

ortho_extents equirectangular_extents(int w, int h) {
    // Wider than 2:1 keeps y in [-1, 1] and pillar-boxes: 3000 x 1000 gives {3, 1}. Otherwise x
    // stays in [-2, 2] and the map is letterboxed: 1920 x 1080 gives {2, 1.125}.
    if (2 * h < w) return {float(w) / float(h), 1};
    return {2, 2 * float(h) / float(w)};
}

quaternion<float> dome_cube_rotation(float elevation, float camera_rotation) {
    // Half angles of an x turn by 90 - elevation and a y turn by minus the camera rotation,
    // multiplied as y times x. Elevation 90 and rotation 0 give the identity {1, 0, 0, 0}.
    const float a = (90 - elevation) / 2 * degrees_to_radians, b = -camera_rotation / 2 * degrees_to_radians;
    return {std::cos(b) * std::cos(a), std::cos(b) * std::sin(a), std::sin(b) * std::cos(a),
            -std::sin(b) * std::sin(a)};
}

void set_cube_face_camera(kvl_cube_face& face, int view_kind, const eye_view& eye,
                          const quaternion<float>& cube, const camera_state& state, kvl_scene& scene,
                          float hud_tilt) {
    // The face's own orientation applies first, then the cube's.
    const quaternion<float> q = cube * face.orientation;
    view_request request;
    request.view_kind = view_kind;
    // Starts from the scene's local camera so its other fields carry over; position, orientation
    // and frusta are then replaced.
    request.camera = scene.local_camera;
    request.camera.position = eye.position;
    // The float quaternion becomes double in w, x, y, z order.
    request.camera.orientation = {double(q.w), double(q.x), double(q.y), double(q.z)};
    request.camera.near_frustum = face.near_frustum;
    request.camera.far_frustum = face.far_frustum;
    request.z_list = &scene.z_list;
    request.label_modes = &scene.label_modes;
    request.left = face.viewport[0];
    request.top = face.viewport[1];
    request.right = face.viewport[2];
    request.bottom = face.viewport[3];
    // Cube faces are square.
    request.aspect = 1;
    request.size_factors[0] = scene.factors.amplification;
    request.size_factors[1] = scene.factors.line_width;
    request.size_factors[2] = scene.factors.label;
    request.overlay_tilt = hud_tilt;
    setup_render_camera(face.view, request, state);
}

void render_dome_master_view(kvl_scene& scene, const frame_parameters* frame, const int_rect& view) {
    if (!frame || view.width() <= 0 || view.height() <= 0) return;
    const dome_master_config& cfg = scene.dome.config;
    const bool space = frame->main_mode == MODE_MAIN_SPACE;
    // Outside space mode the cube uses the planetarium elevation and the overlays tilt by the
    // difference: elevation 60 and planetarium elevation 30 give a cube at 30 and a tilt of 30.
    const float elevation = space ? cfg.elevation_angle : cfg.planetarium_elevation_angle;
    const float tilt = space ? 0 : cfg.elevation_angle - cfg.planetarium_elevation_angle;
    render_cube_faces(scene, scene.dome.faces, 1, *frame, view,
                      dome_cube_rotation(elevation, cfg.camera_rotation_angle), tilt,
                      dome_master_extents(view.width(), view.height()));
}

void render_equirectangular_view(kvl_scene& scene, const frame_parameters* frame, const int_rect& view) {
    if (!frame || view.width() <= 0 || view.height() <= 0) return;
    // No cube rotation and no tilt; view kind 2 against the dome master's 1.
    render_cube_faces(scene, scene.equirect.faces, 2, *frame, view, quaternion<float>{}, 0,
                      equirectangular_extents(view.width(), view.height()));
}
