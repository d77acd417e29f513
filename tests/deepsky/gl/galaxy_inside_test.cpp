// What the space view draws inside the Galaxy, read back from an off-screen target: the band darkens
// what lies behind by its transmittance and adds its emission, and draws nothing without a sample in
// view; the lensing displaces the picture near the black hole and covers the hole black; the S-star
// sprite, the maser marker and the cluster glow land at their projected pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "core/galactic_center_position.h"
#include "core/kvl_object.h"
#include "core/maser_source_records.h"
#include "core/s_star_records.h"
#include "deepsky/black_hole_lensing.h"
#include "deepsky/galactic_center.h"
#include "deepsky/galaxy_model.h"
#include "deepsky/globular_cluster_drawing.h"
#include "deepsky/globular_clusters.h"
#include "deepsky/maser_sources.h"
#include "deepsky/milky_way_inside.h"
#include "deepsky/s_star_drawing.h"
#include "deepsky/star_sprites.h"
#include "formats/settings.h"
#include "gfx/gl_resources.h"
#include "gfx/kvl_draw_struct.h"
#include "support/gl_test_context.h"

namespace {

constexpr int SIDE = 128;

class GalaxyInside : public gl_test {
  protected:
    // The cluster's glow is scattered random points: one of them, not the centre itself, is lit for sure.
    static int brightest_near(const vector2<int>& p, int reach) {
        int best = 0;
        for (int y = p.y - reach; y <= p.y + reach; ++y)
            for (int x = p.x - reach; x <= p.x + reach; ++x) {
                const rgba c = pixel_at(x, y);
                best = std::max(best, c.r + c.g + c.b);
            }
        return best;
    }

    kvl_draw_struct view;
    double scale = 1;  // GL units per parsec

    void SetUp() override {
        gl_test::SetUp();
        draw_offscreen(SIDE, SIDE);
        view.render_camera.near_frustum = frustum(-1, 1, -1, 1, 1, 1000);
        view.render_camera.far_frustum = view.render_camera.near_frustum;
        view.use_near_planes = true;
        view.pixel_size = 2.0f / SIDE;
        global_settings.configuration.screen_z = 217.3f;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1, 1, -1, 1, 1, 1000);
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_DEPTH_TEST);
    }
    void TearDown() override {
        free_galaxy_sky_mesh();
        gl_test::TearDown();
    }
    // The eye at `eye` looking along `forward` (scene frame) with `up`; one parsec is `gl_scale` units.
    void look(const vector3<double>& eye, const vector3<double>& forward, const vector3<double>& up,
              double gl_scale) {
        scale = gl_scale;
        const vector3<double> f = forward.normalized(), r = cross(f, up).normalized(), u = cross(r, f);
        view.eye_position = eye;
        view.origin_distance = eye.norm();
        view.world_to_gl = gl_scale;
        view.world_to_eye = matrix3<double>::from_rows(r * gl_scale, u * gl_scale, -f * gl_scale);
        view.eye_to_world = matrix3<double>::from_rows(r, u, -f).transposed();
        for (double& e : view.eye_to_world.m) e /= gl_scale;
        view.camera_right = {float(r.x), float(r.y), float(r.z)};
        view.camera_up = {float(u.x), float(u.y), float(u.z)};
        const matrix3<double>& m = view.world_to_eye;
        const double mv[16] = {m(0, 0), m(1, 0), m(2, 0), 0, m(0, 1), m(1, 1), m(2, 1), 0,
                               m(0, 2), m(1, 2), m(2, 2), 0, 0,       0,       0,       1};
        glLoadMatrixd(mv);
    }
    // The pixel of a point relative to the eye.
    vector2<int> pixel_of(const vector3<double>& offset) const {
        const vector3<double> e = view.world_to_eye * offset;
        return {int((e.x / -e.z + 1) / 2 * SIDE), int((e.y / -e.z + 1) / 2 * SIDE)};
    }
    kvl_object entry(int kind, int index, const vector3<double>& offset, double size = 0) const {
        kvl_object e(kind, index, 0, 1);
        e.offset = offset;
        e.pull_in = 1;
        e.size = size;
        e.fade = 1;
        return e;
    }
    void draw_galaxy() {
        clear_milky_way_drawn_flag();
        draw_milky_way_inside(
            view, 0, entry(OBJECT_OUR_GALAXY, 0, galactic_center_position() - view.eye_position), true);
    }
    std::vector<rgba> frame() const {
        std::vector<rgba> out;
        for (int y = 4; y < SIDE; y += 8)
            for (int x = 4; x < SIDE; x += 8) out.push_back(pixel_at(x, y));
        return out;
    }
};

TEST_F(GalaxyInside, BandDarkensByItsTransmittanceAndAddsItsEmission) {
    // 3000 pc from the Sun on the far side from the centre, looking at the centre along the plane.
    const vector3<double> centre = galactic_center_position();
    const vector3<double> toward = centre.normalized();
    const vector3<double> north = MAT_GAL_TO_ECL * vector3<double>{0, 0, 1};
    look(-toward * 3000.0, toward, north, 1);
    clear_to(1, 1, 1, 1);
    draw_galaxy();
    const std::vector<rgba> on_white = frame();
    clear_to(0.5f, 0.5f, 0.5f, 1);
    draw_galaxy();
    const std::vector<rgba> on_grey = frame();
    int darkened = 0, lit = 0;
    for (size_t k = 0; k < on_white.size(); ++k) {
        // white = T + E and grey = T / 2 + E per channel (blending in bytes: a few counts of rounding).
        const int t = 2 * (on_white[k].r - on_grey[k].r), e = 2 * on_grey[k].r - on_white[k].r;
        EXPECT_GE(t, -6) << k;
        EXPECT_LE(t, 255 + 6) << k;
        EXPECT_GE(e, -6) << k;
        darkened += t < 230;
        lit += e > 10;
    }
    EXPECT_GT(darkened, 0);
    EXPECT_GT(lit, 0);
}

TEST_F(GalaxyInside, NoSampleInViewLeavesTheFrameAsItWas) {
    // Far outside, looking away from the Galaxy.
    const vector3<double> out = galactic_center_position() + vector3<double>{0, 0, 300000};
    look(out, {0, 0, 1}, {0, 1, 0}, 1);
    clear_to(0.2f, 0.4f, 0.6f, 1);
    const std::vector<rgba> before = frame();
    draw_galaxy();
    EXPECT_EQ(frame(), before);
}

void draw_checkerboard() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBegin(GL_QUADS);
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            const float v = (i + j) % 2 ? 1.0f : 0.3f;
            glColor3f(v, v, v);
            const float x = -1 + j / 8.0f, y = -1 + i / 8.0f;
            glVertex2f(x, y);
            glVertex2f(x + 0.125f, y);
            glVertex2f(x + 0.125f, y + 0.125f);
            glVertex2f(x, y + 0.125f);
        }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

TEST_F(GalaxyInside, LensingDisplacesThePictureAroundABlackSphere) {
    ref_angles = deflection_table{};
    const vector3<double> centre = galactic_center_position();
    // 10^-5 pc in front of the hole: its black sphere spans about 0.23 rad.
    look(centre + vector3<double>{0, 0, 1e-5}, {0, 0, -1}, {0, 1, 0}, 1e6);
    draw_checkerboard();
    const std::vector<rgba> before = frame();
    draw_black_hole_lensing(view, 0, entry(OBJECT_GALACTIC_CENTER, 0, centre - view.eye_position), true);
    const vector2<int> hole = pixel_of(centre - view.eye_position);
    EXPECT_EQ(pixel_at(hole.x, hole.y), (rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel_at(hole.x + 5, hole.y + 3), (rgba{0, 0, 0, 255}));
    const std::vector<rgba> after = frame();
    int changed = 0;
    for (size_t k = 0; k < after.size(); ++k) changed += !(after[k] == before[k]);
    EXPECT_GT(changed, 20);
    // Far from the hole the picture barely moves: the corners keep their squares.
    EXPECT_EQ(after.front(), before.front());
    EXPECT_EQ(after.back(), before.back());
}

TEST_F(GalaxyInside, LensingAtTheEyeDrawsNothing) {
    const vector3<double> centre = galactic_center_position();
    look(centre, {0, 0, -1}, {0, 1, 0}, 1e6);
    draw_checkerboard();
    const std::vector<rgba> before = frame();
    draw_black_hole_lensing(view, 0, entry(OBJECT_GALACTIC_CENTER, 0, {}), true);
    EXPECT_EQ(frame(), before);
}

int brightness(const rgba& c) {
    return c.r + c.g + c.b;
}

TEST_F(GalaxyInside, SpriteMarkerAndGlowAtTheirPixels) {
    init_s_star_sprite_texture();
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &marker_texture);
    glBindTexture(GL_TEXTURE_2D, marker_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    look({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 1);

    s_stars.assign(1, S_star{});
    s_stars[0].color_class = 8;
    keso_objects.assign(1, KESO_OBJ{});
    globular_clusters.assign(1, globular_cluster{});
    globular_clusters[0].radius = 0.2f;
    globular_clusters[0].position = {0, 0, -10};
    cluster_member_offsets.clear();
    generate_cluster_star_offsets();
    init_dust_transmittance_tables();
    view.view_scale = 20000;

    const struct {
        const char* what;
        int kind;
        vector3<double> at;
    } cases[] = {{"S star", OBJECT_S_STAR, {-3, 2, -10}},
                 {"maser", OBJECT_MASER_SOURCE, {3, -2, -10}},
                 {"cluster", OBJECT_GLOBULAR_CLUSTER, {3, 3, -10}}};
    for (const auto& c : cases) {
        clear_to(0, 0, 0, 1);
        const kvl_object e = entry(c.kind, 0, c.at, 0.3);
        if (c.kind == OBJECT_S_STAR) draw_s_star(view, 0, e, true);
        if (c.kind == OBJECT_MASER_SOURCE) draw_keso_objects(view, 0, e, true);
        if (c.kind == OBJECT_GLOBULAR_CLUSTER) draw_globular_cluster(view, 0, e, true);
        const vector2<int> p = pixel_of(c.at);
        EXPECT_GT(brightest_near(p, 3), 60) << c.what;
        const vector2<int> away = pixel_of(-c.at * 1.0 + vector3<double>{0, 0, 2 * c.at.z});
        EXPECT_EQ(brightness(pixel_at(away.x, away.y)), 0) << c.what;
    }
    s_stars.clear();
    keso_objects.clear();
    globular_clusters.clear();
    cluster_member_offsets.clear();
    glDeleteTextures(1, &marker_texture);
    marker_texture = 0;
}

}  // namespace
