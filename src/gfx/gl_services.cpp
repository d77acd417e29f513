#include "gfx/gl_services.h"

// Their owners are not built yet, so these do nothing; weak, so that tests may record the calls.
[[gnu::weak]] void load_saturn_ring_textures() {}
[[gnu::weak]] void load_solar_system_textures() {}
[[gnu::weak]] void init_draw_window_framebuffers() {}
[[gnu::weak]] void init_dome_master_buffer() {}
[[gnu::weak]] void init_star_texture() {}
[[gnu::weak]] void init_s_star_sprite_texture() {}
[[gnu::weak]] void ensure_milkyway_texture() {}
[[gnu::weak]] unsigned load_galactic_center_background() {
    return 0;
}
[[gnu::weak]] unsigned load_cmb_texture() {
    return 0;
}
