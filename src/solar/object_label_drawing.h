#pragma once
// The name labels of the space view (draw-list entries of kind 20): beside the body's limb at a
// constant apparent size, green when the labelled object is picked, and the Sun's caption that turns
// from "SUN" into "SOLAR_SYSTEM" as the observer leaves. Main thread, context current.
#include "core/kvl_object.h"
#include "gfx/kvl_draw_struct.h"

// Opacities of the "SUN" and "SOLAR_SYSTEM" captions at an observer's distance from the origin:
// one or the other outside 5 .. 20 parsecs, cross-faded on a logarithmic scale between.
struct caption_alphas {
    float sun = 0, solar_system = 0;
};
caption_alphas solar_system_caption_alphas(float origin_distance);

// The size magnification a label's offset takes for the labelled object of `kind` (`is_moon` for
// the Earth's Moon), by the current ZOOM row; in the planetarium view times the sky radius.
float label_magnification(const kvl_draw_struct& context, int kind, bool is_moon);

// A label's text height in model units for `text_scale` label heights at `distance` from the eye:
// a constant apparent size whatever the distance.
float label_text_size(const kvl_draw_struct& draw, float text_scale, float distance);
// The pen of a label beside a body of the draw list: the model-view moved to the entry's offset,
// turned to face the eye, out along the diagonal by `offset` GL units, scaled by label_text_size
// and moved `nudge` text units right and up (one line lower for a spacecraft) and by the entry's
// depth bias; texture and lighting off, blending and depth test on. The caller saves the matrix.
void place_object_label(const kvl_draw_struct& draw, const kvl_object& entry, double offset, float text_scale,
                        float nudge, bool spacecraft);

void draw_object_label(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);
void draw_solar_system_marker(const kvl_draw_struct& context, const float color[3], float alpha);

// 1.4 times the radius of the Sun, a planet or a satellite at the magnification of the main mode
// (parsecs); 0 for any other kind.
float object_display_radius(const kvl_draw_struct& context, const kvl_object& entry);
