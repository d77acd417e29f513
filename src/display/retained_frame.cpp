/*
 * Keeps the last frame in an off-screen colour frame buffer and copies it to the window.
 * begin_retained_frame records the current binding and binds the buffer; end_retained_frame must
 * follow it, blitting to that recorded target and binding it again. After that show_retained_frame
 * and read_retained_frame reuse the picture until a size change or release discards it.
 */
#include "display/retained_frame.h"

#include <GL/glew.h>

#include "gfx/frame_buffer.h"
#include "gfx/gl_context_setup.h"
#include "gfx/read_frame_buffer.h"

namespace {

gl_frame_buffer retained;
GLint previous_binding = 0;
bool drawing = false;
bool kept = false;

}  // namespace

bool begin_retained_frame(int width, int height) {
    if (!fbo_supported || width <= 0 || height <= 0) return false;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_binding);
    // A new size or a missing buffer reallocates it, and the old picture no longer counts as kept.
    if (retained.width != width || retained.height != height || !retained.framebuffer) {
        kept = false;
        if (!retained.create(COLOR_RENDERBUFFER, width, height, true, false)) {
            // On failure the previous target is bound again.
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous_binding));
            return false;
        }
    }
    retained.bind();
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    drawing = true;
    return true;
}

void end_retained_frame() {
    // Acts only after a successful begin, so after a failed one nothing is copied or marked kept.
    if (!drawing) return;
    drawing = false;
    kept = true;
    retained.bind_read();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(previous_binding));
    glBlitFramebuffer(0, 0, retained.width, retained.height, 0, 0, retained.width, retained.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous_binding));
    // The default frame buffer has no colour attachment 0, so its read buffer goes back to
    // GL_BACK.
    if (previous_binding == 0) glReadBuffer(GL_BACK);
}

bool show_retained_frame() {
    if (!kept || !retained.framebuffer) return false;
    GLint draw_binding = 0, read_binding = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_binding);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_binding);
    retained.bind_read();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw_binding));
    glBlitFramebuffer(0, 0, retained.width, retained.height, 0, 0, retained.width, retained.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Only the read binding changed, so only it is restored.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read_binding));
    if (read_binding == 0) glReadBuffer(GL_BACK);
    return true;
}

bool read_retained_frame(image& im) {
    if (!kept || !retained.framebuffer) return false;
    GLint binding = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &binding);
    retained.bind_read();
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    im.channels = 3;
    read_frame_buffer(im, 0, 0, retained.width, retained.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(binding));
    if (binding == 0) glReadBuffer(GL_BACK);
    return true;
}

void release_retained_frame() {
    retained.release();
    kept = drawing = false;
}
