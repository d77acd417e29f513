#pragma once
// Stereo pairs: each eye's camera moved sideways by half the eye distance, its frusta made
// asymmetric so that both eyes meet on the screen plane at ScreenZ; and the grey anaglyph, which
// puts the red eye's luma into red and the cyan eye's into green and blue. Main thread.
#include <cstdint>
#include <utility>
#include <vector>

#include "display/display_layout.h"

// The eye position (the local camera moved along its own right axis) and the signed eye offset.
std::pair<vector3<float>, float> get_eye_position(const kvl_scene& scene, float eye_distance);
// The scene's eye view for an aspect factor (width over height of what the view shows).
void calc_eye_frustum(kvl_scene& scene, eye_view& view, float aspect_factor, float eye_distance);
// Square-fitted to the aspect about the record's smaller half-extent, then shifted for the eye.
frustum fit_eye_frustum(const frustum& f, float aspect_factor, float screen_distance, float eye_offset);

// Rows bottom-up, RGB, tightly packed.
struct rgb_buffer {
    int width = 0, height = 0;
    std::vector<uint8_t> data;
};
// The last anaglyph view read back, and the composed picture.
extern rgb_buffer anaglyph_read_buffer;
extern rgb_buffer anaglyph_combined_buffer;

// Integer Rec. 601 luma, truncated.
inline uint8_t luma(uint8_t r, uint8_t g, uint8_t b) {
    return uint8_t((299 * r + 587 * g + 114 * b) / 1000);
}
// The red eye's view read back from the bound target; its luma goes into the combined red bytes.
void read_back_red_eye(const int_rect& view);
// The cyan eye's view read back; its luma into green and blue; the combined picture drawn back
// into the rectangle of the bound target.
void compose_grey_anaglyph(const int_rect& view);
