/*
 * Renders the scenes of a draw window. Each scene first gets its eye frustum. It then renders its
 * view either straight into its window rectangle or into its own frame buffer, whose texture is
 * composited into each of its windows with warp and blend maps. render_layout_scene is the hub: it
 * takes the aspect and rectangle either from a layout mapping (sized outputs) or from the window
 * pixels, and sets the global view_pixel_scale before any drawing. render_view picks the camera
 * type and the anaglyph steps. render_perspective_view fills scene.view and its draw list, and
 * draw_view paints the world and every overlay. scene_view_context and scene_view later read the
 * scene.view that this leaves behind.
 */
#include "display/scene_rendering.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "deepsky/draw_list_planetarium.h"
#include "display/dome_views.h"
#include "display/draw_list_space.h"
#include "display/frame_output.h"
#include "display/frame_output_status.h"
#include "display/framebuffer_stack.h"
#include "display/menu_drawing.h"
#include "display/planetarium_composition.h"
#include "display/retained_frame.h"
#include "display/space_view.h"
#include "display/status_panel.h"
#include "display/stereo.h"
#include "display/window_composite.h"
#include "display/window_frame.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/gl_context_setup.h"
#include "gfx/gl_matrices.h"
#include "gfx/gl_window_helpers.h"
#include "gfx/text_draw.h"
#include "guides/hud_readouts.h"
#include "guides/submode_overlays.h"
#include "guides/title_pages.h"
#include "scene/frame_recording.h"
#include "scene/render_camera_setup.h"
#include "scene/scene_state.h"
#include "script/switches.h"
#include "script/view_params.h"

namespace {

// Checked before any index into draw_windows.
bool valid_window(int draw_window) {
    return draw_window >= 0 && draw_window < DRAW_WINDOW_COUNT;
}

// Leaves model-view as the current matrix mode, so callers keep drawing without switching modes.
void load_near_projection(const kvl_draw_struct& draw) {
    const frustum& f = draw.render_camera.near_frustum;
    set_frustum({f.left, f.bottom, f.right, f.top, f.near, f.far});
    glMatrixMode(GL_MODELVIEW);
}

// The cyan mode writes only green and blue, the red mode only red, and every other mode all three;
// alpha is never written.
void set_color_mask(draw_mode mode) {
    const bool red = mode != draw_mode::cyan, cyan = mode != draw_mode::red;
    glColorMask(red, cyan, cyan, GL_FALSE);
}

// The scissor limits the clear to r. The depth mask is forced on because a clear skips the depth
// buffer while writes are off, and it stays on afterwards; only the scissor state is restored.
void clear_rect(const int_rect& r) {
    glPushAttrib(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x0, r.y0, r.width(), r.height());
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
}

// Fills the whole -1..1 orthographic area that composite sets up, showing the entire texture once.
void textured_quad(unsigned texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
}

// A dome master gets a square viewport centred in the window. The viewport is reset to the full
// rectangle afterwards, so a blend map covers the whole window, including when no texture was
// drawn.
void composite_window(const kvl_scene& scene, const kvl_window& window, const int_rect& r, unsigned texture) {
    if (texture) {
        int_rect v = r;
        if (scene.camera_type == camera_type::dome_master) v = centred_square(r);
        glViewport(v.x0, v.y0, v.width(), v.height());
        if (window.distorted)
            draw_warped_texture(window, texture);
        else
            textured_quad(texture);
    }
    glViewport(r.x0, r.y0, r.width(), r.height());
    if (window.blend_map_texture) apply_blend_map(window);
}

// Sets an identity -1..1 orthographic projection and the REPLACE mode, so texels are not tinted by
// the current colour. Both matrices are pushed here and popped at the end, and MODULATE is
// restored afterwards.
void composite(const kvl_scene& scene, const layout_mapping* m, unsigned texture) {
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (const kvl_window& window : scene.windows) {
        // Without a texture (the direct path), only windows that have a blend map are touched.
        if (!texture && !window.blend_map_texture) continue;
        const int_rect r = m ? map_area(*m, window.area) : window.pixel;
        if (r.width() > 0 && r.height() > 0) composite_window(scene, window, r, texture);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The configured aspect stretched by the output's size relative to the layout area the mapping
// covers. For example, width 2000, height 1000, an x span of 1000, a y span of 1000 and a
// configured aspect of 1 give 2000*1*1000/(1000*1000) = 2.
float mapped_aspect(const kvl_scene& scene, const layout_mapping& m) {
    return float(m.width) * scene.configured_aspect * float(m.y1 - m.y0) /
           (float(m.height) * float(m.x1 - m.x0));
}

// The off-screen path: the view drawn into the scene's frame buffer; its colour texture returned.
unsigned render_offscreen(kvl_scene& scene, const frame_parameters* frame, float k) {
    const gl_frame_buffer& fb = scene.frame_buffer;
    const int_rect& first = scene.windows[0].pixel;
    // Returning 0 makes composite draw blend maps only.
    if (!fb.framebuffer || first.width() <= 0 || first.height() <= 0) return 0;
    // The frame-buffer-to-window ratios, e.g. a 2048-wide buffer over a 1024-wide window gives 2,
    // plus the window aspect divided by k.
    view_pixel_scale = {float(fb.width) / float(first.width()), float(fb.height) / float(first.height()),
                        float(first.width()) / float(first.height()) / k};
    // Push and pop restore the previously bound target.
    push_framebuffer(&fb);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    render_view(scene, frame, {0, 0, fb.width, fb.height}, k);
    pop_framebuffer();
    return fb.color_texture;
}

}  // namespace

void setup_windows_and_scenes(bool network_mode) {
    build_draw_windows(network_mode);
}

window_rect draw_window_rect(int draw_window) {
    const int_rect& a = get_draw_window(draw_window).area;
    return {a.x0, a.y0, a.x1, a.y1};
}

void resize_draw_window(int draw_window, int width, int height) {
    // Invalid indices are ignored.
    if (valid_window(draw_window)) layout_draw_window(draw_windows[size_t(draw_window)], width, height);
}

int draw_window_scene_count(int draw_window) {
    return valid_window(draw_window) ? int(draw_windows[size_t(draw_window)].scenes.size()) : 0;
}

void render_scene(int draw_window, int scene, const frame_parameters* frame) {
    if (scene < 0 || scene >= draw_window_scene_count(draw_window)) return;
    // With no mapping, the scene draws into its windows' pixel rectangles.
    render_layout_scene(draw_windows[size_t(draw_window)].scenes[size_t(scene)], frame, nullptr);
}

void render_layout_scene(kvl_scene& scene, const frame_parameters* frame, const layout_mapping* m) {
    if (!frame || scene.windows.empty()) return;
    // In single-eye mode, left-eye scenes are skipped.
    if (scene.eye_role == eye_role::left && is_switch_on(SWITCH_SINGLE_EYE)) return;
    if (m && m->empty()) return;
    const float k = m ? mapped_aspect(scene, *m) : scene.current_aspect;
    const int_rect view = m ? map_area(*m, scene.windows[0].area) : scene.windows[0].pixel;
    // Rejects empty rectangles and a zero, negative or NaN aspect.
    if (view.width() <= 0 || view.height() <= 0 || !(k > 0)) return;
    // Must run before either path, because render_perspective_view reads scene.eye.
    calc_eye_frustum(scene, scene.eye, k, global_settings.configuration.eye_distance);
    unsigned texture = 0;
    if (scene.needs_frame_buffer()) {
        texture = render_offscreen(scene, frame, k);
    } else {
        const int_rect& first = scene.windows[0].pixel;
        // On the direct path no rescaling is needed; the aspect term falls back to 1 when the
        // window has zero height.
        view_pixel_scale = {1, 1, first.height() > 0 ? float(first.width()) / float(first.height()) / k : 1};
        render_view(scene, frame, view, k);
    }
    composite(scene, m, texture);
}

void render_view(kvl_scene& scene, const frame_parameters* frame, const int_rect& view, float k) {
    set_color_mask(scene.draw_mode);
    // The cyan pass clears its own rectangle before drawing.
    if (scene.draw_mode == draw_mode::anaglyph_cyan) clear_rect(view);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    switch (scene.camera_type) {
    case camera_type::dome_master:
        render_dome_master_view(scene, frame, view);
        break;
    case camera_type::equirectangular:
        render_equirectangular_view(scene, frame, view);
        break;
    default:
        render_perspective_view(scene, frame, view, k);
        // Only the perspective path marks the view valid, and scene_view_context relies on that
        // flag.
        scene.view_valid = true;
        break;
    }
    // Restores the colour channels, with alpha still off, so later drawing is not masked.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    if (scene.draw_mode == draw_mode::anaglyph_red) read_back_red_eye(view);
    if (scene.draw_mode == draw_mode::anaglyph_cyan) compose_grey_anaglyph(view);
}

void render_perspective_view(kvl_scene& scene, const frame_parameters* frame, const int_rect& view, float k) {
    view_request request;
    request.camera = scene.local_camera;
    request.camera.position = scene.eye.position;
    request.camera.orientation = scene.eye.orientation;
    request.camera.near_frustum = scene.eye.near_frustum;
    request.camera.far_frustum = scene.eye.far_frustum;
    // A single-precision copy of the eye position.
    request.eye_offset = {float(scene.eye.position.x), float(scene.eye.position.y),
                          float(scene.eye.position.z)};
    request.z_list = &scene.z_list;
    request.label_modes = &scene.label_modes;
    request.left = view.x0;
    request.top = view.y0;
    request.right = view.x1;
    request.bottom = view.y1;
    request.aspect = k;
    // Index 1 is the line-width factor, which draw_scale_square reads.
    request.size_factors[0] = scene.factors.amplification;
    request.size_factors[1] = scene.factors.line_width;
    request.size_factors[2] = scene.factors.label;
    // Fills scene.view from the request and the frame's camera, before the draw list is built from
    // it.
    setup_render_camera(scene.view, request, frame->camera);
    if (scene.view.main_mode == MODE_MAIN_SPACE)
        build_draw_list_space(&scene.view, 1);
    else
        build_draw_list_planetarium(scene.view);
    // The scene lock is held only while drawing, not while the draw list is built.
    const std::lock_guard lock(scene_lock());
    draw_view(scene.view, false, scene.disp_menu);
}

// Fixed order: world, sub-mode overlay, title page, menus, view overlays and, last, the blackout,
// so a fade below 1 darkens everything drawn before it.
void draw_view(const kvl_draw_struct& draw, bool clear, bool with_menus) {
    if (clear) {
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glViewport(draw.viewport.left, draw.viewport.top, draw.viewport.width, draw.viewport.height);
    draw_world(draw);
    switch (draw.sub_mode) {
    case SUBMODE_SETTING:
        draw_control_readout(draw);
        break;
    case SUBMODE_POINTER:
        draw_square_marker(draw);
        break;
    case SUBMODE_IMAGE:
        draw_title_image(draw);
        break;
    case SUBMODE_3D_CHART:
        draw_size_chart(draw);
        break;
    default:
        break;
    }
    if (title_page != TITLE_PAGE_NONE) draw_title_page(draw, int(title_page));
    // Menus need the menu sub-mode, the caller's consent and the visible setting.
    if (draw.sub_mode == SUBMODE_MENU && with_menus && global_settings.menu.visible)
        draw_menus(draw, 0.5f, 0.5f, 0.0f);
    draw_view_overlays(draw);
    if (screen_fade_level < 1) draw_blackout(draw.render_camera.near_frustum, screen_fade_level);
}

void draw_window_scenes_sized(int draw_window, int width, int height, const frame_parameters* frame) {
    glDepthMask(GL_TRUE);
    // The target is cleared before the validity check, so an invalid window yields a cleared
    // frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!valid_window(draw_window)) return;
    kvl_draw_window& dw = draw_windows[size_t(draw_window)];
    if (dw.scenes.empty()) return;
    // One mapping, built once, serves every scene of the window.
    const layout_mapping m = make_layout_mapping(dw, width, height);
    for (kvl_scene& scene : dw.scenes) render_layout_scene(scene, frame, &m);
}

void draw_frame_contents(const frame_parameters* frame) {
    const int draw_window = current_display_mode();
    const kvl_draw_window& dw = get_draw_window(draw_window);
    const bool retained = begin_retained_frame(dw.width, dw.height);
    draw_window_scenes(draw_window, frame);
    draw_current_window_2d(true, dw.width, dw.height);
    if (window_sizing) draw_size_readout(dw.width, dw.height);
    if (recording_active()) draw_frame_output_status();
    // The retained frame is ended only if it was begun.
    if (retained) end_retained_frame();
}

void draw_scene_buttons(int draw_window, int scene) {
    if (scene < 0 || scene >= draw_window_scene_count(draw_window)) return;
    for (const kvl_window& window : draw_windows[size_t(draw_window)].scenes[size_t(scene)].windows)
        draw_button_groups(window.button_groups);
}

void draw_size_readout(int width, int height) {
    // A zero or negative size draws nothing.
    if (width <= 0 || height <= 0) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d x %d", width, height);
    begin_status_panel(width, height, 0.3f, 0, 1, 0);
    {
        const std::lock_guard lock(font_lock());
        float w = 0, scale = 1;
        font_measure_text(glyph_font, text, w, scale);
        // The panel's pen starts at the window centre, so shifting by half the measured width
        // centres the text.
        glTranslatef(-w / 2, 0, 0);
        draw_text_utf8(glyph_font, text, false);
    }
    end_status_panel();
}

void init_draw_window_framebuffers() {
    for (kvl_draw_window& dw : draw_windows)
        for (kvl_scene& scene : dw.scenes) {
            // Scenes that need a frame buffer get none when frame buffers are unsupported.
            if (scene.needs_frame_buffer() && fbo_supported) {
                if (scene.fbo_width == 0 || scene.fbo_height == 0) {
                    // If either stored size is zero, both are recomputed as the largest window
                    // area width and height.
                    scene.fbo_width = scene.fbo_height = 0;
                    for (const kvl_window& w : scene.windows) {
                        scene.fbo_width = std::max(scene.fbo_width, w.area.width());
                        scene.fbo_height = std::max(scene.fbo_height, w.area.height());
                    }
                }
                glEnable(GL_TEXTURE_2D);
                if (scene.fbo_width > 0 && scene.fbo_height > 0)
                    scene.frame_buffer.create(COLOR_TEXTURE, scene.fbo_width, scene.fbo_height, true, false);
            }
            // Blend maps are loaded for every window, including scenes without a frame buffer.
            for (kvl_window& window : scene.windows) load_blend_map(window);
        }
}

// The matrix is column-major: out[4c+r] = m(r,c)/w. A world_to_gl of 2 halves the rotation
// entries, and a zero scale leaves them 0. draw_space_view later scales by world_to_gl again,
// which restores the rotation and leaves the translation t unchanged.
void view_modelview(const kvl_draw_struct& draw, double out[16]) {
    const double w = draw.world_to_gl;
    const matrix3<double>& m = draw.world_to_eye;
    const vector3<double> t = m * draw.eye_position + draw.eye_translation;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out[4 * c + r] = w != 0 ? m(r, c) / w : 0;
        // Fills indices 3, 7 and 11, the bottom row of the matrix, with zeros.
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
    // Reloaded because the space passes load their own far and near projections.
    load_near_projection(draw);
    draw_head_up_pass(draw, recording_active());
}

const kvl_draw_struct& scene_view_context(int draw_window) {
    const kvl_draw_window& dw = get_draw_window(draw_window);
    for (const kvl_scene& scene : dw.scenes)
        if (scene.camera_type == camera_type::normal_camera && scene.view_valid) return scene.view;
    // If no scene has a valid normal-camera view, the first scene's view is returned; with no
    // scenes at all, a default context is returned.
    static const kvl_draw_struct none;
    return dw.scenes.empty() ? none : dw.scenes[0].view;
}

const kvl_draw_struct* scene_view(int draw_window, int scene) {
    if (scene < 0 || scene >= draw_window_scene_count(draw_window)) return nullptr;
    return &draw_windows[size_t(draw_window)].scenes[size_t(scene)].view;
}
