// The planet, ring, eclipse and glint drawing read back from an off-screen target.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/kvl_object.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/shader_programs.h"
#include "script/mode_check.h"
#include "script/switches.h"
#include "solar/particle_ring.h"
#include "support/gl_test_context.h"
#include "surface/earth_glint.h"
#include "surface/eclipse_shadows.h"
#include "surface/planet_shading.h"
#include "surface/ring_shading.h"
#include "surface/shadow_geometry.h"

namespace {

// Every view in this file renders into a 96 by 96 pixel target, so the window centre is pixel 48
// in both x and y.
constexpr int size = 96;

// Makes a 2 by 2 texture in a single colour and leaves it bound to GL_TEXTURE_2D. The texture has
// no mipmaps, so the minifying filter must be GL_NEAREST or GL_LINEAR for it to be complete and
// sample its colour. The caller owns the returned name and must delete it.
unsigned solid_texture(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const std::vector<unsigned char> texels = {r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

// Gives each test a 96-pixel off-screen target cleared to opaque black and a frustum half a unit
// wide at distance 1. Depth testing is off, so later drawing covers earlier drawing. Textures made
// through texture() are collected and deleted at teardown.
class ShadingGl : public gl_test {
  protected:
    std::vector<unsigned> textures;

    void SetUp() override {
        // Programs are released before setup and again at teardown, so each test that needs them
        // builds its own with build_programs().
        release_shader_programs();
        gl_test::SetUp();
        draw_offscreen(size, size);
        clear_to(0, 0, 0, 1);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 100);  // 53 degrees across
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
    }
    void TearDown() override {
        // Unbinding the program and deleting textures need a current context, so both are skipped
        // without one. The programs are released either way.
        if (gl_context_is_current()) {
            glUseProgram(0);
            glDeleteTextures(GLsizei(textures.size()), textures.data());
        }
        release_shader_programs();
        gl_test::TearDown();
    }

    void build_programs() {
        // These ring radii are the same ones the particle_ring in the ring-shadow test uses.
        init_ring_shader_mesh(1.2363f, 2.3294f);
        build_planet_programs();
        build_optional_programs();
    }
    // Alpha defaults to opaque. The name is recorded for deletion at teardown, and the texture is
    // left bound.
    unsigned texture(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) {
        textures.push_back(solid_texture(r, g, b, a));
        return textures.back();
    }
    // Returns the mean of the red, green and blue channels, from 0 to 255.
    static int grey(int x, int y) {
        const rgba p = pixel_at(x, y);
        return (p.r + p.g + p.b) / 3;
    }
    // Window pixel of an eye-space point under a symmetric projection `half` wide at distance 1.
    static void project(const vector3<double>& p, int& x, int& y, double half = 0.5) {
        // Example: p = (0.25, 0, -1) gives p.x/p.z = -0.25, then 1 + 0.5 = 1.5, times 48 is 72,
        // minus the half pixel is 71.5, which rounds to 72. Points right of centre or above it get
        // larger x or y. The eye-space z is negative in front of the eye, which is why the sign
        // flips.
        x = int(std::lround((1 - p.x / p.z / half) * size / 2 - 0.5));
        y = int(std::lround((1 - p.y / p.z / half) * size / 2 - 0.5));
    }
};

// glGetUniformLocation returns -1 for any name the linked program lacks or does not actively use.
// So each listed uniform must still affect its shader's output.
TEST_F(ShadingGl, EveryUniformSetHasALocation) {
    build_programs();
    const std::vector<std::string> common = {"MVP",  "az", "amb", "tex_u_shift", "bPlanetariumMode", "Tex",
                                             "pos0", "Rn", "Mpw", "col0",        "col_sky"};
    const std::vector<std::string> hapke = {"C0", "B0",      "hsh_inv", "g1", "g2", "g1_sqr", "g2_sqr",
                                            "f",  "hcb_inv", "gm",      "a1", "a2", "a3",     "a4"};
    // Takes the first list by value, so common and hapke stay unchanged from one entry to the
    // next.
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* name;
        unsigned program;
        std::vector<std::string> uniforms;
    } programs[] = {
        {"planet", planet_program, with(common, {"lv"})},
        {"planet_normal_map", planet_normal_map_program, with(common, {"lv", "NormalMap"})},
        {"planet_hapke", planet_hapke_program, with(with(common, hapke), {"s"})},
        {"planet_hapke_normal_map", planet_hapke_normal_map_program,
         with(with(common, hapke), {"s", "NormalMap"})},
        {"planet_ring_shadow", planet_ring_shadow_program,
         with(common, {"lv", "nv_ring", "mu_ring", "dp_ln", "tau0", "tau_max", "R1", "R1_sqr", "R2_sqr", "DR",
                       "Tau"})},
        {"ring", ring_program, {"MVP",       "lv",   "nv",  "mu0", "lvs", "amb",  "bPlanetariumMode",
                                "bPlntNear", "pos0", "Rn",  "R2",  "Mpw", "col0", "Tex",
                                "Tau",       "w0",   "K",   "g",   "g2",  "B_0S", "h_sh",
                                "B_0C",      "h_cb", "I_F0"}},
        {"surface_hapke", surface_hapke_program, with(hapke, {"s", "pos0", "Rn", "Mpw", "amb", "Tex"})},
        {"surface_hapke_color", surface_hapke_color_program, with(hapke, {"s", "pos0", "Rn", "Mpw", "amb"})},
    };
    for (const auto& p : programs) {
        // A program that failed to build ends the test here, before its uniforms are looked up.
        ASSERT_NE(p.program, 0u) << p.name;
        for (const std::string& u : p.uniforms)
            EXPECT_NE(glGetUniformLocation(p.program, u.c_str()), -1) << p.name << ": " << u;
    }
}

// A unit sphere at distance 3 has its limb at tan(asin(1/3)) / 0.5 * 48, about 34 pixels from
// centre. The samples 12 pixels to either side therefore both lie on the disc, and the right one
// faces the light.
TEST_F(ShadingGl, ALitSphereIsBrighterOnTheSunsSide) {
    build_programs();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture(200, 200, 200));
    body_shading body;
    body.dir = {0, 0, -1};
    body.ratio = 1.0 / 3;
    body.mpw = matrix3<double>::identity();
    body.light = {-1, 0, 0};  // from the Sun on the right
    const float white[3] = {1, 1, 1}, black[3] = {0, 0, 0};
    // All three shaded variants must draw. In each one the lit side must lead the dark side by
    // more than 30 grey levels.
    for (const int variant : {SHADED_NORMAL_MAPPED, SHADED_HAPKE, SHADED_RING_SHADOW}) {
        SCOPED_TRACE(variant);
        clear_to(0, 0, 0, 1);
        glLoadIdentity();
        glTranslated(0, 0, -3);
        glEnable(GL_CULL_FACE);  // as the planet drawer has it
        ASSERT_TRUE(draw_sphere_mesh_shaded(variant, body, 0, white, black, 0));
        const int right = grey(size / 2 + 12, size / 2), left = grey(size / 2 - 12, size / 2);
        EXPECT_GT(right, 40);
        EXPECT_GT(right, left + 30) << right << " " << left;
    }
}

// A Hapke body of the space view is exposed for the phase it is seen at: its bright part is as
// bright seen full, in its opposition surge, as at quarter, and a crescent's is brighter. Seen from
// the ground it keeps the light of its phase. The sphere is seen from 20 radii, where the Sun's
// direction is nearly the same phase across it.
TEST_F(ShadingGl, AHapkeBodyInSpaceShowsItsBrightPartAlikeAtEveryPhase) {
    build_programs();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture(128, 128, 128));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With a frustum 0.07 wide at distance 1, a unit sphere at distance 20 spans about 0.05 / 0.07
    // * 48, roughly 34 pixels of radius.
    glFrustum(-0.07, 0.07, -0.07, 0.07, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    const float white[3] = {1, 1, 1}, black[3] = {0, 0, 0};
    const auto brightest_at = [&](double phase_deg, bool planetarium) {
        body_shading body;
        body.dir = {0, 0, -1};
        body.ratio = 0.05;
        body.mpw = matrix3<double>::identity();
        const double g = phase_deg * M_PI / 180;
        // body.light is the direction the light travels. At 0 degrees it points away from the eye,
        // the same way as body.dir, so the Sun is behind the eye and the body is seen full. At 90
        // degrees it travels along -x, from the right, which gives a quarter phase.
        body.light = {-std::sin(g), 0, -std::cos(g)};
        body.planetarium = planetarium;
        clear_to(0, 0, 0, 1);
        glLoadIdentity();
        glTranslated(0, 0, -20);
        glEnable(GL_CULL_FACE);
        EXPECT_TRUE(draw_sphere_mesh_shaded(SHADED_HAPKE, body, 0, white, black, 0));
        std::vector<int> levels;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) levels.push_back(grey(x, y));
        // Sorts in descending order through reverse iterators. The eleventh brightest pixel is
        // returned, so a few stray bright pixels cannot set the value.
        std::sort(levels.rbegin(), levels.rend());
        return levels[10];
    };
    const int quarter = brightest_at(90, false);
    EXPECT_GT(quarter, 100);
    for (const double phase : {0.0, 5.0, 30.0, 60.0})
        EXPECT_NEAR(brightest_at(phase, false), quarter, 12) << phase << " degrees";
    EXPECT_GE(brightest_at(120, false), quarter) << "a crescent is exposed for its body";
    EXPECT_GT(brightest_at(0, true), quarter + 40) << "the full Moon seen from the ground";
}

TEST_F(ShadingGl, TheRingShadowDarkensABandOfTheFixedFunctionPlanet) {
    // The pole tilted 30 degrees toward the eye.
    const double t = 30 * M_PI / 180;
    body_shading body;
    body.mpw = matrix3<double>{{1, 0, 0, 0, std::sin(t), std::cos(t), 0, -std::cos(t), std::sin(t)}};
    // The Sun 20 degrees above the ring plane, behind the eye: the ring's shadow falls south of the
    // equator on the side turned toward the eye.
    const vector3<double> to_sun =
        body.mpw * vector3<double>{0, -std::cos(20 * M_PI / 180), std::sin(20 * M_PI / 180)};
    // to_sun points toward the Sun, so the travel direction stored in body.light is its negative.
    // The GL light below uses to_sun with w = 0, which makes a directional light shining from that
    // side.
    body.light = -to_sun;
    particle_ring ring{1.2363f, 2.3294f, 1, ""};
    const unsigned white = texture(255, 255, 255);
    std::vector<int> shaded_rows;
    int darker = 0;
    std::vector<int> lit[2];
    // Draws the planet twice, first under a fully transparent ring, which casts no shadow, and
    // then under an opaque ring. The grey maps are kept in lit[0] and lit[1].
    for (const unsigned char alpha : {0, 255}) {
        ring.texture = int32_t(texture(255, 255, 255, alpha));
        clear_to(0, 0, 0, 1);
        glLoadIdentity();
        const float light[4] = {float(to_sun.x), float(to_sun.y), float(to_sun.z), 0};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glEnable(GL_LIGHT0);
        glTranslated(0, 0, -4);
        // m is filled column by column (m[4c + r]), so GL receives mpw unchanged. The translation
        // part stays zero.
        double m[16] = {};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) m[4 * c + r] = body.mpw(r, c);
        m[15] = 1;
        glMultMatrixd(m);
        ASSERT_TRUE(draw_ringed_planet_body(body, ring, white));
        std::vector<int>& g = lit[alpha ? 1 : 0];
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) g.push_back(grey(x, y));
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int i = y * size + x;
            // A pixel counts as shadowed when it is lit under the clear ring (above 60) and less
            // than a third as bright under the opaque one.
            if (lit[0][size_t(i)] > 60 && lit[1][size_t(i)] < lit[0][size_t(i)] / 3) {
                ++darker;
                shaded_rows.push_back(y);
            }
            // The opaque ring may only darken the planet. The 2 levels allow for rounding.
            EXPECT_LE(lit[1][size_t(i)], lit[0][size_t(i)] + 2);
        }
    EXPECT_GT(darker, 20);
    // The band lies on the hemisphere away from the Sun, below the centre of the window.
    for (const int y : shaded_rows) EXPECT_LT(y, size / 2);
}

class EclipseGl : public ShadingGl {
  protected:
    // Kilometres: the Sun at the origin, the Earth on +x, the eye 50000 km sunward of it.
    const vector3<double> earth{1.496e8, 0, 0};
    const vector3<double> eye = earth - vector3<double>{50000, 0, 0};
    body_shadow_args args;
    kvl_draw_struct context;

    void SetUp() override {
        ShadingGl::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The frustum is 150 wide at 1000 km, the same 0.15 slope that pixel_of uses. From 50000
        // km the Earth's radius spans 6371 / 50000 / 0.15 * 48, about 41 pixels.
        glFrustum(-150, 150, -150, 150, 1000, 1e6);
        glMatrixMode(GL_MODELVIEW);
        args.T = args.T_shown = earth;
        args.R = args.R_shown = 6371;
        args.pole = {0, 0, 1};
        args.O = earth - vector3<double>{360000, 0, 0};
        args.Ro = 1737.4;
        args.S = {0, 0, 0};
        args.Rs = 696000;
        args.body_matrix = matrix3<double>::identity();
        context.main_mode = MODE_MAIN_SPACE;
        context.eye_position = eye;
    }
    // World axes to the eye, which looks along +x with +z up.
    static vector3<double> to_eye(const vector3<double>& w) { return {-w.y, w.z, -w.x}; }
    void load_body_matrix() {
        glLoadIdentity();
        // This matrix is column-major, and it sends world x to eye -z, world y to eye -x and world
        // z to eye +y, the same mapping as to_eye. The translation and scale that follow place a
        // unit sphere on the Earth in kilometres.
        const double m[16] = {0, 0, -1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
        glMultMatrixd(m);
        const vector3<double> t = earth - eye;
        glTranslated(t.x, t.y, t.z);
        glScaled(args.R, args.R, args.R);
    }
    // The window pixel of a point of the Earth.
    void pixel_of(const vector3<double>& p, int& x, int& y) const { project(to_eye(p - eye), x, y, 0.15); }
    // The point of the Earth's sunward side, in the plane z = 0, where the Sun is `hidden` covered.
    vector3<double> point_with_shade(double hidden) const {
        // Bisects the angle from the sub-solar point. lo stays where more than `hidden` of the Sun
        // is covered and hi where less is. Sixty halvings of 0.5 radian leave a gap far below a
        // pixel.
        double lo = 0, hi = 0.5;
        for (int k = 0; k < 60; ++k) {
            const double a = (lo + hi) / 2;
            const vector3<double> p = earth + vector3<double>{-std::cos(a), std::sin(a), 0} * args.R;
            (shade_of_point(p, args.O, args.Ro, args.S, args.Rs) > hidden ? lo : hi) = a;
        }
        return earth + vector3<double>{-std::cos(lo), std::sin(lo), 0} * args.R;
    }
};

TEST_F(EclipseGl, TheShadowIsBlackAtItsCentreAndHalfWhereHalfTheSunIsHidden) {
    clear_to(1, 1, 1, 1);
    load_body_matrix();
    draw_body_shadow(context, args);
    int x = 0, y = 0;
    // The sub-solar point projects to the window centre, which is also the centre of the shadow.
    pixel_of(earth - vector3<double>{args.R, 0, 0}, x, y);
    EXPECT_NEAR(x, size / 2, 1);
    EXPECT_LT(grey(x, y), 20) << pixel_at(x, y);
    pixel_of(point_with_shade(0.5), x, y);
    EXPECT_NEAR(grey(x, y), 128, 30) << x << " " << y;
    pixel_of(point_with_shade(0.02), x, y);
    // Two pixels further out than the point where 2 percent of the Sun is hidden, the shading must
    // leave the white nearly untouched. The +2 is clamped to the window.
    EXPECT_GT(grey(std::min(x + 2, size - 1), y), 230);
}

TEST_F(EclipseGl, AShadowColourTintsTheUmbra) {
    clear_to(1, 1, 1, 1);
    load_body_matrix();
    // With a red-tinted shadow colour, the fully shaded centre must keep red and halve green and
    // blue on the white background.
    args.color[0] = 1;
    args.color[1] = args.color[2] = 0.5f;
    draw_body_shadow(context, args);
    const rgba p = pixel_at(size / 2, size / 2);
    EXPECT_GT(p.r, 240) << p;
    EXPECT_NEAR(p.g, 128, 12) << p;
    EXPECT_NEAR(p.b, 128, 12) << p;
}

TEST_F(EclipseGl, OutlinesAndCentreAreDrawnOverTheEarth) {
    clear_to(0, 0, 0, 1);
    load_body_matrix();
    // Shading is off, so only the outlines and the centre mark reach the black background. The
    // centre itself must come out red.
    args.shading = false;
    args.outlines = true;
    draw_body_shadow(context, args);
    const rgba centre = pixel_at(size / 2, size / 2);
    EXPECT_GT(centre.r, 200) << centre;
    int orange = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const rgba p = pixel_at(x, y);
            // Counts orange pixels, meaning strong red, middling green and little blue, as the
            // drawn outline.
            orange += p.r > 200 && p.g > 80 && p.g < 180 && p.b < 40;
        }
    EXPECT_GT(orange, 20);
}

TEST_F(ShadingGl, TheGlintPeaksAtTheSpecularPoint) {
    glint_view view;
    view.centre = {0.3, -0.2, -4};
    view.radius = 1;
    view.to_sun = vector3<double>{0.5, 0.4, 1}.normalized();
    view.left = view.bottom = -0.5;
    view.right = view.top = 0.5;
    view.near = 1;
    view.screen_z = 200;
    view.shininess = 60;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture(255, 255, 255));
    glEnable(GL_BLEND);
    // Additive blending sums every piece the glint mesh draws onto the black target.
    glBlendFunc(GL_ONE, GL_ONE);
    const float white[3] = {1, 1, 1};
    draw_glint_mesh(view, white);
    int best = -1, bx = 0, by = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (const int g = grey(x, y); g > best) best = g, bx = x, by = y;
    EXPECT_GT(best, 200);
    // The eye is at the origin, and the Sun is placed 1e9 along to_sun so that it is effectively
    // at infinity. The resulting point is projected with the same half width of 0.5 as view.left
    // and view.right.
    const vector3<double> G = specular_point({}, view.centre, view.radius, view.centre + view.to_sun * 1e9);
    int x = 0, y = 0;
    project(G, x, y);
    EXPECT_NEAR(bx, x, 2);
    EXPECT_NEAR(by, y, 2);
}

}  // namespace

namespace {

// A planet's eclipse list walked with the bodies' own tables, in parsecs.
class EclipseListsGl : public EclipseGl {
  protected:
    // Puts the EclipseGl scene into the global planet and satellite tables in parsecs. The Earth
    // is planet index 2, and its eclipse list holds one satellite entry. The globals are cleared
    // again at teardown so later tests start empty.
    void SetUp() override {
        EclipseGl::SetUp();
        const double k = KM_IN_PC_EXACT;
        planets.assign(3, planet{});
        planets[2].radius = args.R;
        planets[2].eclipse_objects = {eclipse_obj_info{OBJECT_SATELLITE, 0, {0, 0, 0}}};
        satellites.clear();
        satellite moon;
        moon.key = "SAT_E_MOON";
        moon.radii[0] = moon.radii[1] = moon.radii[2] = args.Ro;
        moon.current_position = args.O * k;
        satellites.append(moon, moon.key);
        planet_positions[2] = earth * k;
        sun_position = {};
        clear_all_switches();
        set_mode_if_valid(ZOOM, 0);
        context.eye_position = eye * k;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Here the scene units are Earth radii, since the translation is divided by R and no scale
        // follows. The near plane of 1000 km becomes 1000 / 6371, about 0.157, and the widths are
        // scaled with it, so the view matches the kilometre fixture.
        const double n = 1000 / args.R;
        glFrustum(-0.15 * n, 0.15 * n, -0.15 * n, 0.15 * n, n, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const double m[16] = {0, 0, -1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
        glMultMatrixd(m);
        const vector3<double> t = (earth - eye) / args.R;
        glTranslated(t.x, t.y, t.z);
    }
    void TearDown() override {
        planets.clear();
        satellites.clear();
        clear_all_switches();
        sun_position = {};
        EclipseGl::TearDown();
    }
    // Draws planet 2's shadows onto white and returns the grey level at the window centre, which
    // is the sub-solar point.
    int centre_after_shadows() {
        clear_to(1, 1, 1, 1);
        draw_planet_shadows(context, 2, 0);
        return grey(size / 2, size / 2);
    }
};

TEST_F(EclipseListsGl, OnlyAListedOcculterInFrontOfTheTargetDarkensIt) {
    // The steps run in order. The display switch, once set, stays on for every later check. Moving
    // the Moon 360000 km beyond the Earth puts it behind the target. Emptying the list leaves
    // nothing listed to darken the Earth.
    EXPECT_GT(centre_after_shadows(), 250) << "ECLIPSE_DISP off";
    set_switch_bit(SWITCH_ECLIPSE_DISP, true);
    EXPECT_LT(centre_after_shadows(), 20);
    satellites[0].current_position = (earth + vector3<double>{360000, 0, 0}) * KM_IN_PC_EXACT;
    EXPECT_GT(centre_after_shadows(), 250) << "the Moon behind the Earth";
    satellites[0].current_position = args.O * KM_IN_PC_EXACT;
    planets[2].eclipse_objects.clear();
    EXPECT_GT(centre_after_shadows(), 250) << "no list";
}

}  // namespace
