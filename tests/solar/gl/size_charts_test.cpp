// The three size charts drawn into an off-screen target from the real body tables (the planets with
// Saturn's ring, two of the eight minor bodies of the second chart): each renders without a GL error,
// and a title without a UI text is drawn as its key.
#include "solar/size_charts.h"

#include <gtest/gtest.h>

#include <string_view>

#include "core/body_rotation_table.h"
#include "core/planet_records.h"
#include "core/small_body_records.h"
#include "core/special_small_bodies.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "gfx/gl_font.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/label.h"
#include "gfx/texture_cache.h"
#include "gfx/ui_strings.h"
#include "platform/system.h"
#include "script/object_table.h"
#include "solar/particle_ring.h"
#include "solar/planets.h"
#include "support/gl_test_context.h"
#include "support/loaded_bodies.h"

namespace {

constexpr int SIDE = 96;

// A minor body linked to its built-in shape row, as the loading links it.
void add_small_body(std::string_view key) {
    small_object body;
    body.key = key;
    const auto rows = special_small_bodies();
    for (size_t i = 0; i < rows.size(); ++i)
        if (key == rows[i].key) body.builtin_row = int(i);
    small_objects.append(body, body.key);
}

class SizeChartDrawing : public gl_test {
  protected:
    const vector_map<small_object> saved_small_objects = small_objects;
    kvl_draw_struct context;

    void SetUp() override {
        gl_test::SetUp();
        global_texture_cache = {};
        set_directory(global_texture_cache.directory, std::string(KVL_FIXTURES_DIR) + "/solar/textures");
        clear_loaded_planets();
        load_planets();
        small_objects.clear();
        add_small_body("MP_136199");
        add_small_body("MP_136472");
        glyph_font.textures.clear();
        set_font_bitmap_size(1024, 64);
        ASSERT_TRUE(init_freetype());
        ASSERT_TRUE(reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0));
        draw_offscreen(SIDE, SIDE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1.6, 1.6, -1.6, 1.6, 1, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        context.render_camera.orientation = {1, 0, 0, 0};
        clear_ui_strings();
    }
    void TearDown() override {
        clear_ui_strings();
        small_objects = saved_small_objects;
        clear_loaded_planets();
        global_texture_cache = {};
        gl_test::TearDown();
    }

    // Lit pixels in the band of the stars chart's title: above the captions, across the middle.
    static int title_pixels() {
        const image im = read_rgba(0, 0, SIDE, SIDE);
        int lit = 0;
        for (int y = int(SIDE * 0.64); y < int(SIDE * 0.8); ++y)
            for (int x = SIDE / 5; x < SIDE * 4 / 5; ++x) lit += im.data[(y * SIDE + x) * 4] > 64;
        return lit;
    }
};

TEST_F(SizeChartDrawing, EachChartRendersWithoutGlErrors) {
    for (const int n : {0, 1, 2}) {
        SCOPED_TRACE(n);
        clear_to(0, 0, 0, 1);
        draw_3d_chart(context, n);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_GT(coloured_pixels(SIDE, SIDE), 50);
        EXPECT_EQ(gl_integer(GL_LIGHTING), GL_FALSE) << "lighting left off";
    }
    clear_to(0, 0, 0, 1);
    draw_3d_chart(context, 3);
    EXPECT_EQ(coloured_pixels(SIDE, SIDE), 0) << "no fourth chart";
}

TEST_F(SizeChartDrawing, MissingTitleTextShowsTheKey) {
    clear_to(0, 0, 0, 1);
    draw_chart_stars(context);
    const int with_key = title_pixels();
    set_ui_text("3DCHART_STARS_TITLE", " ");
    clear_to(0, 0, 0, 1);
    draw_chart_stars(context);
    const int blank = title_pixels();
    EXPECT_GT(with_key, 20);
    EXPECT_EQ(blank, 0);
}

}  // namespace
