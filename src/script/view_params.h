#pragma once
// The view parameters that commands set and that the drawing, the menus and the navigation read.
// Commands change them on the main, timer and listener threads under the scene lock, which every
// view's drawing holds; the setters below take it themselves.
#include <atomic>
#include <cstdint>

#include "core/vector.h"

// The 3-D size chart and the image sub-mode: the direction they are seen from and their zoom.
struct chart_view_state {
    float azimuth = 0;   // degrees
    float altitude = 0;  // degrees
    float scale = 1;
    uint8_t kind = 0;  // 0 planets, 1 trans-Neptunian objects, 2 stars; anything else draws no chart
};
extern chart_view_state chart_view;

// One correction of 360 degrees into 0..360; a value further out stays outside.
float wrap_once_360(float degrees);
void set_chart_azimuth(float azimuth);
// Clamped to -90..90.
void set_chart_altitude(float altitude);
// Clamped to 0.2..5.
void set_chart_scale(float scale);
// Stored only while the current kind is a chart (0 to 2).
void set_chart_kind(uint8_t kind);

extern float star_brightness_factor;  // float COMMAND_SET_STAR_BRIGHTNESS_FACTOR
// The run-time factors of the Milky Way brightness and of the H-alpha share of MILKYWAY values 1 and
// 2, set by the brightness commands; the configured values they multiply stay as the settings hold
// them, so that "DEFAULT" (a factor of 1) brings those back.
extern float milkyway_brightness[2];
extern float halpha_brightness_factor[2];
// The computed Milky Way faces wait to be refilled with a new brightness; the next draw does it.
extern std::atomic<bool> milkyway_faces_dirty;
extern float screen_fade_level;  // float COMMAND_SET_SCREEN_FADE: 1 shows the view, 0 is black
// Written by commands on the timer thread while the views read them: atomics.
extern std::atomic<float> date_fade_level;  // float COMMAND_SET_DATE_FADE
extern std::atomic<bool> date_visible;
extern float video_fade_level;  // COMMAND_SET_VIDEO_FADE, 0..1
// The date's fade level, and the date shown while it is above 0.
void set_date_fade_level(float level);

extern float speed_factor;
constexpr uint8_t TITLE_PAGE_NONE = 4;
extern uint8_t title_page;  // 0 credits, 1 attention, 2 title, 3 theme, 4 none
// What the read-out at the bottom of the view shows while a value is adjusted: 1 the time step, 2 a
// length.
extern uint8_t control_readout_kind;
// The direction the planetarium view takes at landing (float COMMAND_SET_PLANETARIUM_AZIMUTH_LANDING,
// COMMAND_SET_PLANETARIUM_LATITUDE_LANDING), degrees.
extern float landing_azimuth;
extern float landing_latitude;
// The on-screen menus: where they stand (degrees) and how far they have faded in (0..1).
extern float menu_azimuth;
extern float menu_elevation;
extern float menu_fade_level;
extern float menu_fade_rate;  // per second

// The 3-D pointer: x, y and its depth; the floating point's position (parsecs).
extern vector3<float> pointer_position;
extern vector3<double> floating_position;

// The scene object under the mouse pointer, which picking sets; -1 for none.
extern int pointed_object;
void forget_pointed_object();
// The object of the information window; -1 for none.
int picked_object();

// The scale preset the menus show as chosen; -1 when the scale was set otherwise.
extern int scale_preset_index;
void clear_scale_preset();

// The acceleration and deceleration times of sequence transitions (seconds), copied into every
// state captured for a sequence.
extern float transition_dt1;
extern float transition_dt2;
