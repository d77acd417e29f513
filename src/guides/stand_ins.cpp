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
