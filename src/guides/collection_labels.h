#pragma once
// Collection labels (constellations, asterisms): drawn directly at a direction on the sky or a point
// in space, at a constant apparent size, fading with distance.
#include <string>

#include "core/vector.h"
#include "formats/color_table.h"

struct kvl_draw_struct;

// Where and how strongly a collection label is drawn.
struct label_placement {
    bool visible = false;
    float fade = 0;
    vector3<double> position;  // model coordinates of the text's anchor
};
// Planetarium view: on the sky sphere (radius 0.995), hidden inside the dome's sphere. Space view:
// a point in space relative to the camera with label_fade; a direction hidden beyond 1000 AU from
// the camera's offset and faded out from 400 AU of camera distance.
label_placement place_label(const kvl_draw_struct& context, const vector3<float>& position, bool in_space,
                            float fade_near, float fade_far);
// Linear between near and far of the view scale; beyond far, 1 while the label's distance from the
// origin subtends the fade angle and (a / m)^4 below it. 0 or less: not drawn.
float label_fade(const kvl_draw_struct& context, const vector3<float>& position, float fade_near,
                 float fade_far);

// The UI text of `text_key`, centred on the placed position and facing the camera.
void draw_label_3d(const kvl_draw_struct& context, const std::string& text_key,
                   const vector3<float>& position, bool in_space, float fade_near, float fade_far,
                   const RGBAf& color);

// A missing collection or entry draws nothing and raises nothing.
void draw_collection_label(const kvl_draw_struct& context, const std::string& collection,
                           const std::string& entry, const std::string& color_key);
// The label of every entry named by the key group of an asterism-collection selection key.
void draw_selection_labels(const kvl_draw_struct& context, const std::string& selection_key,
                           const std::string& color_key);
void draw_collection_lines(const kvl_draw_struct& context, const std::string& collection,
                           const std::string& entry, const void* pass_through, float line_width,
                           const std::string& color_key, bool flag);
