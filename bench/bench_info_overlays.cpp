// The information panel composed and drawn for one object of every kind, and one frame of the
// end-credits roll (microseconds per frame). Needs a display; run it under Xvfb where there is none.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <string>

#include "core/maser_source_records.h"
#include "core/planet_records.h"
#include "core/s_star_records.h"
#include "core/satellite_records.h"
#include "core/small_body_records.h"
#include "deepsky/globular_clusters.h"
#include "deepsky/nearby_galaxies.h"
#include "deepsky/star_catalogue.h"
#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "gfx/frame_buffer.h"
#include "gfx/gl_font.h"
#include "gl_bench_support.h"
#include "guides/info_window.h"
#include "guides/object_info.h"
#include "guides/title_pages.h"
#include "platform/system.h"
#include "scene/render_camera_setup.h"
#include "script/countdown.h"
#include "script/language_texts.h"
#include "solar/spacecraft.h"
#include "support/overlay_view.h"

namespace {

constexpr int size = 512;

bool ready_target(benchmark::State& state, gl_frame_buffer& target) {
    // The fonts load once per process. The off-screen target is bound before the font result is
    // checked, and the comma operator returns false after the skip is reported.
    static const bool fonts = load_label_fonts({"DejaVuSans.ttf", fallback_font_file()});
    if (!bind_offscreen_target(state, target, size, size)) return false;
    if (!fonts) return state.SkipWithError("no fonts"), false;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

kvl_draw_struct view_of() {
    kvl_draw_struct draw = default_camera_view(size, size);
    draw.main_mode = 1;
    return draw;
}

// One record of each kind, index 0 of its table.
void fill_records() {
    // Nine planet slots; only index 4 gets a key. It is the index the planet kind uses below and
    // the planet IO names.
    planets.assign(9, planet{});
    planets[4].key = "JUPITER";
    satellite io;
    io.key = "IO";
    io.planet_key = "JUPITER";
    io.designation = "I";
    // Every other record goes in at index 0 of an otherwise empty table, matching the index-0
    // objects built in the loop.
    satellites.append(io, "IO");
    small_object eris;
    eris.key = "ERIS";
    eris.dwarf_planet = true;
    eris.type = 12;
    eris.number = 136199;
    small_objects.append(eris, "ERIS");
    kvl_star star;
    star.key = "HIP_32349";
    star.hip = 32349;
    star.constellation = 19;
    star.bayer = 0;
    star.spectral_class = 'A';
    stars.push_back(star);
    s_stars.push_back(S_star{"S2", {}, 'E', false, 0});
    globular_cluster cluster;
    cluster.name = "OMEGA_CEN";
    cluster.catalogue = "NGC";
    cluster.number = 5139;
    globular_clusters.push_back(cluster);
    keso_objects.push_back(KESO_OBJ{"W49N", {}, 0, 0, false});
    nearby_galaxy2 galaxy;
    galaxy.name = "M31";
    galaxy.number = 224;
    galaxy.hubble_type = 3;
    nearby_galaxies.push_back(galaxy);
    spacecraft craft;
    craft.key = "SCF_VOYAGER1";
    spacecraft_list.append(craft, craft.key);
}

void BM_info_panel_every_kind(benchmark::State& state) {
    gl_frame_buffer target;
    if (!ready_target(state, target)) return;
    fill_records();
    const kvl_draw_struct draw = view_of();
    const int kinds[] = {
        OBJECT_SUN,          OBJECT_PLANET,     OBJECT_SATELLITE,       OBJECT_SMALL_BODY,
        OBJECT_STAR,         OBJECT_S_STAR,     OBJECT_GALACTIC_CENTER, OBJECT_GLOBULAR_CLUSTER,
        OBJECT_MASER_SOURCE, OBJECT_OUR_GALAXY, OBJECT_NEARBY_GALAXY,   OBJECT_SPACECRAFT};
    info_lines lines;
    // Each iteration clears once, then composes and draws all twelve panels at the same spot,
    // reusing one lines buffer.
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int kind : kinds) {
            compose_object_info(kvl_object(kind, kind == OBJECT_PLANET ? 4 : 0, 0, 0), draw, lines);
            draw_info_frame(draw, 100, 100, lines);
        }
        glFinish();
    }
    // Per-panel time divides each iteration by the number of kinds, twelve.
    state.counters["per_panel"] = per_item(double(std::size(kinds)));
}
BENCHMARK(BM_info_panel_every_kind)->Unit(benchmark::kMicrosecond);

void BM_credits_roll_frame(benchmark::State& state) {
    gl_frame_buffer target;
    if (!ready_target(state, target)) return;
    const kvl_draw_struct draw = view_of();
    // One heading line followed by thirty numbered lines.
    std::string text = "\\Center\\Size[1.4]{Credits}\\\\\\\\";
    for (int i = 0; i < 30; ++i) text += "Source number " + std::to_string(i) + " of the default data\\\\";
    // Clearing before parse keeps repeated runs from appending to earlier text.
    language_texts.end_credits.clear();
    language_texts.end_credits.parse(text);
    language_texts.credits_loaded = true;
    // The countdown is left at 300 of 600 and nothing in the loop changes it, so every iteration
    // draws with the same state.
    countdown.total = 600;
    countdown.remaining = 300;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        draw_title_page(draw, 0);
        glFinish();
    }
}
BENCHMARK(BM_credits_roll_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
