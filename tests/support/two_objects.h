#pragma once
// An object index that knows two scene objects, "A_OBJ" at 3 and "B_OBJ" at 4, for the shows,
// state files and replays that target them.
#include <string>

#include "script/object_names.h"

inline object_index_services two_object_index() {
    return {
        .find_object_index =
            [](const std::string& key) { return key == "A_OBJ"   ? 3
                                                : key == "B_OBJ" ? 4
                                                                 : -1; },
        .object_key = [](int index) { return std::string(index == 3   ? "A_OBJ"
                                                         : index == 4 ? "B_OBJ"
                                                                      : ""); },
    };
}
