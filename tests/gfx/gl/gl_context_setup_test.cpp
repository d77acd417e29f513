/*
 * Tests setting up the GL context on the gl_test fixture's window. It covers making and deleting
 * the main context, switching a context current and releasing it, and sending vsync through a
 * replaceable swap-interval function. The first test deletes the main context, so it ends by
 * making the fixture's context current again for the tests that follow.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

#include "gfx/gl_context_setup.h"
#include "gfx/gl_window_helpers.h"
#include "support/gl_test_context.h"

namespace {

using GlContextSetup = gl_test;

TEST_F(GlContextSetup, TheMainContextIsMadeOnAGlWindowAndDeletedOnce) {
    ASSERT_EQ(main_gl_context, nullptr);
    ASSERT_TRUE(choose_default_pixel_format(main_gl_context, gl_test_window()));
    ASSERT_NE(main_gl_context, nullptr);
    EXPECT_TRUE(gl_context_is_current());
    delete_main_gl_context();
    EXPECT_EQ(main_gl_context, nullptr);
    EXPECT_FALSE(gl_context_is_current());
    // A second delete, with the main context already null, must pass without failing.
    delete_main_gl_context();

    window_params plain;
    plain.visible = false;
    plain.opengl = false;
    plain.rect = {0, 0, 8, 8};
    const window_handle window = create_window(plain, nullptr);
    ASSERT_NE(window, nullptr);
    gl_context_handle none = context;
    // A window made without OpenGL gets no pixel format. The handle passed in, which starts as the
    // fixture's context, comes back set to null.
    EXPECT_FALSE(choose_default_pixel_format(none, window));
    EXPECT_EQ(none, nullptr);
    destroy_window(window);
    // After the delete nothing is current, so the fixture's context is made current again here.
    ASSERT_TRUE(make_gl_current(gl_test_window(), context));
}

TEST_F(GlContextSetup, MakeContextCurrentSwitchesOnAndOff) {
    // A null context fails and leaves the current context in place, while a null window releases
    // it.
    EXPECT_FALSE(make_context_current(nullptr, gl_test_window()));
    EXPECT_TRUE(gl_context_is_current());
    EXPECT_TRUE(make_context_current(context, nullptr));
    EXPECT_FALSE(gl_context_is_current());
    EXPECT_TRUE(make_context_current(context, gl_test_window()));
    EXPECT_TRUE(gl_context_is_current());
}

// Every interval passed to the swap-interval function, in call order.
std::vector<int> intervals_set;
bool record_interval(int interval) {
    intervals_set.push_back(interval);
    return true;
}

// The third set_vsync runs with no swap-interval function and records nothing, so only 1 and then
// 0 appear.
TEST_F(GlContextSetup, VsyncGoesThroughTheSwapIntervalWhenTheDriverOffersIt) {
    const swap_interval_function driver = swap_interval_fn;
    swap_interval_fn = record_interval;
    set_vsync(true);
    set_vsync(false);
    swap_interval_fn = nullptr;
    set_vsync(true);
    swap_interval_fn = driver;
    EXPECT_EQ(intervals_set, (std::vector<int>{1, 0}));
}

}  // namespace
