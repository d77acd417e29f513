#pragma once
// Calls from the labels into parts of the system built after them. Each is defined once by its
// owner; label_services.cpp holds the definitions of those whose owner does not exist yet.
#include <set>
#include <string>

#include "app/color_table.h"
#include "core/kvl_object.h"
#include "core/vector.h"

struct kvl_draw_struct;

// Scene model: fills the leading fields of a scene-object entry.
void init_object_ref(kvl_object& object, int kind, int index, float depth_bias, int flag);
// Scene model: appends the object to the scene-object table under its key; returns its index.
int register_object(const kvl_object& object, const std::string& key);
// Scene model: the scale the set-scale command set, which places direction labels in the space view.
double display_scale();

// What the label drawers read of one asterism entry of the sky guides.
struct asterism_label {
    std::string key;          // empty: the entry has no label
    vector3<float> position;  // a direction on the sky, or a point in space
    bool in_space = false;
    float fade_near = 0, fade_far = 0;
    float line_width_factor = 1;
};
// Sky guides: the label of an entry of an asterism collection; false when the collection or the
// entry is missing.
bool find_asterism_label(const std::string& collection, const std::string& entry, asterism_label& label);
// Sky guides: the collection key and key-group name behind an asterism-collection selection key;
// false when it is missing.
bool find_asterism_collection(const std::string& selection_key, std::string& collection,
                              std::string& key_group);
// Sky guides: the entry's line set drawn with draw_space_lines; nothing when it is missing.
void draw_asterism_lines(const kvl_draw_struct& context, const std::string& collection,
                         const std::string& entry, const void* pass_through, float line_width,
                         const RGBAf& color, bool flag);
// Sky guides: the outline polylines of a constellation illustration; nothing when the name is missing.
void draw_constellation_illustration_outline(const kvl_draw_struct& context, const std::string& outline_name,
                                             const RGBAf& color, const void* pass_through);
