#pragma once
// What the tests and benchmarks of the words laid over a view share: the label fonts at the
// program's bitmap size, and a view through the default local camera whose near frustum is the GL
// projection, the model-view the identity. Needs a current GL context.
#include <GL/glew.h>

#include <string>
#include <vector>

#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "gfx/kvl_draw_struct.h"
#include "platform/system.h"
#include "scene/render_camera_setup.h"

inline bool load_label_fonts(const std::vector<std::string>& files) {
    set_font_bitmap_size(1024, 64);
    return init_freetype() && reload_fonts(fonts_folders(), files, 0);
}

inline kvl_draw_struct default_camera_view(int width, int height) {
    kvl_draw_struct draw;
    draw.render_camera = default_render_camera(width, height);
    draw.viewport = {0, width, 0, height, width, height};
    const frustum& f = draw.render_camera.near_frustum;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(f.left, f.right, f.bottom, f.top, f.near, f.far);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return draw;
}
