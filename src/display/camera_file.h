#pragma once
// Camera files: whitespace-separated tokens, "Translate x y z", "Rotate degrees ax ay az" and
// "Frustum left right bottom top near far"; anything else is skipped.
#include <string>

#include "gfx/camera_types.h"

// The frustum pair from left, right, bottom, top valid at distance near (v[0..4]); false (camera
// untouched) when near is not above 0 or the frusta would not be finite.
bool set_camera_frusta(render_camera& camera, const float* v);
// The whole camera from the text: position, normalised orientation, and the frusta when a Frustum
// entry was met (`has_frustum`; the frusta are left as they were otherwise).
void parse_glrc_file(const std::string& text, render_camera& camera, bool& has_frustum);
// "%M" in the name becomes the computer name; false (camera untouched) when it does not open.
bool read_glrc_file(const std::string& file_name, render_camera& camera, bool& has_frustum);
