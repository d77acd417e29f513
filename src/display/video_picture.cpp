/*
 * Paints one frame of video. draw_video_picture always clears the whole client area to black. When
 * both the picture and its rectangle are non-empty, it uploads the picture through upload_picture,
 * draws it over the rectangle as one textured quad, and deletes the texture before returning.
 */
#include "display/video_picture.h"

#include <GL/glew.h>

#include "gfx/gl_window_helpers.h"

namespace {

// The picture changes with nearly every paint, so a texture lives for one paint only: nothing is
// left to delete when the player is released on another thread or the context is replaced.
unsigned upload_picture(const video_picture& picture) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // An alignment of 1 lets rows of 3 × width bytes be read even when that count is not a
    // multiple of 4. The alignment is set back to 4 afterwards so that later uploads see the usual
    // setting.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, picture.width, picture.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 picture.rgb.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return texture;
}

}  // namespace

void draw_video_picture(const video_picture& picture, const video_rect& rect, int client_width,
                        int client_height) {
    glViewport(0, 0, client_width, client_height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A picture counts only if its vector holds at least width × height × 3 bytes, the amount
    // glTexImage2D reads. The product is taken in size_t so that large sizes do not overflow int.
    const bool has_picture = picture.width > 0 && picture.height > 0 &&
                             picture.rgb.size() >= size_t(picture.width) * size_t(picture.height) * 3;
    if (!has_picture || rect.width <= 0 || rect.height <= 0) return;
    begin_2d_overlay(true);
    glDisable(GL_BLEND);
    const unsigned texture = upload_picture(picture);
    glEnable(GL_TEXTURE_2D);
    // With GL_REPLACE the texels are drawn as they are, untinted by the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const float x0 = float(rect.left), y0 = float(rect.top);
    const float x1 = x0 + float(rect.width), y1 = y0 + float(rect.height);
    glBegin(GL_QUADS);
    // Texture coordinate (0, 0), the first bytes of rgb, goes at (left, top) of the rectangle, and
    // (1, 1) at the opposite corner.
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glTexCoord2f(1, 0);
    glVertex2f(x1, y0);
    glTexCoord2f(1, 1);
    glVertex2f(x1, y1);
    glTexCoord2f(0, 1);
    glVertex2f(x0, y1);
    glEnd();
    glDeleteTextures(1, &texture);
    end_2d_overlay();
}
