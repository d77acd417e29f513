#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "formats/settings.h"
#include "gfx/shader_program.h"
#include "gfx/shader_programs.h"
#include "gfx/shared_meshes.h"
#include "support/gl_test_context.h"

namespace {

using vec3 = std::array<double, 3>;
using colour = std::array<double, 3>;

constexpr double PI = std::numbers::pi;

vec3 normalized(vec3 v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length, v[1] / length, v[2] / length};
}
double dot(const vec3& a, const vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
std::array<float, 3> as_floats(const vec3& v) {
    return {float(v[0]), float(v[1]), float(v[2])};
}

// IEC 61966-2-1 transfer functions.
double srgb_decode(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double srgb_encode(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}
colour decode(const colour& c) {
    return {srgb_decode(c[0]), srgb_decode(c[1]), srgb_decode(c[2])};
}
colour encode(const colour& c) {
    return {srgb_encode(c[0]), srgb_encode(c[1]), srgb_encode(c[2])};
}
colour bytes_to_colour(const std::array<int, 3>& b) {
    return {b[0] / 255.0, b[1] / 255.0, b[2] / 255.0};
}

// The photometric row the surface programs are drawn with: single-scattering albedo, opposition
// amplitude and width, the two lobes and their mixing, the roughness angle.
struct hapke_row {
    double w = 0.279, B0 = 1, h = 0.158, g1 = -0.235, g2 = 0.638, f = 0.444, theta_deg = 26.7;
    double hcb_inv = 28.64789;
    double tan_theta() const { return std::tan(theta_deg * PI / 180); }
    double a1() const { return 1 / std::sqrt(1 + PI * tan_theta() * tan_theta()); }
    double a3() const { return 1 / (PI * tan_theta() * tan_theta()); }
    double a4() const { return 2 / (PI * tan_theta()); }
};

// The surface law written out from its published closed form: opposition surge, double
// Henyey-Greenstein phase, coherent backscatter, H-function multiple scattering and the roughness
// shadowing, times the brightness factor 20.4.
double hapke_reflectance(const hapke_row& p, const vec3& s, const vec3& v, const vec3& n) {
    const double mu0 = std::clamp(dot(s, n), -1.0, 1.0), mu = std::clamp(dot(v, n), -1.0, 1.0);
    const double cos_g = std::min(dot(s, v), 1.0), g = std::acos(cos_g);
    const double B = p.B0 / (1 + std::tan(g / 2) / p.h);
    auto hg = [&](double asym) {
        return (1 - asym * asym) / std::pow(1 + 2 * asym * cos_g + asym * asym, 1.5);
    };
    const double P = (1 - p.f) * hg(p.g1) + p.f * hg(p.g2);
    const double c1 = p.hcb_inv * std::tan(g / 2);
    const double quotient = c1 > 0 ? (1 - std::exp(-c1)) / c1 : 1;  // its limit at exact opposition
    const double Xi = 0.36 * 0.5 * (1 + quotient) / ((1 + c1) * (1 + c1));
    const double gm = std::sqrt(1 - p.w);
    const double M = (1 + 2 * mu0) / (1 + 2 * gm * mu0) * (1 + 2 * mu) / (1 + 2 * gm * mu) - 1;
    const double a1 = p.a1(), a2 = p.tan_theta(), a3 = p.a3(), a4 = p.a4();
    const double sin_i = std::max(std::sqrt(1 - mu0 * mu0), 0.01),
                 sin_e = std::max(std::sqrt(1 - mu * mu), 0.01);
    const double cot_i = mu0 / sin_i, cot_e = mu / sin_e;
    const double d1 = std::exp(-a3 * cot_i * cot_i), d2 = std::exp(-a4 * cot_i);
    const double d3 = std::exp(-a3 * cot_e * cot_e), d4 = std::exp(-a4 * cot_e);
    const double cos_psi = std::clamp((cos_g - mu0 * mu) / (sin_i * sin_e), -0.99, 0.99),
                 psi = std::acos(cos_psi);
    const double fS = std::exp(-2 * std::sqrt((1 - cos_psi) / (1 + cos_psi)));
    const double e1 = 0.5 * d1 * (1 - cos_psi), e2 = d2 * psi / PI, e3 = 0.5 * d3 * (1 - cos_psi),
                 e4 = d4 * psi / PI;
    double S;
    if (mu0 > mu) {
        const double mu_e = a1 * (mu + a2 * sin_e * (d3 - e1) / (2 - d4 - e2));
        const double mu0_0 = a1 * (mu0 + a2 * sin_i * d3 / (2 - d4)),
                     mu_0 = a1 * (mu + a2 * sin_e * d3 / (2 - d4));
        S = (mu_e * mu0 / (mu_0 * mu0_0)) * a1 / (1 - fS + a1 * fS * mu0 / mu0_0);
    } else {
        const double mu_e = a1 * (mu + a2 * sin_e * (cos_psi * d1 + e3) / (2 - d2 - e4));
        const double mu0_0 = a1 * (mu0 + a2 * sin_i * d1 / (2 - d2)),
                     mu_0 = a1 * (mu + a2 * sin_e * d1 / (2 - d2));
        S = (mu_e * mu0 / (mu_0 * mu0_0)) * a1 / (1 - fS + a1 * fS * mu / mu_0);
    }
    const double r = p.w / 4 * (mu0 / (mu0 + mu)) * ((1 + B) * P + M) * (1 + Xi) * S;
    return mu0 < 0 ? 0 : 20.4 * r;
}

void set_hapke_row(unsigned program, const hapke_row& p) {
    const std::pair<const char*, double> values[] = {
        {"C0", p.w / 4},         {"B0", p.B0},
        {"hsh_inv", 1 / p.h},    {"g1", p.g1},
        {"g1_sqr", p.g1 * p.g1}, {"g2", p.g2},
        {"g2_sqr", p.g2 * p.g2}, {"f", p.f},
        {"hcb_inv", p.hcb_inv},  {"gm", std::sqrt(1 - p.w)},
        {"a1", p.a1()},          {"a2", p.tan_theta()},
        {"a3", p.a3()},          {"a4", p.a4()},
    };
    for (const auto& [name, value] : values) set_uniform_float(program, name, float(value));
}

void set_vec3(unsigned program, const char* name, const vec3& v) {
    const std::array<float, 3> f = as_floats(v);
    set_uniform_vec3(program, name, f.data());
}

// Row by row: (x, y, z, 1) to the clip position (x, y, 0, 1), so a quad from -1 to 1 fills the view.
constexpr float FLAT_MVP[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
// Keeps only z: every vertex of the quad (x, y, 1) then has one place and one normal, (0, 0, 1).
constexpr float Z_ONLY[9] = {0, 0, 0, 0, 0, 0, 0, 0, 1};

constexpr float QUAD_POSITIONS[12] = {-1, -1, 1, 1, -1, 1, -1, 1, 1, 1, 1, 1};

// The uniforms the surface and planet sources share (place, radius, rotation, ambient level, map on
// unit 0), and for the planet sources the clip transform of a body outside the planetarium view,
// its flattening, light and sky colours.
struct body_uniforms {
    vec3 pos0 = {0, 0, -3};
    double amb = 0;
    colour col0 = {1, 1, 1}, sky = {0, 0, 0};
    const float* rotation = Z_ONLY;
    float radius = 0.5f;
    const float* mvp = FLAT_MVP;
};

void set_body_uniforms(unsigned program, const body_uniforms& body, bool planet) {
    set_uniform_mat3(program, "Mpw", body.rotation);
    set_uniform_float(program, "Rn", body.radius);
    set_vec3(program, "pos0", body.pos0);
    set_uniform_float(program, "amb", float(body.amb));
    set_uniform_int(program, "Tex", 0);
    if (!planet) return;
    set_uniform_mat4(program, "MVP", body.mvp);
    set_uniform_float(program, "az", 1);
    set_uniform_float(program, "tex_u_shift", 0);
    set_uniform_int(program, "bPlanetariumMode", 0);
    set_vec3(program, "col0", body.col0);
    set_vec3(program, "col_sky", body.sky);
}

struct attribute_stream {
    unsigned location;
    int components;
    std::vector<float> values;  // 4 vertices
};

// The whole view as one triangle strip, attributes from client memory.
void draw_quad(const std::vector<attribute_stream>& attributes) {
    for (const attribute_stream& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, 0, a.values.data());
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    for (const attribute_stream& a : attributes) glDisableVertexAttribArray(a.location);
}

std::vector<float> repeated(std::initializer_list<float> vertex) {
    std::vector<float> values;
    for (int i = 0; i < 4; ++i) values.insert(values.end(), vertex);
    return values;
}

// One texel of the given colour; the binding of the active unit is left at 0.
unsigned solid_texture(unsigned target, const std::array<int, 3>& rgb) {
    const unsigned char texel[4] = {static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]),
                                    static_cast<unsigned char>(rgb[2]), 255};
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(target, name);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (target == GL_TEXTURE_1D)
        glTexImage1D(target, 0, GL_RGBA8, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    else
        glTexImage2D(target, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glBindTexture(target, 0);
    return name;
}

void bind_texture(int unit, unsigned target, unsigned name) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(target, name);
    glActiveTexture(GL_TEXTURE0);
}

// The n - 1 strips of a sphere level, 2n indices each.
void draw_sphere_level(int level) {
    const int n = sphere_mesh_points(level);
    sphere_vertex_arrays[level].bind();
    for (int strip = 0; strip < n - 1; ++strip)
        glDrawElements(GL_TRIANGLE_STRIP, 2 * n, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(std::size_t(4 * n * strip)));
    gl_vertex_array::unbind();
}

class ShaderPrograms : public gl_test {
  protected:
    void SetUp() override {
        // Names left by a test whose context is gone are forgotten before a new context could reuse them.
        release_shader_programs();
        gl_test::SetUp();
        global_settings.system.shaders_disabled = false;
    }
    void TearDown() override {
        if (gl_context_is_current()) use_program(0);
        release_shader_programs();
        global_settings.system.shaders_disabled = false;
        gl_test::TearDown();
    }

    // Builds everything, draws into a fresh target with blending and depth off.
    void build_all() {
        open_shader_gate();
        init_shader_programs();
        ASSERT_TRUE(glsl_available);
        ASSERT_TRUE(build_model_programs());
        draw_offscreen();
        clear_to(0, 0, 0, 1);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
    }

    void expect_pixel(const colour& expected, double alpha = 1.0, int x = 32, int y = 32) {
        for (double c : expected)
            ASSERT_TRUE(c > 0.02 && c < 0.98) << "pick values that do not saturate: " << c;
        const rgba pixel = pixel_at(x, y);
        const rgba want = {int(std::lround(expected[0] * 255)), int(std::lround(expected[1] * 255)),
                           int(std::lround(expected[2] * 255)), int(std::lround(alpha * 255))};
        EXPECT_NEAR(pixel.r, want.r, 2) << pixel << " expected " << want;
        EXPECT_NEAR(pixel.g, want.g, 2) << pixel << " expected " << want;
        EXPECT_NEAR(pixel.b, want.b, 2) << pixel << " expected " << want;
        EXPECT_NEAR(pixel.a, want.a, 2) << pixel << " expected " << want;
    }
};

struct expected_program {
    const char* name;
    const unsigned& handle;
    std::vector<const char*> attributes;  // by location; empty for the fixed-function inputs
};

TEST_F(ShaderPrograms, AllFifteenLinkWithTheirAttributeLocations) {
    build_all();
    const std::vector<const char*> textured = {"VertexPosition", "VertexTexCoord"};
    const expected_program programs[] = {
        {"surface_hapke_program", surface_hapke_program, {}},
        {"surface_hapke_color_program", surface_hapke_color_program, {}},
        {"moon_hapke_program", moon_hapke_program, {}},
        {"moon_hapke_plain_program", moon_hapke_plain_program, {}},
        {"planet_program", planet_program, textured},
        {"planet_normal_map_program", planet_normal_map_program, textured},
        {"planet_ring_shadow_program", planet_ring_shadow_program, textured},
        {"planet_hapke_normal_map_program", planet_hapke_normal_map_program, textured},
        {"planet_hapke_program", planet_hapke_program, textured},
        {"ring_program", ring_program, textured},
        {"model_program_full",
         model_program_full,
         {"VertexPosition", "VertexTexCoord", "VertexNormal", "VertexTangent"}},
        {"model_program_textured",
         model_program_textured,
         {"VertexPosition", "VertexTexCoord", "VertexNormal"}},
        {"model_program_normal_map",
         model_program_normal_map,
         {"VertexPosition", "VertexTexCoord", "VertexNormal", "VertexTangent"}},
        {"model_program_plain", model_program_plain, {"VertexPosition", "VertexNormal"}},
        {"flat_texture_program", flat_texture_program, textured},
    };
    std::vector<unsigned> names;
    for (const expected_program& p : programs) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.handle, 0u);
        EXPECT_TRUE(glIsProgram(p.handle));
        EXPECT_EQ(get_program_parameter(p.handle, GL_LINK_STATUS), GL_TRUE);
        if (!p.attributes.empty()) {
            EXPECT_EQ(get_program_parameter(p.handle, GL_ACTIVE_ATTRIBUTES), int(p.attributes.size()));
        }
        for (std::size_t location = 0; location < p.attributes.size(); ++location)
            EXPECT_EQ(glGetAttribLocation(p.handle, p.attributes[location]), int(location))
                << p.attributes[location];
        names.push_back(p.handle);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "every program is its own";
    EXPECT_TRUE(surface_programs_ready);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderPrograms, ShadersSwitchedOffBuildNothing) {
    global_settings.system.shaders_disabled = true;
    open_shader_gate();
    init_shader_programs();
    EXPECT_FALSE(glsl_available);
    EXPECT_FALSE(surface_programs_ready);
    for (unsigned handle :
         {surface_hapke_program, surface_hapke_color_program, moon_hapke_program, moon_hapke_plain_program,
          planet_program, planet_normal_map_program, planet_ring_shadow_program,
          planet_hapke_normal_map_program, planet_hapke_program, ring_program})
        EXPECT_EQ(handle, 0u);
    EXPECT_EQ(ring_vertex_array.name, 0u);
    for (const gl_vertex_array& sphere : sphere_vertex_arrays) EXPECT_EQ(sphere.name, 0u);
}

TEST_F(ShaderPrograms, BuildFailuresKeepTheDriversLog) {
    unsigned program = 0;
    const char* vertex =
        "#version 140\nin vec3 VertexPosition;\nvoid main() { gl_Position = vec4(VertexPosition, 1.0); }\n";
    EXPECT_FALSE(
        compile_shader_program(program, vertex, "#version 140\nvoid main() { gl_FragColor = nonsense; }\n"));
    EXPECT_EQ(program, 0u) << "no program is made for stages that do not compile";
    EXPECT_NE(shader_build_log().find("fragment shader"), std::string::npos) << shader_build_log();
    EXPECT_NE(shader_build_log().find("nonsense"), std::string::npos) << shader_build_log();

    // Both stages compile, but they disagree on the type of what passes between them.
    const char* vertex_with_output =
        "#version 140\nin vec3 VertexPosition;\nout float shade;\n"
        "void main() { shade = 1.0; gl_Position = vec4(VertexPosition, 1.0); }\n";
    ASSERT_TRUE(compile_shader_program(
        program, vertex_with_output,
        "#version 140\nin vec3 shade;\nvoid main() { gl_FragColor = vec4(shade, 1.0); }\n"));
    EXPECT_FALSE(link_program(program));
    EXPECT_NE(shader_build_log().find("link"), std::string::npos) << shader_build_log();
    EXPECT_GT(shader_build_log().size(), std::string("link:\n").size()) << "the linker says why";
    delete_program(program);
    EXPECT_EQ(program, 0u);
}

TEST_F(ShaderPrograms, PlanetProgramShadesTheTextureByLambertAndSky) {
    build_all();
    const std::array<int, 3> texel = {200, 120, 40};
    const unsigned texture = solid_texture(GL_TEXTURE_2D, texel);
    bind_texture(0, GL_TEXTURE_2D, texture);
    const double incidence = 60 * PI / 180, amb = 0.1;
    const vec3 lv = {0, -std::sin(incidence), -std::cos(incidence)};  // the way the light travels
    const colour col0 = {1.0, 0.8, 0.6}, sky = {0.02, 0.03, 0.05};

    use_program(planet_program);
    set_body_uniforms(planet_program, {.amb = amb, .col0 = col0, .sky = sky}, true);
    set_vec3(planet_program, "lv", lv);
    draw_quad({{0, 3, {QUAD_POSITIONS, QUAD_POSITIONS + 12}}, {1, 2, repeated({0.5f, 0.5f})}});

    const double F = std::cos(incidence);
    const colour linear = decode(bytes_to_colour(texel));
    colour expected = encode(
        {linear[0] * (F + amb) * col0[0], linear[1] * (F + amb) * col0[1], linear[2] * (F + amb) * col0[2]});
    for (int i = 0; i < 3; ++i) expected[i] += sky[i];
    expect_pixel(expected);
    glDeleteTextures(1, &texture);
}

// A point and the light and eye directions around its normal (0, 0, 1): incidence i, emission e,
// and the azimuth between the planes of incidence and emission.
struct surface_geometry {
    double incidence_deg, emission_deg, azimuth_deg;
    vec3 toward_sun() const {
        const double i = incidence_deg * PI / 180;
        return {std::sin(i), 0, std::cos(i)};
    }
    vec3 toward_eye() const {
        const double e = emission_deg * PI / 180, a = azimuth_deg * PI / 180;
        return {std::sin(e) * std::cos(a), std::sin(e) * std::sin(a), std::cos(e)};
    }
};

TEST_F(ShaderPrograms, SurfaceLawMatchesItsClosedForm) {
    build_all();
    const hapke_row row;
    const double amb = 0.05;
    const colour col0 = {0.9, 0.8, 1.0}, sky = {0.03, 0.02, 0.01};
    // The planet program (generic attributes) and the textured surface program (fixed-function
    // inputs), on both sides of the roughness law's mu0 > mu branch, near opposition where the
    // coherent backscatter shows, and at exact opposition where its quotient takes its limit.
    const struct {
        bool planet;
        surface_geometry geometry;
    } cases[] = {
        {true, {30, 55, 40}}, {true, {65, 20, 150}}, {false, {40, 10, 90}},
        {true, {30, 29, 0}},  {false, {35, 35, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.planet ? "planet" : "surface") << " i "
                                        << c.geometry.incidence_deg << " e " << c.geometry.emission_deg);
        const vec3 s = c.geometry.toward_sun(), v = c.geometry.toward_eye();
        // The point at -3 v from the eye: the planet quad sits at z = 1 of the body, the surface quad at 0.
        const vec3 pos0 = {-3 * v[0], -3 * v[1], -3 * v[2] - (c.planet ? 0.5 : 0.0)};
        const unsigned program = c.planet ? planet_hapke_program : surface_hapke_program;
        use_program(program);
        set_body_uniforms(program, {.pos0 = pos0, .amb = amb, .col0 = col0, .sky = sky}, c.planet);
        set_vec3(program, "s", s);
        set_hapke_row(program, row);
        const double r = hapke_reflectance(row, s, v, {0, 0, 1});
        // A texel that puts the result where the encoding passes on most of a change in r.
        const int grey = int(std::lround(255 * srgb_encode(std::min(0.6 / (r + amb), 1.0))));
        const std::array<int, 3> texel = {grey, grey * 9 / 10, grey * 8 / 10};
        const unsigned texture = solid_texture(GL_TEXTURE_2D, texel);
        bind_texture(0, GL_TEXTURE_2D, texture);
        const colour linear = decode(bytes_to_colour(texel));
        colour expected;
        if (c.planet) {
            draw_quad({{0, 3, {QUAD_POSITIONS, QUAD_POSITIONS + 12}}, {1, 2, repeated({0.5f, 0.5f})}});
            for (int i = 0; i < 3; ++i) expected[i] = srgb_encode(linear[i] * (r + amb) * col0[i]) + sky[i];
        } else {
            // The fixed-function transform is the identity, so the quad at z = 0 fills the view.
            glBegin(GL_TRIANGLE_STRIP);
            glNormal3f(0, 0, 1);
            glTexCoord2f(0.5f, 0.5f);
            for (int k = 0; k < 4; ++k) glVertex3f(QUAD_POSITIONS[3 * k], QUAD_POSITIONS[3 * k + 1], 0);
            glEnd();
            for (int i = 0; i < 3; ++i) expected[i] = srgb_encode(linear[i] * (r + amb));
        }
        expect_pixel(expected);
        glDeleteTextures(1, &texture);
    }
}

// The ring layer's particle photometry written out: Henyey-Greenstein phase with shadow hiding and
// coherent backscatter, single scattering through a layer of optical depth tau.
struct ring_photometry {
    double w0 = 0.83, K = 2.28, g = -0.4, g2 = 0.16, B_0S = 0.27, h_sh = 0.012, B_0C = 0.82, h_cb = 0.0025,
           I_F0 = 0.7;

    // lv: the way the light travels; ev: toward the eye; nv: the ring normal.
    double scattered(double tau, const vec3& lv, const vec3& ev, const vec3& nv) const {
        const double mu0 = dot(lv, nv), mu = dot(nv, ev), m0 = std::abs(mu0), m = std::abs(mu);
        const double a = std::acos(std::clamp(-dot(lv, ev), -1.0, 1.0));
        const double p = (1 - g2) / std::pow(1 + 2 * g * std::cos(a) + g2, 1.5);
        const double t = std::tan(a / 2);
        const double B_sh = 1 + B_0S / (1 + t / h_sh);
        const double c2 = std::max(t / h_cb, 0.001);
        const double B_cb = 1 + 0.5 * B_0C * (1 + (1 - std::exp(-c2)) / c2) / ((1 + c2) * (1 + c2));
        const double I = I_F0 * 0.25 * m0 * w0 * K * p * B_sh * B_cb;
        if (mu0 * mu <= 0) return I * (1 - std::exp(-tau * (1 / m + 1 / m0))) / (m + m0);
        // Seen from the unlit face at the light's own angle: the limit of the difference quotient.
        if (std::abs(m - m0) < 1e-9) return I * tau * std::exp(-tau / m) / (m * m);
        return I * (std::exp(-tau / m) - std::exp(-tau / m0)) / (m - m0);
    }
};

struct ring_case {
    const char* what;
    int depth;        // the optical depth texel: tau = 5 depth / 255
    double mu0;       // the light's cosine to the ring normal; negative: it comes from above
    vec3 toward_eye;  // unit
};

TEST_F(ShaderPrograms, RingParticleLaw) {
    build_all();
    const std::array<int, 3> ring_texel = {150, 140, 120};  // linear values, used as they are
    const unsigned colour_texture = solid_texture(GL_TEXTURE_1D, ring_texel);
    const ring_photometry law;
    const double amb = 0.02;
    const colour col0 = {1.0, 0.9, 0.8};
    const vec3 nv = {0, 0, 1};
    const ring_case cases[] = {
        {"empty layer: transparent, ambient only", 0, -0.5, normalized({0.3, 0.2, 0.8})},
        {"lit face at 27 degrees phase", 51, -0.6, normalized({-0.5, 0.3, 0.8})},
        {"lit face a quarter degree from opposition", 51, -0.6, normalized({-0.8, 0.004, 0.6})},
        {"unlit face at the light's angle", 51, -0.6, {0, 0.8, -0.6}},
    };
    for (const ring_case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned tau_texture = solid_texture(GL_TEXTURE_1D, {c.depth, c.depth, c.depth});
        bind_texture(0, GL_TEXTURE_1D, colour_texture);
        bind_texture(1, GL_TEXTURE_1D, tau_texture);
        const vec3 lv = {std::sqrt(1 - c.mu0 * c.mu0), 0, c.mu0};
        const vec3 ev = c.toward_eye;
        use_program(ring_program);
        set_uniform_mat4(ring_program, "MVP", FLAT_MVP);
        set_uniform_mat3(ring_program, "Mpw", std::array<float, 9>{}.data());  // every vertex at pos0
        set_uniform_float(ring_program, "Rn", 1);
        set_uniform_int(ring_program, "bPlanetariumMode", 0);
        set_vec3(ring_program, "pos0", {-4 * ev[0], -4 * ev[1], -4 * ev[2]});
        set_vec3(ring_program, "lv", lv);
        set_vec3(ring_program, "lvs", lv);
        set_vec3(ring_program, "nv", nv);
        set_uniform_float(ring_program, "mu0", float(c.mu0));
        set_uniform_float(ring_program, "R2", 1);
        set_vec3(ring_program, "col0", col0);
        set_uniform_float(ring_program, "amb", float(amb));
        const std::pair<const char*, double> constants[] = {
            {"w0", law.w0},     {"K", law.K},       {"g", law.g},
            {"g2", law.g2},     {"B_0S", law.B_0S}, {"h_sh", law.h_sh},
            {"B_0C", law.B_0C}, {"h_cb", law.h_cb}, {"I_F0", law.I_F0},
        };
        for (const auto& [name, value] : constants) set_uniform_float(ring_program, name, float(value));
        set_uniform_int(ring_program, "Tex", 0);
        set_uniform_int(ring_program, "Tau", 1);
        draw_quad({{0, 3, {QUAD_POSITIONS, QUAD_POSITIONS + 12}}, {1, 1, repeated({0.5f})}});

        const double tau = 5 * c.depth / 255.0;
        const double I = law.scattered(tau, lv, ev, nv);
        const colour linear = bytes_to_colour(ring_texel);
        colour expected;
        for (int i = 0; i < 3; ++i) expected[i] = srgb_encode((I + amb) * linear[i] * col0[i]);
        expect_pixel(expected, 1 - std::exp(-tau / std::abs(ev[2])));
        glDeleteTextures(1, &tau_texture);
    }
    glDeleteTextures(1, &colour_texture);
}

TEST_F(ShaderPrograms, PlainModelProgramLightsByPhong) {
    build_all();
    const vec3 s = normalized({0.3, 0.1, 1});
    const vec3 eye_point = {-0.2, 0.05, -1};  // the fragment in eye space
    const colour Kd = {0.5, 0.35, 0.2}, Ks = {0.3, 0.3, 0.25};
    const double Ns = 12, amb = 0.1;
    // Every vertex lands on eye_point in eye space; the translation sits in the last column.
    const float MV[16] = {0, 0, 0, float(eye_point[0]), 0, 0, 0, float(eye_point[1]),
                          0, 0, 0, float(eye_point[2]), 0, 0, 0, 1};
    const float N[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    use_program(model_program_plain);
    set_uniform_mat4(model_program_plain, "MV", MV);
    set_uniform_mat4(model_program_plain, "MVP", FLAT_MVP);
    set_uniform_mat3(model_program_plain, "N", N);
    set_vec3(model_program_plain, "s", s);
    set_uniform_float(model_program_plain, "Ns", float(Ns));
    set_uniform_float(model_program_plain, "amb", float(amb));
    set_vec3(model_program_plain, "Kd", Kd);
    set_vec3(model_program_plain, "Ks", Ks);
    draw_quad({{0, 3, {QUAD_POSITIONS, QUAD_POSITIONS + 12}}, {1, 3, repeated({0, 0, 1})}});

    const vec3 n = {0, 0, 1};
    const double f = dot(s, n);
    const vec3 r = {2 * f * n[0] - s[0], 2 * f * n[1] - s[1], 2 * f * n[2] - s[2]};
    const vec3 v = normalized({-eye_point[0], -eye_point[1], -eye_point[2]});
    const double spec = std::pow(std::max(dot(r, v), 0.0), Ns);
    ASSERT_GT(spec, 0.05) << "the case shows a highlight";
    colour expected;
    for (int i = 0; i < 3; ++i) expected[i] = (f + amb) * Kd[i] + Ks[i] * spec;
    expect_pixel(expected);
}

TEST_F(ShaderPrograms, EverySphereLevelDrawsALitDisc) {
    build_all();
    const unsigned texture = solid_texture(GL_TEXTURE_2D, {180, 180, 180});
    bind_texture(0, GL_TEXTURE_2D, texture);
    glEnable(GL_DEPTH_TEST);
    // Radius 0.8 of the view, +z toward the viewer (clip z = -z).
    const float mvp[16] = {0.8f, 0, 0, 0, 0, 0.8f, 0, 0, 0, 0, -0.8f, 0, 0, 0, 0, 1};
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    use_program(planet_program);
    set_body_uniforms(planet_program, {.pos0 = {0, 0, -5}, .rotation = identity, .radius = 0.1f, .mvp = mvp},
                      true);
    set_vec3(planet_program, "lv", {0, 0, -1});
    for (int level = 0; level < SPHERE_MESH_LEVELS; ++level) {
        SCOPED_TRACE(level);
        clear_to(0, 0, 0, 1);
        ASSERT_NE(sphere_vertex_arrays[level].name, 0u);
        draw_sphere_level(level);
        // Facing the light at the centre: the texel as it is; nothing past the limb.
        EXPECT_NEAR(pixel_at(32, 32).r, 180, 3);
        EXPECT_EQ(pixel_at(1, 1), (rgba{0, 0, 0, 255}));
        EXPECT_EQ(pixel_at(32, 62), (rgba{0, 0, 0, 255}));
        EXPECT_GT(pixel_at(32, 52).r, 60) << "lit up to near the limb";
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDeleteTextures(1, &texture);
}

TEST_F(ShaderPrograms, FlattenedPlanetShrinksAlongItsAxisAndKeepsItsNormalsPerpendicular) {
    build_all();
    const int grey = 180;
    const unsigned texture = solid_texture(GL_TEXTURE_2D, {grey, grey, grey});
    bind_texture(0, GL_TEXTURE_2D, texture);
    glEnable(GL_DEPTH_TEST);
    clear_to(0, 0, 0, 1);
    // Seen from -y: x to the right, the polar axis z up, radius 0.8 of the view.
    const float mvp[16] = {0.8f, 0, 0, 0, 0, 0, 0.8f, 0, 0, 0.8f, 0, 0, 0, 0, 0, 1};
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double az = 0.9;
    use_program(planet_program);
    set_body_uniforms(planet_program, {.pos0 = {0, 0, -5}, .rotation = identity, .radius = 0.1f, .mvp = mvp},
                      true);
    set_uniform_float(planet_program, "az", float(az));
    set_vec3(planet_program, "lv", {0, 0, -1});  // sunlight from above the pole
    draw_sphere_level(0);

    auto ndc = [](int pixel) { return (pixel + 0.5) / 32 - 1; };
    // The pole is at 0.9 of the radius: above it nothing, below it the body.
    EXPECT_EQ(pixel_at(32, int(32 * (1 + 0.8 * 0.95))), (rgba{0, 0, 0, 255}));
    EXPECT_NE(pixel_at(32, int(32 * (1 + 0.8 * 0.85))), (rgba{0, 0, 0, 255}));
    // A point at mid latitude facing the eye: the normal of the ellipsoid is (x, y, z / az) of the
    // unit-sphere point, tilted further toward the pole than the point itself.
    const int px = 38, py = 46;
    const double x = ndc(px) / 0.8, z = ndc(py) / 0.8 / az;
    const vec3 n = normalized({x, -std::sqrt(1 - x * x - z * z), z / az});
    const double lit = srgb_encode(srgb_decode(grey / 255.0) * n[2]);
    expect_pixel({lit, lit, lit}, 1, px, py);
    glDeleteTextures(1, &texture);
}

}  // namespace
