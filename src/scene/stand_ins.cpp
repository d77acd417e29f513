#include "scene/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void draw_object_subtitle(const kvl_draw_struct&, int, const kvl_object&, bool) {}
