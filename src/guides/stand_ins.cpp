#include "guides/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void draw_screen_overlays(int, int, int) {}
[[gnu::weak]] void load_constellation_illustrations(const directory_slot&) {}
[[gnu::weak]] void create_scale_lines(const std::string&, int) {}
[[gnu::weak]] bool find_asterism_label(const std::string&, const std::string&, asterism_label&) {
    return false;
}
[[gnu::weak]] bool find_asterism_collection(const std::string&, std::string&, std::string&) {
    return false;
}
[[gnu::weak]] void draw_asterism_lines(const kvl_draw_struct&, const std::string&, const std::string&,
                                       const void*, float, const RGBAf&, bool) {}
[[gnu::weak]] void draw_constellation_illustration_outline(const kvl_draw_struct&, const std::string&,
                                                           const RGBAf&, const void*) {}
[[gnu::weak]] bool scale_line_anchor_row(int, scale_line_row&) {
    return false;
}
[[gnu::weak]] std::string subtitle_object_key(int) {
    return {};
}
[[gnu::weak]] void parse_places(FILE*) {}
[[gnu::weak]] void cmd_set_place(const std::vector<std::string>&) {}
[[gnu::weak]] void cmd_set_all_places(const std::vector<std::string>&) {}
[[gnu::weak]] void cmd_remove_places(const std::vector<std::string>&) {}
[[gnu::weak]] void cmd_load_asterism_file(const std::string&) {}
[[gnu::weak]] void cmd_def_asterism_collection(const std::vector<std::string>&) {}
[[gnu::weak]] void cmd_set_subtitle(const std::vector<std::string>&) {}
[[gnu::weak]] void cmd_delete_subtitle_windows(const std::vector<std::string>&) {}
[[gnu::weak]] void clear_places() {}
[[gnu::weak]] void draw_celestial_grid(const kvl_draw_struct&) {}
[[gnu::weak]] void draw_galactic_grid(const kvl_draw_struct&) {}
[[gnu::weak]] void draw_ecliptic_grid(const kvl_draw_struct&) {}
[[gnu::weak]] void draw_constellation_lines(const kvl_draw_struct&) {}
[[gnu::weak]] void draw_constellation_boundaries(const kvl_draw_struct&) {}
[[gnu::weak]] void draw_constellation_illustrations(const kvl_draw_struct&) {}
[[gnu::weak]] void draw_constellation_names(const kvl_draw_struct&) {}
[[gnu::weak]] void draw_asterisms(const kvl_draw_struct&) {}
[[gnu::weak]] void draw_asterism_names(const kvl_draw_struct&) {}
[[gnu::weak]] Places* find_places_of_object(const std::string&) {
    return nullptr;
}
[[gnu::weak]] void draw_places_on_body(Places*, TopoSphere*, const camera_state&, float, float, float, bool) {}
[[gnu::weak]] void draw_object_subtitle_planetarium(const kvl_draw_struct&) {}
