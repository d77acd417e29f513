#pragma once
// What the settings and data readers call of the subsystems above them.

#include <string_view>

struct formats_services {
    // The UI text of `key` set through SetStrings ("key: text"), so that display machines follow.
    void (*set_ui_string)(std::string_view key, std::string_view text) = nullptr;
    // The entries of the scene-object table; the caller need not hold the scene lock.
    int (*scene_object_count)() = nullptr;
    int (*language_count)() = nullptr;
};

// Bound to the owners at start-up (app/joints.cpp); a test replaces entries for its own duration
// with seam_guard (core/seam.h).
extern formats_services formats_calls;
