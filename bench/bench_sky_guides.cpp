// One planetarium frame of the sky guides into an off-screen target of 1024 x 640: the figures of
// all 88 constellations (eight lines of six catalogue stars each, found in the scene-object table
// every frame), their boundaries (a ring of 80 fixed points each), their names and the celestial
// grid, looking south 30 degrees up with the ground test on. Time per frame and segments drawn per
// millisecond.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "core/angle_units.h"
#include "core/star_records.h"
#include "deepsky/constellation_abbreviations.h"
#include "formats/color_table.h"
#include "formats/key_groups.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/font_faces.h"
#include "gfx/frame_buffer.h"
#include "gfx/gl_font.h"
#include "gl_bench_support.h"
#include "guides/asterism_commands.h"
#include "guides/asterisms.h"
#include "guides/coordinate_grids.h"
#include "guides/sky_figures.h"
#include "guides/sky_lines.h"
#include "guides/sphere_grid.h"
#include "platform/system.h"
#include "script/object_table.h"
#include "script/switches.h"

namespace {

// The 1.6 ratio matches the frustum's 0.1 by 0.0625 half-extents, so pixels stay square.
constexpr int width = 1024, height = 640;
// 48 stars per figure, and the star table holds 48 per constellation.
constexpr int lines_per_figure = 8, stars_per_line = 6;

// Star i of constellation c, 100 pc away, spread around the constellation's direction.
vector3<double> bench_star(int index) {
    const int c = index / (lines_per_figure * stars_per_line),
              k = index % (lines_per_figure * stars_per_line);
    const double ra = c * 360.0 / CONSTELLATION_COUNT + (k % 7) * 1.5,
                 dec = (c % 11) * 15.0 - 75 + (k / 7) * 1.5;
    return vector3<double>{cos_deg(dec) * cos_deg(ra), cos_deg(dec) * sin_deg(ra), sin_deg(dec)} * 100.0;
}

// The equatorial-coordinate text that parse_space_point reads; std::to_string writes six decimals.
std::string equatorial(double ra, double dec) {
    return "EQU(" + std::to_string(ra) + "," + std::to_string(dec) + ")";
}

void build_sky() {
    for (const default_color_tag& tag : default_color_list) set_color_by_key(tag.key, tag.value);
    stars.assign(size_t(CONSTELLATION_COUNT * lines_per_figure * stars_per_line), kvl_star{});
    for (size_t i = 0; i < stars.size(); ++i) stars[i].position = bench_star(int(i));
    rebuild_system_key_groups({});
    for (int c = 0; c < CONSTELLATION_COUNT; ++c) {
        const std::string key = std::string("CNST_") + constellation_abbreviations[c];
        asterism figure, boundary;
        figure.label_key = key;
        // The figure's label sits at the constellation's centre direction, the same centre
        // bench_star spreads its stars around.
        const double ra = c * 360.0 / CONSTELLATION_COUNT, dec = (c % 11) * 15.0 - 75;
        figure.label_position = {float(cos_deg(dec) * cos_deg(ra)), float(cos_deg(dec) * sin_deg(ra)),
                                 float(sin_deg(dec))};
        for (int l = 0; l < lines_per_figure; ++l) {
            kvl_space_line& line = figure.lines.emplace_back();
            for (int s = 0; s < stars_per_line; ++s) {
                // Equals c * 48 + l * 6 + s, the same layout bench_star splits, so each star lies
                // in its own constellation: c = 1, l = 2, s = 3 gives 63, and 63 / 48 = 1.
                const int index = (c * lines_per_figure + l) * stars_per_line + s;
                const std::string star = "BENCH_" + std::to_string(index);
                // Each star is registered under the same key its line point is parsed from.
                register_object(kvl_object(OBJECT_STAR, index, 0, 1), star);
                line.push_back(parse_space_point(star));
            }
        }
        kvl_space_line& ring = boundary.lines.emplace_back();
        // Inclusive bound: 81 points at 4.5-degree steps run from 0 to 360 degrees, so the last
        // repeats the first and closes the 6-degree circle.
        for (int k = 0; k <= 80; ++k)
            ring.push_back(
                parse_space_point(equatorial(ra + 6 * cos_deg(k * 4.5), dec + 6 * sin_deg(k * 4.5))));
        // These group names are the AstrGroupKey values that the collection commands below refer
        // to.
        asterism_map["FIGURES"][key] = figure;
        asterism_map["BOUNDARIES"][key] = boundary;
    }
    cmd_def_asterism_collection({"AstrCollectKey: ASTR_CNST_ALL", "AstrGroupKey: FIGURES",
                                 "KeyGroup: CNST_ALL", "ColorKey: ConstellationLine"});
    cmd_def_asterism_collection({"AstrCollectKey: ASTR_CNST_BND_ALL", "AstrGroupKey: BOUNDARIES",
                                 "KeyGroup: CNST_ALL", "ColorKey: ConstellationBoundary"});
    for (int id : {SWITCH_CONSTELLATION_LINE, SWITCH_CONSTELLATION_BOUNDARY, SWITCH_CONSTELLATION_NAME})
        set_switch_bit(id, true);
}

// South 30 degrees up from the equator's plane; the ground below the scene's x-y plane.
kvl_draw_struct south_view() {
    kvl_draw_struct d;
    d.main_mode = MODE_MAIN_PLANETARIUM;
    d.pixel_size = 0.001f;
    d.sky_eye_ratio = 2;
    d.sky_eye_shift = {0, 0, 1.9};
    return d;
}

// The segments one frame emits, from the same vertex lists the drawing uses.
double segments_per_frame(const kvl_draw_struct& d) {
    // Recomputes the geometry outside the timed loop. Each segment is a pair of vertices, hence
    // the halving.
    size_t n = 0;
    for (const char* group : {"FIGURES", "BOUNDARIES"})
        for (const auto& [key, a] : asterism_map[group]) {
            sky_line_geometry g;
            planetarium_line_segments(d, a, PLANETARIUM_LINE_RADIUS, resolve_space_point, g);
            n += g.segments.size() / 2;
        }
    std::vector<vector3<float>> grid;
    sphere_grid_segments(d, matrix3<float>::identity(), grid);
    return double(n + grid.size() / 2);
}

void sky_guides_planetarium_frame(benchmark::State& state) {
    if (!gl_ready()) {
        state.SkipWithError("no display");
        return;
    }
    set_font_bitmap_size(1024, 64);
    if (!init_freetype() || !reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0)) {
        state.SkipWithError("no font");
        return;
    }
    build_sky();
    gl_frame_buffer target;
    if (!target.create(COLOR_RENDERBUFFER, width, height, true, false)) {
        state.SkipWithError("no frame buffer");
        return;
    }
    target.bind();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.1, 0.1, -0.0625, 0.0625, 0.1, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(-60, 1, 0, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const kvl_draw_struct d = south_view();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_constellation_boundaries(d);
        draw_constellation_lines(d);
        draw_celestial_grid(d);
        draw_constellation_names(d);
        glFinish();
    }
    // An iteration-invariant rate of 1e-3 becomes iterations / 1000 per second, that is frames per
    // millisecond, and kInvert turns it into milliseconds per frame: 500 frames in 2 s give 0.25,
    // inverted to 4 ms.
    state.counters["ms_per_frame"] =
        benchmark::Counter(1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Segments per frame times frames per millisecond: 20000 segments at 500 frames in 2 s give
    // 5000.
    state.counters["segments_per_ms"] =
        benchmark::Counter(segments_per_frame(d) * 1e-3, benchmark::Counter::kIsIterationInvariantRate);
    target.release();
}

}  // namespace

BENCHMARK(sky_guides_planetarium_frame)->Unit(benchmark::kMillisecond);
