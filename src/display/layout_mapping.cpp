/*
 * Maps a draw window's layout rectangle onto the output's pixels, flipping y, and lays out each
 * scene's windows and button groups after a resize.
 */
#include "display/layout_mapping.h"

#include <cstdint>

layout_mapping make_layout_mapping(const kvl_draw_window& draw_window, int width, int height) {
    const int_rect& a = draw_window.area;
    return {width, height, a.x0, a.y0, a.x1, a.y1};
}

int_rect map_area(const layout_mapping& m, const int_rect& a) {
    if (m.empty()) return {};
    const int64_t w = m.width, h = m.height, dx = int64_t(m.x1) - m.x0, dy = int64_t(m.y1) - m.y0;
    // Example: a layout of 0..1000 both ways onto 800x600, with area x 250..500 and y 0..100,
    // gives x 200..400 and y (1000-100)*600/1000 = 540 to 600.
    return {int((a.x0 - int64_t(m.x0)) * w / dx), int((m.y1 - int64_t(a.y1)) * h / dy),
            int((a.x1 - int64_t(m.x0)) * w / dx), int((m.y1 - int64_t(a.y0)) * h / dy)};
}

void layout_scene(kvl_scene& scene, const layout_mapping& m) {
    if (m.empty()) return;
    // Scales the configured aspect by how the output's pixel ratio differs from the layout's;
    // equal ratios leave it unchanged.
    scene.current_aspect = float(m.width) * scene.configured_aspect * float(m.y1 - m.y0) /
                           float(int64_t(m.x1 - m.x0) * m.height);
    for (kvl_window& window : scene.windows) {
        window.pixel = map_area(m, window.area);
        for (kvl_window_button_group& group : window.button_groups) layout_button_group(group, window.pixel);
    }
}

void layout_draw_window(kvl_draw_window& draw_window, int width, int height) {
    if (width <= 0 || height <= 0) return;
    draw_window.width = width;
    draw_window.height = height;
    const layout_mapping m = make_layout_mapping(draw_window, width, height);
    for (kvl_scene& scene : draw_window.scenes) layout_scene(scene, m);
}

int_rect centred_square(const int_rect& r) {
    const int w = r.width(), h = r.height();
    if (w > h) {
        // A wide rectangle keeps its height and is trimmed about its centre; otherwise the width
        // sets the side.
        const int x = int((r.x0 + r.x1) * 0.5) - h / 2;
        return {x, r.y0, x + h, r.y1};
    }
    const int y = int((r.y0 + r.y1) * 0.5) - w / 2;
    return {r.x0, y, r.x1, y + w};
}
