/*
 * Runs graphics' one-time GL set-up in steps the shell calls in turn: base state and extension
 * probing, lights, the texture-cache directory, textures and models, the last state touches and
 * the sprite display lists. The texture handles and the sprite list base it fills are globals that
 * drawing code reads later. init_gl_state runs check_fbo_support before
 * apply_display_mode_fallback, because the fall-back reads fbo_supported.
 */
#include "gfx/gl_resources.h"

#include <GL/glew.h>

#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "gfx/gl_context_setup.h"
#include "gfx/gl_window_helpers.h"
#include "gfx/model_gl_resources.h"
#include "gfx/shader_programs.h"
#include "gfx/texture_cache.h"

unsigned sprite_list_base = 0;
unsigned galaxy_class_texture = 0;
unsigned marker_texture = 0;
unsigned logo_texture = 0;

namespace {

void set_base_state() {
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1);
    // Alignment 1 lets tightly packed rows of any byte width be uploaded and read back without row
    // padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glHint(GL_POINT_SMOOTH_HINT, GL_DONT_CARE);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    // Reads and draws both go to the back buffer, the one swapped to the screen.
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_BACK);
}

// Light 0 is the Sun's; 1 (directional along +z) and 2 (a point at the origin) stay off until the
// drawing that needs them switches them on. Positions are given in the frame of the eye.
void set_up_lights() {
    const float a = global_settings.lighting.ambient;
    const float no_ambient[] = {0, 0, 0, 1};
    const float light0_ambient[] = {a, a, a, 1}, white[] = {1, 1, 1, 1};
    const float light1_colour[] = {0.5f, 0.5f, 0.5f, 1}, light1_position[] = {0, 0, 1, 0};
    const float light2_ambient[] = {0.55f, 0.55f, 0.55f, 1}, light2_diffuse[] = {0.99f, 0.99f, 0.99f, 1};
    const float light2_position[] = {0, 0, 0, 1};

    // The global ambient is zeroed, so the scene's only ambient light is light 0's, scaled by the
    // lighting setting.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, no_ambient);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_AMBIENT, light0_ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glShadeModel(GL_SMOOTH);

    // Positions are set under an identity model-view, so GL stores them as given in eye space; the
    // push and pop keep the caller's model-view.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT1, GL_AMBIENT, light1_colour);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, light1_colour);
    glLightfv(GL_LIGHT1, GL_POSITION, light1_position);
    glLightfv(GL_LIGHT2, GL_AMBIENT, light2_ambient);
    glLightfv(GL_LIGHT2, GL_DIFFUSE, light2_diffuse);
    glLightfv(GL_LIGHT2, GL_POSITION, light2_position);
    glPopMatrix();
}

}  // namespace

void init_gl_state() {
    init_gl_extensions();
    // glGetString may return null; the version string then becomes empty rather than being built
    // from a null pointer.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    gl_version_string = version ? version : "";
    set_base_state();
    set_swap_interval();
    check_fbo_support();
    // Must follow check_fbo_support, since the fall-back reads fbo_supported.
    apply_display_mode_fallback();
}

void init_gl_lights() {
    set_vsync(global_settings.system.vsync);
    set_up_lights();
}

void begin_texture_loading() {
    global_texture_cache.directory = directories[DIR_TEXTURES];
    glDisable(GL_TEXTURE_2D);
}

void load_galaxy_class_texture() {
    galaxy_class_texture =
        load_texture_file("galaxy_class.png", global_settings.performance.texture_reduction, false);
}

void load_marker_models_and_logo() {
    marker_texture =
        load_texture_file("KESO_marker.png", global_settings.performance.texture_reduction, false);
    init_model_gl_resources();
    load_logo_texture();
}

void finish_gl_set_up() {
    // Repeats the base state's blend and depth settings, so the first frame starts with them
    // whatever the loaders in between left enabled.
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPointSize(1);
}

void apply_display_mode_fallback() {
    const int mode = current_display_mode();
    // Only the two frame-buffer modes need a fall-back; with frame buffers available, or in any
    // other mode, the mode is left alone.
    if (fbo_supported || (mode != MODE_DISPLAY_DOME_MASTER && mode != MODE_DISPLAY_EQUIRECTANGULAR)) return;
    set_initial_display_mode(MODE_DISPLAY_NORMAL);
}

void create_sprite_display_lists() {
    // Eight consecutive list names, each list drawing one eighth of the texture's width: list 3
    // uses s from 0.375 to 0.5.
    sprite_list_base = glGenLists(8);
    for (unsigned i = 0; i < 8; ++i) {
        const float left = i / 8.0f, right = (i + 1) / 8.0f;
        glNewList(sprite_list_base + i, GL_COMPILE);
        glBegin(GL_QUADS);
        // Counter-clockwise from the top right: x = +1 takes the cell's right edge and y = +1
        // takes t = 1, so the sprite is upright and unmirrored.
        glTexCoord2f(right, 1);
        glVertex3f(1, 1, 0);
        glTexCoord2f(left, 1);
        glVertex3f(-1, 1, 0);
        glTexCoord2f(left, 0);
        glVertex3f(-1, -1, 0);
        glTexCoord2f(right, 0);
        glVertex3f(1, -1, 0);
        glEnd();
        glEndList();
    }
}

// The logo lies in the data directory; the cache's own directory stays the textures', which the body
// maps loaded on first draw still look in.
void load_logo_texture() {
    logo_texture = load_texture_file(global_texture_cache, directories[DIR_DATA], "quvo_logo.png", 1, false);
}
