/*
 * GL tests of gl_frame_buffer, run in the gl_test fixture's context. They cover creation with a
 * texture or renderbuffer colour attachment and optional depth and multisampling, and clearing,
 * reading back and sampling the result. They also check that release, re-creation and moves keep
 * exactly one live set of GL names. Further tests cover refusal of incomplete or empty targets,
 * region reads that reselect GL_BACK afterwards, and destruction without a current context leaving
 * the objects in place.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "gfx/frame_buffer.h"
#include "support/gl_test_context.h"

namespace {

using FrameBuffer = gl_test;

// Each non-zero name must still be known to GL. A zero name means the object was not created and
// is skipped.
bool names_alive(const gl_frame_buffer& fb) {
    return (!fb.framebuffer || glIsFramebuffer(fb.framebuffer)) &&
           (!fb.color_renderbuffer || glIsRenderbuffer(fb.color_renderbuffer)) &&
           (!fb.depth_renderbuffer || glIsRenderbuffer(fb.depth_renderbuffer)) &&
           (!fb.color_texture || glIsTexture(fb.color_texture));
}

TEST_F(FrameBuffer, ClearColourDrawnIntoEitherColourKindReadsBack) {
    for (int kind : {COLOR_TEXTURE, COLOR_RENDERBUFFER}) {
        gl_frame_buffer fb;
        ASSERT_TRUE(fb.create(kind, 40, 30, true, false)) << kind;
        EXPECT_EQ(fb.width, 40);
        EXPECT_EQ(fb.height, 30);
        EXPECT_EQ(fb.color_texture != 0, kind == COLOR_TEXTURE);
        EXPECT_EQ(fb.color_renderbuffer != 0, kind == COLOR_RENDERBUFFER);
        EXPECT_NE(fb.depth_renderbuffer, 0u);
        // create must leave both the framebuffer and the 2D texture bindings at 0.
        EXPECT_EQ(gl_integer(GL_FRAMEBUFFER_BINDING), 0);
        EXPECT_EQ(gl_integer(GL_TEXTURE_BINDING_2D), 0);

        fb.bind();
        glViewport(0, 0, 40, 30);
        // The clear colour reads back as 0.25 * 255 rounded to 64, then 128 and 255.
        clear_to(0.25f, 0.5f, 1.0f, 1.0f);
        image im;
        // Only the channel count of 4 matters here, since read_buffer_region resizes the image to
        // the region.
        im.resize(0, 0, 4);
        read_buffer_region(im, GL_COLOR_ATTACHMENT0, 0, 0, 40, 30);
        ASSERT_EQ(im.width, 40);
        ASSERT_EQ(im.height, 30);
        // The first and last pixels cover both corners of the 40 by 30 region.
        for (int i : {0, 40 * 30 - 1}) {
            const unsigned char* p = im.data + 4 * i;
            EXPECT_EQ((rgba{p[0], p[1], p[2], p[3]}), (rgba{64, 128, 255, 255})) << kind;
        }
        fb.unbind();
    }
    glGetError();  // selecting GL_BACK while a frame buffer object was bound is refused
}

TEST_F(FrameBuffer, ATextureTargetIsSampledByLaterDrawing) {
    gl_frame_buffer source;
    ASSERT_TRUE(source.create(COLOR_TEXTURE, 8, 8, false, false));
    source.bind();
    glViewport(0, 0, 8, 8);
    clear_to(1, 0, 0, 1);
    source.unbind();

    // The 8 by 8 red texture is drawn over a full-screen quad into a 16 by 16 target, so the
    // middle pixel must come out red.
    draw_offscreen(16, 16);
    clear_to(0, 0, 0, 1);
    glEnable(GL_TEXTURE_2D);
    source.bind_texture();
    EXPECT_EQ(GLuint(gl_integer(GL_TEXTURE_BINDING_2D)), source.color_texture);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    source.unbind_texture();
    EXPECT_EQ(gl_integer(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_EQ(pixel_at(8, 8), (rgba{255, 0, 0, 255}));
}

TEST_F(FrameBuffer, ReleaseAndRecreateKeepExactlyOneSetOfObjects) {
    gl_frame_buffer fb;
    // Releasing a buffer that was never created, even twice, must do nothing.
    fb.release();
    fb.release();
    ASSERT_TRUE(fb.create(COLOR_TEXTURE, 16, 16, true, false));
    const GLuint old_framebuffer = fb.framebuffer, old_texture = fb.color_texture,
                 old_depth = fb.depth_renderbuffer;
    // Re-creating must first delete every old name. Without depth this time, depth_renderbuffer
    // stays 0.
    ASSERT_TRUE(fb.create(COLOR_RENDERBUFFER, 16, 16, false, false));
    EXPECT_FALSE(glIsFramebuffer(old_framebuffer));
    EXPECT_FALSE(glIsTexture(old_texture));
    EXPECT_FALSE(glIsRenderbuffer(old_depth));
    EXPECT_TRUE(names_alive(fb));
    EXPECT_EQ(fb.depth_renderbuffer, 0u);
    const GLuint framebuffer = fb.framebuffer, colour = fb.color_renderbuffer;
    // release zeroes the names, so a further release finds nothing to delete.
    fb.release();
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    EXPECT_FALSE(glIsRenderbuffer(colour));
    EXPECT_EQ(fb.framebuffer, 0u);
    EXPECT_EQ(fb.color_renderbuffer, 0u);
    fb.release();
}

TEST_F(FrameBuffer, MovingHandsTheObjectsOverOnce) {
    std::vector<gl_frame_buffer> buffers;
    for (int i = 0; i < 5; ++i) {
        gl_frame_buffer fb;
        ASSERT_TRUE(fb.create(COLOR_TEXTURE, 8, 8, true, false));
        // The moved-from buffer is left with name 0, and vector growth moves the earlier buffers
        // again, yet every set of names must stay alive.
        buffers.push_back(std::move(fb));
        EXPECT_EQ(fb.framebuffer, 0u);
    }
    for (const gl_frame_buffer& fb : buffers) EXPECT_TRUE(names_alive(fb));
    gl_frame_buffer moved = std::move(buffers[0]);
    // Clearing the vector destroys the emptied buffers[0] along with the rest, and that must not
    // delete the names that moved.
    buffers.clear();
    EXPECT_TRUE(glIsFramebuffer(moved.framebuffer));
    EXPECT_TRUE(glIsTexture(moved.color_texture));
}

TEST_F(FrameBuffer, NoColourKindStillHasOneDrawBuffer) {
    gl_frame_buffer fb;
    // Kind 2 creates no colour object, but with depth the target is still complete and draws to
    // attachment 0 alone.
    ASSERT_TRUE(fb.create(2, 16, 16, true, false));
    EXPECT_EQ(fb.color_texture, 0u);
    EXPECT_EQ(fb.color_renderbuffer, 0u);
    fb.bind();
    EXPECT_EQ(gl_integer(GL_DRAW_BUFFER0), GL_COLOR_ATTACHMENT0);
    EXPECT_EQ(gl_integer(GL_DRAW_BUFFER1), GL_NONE);
    fb.unbind();
    // Neither colour nor depth: nothing to draw into.
    EXPECT_FALSE(fb.create(2, 16, 16, false, false));
    EXPECT_EQ(fb.framebuffer, 0u);
}

TEST_F(FrameBuffer, AnIncompleteTargetIsReleasedAndReported) {
    // check_fbo_support fills max_framebuffer_size, so one pixel wider than the maximum must be
    // refused.
    check_fbo_support();
    ASSERT_GT(max_framebuffer_size.width, 0);
    const int too_wide = max_framebuffer_size.width + 1;
    for (int kind : {COLOR_TEXTURE, COLOR_RENDERBUFFER}) {
        gl_frame_buffer fb;
        EXPECT_FALSE(fb.create(kind, too_wide, 4, true, false)) << kind;
        // A refused target must have all four names at 0, with nothing left behind.
        EXPECT_EQ(fb.framebuffer, 0u);
        EXPECT_EQ(fb.color_texture, 0u);
        EXPECT_EQ(fb.color_renderbuffer, 0u);
        EXPECT_EQ(fb.depth_renderbuffer, 0u);
        EXPECT_FALSE(fb.create(kind, 0, 4, false, false)) << kind;
    }
    // The refused creations leave GL errors, which are drained so that later checks start clean.
    while (glGetError() != GL_NO_ERROR) {
    }
    EXPECT_EQ(gl_integer(GL_FRAMEBUFFER_BINDING), 0);
}

TEST_F(FrameBuffer, MultisampledTargetResolvesToTheClearColour) {
    for (int kind : {COLOR_TEXTURE, COLOR_RENDERBUFFER}) {
        gl_frame_buffer fb;
        // A multisampled target cannot be read directly, so its contents are blitted into a
        // single-sampled renderbuffer, which resolves the samples.
        ASSERT_TRUE(fb.create(kind, 16, 16, true, true)) << kind;
        EXPECT_TRUE(fb.multisampled);
        fb.bind();
        glViewport(0, 0, 16, 16);
        clear_to(0, 1, 0, 1);
        fb.unbind();

        gl_frame_buffer resolved;
        ASSERT_TRUE(resolved.create(COLOR_RENDERBUFFER, 16, 16, false, false));
        fb.bind_read();
        resolved.bind_draw();
        glBlitFramebuffer(0, 0, 16, 16, 0, 0, 16, 16, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        resolved.bind();
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        EXPECT_EQ(pixel_at(3, 3), (rgba{0, 255, 0, 255})) << kind;
        // unbind is called without an object, so it is usable as a static call.
        gl_frame_buffer::unbind();
    }
}

TEST_F(FrameBuffer, ARegionReadSelectsTheBackBufferAfterwards) {
    glReadBuffer(GL_FRONT);
    image im;
    im.resize(0, 0, 3);
    // The front buffer was selected and requested, yet GL_BACK must be selected again after the
    // read.
    read_buffer_region(im, GL_FRONT, 0, 0, 4, 4);
    EXPECT_EQ(im.width, 4);
    EXPECT_EQ(gl_integer(GL_READ_BUFFER), GL_BACK);
    glViewport(1, 2, 5, 6);
    // read_buffer_viewport takes its region from the 5 by 6 viewport.
    read_buffer_viewport(im, GL_FRONT);
    EXPECT_EQ(im.width, 5);
    EXPECT_EQ(im.height, 6);
    EXPECT_EQ(gl_integer(GL_READ_BUFFER), GL_BACK);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FrameBuffer, ReleasedWithoutAContextTheObjectsAreLeftAlone) {
    gl_frame_buffer* fb = new gl_frame_buffer;
    ASSERT_TRUE(fb->create(COLOR_TEXTURE, 8, 8, true, false));
    const GLuint framebuffer = fb->framebuffer;
    // With no current context, deleting the buffer must leave its GL objects alone, so the
    // framebuffer still exists once the context is current again.
    release_gl_current();
    delete fb;
    ASSERT_TRUE(make_gl_current(gl_test_window(), context));
    EXPECT_TRUE(glIsFramebuffer(framebuffer));
}

}  // namespace
