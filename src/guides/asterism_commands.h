#pragma once
// The LoadAsterismFile and DefAsterismCollection commands, and what the label drawers read of the
// asterisms.
#include <string>
#include <vector>

#include "core/vector.h"

// What the label drawers read of one asterism entry of the sky guides.
struct asterism_label {
    std::string key;          // empty: the entry has no label
    vector3<float> position;  // a direction on the sky, or a point in space
    bool in_space = false;
    float fade_near = 0, fade_far = 0;
    float line_width_factor = 1;
};

// The label of an entry of an asterism collection; false when the collection or the
// entry is missing.
bool find_asterism_label(const std::string& collection, const std::string& entry, asterism_label& label);
// The collection key and key-group name behind an asterism-collection selection key;
// false when it is missing.
bool find_asterism_collection(const std::string& selection_key, std::string& collection,
                              std::string& key_group);
// Asterisms, as the commands hand them over; bad items are skipped.
// The asterism file of that name in the data directory; false when the name would leave the
// directory and nothing was read.
bool cmd_load_asterism_file(const std::string& name);
void cmd_def_asterism_collection(const std::vector<std::string>& items);
