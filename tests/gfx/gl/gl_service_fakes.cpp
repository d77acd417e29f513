/*
 * Replaces the gfx_calls services that the GL set-up reaches into with fakes. Each fake only
 * appends a line naming its call to gl_services_seen, so tests can check which services ran and in
 * what order. Loading messages record as "message KEY" and switch bits as "set_switch_bit ID on"
 * or "off". install_gl_service_fakes assigns all nine fakes, and it is handed to
 * install_around_each_test during static initialisation.
 */
#include "gl_service_fakes.h"

#include <string_view>

#include "gfx/gfx_services.h"
#include "support/seam_fakes.h"

// Global, so a test can read the calls after the set-up under test has returned.
recorded_gl_services gl_services_seen;

namespace {

void record(std::string call) {
    gl_services_seen.calls.push_back(std::move(call));
}

}  // namespace

namespace {

void fake_load_saturn_ring_textures() {
    record("load_saturn_ring_textures");
}
void fake_load_solar_system_textures() {
    record("load_solar_system_textures");
}
void fake_init_draw_window_framebuffers() {
    record("init_draw_window_framebuffers");
}
void fake_init_dome_master_buffer() {
    record("init_dome_master_buffer");
}
void fake_init_star_texture() {
    record("init_star_texture");
}
void fake_init_s_star_sprite_texture() {
    record("init_s_star_sprite_texture");
}
void fake_ensure_milkyway_texture() {
    record("ensure_milkyway_texture");
}

void fake_show_loading_message(std::string_view key) {
    record("message " + std::string(key));
}
// For example, switch 3 turned off records "set_switch_bit 3 off".
void fake_set_switch_bit(int switch_id, bool on) {
    record("set_switch_bit " + std::to_string(switch_id) + (on ? " on" : " off"));
}

}  // namespace

void install_gl_service_fakes() {
    gfx_calls.load_saturn_ring_textures = fake_load_saturn_ring_textures;
    gfx_calls.load_solar_system_textures = fake_load_solar_system_textures;
    gfx_calls.init_draw_window_framebuffers = fake_init_draw_window_framebuffers;
    gfx_calls.init_dome_master_buffer = fake_init_dome_master_buffer;
    gfx_calls.init_star_texture = fake_init_star_texture;
    gfx_calls.init_s_star_sprite_texture = fake_init_s_star_sprite_texture;
    gfx_calls.ensure_milkyway_texture = fake_ensure_milkyway_texture;
    gfx_calls.show_loading_message = fake_show_loading_message;
    gfx_calls.set_switch_bit = fake_set_switch_bit;
}

namespace {
// The initialiser runs at program start, so the registration needs no call from any test.
const bool gl_service_fakes_installed = install_around_each_test(install_gl_service_fakes);
}  // namespace
