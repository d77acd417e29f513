// The overlays of one frame: the head-up pass with every read-out switched on, and 1,000 place
// names on one body seen close enough for all of them to show (milliseconds per frame). Needs a
// display; run it under Xvfb where there is none.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <string>

#include "formats/color_table.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/font_faces.h"
#include "gfx/frame_buffer.h"
#include "gfx/gl_font.h"
#include "gl_bench_support.h"
#include "guides/hud_readouts.h"
#include "guides/place_drawing.h"
#include "guides/places.h"
#include "platform/system.h"
#include "scene/render_camera_setup.h"
#include "script/switches.h"
#include "support/overlay_view.h"

namespace {

// Side in pixels of the square off-screen target that both benchmarks draw into.
constexpr int size = 512;

// Starts from the default camera of the given size and fixes the label size, main mode, date and
// view scale, so both benchmarks see the same view.
kvl_draw_struct view_of(int width, int height) {
    kvl_draw_struct draw = default_camera_view(width, height);
    draw.label_size = 1.68f;
    draw.main_mode = 1;
    draw.julian_date = 2460000.5;
    draw.view_scale = 1e-4;
    return draw;
}

bool ready_target(benchmark::State& state, gl_frame_buffer& target) {
    // Static, so the fonts are loaded once per process; the result, failure included, is reused on
    // every later call.
    static const bool fonts = load_label_fonts({"DejaVuSans.ttf", fallback_font_file()});
    if (!bind_offscreen_target(state, target, size, size)) return false;
    // The comma expression records the skip and still returns false.
    if (!fonts) return state.SkipWithError("no fonts"), false;
    // Restores every default colour on each call, so colours left by an earlier benchmark do not
    // change the frame.
    for (const default_color_tag& tag : default_color_list) set_color_by_key(tag.key, tag.value);
    return true;
}

void BM_head_up_pass(benchmark::State& state) {
    gl_frame_buffer target;
    if (!ready_target(state, target)) return;
    const kvl_draw_struct draw = view_of(size, size);
    for (int id : {SWITCH_FPS_DISP, SWITCH_DATE_DISP, SWITCH_DATE_DISP_SEC, SWITCH_APP_TITLE_DISP,
                   SWITCH_ABOUT_DISP, SWITCH_DEBUG_DISP, SWITCH_VIEW_INFO_DISP, SWITCH_KEY_HELP_DISP})
        set_switch_bit(id, true);
    // This untimed pass keeps glyph rasterisation out of the loop.
    draw_head_up_pass(draw, false);  // glyphs rasterised once
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_head_up_pass(draw, false);
        glFinish();
    }
    // Clears the read-out switches so later benchmarks do not inherit them.
    clear_all_switches();
}
BENCHMARK(BM_head_up_pass)->Unit(benchmark::kMillisecond);

void BM_places_on_one_body(benchmark::State& state) {
    gl_frame_buffer target;
    if (!ready_target(state, target)) return;
    const kvl_draw_struct draw = view_of(size, size);
    Places places;
    // A grid of 40 columns by 25 rows: longitudes from -40 to 38 and latitudes from -25 to 23, in
    // steps of 2 degrees.
    for (int i = 0; i < 1000; ++i) {
        PlaceItem& p = places.items["PLACE_" + std::to_string(i)];
        p.lon = float(i % 40) * 2 - 40;
        p.lat = float(i / 40) * 2 - 25;
        p.r1 = 0.3f;
    }
    const auto draw_places = [&] {
        // The modelview is rebuilt on every call: the body sits 500 units in front, scaled by 100
        // and turned -90 degrees about y.
        glLoadIdentity();
        glTranslatef(0, 0, -500);
        glScalef(100, 100, 100);
        glRotatef(-90, 0, 1, 0);
        draw_places_on_body(&places, nullptr, draw.render_camera, 180, 217.3f, draw.label_size, true);
    };
    // The untimed first draw leaves one-time setup out of the measured frames.
    draw_places();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_places();
        glFinish();
    }
    // The time is reported per place over the 1000 places.
    state.counters["time_per_place"] = per_item(1000);
}
BENCHMARK(BM_places_on_one_body)->Unit(benchmark::kMillisecond);

}  // namespace
