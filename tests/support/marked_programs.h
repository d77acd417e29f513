#pragma once
// The planet and ring programs rebuilt with the real vertex stage and a fragment stage that paints one
// flat colour each, so that a picture tells which program drew a body. The real programs' meshes
// stay; every program is released with the others (release_shader_programs).
#include <GL/glew.h>

#include <string>

#include "gfx/shader_programs.h"
#include "gfx/shader_sources.h"

struct program_mark {
    unsigned char r, g, b;
};

inline constexpr program_mark PLANET_MARK{0, 255, 0};
inline constexpr program_mark NORMAL_MAP_MARK{0, 255, 255};
inline constexpr program_mark RING_SHADOW_MARK{0, 0, 255};
inline constexpr program_mark HAPKE_MARK{255, 0, 0};
inline constexpr program_mark HAPKE_NORMAL_MAP_MARK{255, 0, 255};
inline constexpr program_mark RING_MARK{255, 255, 0};
inline constexpr program_mark SURFACE_HAPKE_MARK{255, 128, 0};

inline unsigned marked_program(const std::string& vertex_source, program_mark mark) {
    const std::string fragment = "#version 140\nout vec4 FragColor;\nvoid main() { FragColor = vec4(" +
                                 std::to_string(mark.r / 255.0) + ", " + std::to_string(mark.g / 255.0) +
                                 ", " + std::to_string(mark.b / 255.0) + ", 1.0); }\n";
    unsigned program = 0;
    return build_program_with_attribs(program, vertex_source.c_str(), fragment.c_str()) ? program : 0;
}

// The real programs built first (their meshes with them), then each replaced by its marked twin.
inline void build_marked_programs() {
    init_ring_shader_mesh(1.2363f, 2.3294f);
    build_planet_programs();
    const struct {
        unsigned& program;
        const std::string& vertex_source;
        program_mark mark;
    } marks[] = {
        {planet_program, planet_vs, PLANET_MARK},
        {planet_normal_map_program, planet_vs, NORMAL_MAP_MARK},
        {planet_ring_shadow_program, planet_ring_shadow_vs, RING_SHADOW_MARK},
        {planet_hapke_program, planet_vs, HAPKE_MARK},
        {planet_hapke_normal_map_program, planet_vs, HAPKE_NORMAL_MAP_MARK},
        {ring_program, ring_vs, RING_MARK},
    };
    for (const auto& m : marks) {
        glDeleteProgram(m.program);
        m.program = marked_program(m.vertex_source, m.mark);
    }
}

// The textured surface program (the relief patches) replaced by its marked twin, the others of its
// group built as they are.
inline void build_marked_surface_program() {
    build_optional_programs();
    glDeleteProgram(surface_hapke_program);
    surface_hapke_program = marked_program(surface_vs, SURFACE_HAPKE_MARK);
}

// How many of the picture's pixels carry `mark`, within rounding.
inline int pixels_marked(const unsigned char* rgba, int pixels, program_mark mark) {
    const auto near = [](unsigned char a, unsigned char b) { return a + 4 >= b && b + 4 >= a; };
    int n = 0;
    for (int i = 0; i < pixels; ++i, rgba += 4)
        n += near(rgba[0], mark.r) && near(rgba[1], mark.g) && near(rgba[2], mark.b);
    return n;
}
