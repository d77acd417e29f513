#pragma once
// The Oort cloud in the space view (the draw-list entry of kind 6): its particles as faint additive
// billboards, fewer of them the fainter the cloud. Main thread, context current, under the scene lock.
#include "core/kvl_object.h"
#include "core/vector.h"

struct kvl_draw_struct;

// The alpha factor of the particles and the stride through the list; stride 0: nothing is drawn.
struct oort_fade {
    float alpha = 0;
    int stride = 0;
};
// The cloud fades as it shrinks below 40 degrees across (`sun_distance` from the camera) and as the
// camera comes within 0.03 pc of the origin; each halving of the particles doubles their alpha until
// it reaches 0.05. Fewer than eight particles are not drawn.
oort_fade oort_cloud_fade(double sun_distance, double origin_distance, int particle_count);

// `entry.offset` is the Sun's position from the camera.
void draw_oort_cloud(const kvl_draw_struct& context, int index, const kvl_object& entry, bool reset);
