#pragma once
// What the settings and data readers call of the subsystems above them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct dome_master_config;
struct dome_projector_config;

struct formats_services {
    // The UI text of `key` set through SetStrings ("key: text"), so that display machines follow.
    void (*set_ui_string)(std::string_view key, std::string_view text) = nullptr;
    // Display switch `switch_id` on or off.
    void (*set_switch_bit)(int switch_id, bool on) = nullptr;
    // The entries of the scene-object table; the caller need not hold the scene lock.
    int (*scene_object_count)() = nullptr;
    // The default dome-master and projector records replaced.
    void (*set_dome_master_config)(const dome_master_config& config) = nullptr;
    void (*set_dome_projector_config)(const dome_projector_config& config) = nullptr;
    // Labels: every label looks its colour index up again (resolve_color_index) after the colour
    // table was replaced.
    void (*resolve_label_colors)() = nullptr;
    int (*language_count)() = nullptr;
};

// Bound to the owners at start-up (app/joints.cpp); a test replaces entries for its own duration
// with seam_guard (core/seam.h).
extern formats_services formats_calls;
