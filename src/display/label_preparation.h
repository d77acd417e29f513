#pragma once
// Sizes and fades of the draw-list entries that carry text: object labels (kind 20) and subtitles
// attached to an object (kind 21). A label's size is the length of its text in the scene, so that
// the list culls and sorts it like a body of that size.
#include <string>

#include "gfx/kvl_draw_struct.h"

// Label modes: none, an object at least 5 pixels wide (or a label or subtitle), a smaller one.
enum label_mode : int { LABEL_NONE = 0, LABEL_LARGE = 1, LABEL_SMALL = 2 };

struct label_sizing {
    bool shown = false;
    double size = 0;  // parsecs; the far size is the same
    float fade = 0;
};

// Label `label` of the label list; hidden for an index outside it or an erased label. Both read the
// scene under the scene lock, which the caller holds.
label_sizing prepare_label_object(const kvl_draw_struct& draw, int label);
// Attached subtitle `subtitle`; hidden while SUBTITLES_DISP is off.
label_sizing prepare_subtitle_object(const kvl_draw_struct& draw, int subtitle);
// The scene object that subtitle `subtitle` is attached to; the first one when its key names none.
int subtitle_attached_object(int subtitle);

// The width of the UI text of `key` (the key itself when it has none), in text units, under the font
// lock.
float ui_text_width(const std::string& key);
// The text key of the Sun's label at the view's distance from the origin.
const char* sun_label_key(const kvl_draw_struct& draw);

// label_size x distance / ScreenZ x ScreenW / 180: the scene length of one text unit at that
// distance from the observer.
double text_unit_at(const kvl_draw_struct& draw, double distance);
