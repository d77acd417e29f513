#pragma once
// The entries behind the scene objects of kind 21: one per subtitle window of type ObjectLabel whose
// object exists, in the order of the objects' indexes. Guides rebuilds the list whenever a window
// changes; the position code reads an entry's object key, so an attached caption stands at its
// object. Changed and read under the scene lock.
#include <cstdint>
#include <string>
#include <vector>

struct subtitle_object_info {
    std::string window_key;
    int32_t object_index = -1;  // of the attached object when the list was built
    std::string object_key;     // the object the window named when the list was built
};

std::vector<subtitle_object_info>& subtitle_objects();

// The object key of entry `subtitle`; empty outside the list.
std::string subtitle_object_key(int subtitle);
