/*
 * Draws the head-up read-outs of one view in fixed-function OpenGL, the key help included. Most
 * read-outs open a readout_state, load the HUD frame through load_hud_units, then scale and shift
 * the pen in HUD units and draw centred lines one text unit apart. Texts come from hud_text,
 * colours from the colour table and widths from the glyph font under its lock. draw_head_up_pass
 * calls them in a fixed order under their switches, and draw_view_overlays adds subtitles, logo
 * and credits outside composited views.
 */
#include "guides/hud_readouts.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "core/constants.h"
#include "core/current_time.h"
#include "core/small_body_records.h"
#include "core/time_scales.h"
#include "deepsky/nearby_galaxies.h"
#include "deepsky/point_clouds.h"
#include "deepsky/star_catalogue.h"
#include "formats/color_table.h"
#include "formats/display_index.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "formats/version.h"
#include "gfx/frame_stats.h"
#include "gfx/gl_context_setup.h"
#include "gfx/gl_font.h"
#include "gfx/text_draw.h"
#include "gfx/ui_strings.h"
#include "guides/hud_frame.h"
#include "guides/hud_text.h"
#include "guides/info_window.h"
#include "guides/logo_credits.h"
#include "guides/subtitle_drawing.h"
#include "platform/system.h"
#include "scene/camera_orientations.h"
#include "scene/navigation.h"
#include "scene/render_camera_setup.h"
#include "scene/scene_state.h"
#include "script/switches.h"
#include "script/view_params.h"

namespace {

const float INFO_COLOR[4] = {0.4f, 0.6f, 0.8f, 0.6f};

// Formats into a 100-byte buffer, so a longer result is cut to 99 characters.
template <typename... Args>
std::string line(const char* format, Args... args) {
    char buffer[100];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Depth test and lighting off, blending on, the model-view pushed; undone by the destructor.
struct readout_state {
    readout_state() {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    // Pops the model-view and re-enables only the depth test; lighting, texturing and blending
    // stay as the constructor left them.
    ~readout_state() {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glEnable(GL_DEPTH_TEST);
    }
    readout_state(const readout_state&) = delete;
    readout_state& operator=(const readout_state&) = delete;
};

void uniform_scale(float s) {
    glScalef(s, s, s);
}

// A read-out may stand over a day sky of nearly its own colour: it keeps the captions' dark rim.
void draw_line_at_pen(const std::string& text) {
    draw_with_dark_rim([&text] { draw_text_utf8_locked(text, true); });
}

std::string fps_text() {
    return line("fps = %2.1f",
                frames_per_second(render_time_stats.mean_interval(), frame_gap_stats.mean_interval()));
}

// Draws in window pixels: the orthographic projection runs y downward from the viewport's top, and
// the scale of 20 with y negated sets glyphs upright at 20 pixels per text unit. For a viewport at
// the origin, the shift (0.1, -1) puts the baseline 2 pixels from the left and 20 below the top.
// Face culling is turned off because the negative scale reverses the glyphs' winding.
void draw_fps_pixels(const std::string& text) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1] + viewport[3], viewport[1], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glScalef(20, -20, 20);
    glTranslatef(0.1f, -1, 0);
    draw_line_at_pen(text);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

date_fade_state current_date_fade() {
    return {is_switch_on(SWITCH_DATE_FADE), date_visible.load(), date_fade_level.load()};
}

RGBAf named_color(const char* key) {
    return color_at(resolve_color_index(key));
}

// Centred by the widths of the month's name and of zero digits, so that it stands still as the
// digits change.
void draw_date_text(const date_readout& r, bool seconds) {
    // The +1 is the one-unit gap left between the date and the time; format_date(0, month, 0) and
    // clock_text({}) measure placeholders with zero digits.
    const float wd = text_width(format_date(0, r.clock.month, 0)), wt = text_width(clock_text({}, seconds));
    glTranslatef(-(wd + wt + 1) / 2 - 0.5f, 0, 0);
    draw_line_at_pen(r.date);
    glTranslatef(1, 0, 0);
    draw_line_at_pen(r.time);
}

// Positions arrive in parsecs and print in metres, with the parsec constant rounded to float
// precision before the product.
std::string info_position_line(const char* key, const vector3<double>& p) {
    const double l = double(float(PC_IN_M));
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s : (%.2le %.2le %.2le)", ui_text(key).c_str(), p.x * l, p.y * l,
                  p.z * l);
    return buffer;
}

// Six lines in either mode. First the eye and target positions. The planetarium then adds the view
// angle and view direction, while other modes add the eye–target distance and the scene
// orientation. Both end with the head orientation and the speed.
std::vector<std::string> view_info_lines(const kvl_draw_struct& draw) {
    std::vector<std::string> lines{info_position_line("VIEWINFO_POS_VIEW", draw.eye_position),
                                   info_position_line("VIEWINFO_POS_TARGET", draw.target_position)};
    const camera_state scene = get_scene_camera();
    if (draw.main_mode == MODE_MAIN_PLANETARIUM) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, "%s : %.2lf %s", ui_text("VIEWINFO_VIEW_ANGLE").c_str(),
                      double(view_angle), ui_text("VIEWINFO_DEG").c_str());
        lines.push_back(buffer);
        lines.push_back(view_direction_line(planetarium_azimuth, planetarium_latitude));
    } else {
        lines.push_back(view_distance_line((draw.eye_position - draw.target_position).norm()));
        lines.push_back(quaternion_line("VIEWINFO_ORIENTATION", scene.orientation));
    }
    lines.push_back(quaternion_line("VIEWINFO_HEAD_ORIENTATION",
                                    calc_head_orientation(draw.eye_position, scene.orientation)));
    lines.push_back(line("Speed : %.2f", double(global_settings.performance.speed * speed_factor)));
    return lines;
}

void set_rgba(const float c[4]) {
    glColor4f(c[0], c[1], c[2], c[3]);
}

// The key help: keys in light cyan and what they do in near white, over a dark backing that hides
// whatever the view drew beneath, its labels too, so that the list reads over any sky without a rim.
const float HELP_KEY_COLOR[4] = {0.55f, 0.88f, 1, 1};
const float HELP_COMMENT_COLOR[4] = {0.92f, 0.94f, 0.98f, 1};
const float HELP_BACKING_COLOR[4] = {0.02f, 0.03f, 0.07f, 0.97f};
constexpr float HELP_MARGIN = 0.8f;       // text units of backing around the text
constexpr float HELP_COLUMN_GAP = 2;      // between the widest key and the comments
constexpr float HELP_ASCENT = 0.85f;      // from a row's baseline to the top of its tallest glyphs
constexpr float HELP_DESCENT = 0.3f;      // and down to the bottom of its lowest
constexpr float HELP_VIEW_SHARE = 0.96f;  // of the view's half extent the backing may take

struct key_help_layout {
    float comment_x = 0;          // from the keys' left end
    float width = 0, height = 0;  // of the backing, in text units
};

// The width is the widest key, the column gap, the widest comment and both margins, all in the
// current language's texts. The height spans 23 line steps between the first and last baselines of
// the 24 rows, plus ascent, descent and margins: 23 + 0.85 + 0.3 + 1.6 = 25.75 text units.
key_help_layout measure_key_help() {
    float keys = 0, comments = 0;
    for (const help_row& row : help_rows) {
        keys = std::max(keys, text_width(ui_text(row.key)));
        comments = std::max(comments, text_width(ui_text(row.comment)));
    }
    key_help_layout layout;
    layout.comment_x = keys + HELP_COLUMN_GAP;
    layout.width = layout.comment_x + comments + 2 * HELP_MARGIN;
    layout.height = float(HELP_ROWS - 1) + HELP_ASCENT + HELP_DESCENT + 2 * HELP_MARGIN;
    return layout;
}

// 1, or less when a box of these half extents around the pen reaches past the view's edges: the
// factor that brings it inside them.
float share_in_view(float half_width, float half_height) {
    // Each corner, at z 0, goes through model-view and projection to normalised device
    // coordinates, and the largest |x| or |y| is kept. For example, a reach of 1.2 gives 0.96 /
    // 1.2 = 0.8. A corner whose w is not above zero leaves the scale at 1.
    GLdouble model[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    double reach = 0;
    for (const float x : {-half_width, half_width})
        for (const float y : {-half_height, half_height}) {
            double eye[4], clip[4];
            for (int r = 0; r < 4; ++r) eye[r] = model[r] * x + model[4 + r] * y + model[12 + r];
            for (int r = 0; r < 4; ++r)
                clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] +
                          projection[12 + r] * eye[3];
            if (!(clip[3] > 0)) return 1;
            reach = std::max({reach, std::abs(clip[0] / clip[3]), std::abs(clip[1] / clip[3])});
        }
    return reach > HELP_VIEW_SHARE ? float(HELP_VIEW_SHARE / reach) : 1;
}

void draw_help_backing(const key_help_layout& layout) {
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4fv(HELP_BACKING_COLOR);
    glRectf(-layout.width / 2, -layout.height / 2, layout.width / 2, layout.height / 2);
}

}  // namespace

bool is_composited_view(const kvl_draw_struct& draw) {
    const int display = get_mode(MODE_DISPMODE);
    return draw.view_kind == 1 || draw.view_kind == 2 || display == MODE_DISPLAY_DOME_MASTER ||
           display == MODE_DISPLAY_EQUIRECTANGULAR;
}

float text_width(const std::string& text) {
    float width = 0, scale = 1;
    const std::lock_guard lock(font_lock());
    font_measure_text(glyph_font, text, width, scale);
    return width;
}

void draw_centered_line(const std::string& text) {
    glPushMatrix();
    glTranslatef(-text_width(text) / 2, 0, 0);
    draw_line_at_pen(text);
    glPopMatrix();
    glTranslatef(0, -1, 0);
}

// Outside composited views the rate goes in white to the top-left corner in pixels. Composited
// views draw it in pale blue in the HUD frame instead, shifted 20 HUD units along -z, scaled by 12
// and placed 7 lines (84 HUD units) below the centre.
void draw_fps(const kvl_draw_struct& draw) {
    const std::string text = fps_text();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    if (!is_composited_view(draw)) {
        draw_fps_pixels(text);
    } else {
        glPushMatrix();
        load_hud_units(draw);
        glTranslatef(0, 0, -20);
        glColor4f(0.7f, 0.8f, 1, 0.8f);
        uniform_scale(12);
        glTranslatef(0, -7, 0);
        draw_centered_line(text);
        glPopMatrix();
    }
    glEnable(GL_DEPTH_TEST);
}

void draw_date_time(const kvl_draw_struct& draw) {
    const bool space = draw.main_mode == MODE_MAIN_SPACE;
    const float alpha = date_alpha(global_settings.color.date_alpha, current_date_fade(), space,
                                   draw.view_scale / LY_IN_PC_EXACT);
    // A zero or NaN alpha returns before any GL state is changed.
    if (!(alpha > 0)) return;
    const bool realtime = is_switch_on(SWITCH_REALTIME_MODE);
    const bool seconds = realtime || is_switch_on(SWITCH_DATE_DISP_SEC);
    const readout_state state;
    load_hud_units(draw);
    glTranslatef(0, 0, -20);
    uniform_scale(10);
    // After the scale of 10, DatePosY and the fixed 8 steps down count in tens of HUD units, so a
    // DatePosY of 0 puts the pen 80 HUD units below the centre.
    glTranslatef(0, global_settings.date.pos_y, 0);
    glTranslatef(0, -8, 0);
    // At a label size of 1.2 the factor is just the date size setting times 0.66.
    uniform_scale(global_settings.color.date_size * 0.66f * (draw.label_size / 1.2f));
    const RGBAf c = named_color(realtime ? "DateRealTime" : "Date");
    glColor4f(c.r, c.g, c.b, c.a * alpha);
    // The shown clock is UT shifted by the time zone in hours; for example, a zone of +9 adds
    // 0.375 day.
    const double local = jd_tt_to_ut(draw.julian_date) + time_zone() / 24;
    draw_date_text(date_readout_at(local, seconds), seconds);
}

void draw_app_title(const kvl_draw_struct& draw) {
    const readout_state state;
    load_hud_units(draw);
    glTranslatef(0, 0, -20);
    // Scaled by 50 and moved one line up, the title's baseline sits 50 HUD units above the centre.
    uniform_scale(50);
    glTranslatef(0, 1, 0);
    glColor4f(0.7f, 0.8f, 1, 0.6f);
    draw_centered_line(product_name);
}

void draw_version_counts(const kvl_draw_struct& draw) {
    const readout_state state;
    load_hud_units(draw);
    // There is no shift along -z here: the version line is drawn at scale 20 on the screen plane,
    // and the four count lines below it at 20 × 0.6 = 12.
    uniform_scale(20);
    set_rgba(INFO_COLOR);
    draw_centered_line(line("Version %s", version_number));
    uniform_scale(0.6f);
    draw_centered_line(line("%d Minor Planets", small_objects.size()));
    draw_centered_line(line("%d Stars", int(stars.size())));
    draw_centered_line(line("%d Nearby Galaxies", int(nearby_galaxies.size())));
    draw_centered_line(line("%d Distant Galaxies", int(sdss_count)));
}

void draw_debug_info(const kvl_draw_struct& draw) {
    debug_values v{star_brightness_factor, draw.julian_date, current_scale(), 0, 0};
    v.window_width = window_size.width;
    v.window_height = window_size.height;
    const readout_state state;
    load_hud_units(draw);
    uniform_scale(6);
    glTranslatef(0, -4, 0);
    set_rgba(INFO_COLOR);
    for (const std::string& text : debug_lines(v)) draw_centered_line(text);
}

void draw_view_info(const kvl_draw_struct& draw) {
    const std::vector<std::string> lines = view_info_lines(draw);
    const readout_state state;
    load_hud_units(draw);
    uniform_scale(6);
    // At scale 6 and 6 lines down, the first of the six lines sits 36 HUD units below the centre.
    glTranslatef(0, -6, 0);
    set_rgba(INFO_COLOR);
    for (const std::string& text : lines) draw_centered_line(text);
}

void draw_waiting_connection() {
    const readout_state state;
    // Loads the identity instead of the HUD frame, so the message ignores camera, base orientation
    // and tilt and sits straight on the screen plane at ScreenZ.
    glLoadIdentity();
    const auto& c = global_settings.configuration;
    glTranslatef(0, 0, -c.screen_z);
    uniform_scale(c.screen_w / 180);
    uniform_scale(12);
    // A left-eye machine shows it one line up in red, a right-eye machine one line down in green,
    // and any other role centred in yellow; the host name is read once per process.
    switch (c.default_eye_role) {
    case eye_role::left:
        glTranslatef(0, 1, 0);
        glColor3f(1, 0, 0);
        break;
    case eye_role::right:
        glTranslatef(0, -1, 0);
        glColor3f(0, 1, 0);
        break;
    default:
        glColor3f(1, 1, 0);
    }
    static const std::string host = host_computer_name();
    draw_centered_line(host + "  " + ui_text("WAITING_CONNECTION"));
}

void draw_help_text(const kvl_draw_struct& draw) {
    const key_help_layout layout = measure_key_help();
    const readout_state state;
    load_hud_units(draw);
    glTranslatef(0, 0, -20);
    uniform_scale(5);
    // Composited views keep the scale of 5; other views shrink it until the backing fits within
    // 96% of the view's half extent.
    if (!is_composited_view(draw)) uniform_scale(share_in_view(layout.width / 2, layout.height / 2));
    draw_help_backing(layout);
    // Moves the pen from the backing's centre to its top-left corner inside the margin, then down
    // by the ascent to the first row's baseline.
    glTranslatef(-layout.width / 2 + HELP_MARGIN, layout.height / 2 - HELP_MARGIN - HELP_ASCENT, 0);
    // Each text is drawn inside its own push and pop, so the only pen movement per row is the
    // one-unit step down at its end.
    for (const help_row& row : help_rows) {
        glColor4fv(HELP_KEY_COLOR);
        glPushMatrix();
        draw_text_utf8_locked(ui_text(row.key), true);
        glPopMatrix();
        glColor4fv(HELP_COMMENT_COLOR);
        glPushMatrix();
        glTranslatef(layout.comment_x, 0, 0);
        draw_text_utf8_locked(ui_text(row.comment), true);
        glPopMatrix();
        glTranslatef(0, -1, 0);
    }
}

void draw_head_up_pass(const kvl_draw_struct& draw, bool recording) {
    const auto on = is_switch_on;
    // Later read-outs draw over earlier ones, so the key help, drawn last, covers the rest. The
    // waiting message appears only on a display machine with no controller connected.
    if (!recording) draw_info_window(draw);
    if (on(SWITCH_FPS_DISP)) draw_fps(draw);
    if (on(SWITCH_DATE_DISP)) draw_date_time(draw);
    draw_front_subtitles(draw);
    if (on(SWITCH_APP_TITLE_DISP)) draw_app_title(draw);
    if (on(SWITCH_ABOUT_DISP)) draw_version_counts(draw);
    if (on(SWITCH_DEBUG_DISP)) draw_debug_info(draw);
    if (on(SWITCH_VIEW_INFO_DISP)) draw_view_info(draw);
    if (current_machine_role() == machine_role::display_machine && !controller_connected())
        draw_waiting_connection();
    if (on(SWITCH_KEY_HELP_DISP)) draw_help_text(draw);
}

void draw_view_overlays(const kvl_draw_struct& draw) {
    if (is_composited_view(draw)) return;
    draw_window_subtitles(draw);
    draw_logo_and_credits_camera_fixed(draw);
}
