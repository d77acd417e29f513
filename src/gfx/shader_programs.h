#pragma once
// The fifteen GLSL programs of the shaded drawing paths and the gate that decides whether they
// exist. Drawing code takes a GLSL path only when glsl_available and SWITCH_ENABLE_SHADER are
// both on; it selects a program with use_program and sets its uniforms by name. Main thread only,
// with the context current; the flags are written once during start-up. The programs and meshes
// live until the context goes at shutdown.
#include "formats/switch_ids.h"

// Shaders not switched off in the settings ("EnableShader") and a GL of at least 3.1.
extern bool glsl_available;
// The four surface programs (the surface patches and the Moon) all built.
extern bool surface_programs_ready;

// Program handles, 0 while not built. Attribute locations: 0 "VertexPosition" and 1
// "VertexTexCoord", except the models: full and normal-map add 2 "VertexNormal" and
// 3 "VertexTangent", textured adds 2 "VertexNormal", plain has 0 "VertexPosition" and 1 "VertexNormal".
extern unsigned surface_hapke_program;        // textured surface, Hapke law (GLSL 1.30)
extern unsigned surface_hapke_color_program;  // vertex-coloured surface patches (GLSL 1.30)
extern unsigned moon_hapke_program;           // the Moon of the planetarium view (GLSL 1.30)
extern unsigned moon_hapke_plain_program;     // the same for a Moon without a normal map
extern unsigned planet_program;
extern unsigned planet_normal_map_program;
extern unsigned planet_ring_shadow_program;
extern unsigned planet_hapke_normal_map_program;
extern unsigned planet_hapke_program;
extern unsigned ring_program;
extern unsigned model_program_full;        // diffuse and specular maps, normal map
extern unsigned model_program_textured;    // diffuse and specular maps
extern unsigned model_program_normal_map;  // material colours, normal map
extern unsigned model_program_plain;       // material colours
extern unsigned flat_texture_program;      // a flat textured quad in clip space

// The gate (the GL version is not even asked when the settings switch shaders off).
void open_shader_gate();
// When the gate is open: the ring band, the ring program, the sphere meshes, the planet programs and
// the surface programs. A ring or planet program that does not build ends the process with exit
// code 1 after reporting its name and the driver's log.
void init_shader_programs();

// Compiles, binds 0 "VertexPosition" and 1 "VertexTexCoord", links. False when any step fails
// (shader_build_log says why).
bool build_program_with_attribs(unsigned& program, const char* vertex_source, const char* fragment_source);
void build_planet_programs();
// The ring band from `inner` to `outer` planet radii and the ring program.
void init_ring_shader_mesh(float inner, float outer);
// Stops at the first surface program that does not build, without a word: drawing then keeps to
// the other programs.
void build_optional_programs();
// The five model programs in order; false at the first that does not build, after reporting it.
bool build_model_programs();

// Deletes every program and shared mesh and clears the flags, so that they can be built again.
// Without a current context the objects went with it, and only the names are cleared.
void release_shader_programs();
