/*
 * Builds and owns the GLSL programs, held in global handles. open_shader_gate must run first: it
 * sets glsl_available from the settings and OpenGL 3.1 support, and init_shader_programs does
 * nothing without it. The ring and planet programs end the process when one fails; the four
 * surface programs stop at the first failure and set surface_programs_ready only when all are
 * built; build_model_programs reports a failure and returns false. Each program_recipe ties a
 * name, a handle, two sources and attribute bindings, built by compiling, binding and linking.
 * release_shader_programs deletes every handle and the shared meshes and clears both flags.
 */
#include "gfx/shader_programs.h"

#include <GL/glew.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/dialog_words.h"
#include "gfx/shader_program.h"
#include "gfx/shader_sources.h"
#include "gfx/shared_meshes.h"
#include "gfx/ui_format.h"
#include "platform/message_box.h"

// Set only by open_shader_gate and cleared by release_shader_programs.
bool glsl_available = false;
// True only once all four surface programs have built.
bool surface_programs_ready = false;

unsigned surface_hapke_program = 0;
unsigned surface_hapke_color_program = 0;
unsigned moon_hapke_program = 0;
unsigned moon_hapke_plain_program = 0;
unsigned planet_program = 0;
unsigned planet_normal_map_program = 0;
unsigned planet_ring_shadow_program = 0;
unsigned planet_hapke_normal_map_program = 0;
unsigned planet_hapke_program = 0;
unsigned ring_program = 0;
unsigned model_program_full = 0;
unsigned model_program_textured = 0;
unsigned model_program_normal_map = 0;
unsigned model_program_plain = 0;
unsigned flat_texture_program = 0;

namespace {

// Attribute names by location; null past the last.
using attribute_names = std::array<const char*, 4>;
// The two unnamed entries are null, so binding stops after location 1.
constexpr attribute_names TEXTURED_ATTRIBUTES = {"VertexPosition", "VertexTexCoord"};

struct program_recipe {
    const char* name;
    // A reference, so building a recipe writes the global handle it names.
    unsigned& handle;
    const std::string& vertex_source;
    const std::string& fragment_source;
    attribute_names attributes = TEXTURED_ATTRIBUTES;
};

bool build_with_attributes(unsigned& program, const char* vertex_source, const char* fragment_source,
                           const attribute_names& attributes) {
    if (!compile_shader_program(program, vertex_source, fragment_source)) return false;
    // Stops at the first null or after four names; the textured list binds locations 0 and 1.
    for (unsigned location = 0; location < attributes.size() && attributes[location]; ++location)
        bind_attribute(program, location, attributes[location]);
    // Locations bound above take effect at this link.
    return link_program(program);
}

bool build(const program_recipe& recipe) {
    return build_with_attributes(recipe.handle, recipe.vertex_source.c_str(), recipe.fragment_source.c_str(),
                                 recipe.attributes);
}

// A program that does not build is a broken installation or driver: say which one and why.
void report_failed_program(const char* name) {
    const std::string log = shader_build_log();
    std::fprintf(stderr, "The GLSL program %s could not be built.\n%s\n", name, log.c_str());
    // The log always goes to stderr; the message box only when dialogs are enabled.
    if (!dialogs_enabled()) return;
    const std::string failed =
        format_ui_text(start_up_text("GL_PROGRAM_FAILED_FMT", "The GLSL program %s could not be built."),
                       {std::string_view(name)});
    show_message_box(nullptr, failed + "\n" + log, "OpenGL", current_box_words(), message_box_buttons::ok,
                     message_box_icon::error);
}

void build_or_exit(const program_recipe& recipe, int exit_code) {
    if (build(recipe)) return;
    report_failed_program(recipe.name);
    // Only after the failure is reported; every caller here passes 1.
    std::exit(exit_code);
}

}  // namespace

bool build_program_with_attribs(unsigned& program, const char* vertex_source, const char* fragment_source) {
    return build_with_attributes(program, vertex_source, fragment_source, TEXTURED_ATTRIBUTES);
}

void open_shader_gate() {
    glsl_available = !global_settings.system.shaders_disabled && GLEW_VERSION_3_1;
}

void init_shader_programs() {
    if (!glsl_available) return;
    // The ring program is built first, then the planet programs, then the optional surface
    // programs.
    init_ring_shader_mesh(RING_INNER_RADIUS, RING_OUTER_RADIUS);
    build_planet_programs();
    build_optional_programs();
}

void init_ring_shader_mesh(float inner, float outer) {
    build_ring_band_mesh(inner, outer);
    build_or_exit({"ring_program", ring_program, ring_vs, ring_particle_fs}, 1);
}

void build_planet_programs() {
    // The sphere meshes are built before the planet programs.
    build_all_sphere_meshes();
    const program_recipe recipes[] = {
        {"planet_program", planet_program, planet_vs, planet_fs},
        {"planet_normal_map_program", planet_normal_map_program, planet_vs, planet_normal_map_fs},
        {"planet_ring_shadow_program", planet_ring_shadow_program, planet_ring_shadow_vs,
         planet_ring_shadow_fs},
        {"planet_hapke_normal_map_program", planet_hapke_normal_map_program, planet_vs,
         planet_hapke_normal_map_fs},
        {"planet_hapke_program", planet_hapke_program, planet_vs, planet_hapke_fs},
    };
    for (const program_recipe& recipe : recipes) build_or_exit(recipe, 1);
}

void build_optional_programs() {
    const program_recipe recipes[] = {
        {"surface_hapke_program", surface_hapke_program, surface_vs, hapke_textured_fs},
        {"surface_hapke_color_program", surface_hapke_color_program, surface_color_vs, hapke_vertex_color_fs},
        {"moon_hapke_program", moon_hapke_program, moon_sky_vs, hapke_normal_map_sky_fs},
        {"moon_hapke_plain_program", moon_hapke_plain_program, moon_sky_vs, hapke_sky_fs},
    };
    for (const program_recipe& recipe : recipes)
        if (!build(recipe)) return;
    surface_programs_ready = true;
}

bool build_model_programs() {
    constexpr attribute_names with_tangents = {"VertexPosition", "VertexTexCoord", "VertexNormal",
                                               "VertexTangent"};
    constexpr attribute_names with_normals = {"VertexPosition", "VertexTexCoord", "VertexNormal"};
    constexpr attribute_names plain = {"VertexPosition", "VertexNormal"};
    const program_recipe recipes[] = {
        {"model_program_full", model_program_full, model_tangent_vs, model_maps_fs, with_tangents},
        {"model_program_textured", model_program_textured, model_vs, model_specular_fs, with_normals},
        {"model_program_normal_map", model_program_normal_map, model_tangent_vs, model_normal_map_fs,
         with_tangents},
        {"model_program_plain", model_program_plain, model_plain_vs, model_plain_fs, plain},
        {"flat_texture_program", flat_texture_program, quad_vs, quad_fs},
    };
    for (const program_recipe& recipe : recipes) {
        if (build(recipe)) continue;
        report_failed_program(recipe.name);
        return false;
    }
    return true;
}

void release_shader_programs() {
    // delete_program sets each handle to 0, so a later rebuild or a second release starts from 0.
    for (unsigned* program :
         {&surface_hapke_program, &surface_hapke_color_program, &moon_hapke_program,
          &moon_hapke_plain_program, &planet_program, &planet_normal_map_program, &planet_ring_shadow_program,
          &planet_hapke_normal_map_program, &planet_hapke_program, &ring_program, &model_program_full,
          &model_program_textured, &model_program_normal_map, &model_program_plain, &flat_texture_program})
        delete_program(*program);
    release_shared_meshes();
    // Both flags are cleared, so shaders stay off until open_shader_gate runs again.
    glsl_available = false;
    surface_programs_ready = false;
}
