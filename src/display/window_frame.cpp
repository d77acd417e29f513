/*
 * Draws the current display mode's draw window. The scenes are rendered after a full clear of
 * colour and depth, then the screen overlays are drawn from each scene's view. A separate 2-D pass
 * can draw the scenes' buttons in a pixel overlay before those same overlays. Texturing is
 * switched off before the overlays on both paths.
 */
#include "display/window_frame.h"

#include <GL/glew.h>

#include <vector>

#include "display/scene_rendering.h"
#include "formats/modes.h"
#include "gfx/gl_window_helpers.h"
#include "guides/logo_credits.h"

void draw_current_window_frame(const frame_parameters* frame) {
    // In the video submode nothing is drawn, not even the clear.
    if (get_mode(MODE_SUBMODE) == SUBMODE_VIDEO) return;
    const int draw_window = current_display_mode();
    draw_window_scenes(draw_window, frame);
    glDisable(GL_TEXTURE_2D);
    draw_window_screen_overlays(draw_window, 0, 0);
}

void draw_window_scenes(int draw_window, const frame_parameters* frame) {
    // Depth writes left off by the previous frame's overlays would keep its depths.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int scene = 0, count = draw_window_scene_count(draw_window); scene < count; ++scene)
        render_scene(draw_window, scene, frame);
}

void draw_window_screen_overlays(int draw_window, int width, int height) {
    std::vector<const kvl_draw_struct*> views;
    // Views are collected until scene_view returns null, so the list stops at the first scene
    // without one.
    for (int scene = 0; const kvl_draw_struct* view = scene_view(draw_window, scene); ++scene)
        views.push_back(view);
    draw_screen_overlays(views, width, height);
}

void draw_current_window_2d(bool with_buttons, int width, int height) {
    glDisable(GL_TEXTURE_2D);
    const int draw_window = current_display_mode();
    if (with_buttons) {
        // The viewport covers the whole drawing area, so the buttons' pixel coordinates map one to
        // one.
        glViewport(0, 0, width, height);
        begin_2d_overlay(false);
        for (int scene = 0, count = draw_window_scene_count(draw_window); scene < count; ++scene)
            draw_scene_buttons(draw_window, scene);
        end_2d_overlay();
    }
    draw_window_screen_overlays(draw_window, 0, 0);
}
