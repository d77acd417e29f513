#include "app/gl_start_up.h"

#include "app/splash.h"
#include "deepsky/milkyway_sky.h"
#include "deepsky/star_sprites.h"
#include "display/dome_setup.h"
#include "display/scene_rendering.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/gl_resources.h"
#include "gfx/shader_programs.h"
#include "platform/gl_context.h"
#include "script/switches.h"
#include "solar/ring_textures.h"
#include "solar/solar_textures.h"
#include "surface/topography.h"

namespace {

// A display machine's switches are its controller's: the switch it was sent stays, and its own gate
// still keeps the programs it lacks out of use.
void init_shaders() {
    open_shader_gate();
    if (current_machine_role() != machine_role::display_machine)
        set_switch_bit(SWITCH_ENABLE_SHADER, glsl_available);
    init_shader_programs();
}

void load_textures_and_models() {
    begin_texture_loading();
    init_star_texture();
    show_loading_message("INIT_STAR_TEXTURE");
    init_s_star_sprite_texture();
    show_loading_message("LOADING_MILKYWAY_TEXTURE");
    ensure_milkyway_texture();
    show_loading_message("LOADING_GALAXY_TEXTURE");
    load_galaxy_class_texture();
    show_loading_message("LOADING_SUN_PLANET_TEXTURE");
    load_planet_textures();
    show_loading_message("LOADING_EARTH_DETAILED_TEXTURE");
    load_earth_detail_and_ring_textures();
    // The Earth's topography takes its texture and detail images once they are loaded.
    apply_earth_detail_textures();
    load_marker_models_and_logo();
}

}  // namespace

void init_gl_resources() {
    if (!gl_context_is_current()) return;
    init_gl_state();
    load_saturn_ring_textures();
    init_shaders();
    init_draw_window_framebuffers();
    init_dome_master_buffer();
    init_gl_lights();
    show_loading_message("INIT_DISPLAY_LIST");
    create_sprite_display_lists();
    load_textures_and_models();
    finish_gl_set_up();
    show_loading_message("LOADING_COMPLETED");
}
