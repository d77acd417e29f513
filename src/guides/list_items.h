#pragma once
// The Key:Value items of the list commands of the overlays: split at every colon outside double
// quotes, pieces trimmed, the pieces after the second joined back with ":" so that a value may hold
// colons. Keys compare without regard to case.
#include <string>
#include <string_view>

struct list_item {
    std::string key;
    std::string value;
};

// False for an item of fewer than two pieces or with an empty key.
bool split_list_item(std::string_view item, list_item& out);
