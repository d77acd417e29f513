// The cost of the on-screen menus in a frame: a cascade of three open menus of 20 items each, drawn
// into an off-screen view (per view), and into the five cube faces of a dome-master frame, each face
// with its own camera turn (per frame). Needs a display; run it under Xvfb where there is none.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <mutex>
#include <string>

#include "display/menu_drawing.h"
#include "display/menu_keyword_tables.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "gfx/frame_buffer.h"
#include "gfx/gl_font.h"
#include "gl_bench_support.h"
#include "platform/system.h"
#include "script/view_params.h"

namespace {

constexpr int LEVELS = 3;
constexpr int ITEMS = 20;

bool fonts_ready() {
    static const bool ready = [] {
        set_font_bitmap_size(1024, 64);
        return init_freetype() && reload_fonts(fonts_folders(), {"DejaVuSans.ttf", fallback_font_file()}, 0);
    }();
    return ready;
}

// Each level's items: switches, options and a child menu leading on.
void open_cascade() {
    menu_list.clear();
    menu_stack.clear();
    for (int level = 0; level < LEVELS; ++level) {
        menu2 menu;
        menu.key = "Menu level " + std::to_string(level);
        for (int i = 0; i < ITEMS; ++i) {
            menu_item2 item;
            item.kind = i == 0 ? CHILD_MENU : i % 2 ? ITEM_SWITCH : ITEM_OPTION;
            item.id = i == 0 ? level + 1 : i % 10;
            item.text_key = "Item " + std::to_string(i) + " of the menu";
            menu.items.push_back(item);
        }
        menu_list.push_back(menu);
        menu_stack.push_back({level, 3});
    }
    menu_fade_level = 1;
}

bool prepare_target(gl_frame_buffer& target) {
    if (!target.create(COLOR_RENDERBUFFER, 512, 512, true, false)) return false;
    target.bind();
    glViewport(0, 0, 512, 512);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 1000);
    glMatrixMode(GL_MODELVIEW);
    return true;
}

// The cube faces of a dome master: front, left, right, up and down.
kvl_draw_struct face_view(int face) {
    static const double h = std::sqrt(0.5);
    static const quaternion<double> turns[5] = {
        {1, 0, 0, 0}, {h, 0, h, 0}, {h, 0, -h, 0}, {h, h, 0, 0}, {h, -h, 0, 0}};
    kvl_draw_struct draw;
    draw.render_camera.orientation = turns[face];
    return draw;
}

void draw_cascade(benchmark::State& state, int views) {
    if (!gl_ready()) return state.SkipWithError("no GL context (no display?)");
    if (!fonts_ready()) return state.SkipWithError("no fonts");
    gl_frame_buffer target;
    if (!prepare_target(target)) return state.SkipWithError("no frame buffer");
    open_cascade();
    for (auto _ : state) {
        for (int v = 0; v < views; ++v) {
            const std::lock_guard lock(scene_lock());
            draw_menus(face_view(v), 0.5f, 0.5f, 0);
        }
        glFinish();
    }
    state.counters["per_frame"] = per_item(1);
    target.release();
}

void BM_menu_cascade_view(benchmark::State& state) {
    draw_cascade(state, 1);
}
BENCHMARK(BM_menu_cascade_view)->Unit(benchmark::kMicrosecond);

void BM_menu_cascade_dome_master(benchmark::State& state) {
    draw_cascade(state, 5);
}
BENCHMARK(BM_menu_cascade_dome_master)->Unit(benchmark::kMicrosecond);

}  // namespace
