/*
 * Nests off-screen drawing targets: each push binds the new frame buffer, and each pop binds again
 * the one beneath it, or the binding saved at the first push.
 */
#include "display/framebuffer_stack.h"

#include <GL/glew.h>

#include <cassert>

std::vector<const gl_frame_buffer*> framebuffer_stack;

namespace {
GLint base_binding = 0;
}

void push_framebuffer(const gl_frame_buffer* frame_buffer) {
    if (!frame_buffer) return;
    // The prior binding is saved only on the outermost push, so inner pushes cannot overwrite it
    // with an inner target.
    if (framebuffer_stack.empty()) glGetIntegerv(GL_FRAMEBUFFER_BINDING, &base_binding);
    framebuffer_stack.push_back(frame_buffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frame_buffer->framebuffer);
}

void pop_framebuffer() {
    assert(!framebuffer_stack.empty());
    if (framebuffer_stack.empty()) return;
    framebuffer_stack.pop_back();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_stack.empty() ? GLuint(base_binding)
                                                                : framebuffer_stack.back()->framebuffer);
}
