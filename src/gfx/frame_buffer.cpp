/*
 * Implements gl_frame_buffer. create() checks that frame buffer objects are available, generates
 * and binds a framebuffer, attaches colour and depth storage through the helpers below, checks
 * completeness and unbinds it again. release() is the only place that deletes names; create()
 * calls it before rebuilding and on an incomplete result, and so do move assignment and the
 * destructor. Moves hand the names over with std::exchange, so the source's own release() finds
 * only zeros.
 */
#include "gfx/frame_buffer.h"

#include <GL/glew.h>

#include <algorithm>
#include <utility>

#include "gfx/read_frame_buffer.h"
#include "platform/gl_context.h"

namespace {

// The sample count asked for; sample_count() lowers it to what the driver offers.
constexpr GLsizei wanted_samples = 4;

// Clamped to [1, wanted_samples]: a driver reporting GL_MAX_SAMPLES 2 gives 2, and one reporting 0
// still gives 1, so a multisampled target never passes 0, which renderbuffer_storage would take
// for single-sampled.
GLsizei sample_count() {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    return std::max<GLsizei>(1, std::min<GLsizei>(wanted_samples, most));
}

// Frame buffer objects come from the ARB extension or core GL 3.0; any multisampled target,
// renderbuffer kind included, also needs ARB_texture_multisample. Without a current context no
// query is made and the answer is no.
bool frame_buffers_available(bool multisampled) {
    if (!gl_context_is_current()) return false;
    if (!GLEW_ARB_framebuffer_object && !GLEW_VERSION_3_0) return false;
    return !multisampled || GLEW_ARB_texture_multisample;
}

GLenum texture_target(bool multisampled) {
    return multisampled ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
}

// Samples 0 selects the plain call; create() passes 0 whenever multisampling is off.
void renderbuffer_storage(GLenum format, int width, int height, GLsizei samples) {
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
}

// The renderbuffer is unbound once its storage is set; the framebuffer bound by create() keeps the
// attachment, and the returned name becomes the record's to delete.
unsigned attach_renderbuffer(GLenum attachment, GLenum format, int width, int height, GLsizei samples) {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    renderbuffer_storage(format, width, height, samples);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, name);
    return name;
}

unsigned attach_color_texture(int width, int height, GLsizei samples) {
    GLuint name = 0;
    glGenTextures(1, &name);
    const GLenum target = texture_target(samples > 0);
    glBindTexture(target, name);
    if (samples > 0) {
        // Fixed sample locations: a multisampled texture and renderbuffers must agree on them.
        glTexImage2DMultisample(target, samples, GL_RGBA8, width, height, GL_TRUE);
    } else {
        // Null data allocates storage only; drawing into the target fills it.
        glTexImage2D(target, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Linear minification too: the default minification filter needs mipmaps this texture
        // never gets, and would leave it incomplete for sampling.
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glBindTexture(target, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, name, 0);
    return name;
}

}  // namespace

// Sizes and the multisampled flag are copied as they are; only the names need zeroing in the
// source.
gl_frame_buffer::gl_frame_buffer(gl_frame_buffer&& other) noexcept
    : framebuffer(std::exchange(other.framebuffer, 0)),
      color_renderbuffer(std::exchange(other.color_renderbuffer, 0)),
      depth_renderbuffer(std::exchange(other.depth_renderbuffer, 0)), width(other.width),
      height(other.height), color_texture(std::exchange(other.color_texture, 0)),
      multisampled(other.multisampled) {}

gl_frame_buffer& gl_frame_buffer::operator=(gl_frame_buffer&& other) noexcept {
    // Without this check release() would delete the very names about to be taken over.
    if (this != &other) {
        release();
        framebuffer = std::exchange(other.framebuffer, 0);
        color_renderbuffer = std::exchange(other.color_renderbuffer, 0);
        depth_renderbuffer = std::exchange(other.depth_renderbuffer, 0);
        width = other.width;
        height = other.height;
        color_texture = std::exchange(other.color_texture, 0);
        multisampled = other.multisampled;
    }
    return *this;
}

bool gl_frame_buffer::create(int color_kind, int new_width, int new_height, bool with_depth,
                             bool with_samples) {
    // Stored before release(), which leaves them alone, so they keep the asked size even when
    // creation fails.
    width = new_width;
    height = new_height;
    // Releasing first makes a second create() on the same record delete the old objects instead of
    // losing their names.
    release();
    multisampled = with_samples;
    if (!frame_buffers_available(with_samples)) return false;
    // With GL_MAX_SAMPLES 8 this is 4, with 2 it is 2; 0 means single-sampled for every helper.
    const GLsizei samples = with_samples ? sample_count() : 0;

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (color_kind == COLOR_TEXTURE)
        color_texture = attach_color_texture(width, height, samples);
    else if (color_kind == COLOR_RENDERBUFFER)
        color_renderbuffer = attach_renderbuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8, width, height, samples);
    // Depth gets the same sample count as colour, as completeness requires of all attachments.
    if (with_depth)
        depth_renderbuffer =
            attach_renderbuffer(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT, width, height, samples);
    const GLenum draw_buffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &draw_buffer);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Unbound whatever the status, so the window's frame buffer is bound after create() in every
    // case.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) release();
    return complete;
}

void gl_frame_buffer::release() {
    // Names are zeroed even when the deletes are skipped, so the record never keeps a name it no
    // longer owns.
    if (gl_context_is_current()) {
        if (color_texture) glDeleteTextures(1, &color_texture);
        if (color_renderbuffer) glDeleteRenderbuffers(1, &color_renderbuffer);
        if (depth_renderbuffer) glDeleteRenderbuffers(1, &depth_renderbuffer);
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    }
    color_texture = 0;
    color_renderbuffer = 0;
    depth_renderbuffer = 0;
    framebuffer = 0;
}

void gl_frame_buffer::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}
void gl_frame_buffer::bind_read() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
}
void gl_frame_buffer::bind_draw() const {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
}
void gl_frame_buffer::unbind() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
void gl_frame_buffer::unbind_read() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}
void gl_frame_buffer::unbind_draw() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

void gl_frame_buffer::bind_texture() const {
    // The target follows multisampled, so the texture is bound where attach_color_texture made it.
    if (color_texture) glBindTexture(texture_target(multisampled), color_texture);
}

void gl_frame_buffer::unbind_texture() const {
    glBindTexture(texture_target(multisampled), 0);
}

void read_buffer_region(image& im, unsigned buffer, int x, int y, int width, int height) {
    glReadBuffer(buffer);
    read_frame_buffer(im, x, y, width, height);
    // The read buffer is GL_BACK afterwards whatever was selected before the call.
    glReadBuffer(GL_BACK);
}

void read_buffer_viewport(image& im, unsigned buffer) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // glGetIntegerv returns the viewport as x, y, width, height, the order read_buffer_region
    // takes.
    read_buffer_region(im, buffer, viewport[0], viewport[1], viewport[2], viewport[3]);
}
