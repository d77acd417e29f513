/*
 * Wraps GL shader and program calls around one file-wide log. compile_shader_program clears
 * build_log; compile_shader and link_program fill it on failure, and fail_stages replaces it with
 * a message naming the failed stage, so shader_build_log reports the latest failure.
 * compile_shader_program leaves an unlinked program, so attribute locations can be bound before
 * link_program. The uniform setters look up the location on every call.
 */
#include "gfx/shader_program.h"

#include <GL/glew.h>

#include "platform/gl_context.h"

namespace {

std::string build_log;

// The information log of a shader (glGetShaderiv, glGetShaderInfoLog) or a program.
template <typename GetParameter, typename GetLog>
std::string info_log(unsigned object, GetParameter get_parameter, GetLog get_log) {
    GLint length = 0;
    get_parameter(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null: 12 gives 11 characters plus a null, which
    // the loop below removes.
    std::string log(std::size_t(length > 0 ? length : 0), '\0');
    if (length > 0) get_log(object, length, nullptr, log.data());
    while (!log.empty() && log.back() == '\0') log.pop_back();
    return log;
}

// Deletes both stages and keeps what went wrong for shader_build_log.
bool fail_stages(unsigned vertex, unsigned fragment, std::string reason) {
    // delete_shader ignores 0, so this also works when only one stage was created.
    delete_shader(vertex);
    delete_shader(fragment);
    build_log = std::move(reason);
    return false;
}

GLint location(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

}  // namespace

unsigned create_shader(unsigned type) {
    return glCreateShader(type);
}

bool compile_shader(unsigned shader, const char* source) {
    // Name 0 fails without a GL call and leaves the log as it was.
    if (shader == 0) return false;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    // The log is written only on failure; success leaves what compile_shader_program cleared.
    if (status == 0) build_log = info_log(shader, glGetShaderiv, glGetShaderInfoLog);
    return status != 0;
}

void delete_shader(unsigned shader) {
    if (shader != 0) glDeleteShader(shader);
}

bool compile_shader_program(unsigned& program, const char* vertex_source, const char* fragment_source) {
    build_log.clear();
    const unsigned vertex = create_shader(GL_VERTEX_SHADER);
    const unsigned fragment = create_shader(GL_FRAGMENT_SHADER);
    // Both are created before the check, so when one is 0 the other is still freed.
    if (vertex == 0 || fragment == 0) return fail_stages(vertex, fragment, "no shader object");
    if (!compile_shader(vertex, vertex_source))
        return fail_stages(vertex, fragment, "vertex shader:\n" + build_log);
    if (!compile_shader(fragment, fragment_source))
        return fail_stages(vertex, fragment, "fragment shader:\n" + build_log);
    // recreate_program deletes the handle's old program first, so rebuilding into the same handle
    // leaves none behind.
    if (recreate_program(program) == 0) return fail_stages(vertex, fragment, "no program object");
    attach_shader(program, vertex);
    attach_shader(program, fragment);
    // Attached shaders live on until the program goes.
    delete_shader(vertex);
    delete_shader(fragment);
    return true;
}

unsigned recreate_program(unsigned& program) {
    delete_program(program);
    program = glCreateProgram();
    return program;
}

void delete_program(unsigned& program) {
    if (program == 0) return;
    // Without a current context the name is only forgotten.
    if (gl_context_is_current()) glDeleteProgram(program);
    program = 0;
}

void attach_shader(unsigned program, unsigned shader) {
    glAttachShader(program, shader);
}

void bind_attribute(unsigned program, unsigned location, const char* name) {
    glBindAttribLocation(program, location, name);
}

int get_program_parameter(unsigned program, unsigned parameter) {
    GLint value = 0;
    glGetProgramiv(program, parameter, &value);
    return value;
}

bool link_program(unsigned program) {
    glLinkProgram(program);
    const bool linked = get_program_parameter(program, GL_LINK_STATUS) == GL_TRUE;
    // A successful link clears the log.
    build_log = linked ? std::string() : "link:\n" + info_log(program, glGetProgramiv, glGetProgramInfoLog);
    return linked;
}

void use_program(unsigned program) {
    glUseProgram(program);
}

const std::string& shader_build_log() {
    return build_log;
}

bool set_uniform_bool(unsigned program, const char* name, bool value) {
    glUniform1i(location(program, name), value ? 1 : 0);
    return true;
}

bool set_uniform_int(unsigned program, const char* name, int value) {
    glUniform1i(location(program, name), value);
    return true;
}

bool set_uniform_float(unsigned program, const char* name, float value) {
    glUniform1f(location(program, name), value);
    return true;
}

bool set_uniform_vec2(unsigned program, const char* name, const float* value) {
    glUniform2fv(location(program, name), 1, value);
    return true;
}

bool set_uniform_vec3(unsigned program, const char* name, const float* value) {
    glUniform3fv(location(program, name), 1, value);
    return true;
}

bool set_uniform_vec4(unsigned program, const char* name, const float* value) {
    glUniform4fv(location(program, name), 1, value);
    return true;
}

bool set_uniform_mat3(unsigned program, const char* name, const float* rows) {
    // GL_TRUE transposes the row-by-row data into GL's column-major order.
    glUniformMatrix3fv(location(program, name), 1, GL_TRUE, rows);
    return true;
}

bool set_uniform_mat4(unsigned program, const char* name, const float* rows) {
    glUniformMatrix4fv(location(program, name), 1, GL_TRUE, rows);
    return true;
}
