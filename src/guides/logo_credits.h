#pragma once
// The logo and the on-screen credits in their corners: inside each ordinary view in the HUD frame,
// and for dome-master and equirectangular scenes in the pixels of each area after compositing, with
// the Window subtitles. Main thread, context current.
#include <string>
#include <vector>

#include "gfx/kvl_draw_struct.h"

// The logo quad's height over its width.
inline constexpr float LOGO_ASPECT = 0.10137672f;

// A rectangle in the frame the corner is measured in (pixels in screen space).
struct overlay_rect {
    float left = 0, bottom = 0, right = 0, top = 0;
};
// The logo drawn 2s wide into the corner `position` (screen_position) of a frame whose corner point
// is (corner_x, corner_y), its gaps to the edges `margin` logo heights.
overlay_rect logo_quad_rect(float corner_x, float corner_y, float s, float margin, int position);
// The logo's rectangle in an area of width x height pixels.
overlay_rect logo_screen_rect(int width, int height, float size, float margin, int position);
// The pen of the credits: its origin and the text height.
struct credits_pen {
    float x = 0, y = 0, scale = 1;
};
// The pen from the corner point of a frame `room` wide, for a text `text_width` text units long drawn
// at `s` frame units a text unit, `margin` text heights from the edges, beside the window buttons
// that take `buttons` at the right end of its edge: in the right-hand corners it ends that far from
// them. A text too long for the frame is drawn smaller, so that it fits across it beside them.
credits_pen place_credits(float s, float margin, int position, float text_width, float room, float buttons);
// The pen in an area of width x height pixels, origin at its lower left.
credits_pen credits_screen_pen(int width, int height, float size, float margin, int position,
                               float text_width);

// Whether the credits must name the galaxy and quasar survey: a distant-galaxy view above 5e7 pc or
// a quasar view above 5e8 pc, in the space view only.
bool credits_need_survey_text(int main_mode, bool distant_galaxies, bool quasars, double view_scale);
std::string credits_key(const kvl_draw_struct& draw);

void draw_logo_quad(float s, float margin, int position);
// `room`: the frame's width; `pixel`: the frame's units in a pixel.
void draw_credits_text(const kvl_draw_struct& draw, float s, float margin, int position, float room,
                       float pixel);
void draw_logo_and_credits_camera_fixed(const kvl_draw_struct& draw);
// Logo, credits and Window subtitles of one area of width x height pixels, origin at its lower left.
void draw_screen_overlay(const kvl_draw_struct& draw, int width, int height);
// The areas of those of `views` that are dome-master or equirectangular scenes, in pixels; a width
// and height of 0 take each area's own.
void draw_screen_overlays(const std::vector<const kvl_draw_struct*>& views, int width, int height);
