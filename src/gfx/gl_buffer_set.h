#pragma once
// A group of GL buffers that share one binding target (the vertex attributes of a mesh, its
// element indices). The record holds the names only: dropping it leaves the buffers alive, for
// instance while a vertex array still refers to them; release() deletes them. Main thread only,
// with the context current; release() without one (at exit) only forgets the names.
#include <cstddef>
#include <vector>

struct gl_buffer_set {
    unsigned target = 0;  // GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER ...
    std::vector<unsigned> names;

    int count() const { return int(names.size()); }

    // Deletes the buffers held before, then generates `count` new ones for `target`.
    void create(unsigned target, int count);
    void release();
    void bind(int i) const;
    // Binds buffer i and fills it (glBufferData with `usage`, GL_STATIC_DRAW say).
    void upload(int i, std::size_t size, const void* data, unsigned usage) const;
    // Enables attribute array `location` and points it into buffer i.
    void set_attribute(unsigned location, int i, int components, unsigned type, bool normalized, int stride,
                       std::size_t offset) const;
};
