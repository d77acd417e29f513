/*
 * Thin wrappers over the GL vertex array calls for one named object; release deletes the GL object
 * only when a context is current, and always zeroes the name so it is never deleted twice.
 */
#include "gfx/gl_vertex_array.h"

#include <GL/glew.h>

#include "platform/gl_context.h"

void gl_vertex_array::create() {
    glGenVertexArrays(1, &name);
}

void gl_vertex_array::bind() const {
    glBindVertexArray(name);
}

void gl_vertex_array::unbind() {
    glBindVertexArray(0);
}

void gl_vertex_array::enable_attribute(unsigned location) {
    glEnableVertexAttribArray(location);
}

void gl_vertex_array::disable_attribute(unsigned location) {
    glDisableVertexAttribArray(location);
}

void gl_vertex_array::release() {
    if (name == 0) return;
    if (gl_context_is_current()) glDeleteVertexArrays(1, &name);
    name = 0;
}
