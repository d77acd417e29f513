#include "gfx/label_services.h"

#include <stdexcept>

// Their owners are not built yet, so these do nothing; weak, so that tests may stand in for them.
[[gnu::weak]] double display_scale() {
    return 1;
}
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
