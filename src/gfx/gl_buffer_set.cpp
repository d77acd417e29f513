/*
 * create() releases any held buffers and generates `count` names; bind(), upload() and
 * set_attribute() pick a buffer by index, and each leaves that buffer bound to `target`.
 */
#include "gfx/gl_buffer_set.h"

#include <GL/glew.h>

#include "platform/gl_context.h"

void gl_buffer_set::create(unsigned new_target, int new_count) {
    release();
    target = new_target;
    // A count of 0 or less leaves the set empty with the new target kept.
    if (new_count <= 0) return;
    names.assign(std::size_t(new_count), 0);
    glGenBuffers(new_count, names.data());
}

void gl_buffer_set::release() {
    if (names.empty()) return;
    if (gl_context_is_current()) glDeleteBuffers(count(), names.data());
    names.clear();
}

void gl_buffer_set::bind(int i) const {
    // at() throws std::out_of_range for an index outside the set.
    glBindBuffer(target, names.at(std::size_t(i)));
}

void gl_buffer_set::upload(int i, std::size_t size, const void* data, unsigned usage) const {
    bind(i);
    glBufferData(target, GLsizeiptr(size), data, usage);
}

void gl_buffer_set::set_attribute(unsigned location, int i, int components, unsigned type, bool normalized,
                                  int stride, std::size_t offset) const {
    glEnableVertexAttribArray(location);
    bind(i);
    // The byte offset into the bound buffer travels in pointer form, as glVertexAttribPointer
    // reads it.
    glVertexAttribPointer(location, components, type, normalized ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}
