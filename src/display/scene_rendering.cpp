#include "display/scene_rendering.h"

#include <GL/glew.h>

#include <array>
#include <mutex>
#include <vector>

#include "display/joints.h"
#include "display/window_frame.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "gfx/gl_matrices.h"
#include "guides/hud_readouts.h"
#include "scene/draw_list_planetarium.h"
#include "scene/draw_list_space.h"
#include "scene/planetarium_composition.h"
#include "scene/render_camera_setup.h"
#include "scene/scene_state.h"
#include "scene/space_view.h"
#include "scene/z_list.h"

namespace {

struct draw_window_scene {
    int width = 0, height = 0;
    kvl_draw_struct draw;
    ::z_list z_list;
    std::vector<int> label_modes;
};

std::array<draw_window_scene, DRAW_WINDOW_COUNT> draw_windows;
window_rect layout_area;

bool valid_window(int draw_window) {
    return draw_window >= 0 && draw_window < DRAW_WINDOW_COUNT;
}

void load_near_projection(const kvl_draw_struct& draw) {
    const frustum& f = draw.render_camera.near_frustum;
    set_frustum({f.left, f.bottom, f.right, f.top, f.near, f.far});
    glMatrixMode(GL_MODELVIEW);
}

view_request scene_view_request(draw_window_scene& scene) {
    view_request view;
    view.camera = default_render_camera(scene.width, scene.height);
    view.z_list = &scene.z_list;
    view.label_modes = &scene.label_modes;
    view.right = scene.width;
    view.bottom = scene.height;
    return view;
}

}  // namespace

void setup_windows_and_scenes(bool) {
    const auto& w = global_settings.window;
    layout_area = {w.x, w.y, w.x + w.width, w.y + w.height};
    for (draw_window_scene& scene : draw_windows) {
        scene.width = w.width;
        scene.height = w.height;
    }
}

window_rect draw_window_rect(int) {
    return layout_area;
}

void resize_draw_window(int draw_window, int width, int height) {
    if (!valid_window(draw_window) || width <= 0 || height <= 0) return;
    draw_windows[size_t(draw_window)].width = width;
    draw_windows[size_t(draw_window)].height = height;
}

int draw_window_scene_count(int draw_window) {
    return valid_window(draw_window) ? 1 : 0;
}

void render_scene(int draw_window, int scene_index, const frame_parameters* frame) {
    if (!frame || !valid_window(draw_window) || scene_index != 0) return;
    draw_window_scene& scene = draw_windows[size_t(draw_window)];
    if (scene.width <= 0 || scene.height <= 0) return;
    glViewport(0, 0, scene.width, scene.height);
    setup_render_camera(scene.draw, scene_view_request(scene), frame->camera);
    if (scene.draw.main_mode == MODE_MAIN_SPACE)
        build_draw_list_space(&scene.draw, 1);
    else
        build_draw_list_planetarium(scene.draw);
    const std::lock_guard lock(scene_lock());
    draw_world(scene.draw);
    draw_view_overlays(scene.draw);
}

void draw_frame_contents(const frame_parameters* frame) {
    const int draw_window = current_display_mode();
    draw_window_scenes(draw_window, frame);
    const draw_window_scene& scene = draw_windows[size_t(valid_window(draw_window) ? draw_window : 0)];
    draw_current_window_2d(true, scene.width, scene.height);
}

void view_modelview(const kvl_draw_struct& draw, double out[16]) {
    const double w = draw.world_to_gl;
    const matrix3<double>& m = draw.world_to_eye;
    const vector3<double> t = m * draw.eye_position + draw.eye_translation;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out[4 * c + r] = w != 0 ? m(r, c) / w : 0;
        out[4 * r + 3] = 0;
    }
    out[12] = t.x;
    out[13] = t.y;
    out[14] = t.z;
    out[15] = 1;
}

void draw_world(const kvl_draw_struct& draw) {
    glDepthFunc(GL_LEQUAL);
    glMatrixMode(GL_MODELVIEW);
    double modelview[16];
    view_modelview(draw, modelview);
    glLoadMatrixd(modelview);
    load_near_projection(draw);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (draw.main_mode == MODE_MAIN_SPACE)
        draw_space_view(draw);
    else
        draw_planetarium_view(draw);
    load_near_projection(draw);
    draw_head_up_pass(draw);
}

const kvl_draw_struct& scene_view_context(int draw_window) {
    return draw_windows[size_t(valid_window(draw_window) ? draw_window : 0)].draw;
}
