#pragma once
// An off-screen render target: one framebuffer object with a colour attachment (a texture that
// later drawing samples, or a renderbuffer that is only read back) and an optional depth
// renderbuffer. The record owns its GL objects; it moves but does not copy, so that no two records
// delete the same names. Main thread only, with the context current.
#include "gfx/image.h"

// Colour kinds of gl_frame_buffer::create; any other value gives no colour attachment.
enum framebuffer_color_kind { COLOR_TEXTURE = 0, COLOR_RENDERBUFFER = 1 };

struct gl_frame_buffer {
    unsigned framebuffer = 0;
    unsigned color_renderbuffer = 0;
    unsigned depth_renderbuffer = 0;
    int width = 0;
    int height = 0;
    unsigned color_texture = 0;
    bool multisampled = false;

    gl_frame_buffer() = default;
    gl_frame_buffer(const gl_frame_buffer&) = delete;
    gl_frame_buffer& operator=(const gl_frame_buffer&) = delete;
    gl_frame_buffer(gl_frame_buffer&& other) noexcept;
    gl_frame_buffer& operator=(gl_frame_buffer&& other) noexcept;
    ~gl_frame_buffer() { release(); }

    // (Re)creates the target: colour kind COLOR_TEXTURE an RGBA8 texture (linear filtering, no
    // mipmaps, clamped to the edge), COLOR_RENDERBUFFER an RGBA8 renderbuffer; with_depth adds a
    // depth renderbuffer; multisampled makes every attachment 4-sample (fewer when the driver offers
    // fewer). Draw buffer 0 is colour attachment 0 whatever the kind. Ends with the window's frame
    // buffer bound. False, with everything released, when there are no frame buffer objects or the
    // target is incomplete (a size above max_framebuffer_size, say).
    bool create(int color_kind, int width, int height, bool with_depth, bool multisampled);
    // Deletes what the record holds and zeroes the names. Without a current context (at exit) the
    // objects went with the context, and only the names are zeroed.
    void release();

    void bind() const;  // for drawing and reading
    void bind_read() const;
    void bind_draw() const;
    static void unbind();  // the window's frame buffer again
    static void unbind_read();
    static void unbind_draw();
    // Binds the colour texture when there is one; nothing otherwise.
    void bind_texture() const;
    void unbind_texture() const;
};

// Selects `buffer` (GL_FRONT, GL_BACK, a colour attachment) for reading, reads the rectangle into the
// image with read_frame_buffer, then selects GL_BACK again.
void read_buffer_region(image& im, unsigned buffer, int x, int y, int width, int height);
// The same over the current viewport.
void read_buffer_viewport(image& im, unsigned buffer);
