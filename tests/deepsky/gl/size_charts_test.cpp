// The three size charts drawn into an off-screen target with body tables of the test's own: each
// renders without a GL error, and a title without a UI text is drawn as its key.
#include "deepsky/size_charts.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/seam.h"
#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "gfx/gl_font.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/ui_strings.h"
#include "platform/system.h"
#include "support/gl_test_context.h"

namespace {

constexpr int SIDE = 96;

std::array<vector3<float>, CHART_RING_RADII* CHART_RING_ANGLES> ring_vertices = [] {
    std::array<vector3<float>, CHART_RING_RADII * CHART_RING_ANGLES> v{};
    for (int k = 0; k < CHART_RING_RADII; ++k)
        for (int j = 0; j < CHART_RING_ANGLES; ++j) {
            const float r = 1.2f + k * 0.03f, a = float(j) * 2 * 3.14159265f / 180;
            v[size_t(k * CHART_RING_ANGLES + j)] = {r * std::cos(a), r * std::sin(a), 0};
        }
    return v;
}();
std::array<float, CHART_RING_RADII> ring_tex{};

bool fake_planet(int i, chart_planet& p) {
    const double radii[9] = {2440, 6052, 6378, 3396, 71492, 60268, 25559, 24764, 1188};
    if (i < 0 || i > 8) return false;
    p.key = "PLANET_" + std::to_string(i);
    p.radius = radii[i];
    p.flattening = i == 5 ? 0.1 : 0;
    p.has_ring = i == 5;
    p.ring = {2.1f, ring_vertices.data(), ring_tex.data(), 0};
    return true;
}

// Of the eight bodies of the second chart only two are in this table.
int fake_find(const std::string& key) {
    return key == "MP_136199" ? 0 : key == "MP_136472" ? 1 : -1;
}

vector3<double> fake_radii(int index) {
    return index == 0 ? vector3<double>{1163, 1163, 1163} : vector3<double>{715, 715, 700};
}

class SizeChartDrawing : public gl_test {
  protected:
    seam_guard<chart_services> guard{chart_calls};
    kvl_draw_struct context;

    void SetUp() override {
        gl_test::SetUp();
        // No minor-body material rows and no cloud texture: the plain lit spheres.
        chart_calls = {fake_planet, fake_find, fake_radii, [](int) {}, [] { return 0u; }};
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
    int lit_pixels() const {
        const image im = read_rgba(0, 0, SIDE, SIDE);
        int lit = 0;
        for (int i = 0; i < SIDE * SIDE; ++i)
            lit += im.data[i * 4] + im.data[i * 4 + 1] + im.data[i * 4 + 2] > 0;
        return lit;
    }
};

TEST_F(SizeChartDrawing, EachChartRendersWithoutGlErrors) {
    for (const int n : {0, 1, 2}) {
        SCOPED_TRACE(n);
        clear_to(0, 0, 0, 1);
        draw_3d_chart(context, n);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_GT(lit_pixels(), 50);
        EXPECT_EQ(gl_integer(GL_LIGHTING), GL_FALSE) << "lighting left off";
    }
    clear_to(0, 0, 0, 1);
    draw_3d_chart(context, 3);
    EXPECT_EQ(lit_pixels(), 0) << "no fourth chart";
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
