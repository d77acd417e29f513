/*
 * Checks the GL context the platform layer makes for a window: its profile and buffer formats,
 * that a cleared colour reads back, that releasing leaves nothing current, that showing pixels in
 * a second window leaves the context current, and that GL work from another thread runs on the
 * main thread. The fixture makes a 64×48 window and a context for it before each test and, after
 * it, releases the context, deletes it and destroys the window in that order. The thread test
 * depends on the main thread dispatching messages while the other thread waits, and the error test
 * shows that a window made without a GL pixel format, or already destroyed, gives no context.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/gl_context.h"
#include "platform/messages.h"
#include "platform/task_queue.h"
#include "platform/window.h"
#include "platform/window_pixels.h"

namespace {

// Hands every message to the default handling, so the windows behave normally with no program
// logic of their own.
intptr_t plain_procedure(window_handle window, const message& m) {
    return default_window_procedure(window, m);
}

// Reads the pixel at (20, 20), inside the 64×48 window, from the back buffer before any swap, so
// the value read is the colour just cleared.
std::array<int, 4> clear_and_read(float r, float g, float b) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glReadBuffer(GL_BACK);
    unsigned char pixel[4] = {};
    glReadPixels(20, 20, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// A tolerance of 1 absorbs rounding: 0.5 × 255 = 127.5 may come back as 127 or 128, and 0.25 × 255
// = 63.75 as 63 or 64.
void expect_near(const std::array<int, 4>& pixel, const std::array<int, 4>& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(pixel[i], expected[i], 1) << "channel " << i;
}

class GlContext : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ =
            create_window({"Kovalu", window_kind::framed, {0, 0, 64, 48}, false, true}, &plain_procedure);
        ASSERT_NE(window_, nullptr) << platform_error();
        context_ = create_gl_context(window_);
        ASSERT_NE(context_, nullptr) << platform_error();
    }
    // The context is released before it is deleted, and deleted before the window it was made for
    // goes away.
    void TearDown() override {
        release_gl_current();
        delete_gl_context(context_);
        destroy_window(window_);
    }

    window_handle window_ = nullptr;
    gl_context_handle context_ = nullptr;
};

TEST_F(GlContext, CompatibilityProfileWithDeepDepthAndNoStencil) {
    ASSERT_TRUE(make_gl_current(window_, context_));
    const gl_context_info info = current_gl_context_info();
    // The version is folded into one number, so 3.1 gives 31 and 4.6 gives 46, and anything below
    // 3.1 fails.
    EXPECT_GE(info.major_version * 10 + info.minor_version, 31);
    EXPECT_TRUE(info.compatibility_profile);
    EXPECT_TRUE(info.double_buffered);
    EXPECT_GE(info.depth_bits, 24);
    EXPECT_EQ(info.stencil_bits, 0);
    // Twenty-four colour bits are 8 each for red, green and blue.
    EXPECT_EQ(info.color_bits, 24);
    // Immediate mode and the fixed-function matrices work only in a compatibility context.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlContext, ClearedColourReadsBackAndReleaseLeavesNoContext) {
    ASSERT_TRUE(make_gl_current(window_, context_));
    expect_near(clear_and_read(1.0f, 0.5f, 0.25f), {255, 128, 64, 255});
    set_swap_interval(1);  // under Xvfb the driver may refuse; that is no error
    set_swap_interval(0);
    swap_gl_buffers(window_);
    release_gl_current();
    // Once released, the info reports major version 0, meaning no context is current.
    EXPECT_EQ(current_gl_context_info().major_version, 0);
    // The same context can be made current again after the release and a swap.
    ASSERT_TRUE(make_gl_current(window_, context_));
    expect_near(clear_and_read(0.0f, 1.0f, 0.0f), {0, 255, 0, 255});
}

// The splash shows its pixels while textures load behind it: the loading context stays current, so
// what was made before and after is in the one context that draws them.
TEST_F(GlContext, ShowingPixelsInAnotherWindowKeepsTheContextCurrent) {
    const window_handle splash =
        create_window({"Splash", window_kind::framed, {0, 0, 32, 16}, true, false}, &plain_procedure);
    ASSERT_NE(splash, nullptr) << platform_error();
    ASSERT_TRUE(make_gl_current(window_, context_));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char texel[4] = {1, 2, 3, 4};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // Three bytes per pixel for 32 × 16 pixels, with rows 3 × 32 = 96 bytes apart.
    std::array<uint8_t, 3 * 32 * 16> bgr{};
    show_window_pixels(splash, bgr.data(), 32, 16, 3 * 32);
    GLint width = 0;
    // The texture made before the pixels were shown is still found with width 1, so the context
    // current before show_window_pixels is still current after it.
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 1);
    glDeleteTextures(1, &texture);
    destroy_window(splash);
}

// Other threads never touch GL: they post the work to the main thread and wait for it.
TEST_F(GlContext, GlWorkPostedFromAnotherThreadRunsOnTheMainThread) {
    // Nothing is current on the main thread until the posted work makes the context current
    // itself.
    release_gl_current();
    std::atomic<bool> finished{false};
    std::array<int, 4> pixel{};
    bool on_main = false;
    std::thread other([&] {
        run_on_main_thread([&] {
            on_main = is_main_thread();
            make_gl_current(window_, context_);
            pixel = clear_and_read(0.0f, 0.0f, 1.0f);
            release_gl_current();
        });
        finished = true;
    });
    message m;
    // The test keeps dispatching messages until the other thread reports it is done, since the
    // posted work reaches the main thread through this loop.
    while (!finished)
        while (peek_message(m)) dispatch_message(m);
    other.join();
    EXPECT_TRUE(on_main);
    expect_near(pixel, {0, 0, 255, 255});
}

TEST(GlContextErrors, WindowWithoutPixelFormatOrGoneGivesNoContext) {
    window_handle plain =
        create_window({"Kovalu", window_kind::framed, {0, 0, 32, 32}, false, false}, &plain_procedure);
    ASSERT_NE(plain, nullptr) << platform_error();
    // A window made without a GL pixel format gives no context, and platform_error names the
    // missing pixel format.
    EXPECT_EQ(create_gl_context(plain), nullptr);
    EXPECT_NE(platform_error().find("GL pixel format"), std::string::npos) << platform_error();
    destroy_window(plain);
    // The handle still holds the destroyed window's value, and creating a context for it again
    // gives null.
    EXPECT_EQ(create_gl_context(plain), nullptr);
}

}  // namespace
