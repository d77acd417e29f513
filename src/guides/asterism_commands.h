#pragma once
// The LoadAsterismFile and DefAsterismCollection commands, and what the label drawers read of the
// asterisms.
#include <string>
#include <vector>

#include "gfx/gfx_services.h"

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
