#include "gl_service_fakes.h"

#include <string_view>

#include "app/services.h"
#include "gfx/gl_services.h"

recorded_gl_services gl_services_seen;

namespace {

void record(std::string call) {
    gl_services_seen.calls.push_back(std::move(call));
}

}  // namespace

void load_saturn_ring_textures() {
    record("load_saturn_ring_textures");
}
void load_solar_system_textures() {
    record("load_solar_system_textures");
}
void init_model_gl_resources() {
    record("init_model_gl_resources");
}
void init_draw_window_framebuffers() {
    record("init_draw_window_framebuffers");
}
void init_dome_master_buffer() {
    record("init_dome_master_buffer");
}
void init_star_texture() {
    record("init_star_texture");
}
void init_s_star_sprite_texture() {
    record("init_s_star_sprite_texture");
}
void ensure_milkyway_texture() {
    record("ensure_milkyway_texture");
}
unsigned load_galactic_center_background() {
    record("load_galactic_center_background");
    return 0;
}
unsigned load_cmb_texture() {
    record("load_cmb_texture");
    return 0;
}

void show_loading_message(std::string_view key) {
    record("message " + std::string(key));
}
void set_switch_bit(int switch_id, bool on) {
    record("set_switch_bit " + std::to_string(switch_id) + (on ? " on" : " off"));
}
