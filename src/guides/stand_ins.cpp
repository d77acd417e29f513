/*
 * Weak definitions, which the linker uses only when no other definition of the same function is
 * linked. Where places.cpp and place_file.cpp are linked, their definitions of parse_places,
 * clear_places and find_places_of_object take over; the other functions stay empty until another
 * file defines them.
 */
#include "guides/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void draw_screen_overlays(int, int, int) {}
[[gnu::weak]] std::string subtitle_object_key(int) {
    return {};
}
[[gnu::weak]] void parse_places(FILE*) {}
[[gnu::weak]] void cmd_set_place(const std::vector<std::string>&) {}
[[gnu::weak]] void cmd_set_all_places(const std::vector<std::string>&) {}
[[gnu::weak]] void cmd_remove_places(const std::vector<std::string>&) {}
[[gnu::weak]] void cmd_set_subtitle(const std::vector<std::string>&) {}
[[gnu::weak]] void cmd_delete_subtitle_windows(const std::vector<std::string>&) {}
[[gnu::weak]] void clear_places() {}
[[gnu::weak]] Places* find_places_of_object(const std::string&) {
    return nullptr;
}
[[gnu::weak]] void draw_places_on_body(Places*, TopoSphere*, const camera_state&, float, float, float, bool) {}
[[gnu::weak]] void draw_object_subtitle_planetarium(const kvl_draw_struct&) {}
