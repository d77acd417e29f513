#pragma once
// The GL tests of the words laid over a view: a black target seen through the default local camera,
// the label font loaded afresh with its pages to be drawn again in this test's context.
#include <gtest/gtest.h>

#include "gfx/gl_font.h"
#include "gfx/kvl_draw_struct.h"
#include "support/gl_test_context.h"
#include "support/overlay_view.h"

class overlay_gl_test : public gl_test {
  protected:
    kvl_draw_struct draw;

    void set_up_overlay_view(int side) {
        draw_offscreen(side, side);
        clear_to(0, 0, 0, 1);
        ASSERT_TRUE(load_label_fonts({"DejaVuSans.ttf"}));
        glyph_font.textures.clear();
        draw = default_camera_view(side, side);
        draw.aspect = 1;
    }
};
