#pragma once
// View parameters the shell keeps for the commands that set them and the drawing that reads them.
// Commands change them under the scene lock, which every view's drawing holds; the setters below
// take it themselves.
#include <cstdint>

#include "core/quaternion.h"

// The 3-D size chart and the image sub-mode: the direction they are seen from and their zoom.
struct chart_view_state {
    float azimuth = 0;   // degrees
    float altitude = 0;  // degrees
    float scale = 1;
    uint8_t kind = 0;  // 0 planets, 1 trans-Neptunian objects, 2 stars; anything else draws no chart
};
extern chart_view_state chart_view;

// One correction of 360 degrees into 0..360; a value further out stays outside.
void set_chart_azimuth(float azimuth);
// Clamped to -90..90.
void set_chart_altitude(float altitude);
// Clamped to 0.2..5.
void set_chart_scale(float scale);
// Stored only while the current kind is a chart (0 to 2).
void set_chart_kind(uint8_t kind);

extern float star_brightness_factor;  // float command 95
extern float screen_fade_level;       // float command 118: 1 shows the view, 0 is black
extern float date_fade_level;         // float command 119
extern bool date_visible;
extern float video_fade_level;  // float command 120, 0..1
// The date's fade level, and the date shown while it is above 0.
void set_date_fade_level(float level);

extern float speed_factor;
constexpr uint8_t TITLE_PAGE_NONE = 4;
extern uint8_t title_page;  // 0 credits, 1 attention, 2 title, 3 theme, 4 none
// What the read-out at the bottom of the view shows while a value is adjusted: 1 the time step, 2 a
// length.
extern uint8_t control_readout_kind;
// The planetarium view's direction at landing (float commands 81, 82), degrees.
extern float landing_azimuth;
extern float landing_latitude;

// Seconds the date stays on screen: its display plus its fade ("Date" settings).
extern float date_display_time;
void set_date_display_time();

// The orientation the render camera takes (float command 74); the identity at start.
extern quaternion<double> camera_orientation;
void reset_camera_orientation();

// The view-scale numerator of the screen ("ScreenW" / 180 x 2000) over the current scale.
double screen_scale_factor();
// 1 for an object whose apparent size `angle` (radians) reaches 7 degrees times "FadeAngleFactor",
// falling off as the fourth power below it.
float angle_fade(float angle);
// The system clock as JD(TT) made the present through the set-time command; nothing on a display
// machine, which takes the controller's time.
void set_present_time();
