#pragma once
// What the graphics foundation calls of the subsystems above it (GL set-up, labels, UI texts).

#include <string>
#include <string_view>
#include <vector>

#include "core/kvl_object.h"
#include "core/vector.h"
#include "formats/color_table.h"

struct kvl_draw_struct;

// What the label drawers read of one asterism entry of the sky guides.
struct asterism_label {
    std::string key;          // empty: the entry has no label
    vector3<float> position;  // a direction on the sky, or a point in space
    bool in_space = false;
    float fade_near = 0, fade_far = 0;
    float line_width_factor = 1;
};

struct gfx_services {
    // Scene model: appends the object to the scene-object table under its key; returns its index.
    int (*register_object)(const kvl_object& object, const std::string& key) = nullptr;
    // Scene model: the scale the set-scale command set, which places direction labels in the space view.
    double (*display_scale)() = nullptr;
    // Sky guides: the label of an entry of an asterism collection; false when the collection or the
    // entry is missing.
    bool (*find_asterism_label)(const std::string& collection, const std::string& entry,
                                asterism_label& label) = nullptr;
    // Sky guides: the collection key and key-group name behind an asterism-collection selection key;
    // false when it is missing.
    bool (*find_asterism_collection)(const std::string& selection_key, std::string& collection,
                                     std::string& key_group) = nullptr;
    // Sky guides: the entry's line set drawn with draw_space_lines; nothing when it is missing.
    void (*draw_asterism_lines)(const kvl_draw_struct& context, const std::string& collection,
                                const std::string& entry, const void* pass_through, float line_width,
                                const RGBAf& color, bool flag) = nullptr;
    // Sky guides: the outline polylines of a constellation illustration; nothing when the name is missing.
    void (*draw_constellation_illustration_outline)(const kvl_draw_struct& context,
                                                    const std::string& outline_name, const RGBAf& color,
                                                    const void* pass_through) = nullptr;
};

// Bound to the owners at start-up (app/joints.cpp); a test replaces entries for its own duration
// with seam_guard (core/seam.h).
extern gfx_services gfx_calls;
