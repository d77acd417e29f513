#include "scene/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void draw_s_star(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_black_hole_lensing(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_globular_cluster(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_keso_objects(const kvl_draw_struct&, int, const kvl_object&, bool) {}
[[gnu::weak]] void draw_milky_way_inside(const kvl_draw_struct&, int, const kvl_object&, bool) {}
