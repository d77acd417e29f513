#pragma once
// The fixture the body drawers' GL tests share: the shader programs built afresh in each test's
// context, the switches cleared and no zoom, the Sun at the origin, and a black target seen through
// a frustum one unit wide each way at the near plane; the shader switch and the ambient light put
// back after.
#include <GL/glew.h>

#include "core/body_positions.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/shader_programs.h"
#include "script/mode_check.h"
#include "script/switches.h"
#include "support/gl_test_context.h"

inline constexpr int BODY_PICTURE_SIZE = 128;

class body_drawing_test : public gl_test {
  protected:
    bool saved_glsl = glsl_available;
    float saved_ambient = global_settings.lighting.ambient;

    void SetUp() override {
        release_shader_programs();
        gl_test::SetUp();
        clear_all_switches();
        set_mode_if_valid(ZOOM, 0);
        sun_position = {};
        square_view(BODY_PICTURE_SIZE, 1, 1, 20);
    }

    void TearDown() override {
        if (gl_context_is_current()) glUseProgram(0);
        release_shader_programs();
        glsl_available = saved_glsl;
        global_settings.lighting.ambient = saved_ambient;
        clear_all_switches();
        gl_test::TearDown();
    }

    static void set_shaders(bool on) {
        glsl_available = on;
        set_switch_bit(SWITCH_ENABLE_SHADER, on);
    }
};
