#pragma once
// GL shader and program objects and the uniform setters of the GLSL drawing paths. A program handle
// is a GL program name, 0 for none; the operations that replace or delete a program take the handle
// by reference and keep it up to date. Main thread only, with the context current; delete_program
// without one (at exit) only forgets the name.
#include <string>

// Shader objects. compile_shader is false for name 0 and when the source does not compile.
unsigned create_shader(unsigned type);
bool compile_shader(unsigned shader, const char* source);
void delete_shader(unsigned shader);

// Compiles both stages and attaches them to a fresh program in `program`, without linking. False,
// with the shader objects deleted, when a stage cannot be created or does not compile, or no program
// can be created.
bool compile_shader_program(unsigned& program, const char* vertex_source, const char* fragment_source);
// Deletes the program `program` holds and creates a new one (0 when the GL gives none).
unsigned recreate_program(unsigned& program);
void delete_program(unsigned& program);
void attach_shader(unsigned program, unsigned shader);
void bind_attribute(unsigned program, unsigned location, const char* name);
int get_program_parameter(unsigned program, unsigned parameter);
// True when the link status is GL_TRUE.
bool link_program(unsigned program);
void use_program(unsigned program);

// The compiler's or linker's information log of the last stage or program that failed above,
// prefixed with what failed; empty after a success.
const std::string& shader_build_log();

// Uniforms by name on the program in use (`program` must be current), the location looked up on
// every call. A name the program lacks has location
// -1, which the GL ignores; every setter returns true. Matrices are given row by row.
bool set_uniform_bool(unsigned program, const char* name, bool value);
bool set_uniform_int(unsigned program, const char* name, int value);
bool set_uniform_float(unsigned program, const char* name, float value);
bool set_uniform_vec2(unsigned program, const char* name, const float* value);
bool set_uniform_vec3(unsigned program, const char* name, const float* value);
bool set_uniform_vec4(unsigned program, const char* name, const float* value);
bool set_uniform_mat3(unsigned program, const char* name, const float* rows);
bool set_uniform_mat4(unsigned program, const char* name, const float* rows);
