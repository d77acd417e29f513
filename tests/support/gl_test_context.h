#pragma once
// The context every GL test runs in: a hidden window with the program's pixel format, a fresh GL
// context on it per test (so that no state leaks from one test into the next) with the extension
// loader started, an off-screen target to draw into, and read-back of what was drawn.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "core/matrix3.h"
#include "gfx/frame_buffer.h"
#include "gfx/gl_context_setup.h"
#include "gfx/image.h"
#include "gfx/read_frame_buffer.h"
#include "platform/gl_context.h"
#include "platform/window.h"

struct rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline GLint gl_integer(GLenum what) {
    GLint value = 0;
    glGetIntegerv(what, &value);
    return value;
}

// One hidden window per test program, kept until it ends.
inline window_handle gl_test_window() {
    static const window_handle window = [] {
        window_params params;
        params.title = "kovalu GL test";
        params.visible = false;
        params.rect = {0, 0, 64, 64};
        return create_window(params, nullptr);
    }();
    return window;
}

class gl_test : public ::testing::Test {
  protected:
    gl_context_handle context = nullptr;
    gl_frame_buffer target;

    void SetUp() override {
        const window_handle window = gl_test_window();
        ASSERT_NE(window, nullptr) << platform_error();
        context = create_gl_context(window);
        ASSERT_NE(context, nullptr) << platform_error();
        ASSERT_TRUE(make_gl_current(window, context));
        ASSERT_TRUE(init_gl_extensions());
    }

    void TearDown() override {
        target.release();
        release_gl_current();
        delete_gl_context(context);
    }

    // An RGBA renderbuffer target with depth, bound for drawing and reading, the viewport on it.
    void draw_offscreen(int width = 64, int height = 64) {
        ASSERT_TRUE(target.create(COLOR_RENDERBUFFER, width, height, true, false));
        target.bind();
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glViewport(0, 0, width, height);
    }

    // A side x side target cleared to black, seen through a square frustum `half` wide each way at
    // the near plane, the model-view the identity.
    void square_view(int side, double half, double near, double far) {
        draw_offscreen(side, side);
        clear_to(0, 0, 0, 1);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-half, half, -half, half, near, far);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // The model-view the rotation whose rows are the eye's right, up and backward axes in the scene.
    static void load_eye_rotation(const matrix3<double>& eye) {
        glMatrixMode(GL_MODELVIEW);
        double m[16] = {};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) m[4 * c + r] = eye(r, c);
        m[15] = 1;
        glLoadMatrixd(m);
    }

    // Pixels of the current read buffer, RGBA, rows bottom-up.
    static image read_rgba(int x, int y, int width, int height) {
        image im;
        im.channels = 4;
        read_frame_buffer(im, x, y, width, height);
        return im;
    }

    static rgba pixel_at(int x, int y) {
        const image im = read_rgba(x, y, 1, 1);
        return {im.data[0], im.data[1], im.data[2], im.data[3]};
    }

    // Pixels of the bottom-left width x height with any colour, whatever their alpha.
    static int coloured_pixels(int width, int height) {
        const image im = read_rgba(0, 0, width, height);
        int lit = 0;
        for (int i = 0; i < width * height; ++i)
            lit += im.data[i * 4] + im.data[i * 4 + 1] + im.data[i * 4 + 2] > 0;
        return lit;
    }

    static void clear_to(float r, float g, float b, float a) {
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};
