#pragma once
// One GL vertex array object: the attribute pointers and the element buffer of a mesh. 0 is none.
// Main thread only, with the context current; release() without one (at exit) only forgets the
// name, as the object went with the context.
struct gl_vertex_array {
    unsigned name = 0;

    void create();
    void bind() const;
    static void unbind();
    static void enable_attribute(unsigned location);
    static void disable_attribute(unsigned location);
    void release();
};
