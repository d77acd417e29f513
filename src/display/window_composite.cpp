// The two composite steps of an output window: the scene's picture through the window's warp mesh,
// and the blend map multiplied over it; and the blend map's texture made at GL set-up.
#include <GL/glew.h>

#include <cstdio>

#include "display/display_layout.h"
#include "formats/file_open.h"
#include "formats/printable_text.h"
#include "gfx/image_stream.h"
#include "gfx/mipmaps.h"
#include "gfx/pixel_format.h"
#include "gfx/png_file.h"

namespace {

// Draws one quad over the whole viewport in clip coordinates, from -1 to 1 on both axes, as a
// four-vertex strip. Texture corner (0,0) lands bottom-left and (1,1) top-right, so the bound
// texture fills the viewport upright. Both the undistorted scene pass and the blend pass use it.
void full_viewport_strip() {
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 1);
    glVertex3f(-1, 1, 0);
    glTexCoord2f(1, 1);
    glVertex3f(1, 1, 0);
    glTexCoord2f(0, 0);
    glVertex3f(-1, -1, 0);
    glTexCoord2f(1, 0);
    glVertex3f(1, -1, 0);
    glEnd();
}

}  // namespace

// Every failure returns before the texture is touched. A file that is not there says nothing, one
// that will not open is reported with the place it was named, and a non-PNG is reported on stderr.
void load_blend_map(kvl_window& window) {
    if (window.blend_map_file.empty()) return;
    image im;
    try {
        open_failure failure;
        if (!read_image_path(im, window.blend_map_file, read_png, failure)) {
            if (!failure.missing)
                report_unopened(window.blend_map_named_at, window.blend_map_file, failure.why,
                                "the window is not blended");
            return;
        }
    } catch (const img_err&) {
        std::fprintf(stderr, "Blend map %s is not a PNG image; the window is not blended\n",
                     printable_text(window.blend_map_file, 400).c_str());
        return;
    }
    // Deletes any texture from an earlier load, so loading again does not leave an unused texture
    // name behind.
    if (window.blend_map_texture) glDeleteTextures(1, &window.blend_map_texture);
    glGenTextures(1, &window.blend_map_texture);
    glBindTexture(GL_TEXTURE_2D, window.blend_map_texture);
    // Clamping keeps edge texels from wrapping in from the opposite side. Trilinear minification
    // needs the mip levels built below.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    build_mipmaps_from_image(GL_TEXTURE_2D, gl_pixel_format(im.channels), im, 1);
}

void draw_warped_texture(const kvl_window& window, unsigned texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Blending is off, so the scene's alpha does not mix with whatever the viewport held before.
    glDisable(GL_BLEND);
    // The mesh is used only when a distortion map was loaded into a non-empty mesh; otherwise the
    // texture is drawn straight over the viewport.
    if (window.distorted && !window.mesh.empty())
        window.mesh.draw();
    else
        full_viewport_strip();
}

void apply_blend_map(const kvl_window& window) {
    glBindTexture(GL_TEXTURE_2D, window.blend_map_texture);
    glEnable(GL_BLEND);
    // The result is the destination multiplied by the map's colour: white keeps the picture and
    // black removes it. For example, a texel of 0.5 turns a pixel of 0.8 into 0.4.
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    full_viewport_strip();
    // Blending stays on: the overlays drawn next expect it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
