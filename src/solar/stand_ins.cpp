#include "solar/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void load_saturn_ring_textures() {}
[[gnu::weak]] int add_ring(float, float, float, const std::string&) {
    return -1;
}
[[gnu::weak]] void rebuild_small_object_name_labels() {}
