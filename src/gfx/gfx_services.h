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
    void (*exec_int_command)(int command_id, int value) = nullptr;
    void (*exec_string_list_command)(int command_id, const std::vector<std::string>& items) = nullptr;
    // The UI text of `key` set through SetStrings ("key: text"), so that display machines follow.
    void (*set_ui_string)(std::string_view key, std::string_view text) = nullptr;
    // Display switch `switch_id` on or off.
    void (*set_switch_bit)(int switch_id, bool on) = nullptr;
    // The UI text of `key` (the key itself without one) as the splash window's loading line, shown at
    // once; nothing when there is no splash window. Defined with the splash window (app/loading_message.cpp).
    void (*show_loading_message)(std::string_view key) = nullptr;
    // Solar-system bodies: the ring optical-depth and colour textures ("saturn_ring_tau.dat",
    // "saturn_rings.png"); before the shader programs are built.
    void (*load_saturn_ring_textures)() = nullptr;
    // Solar-system bodies: the Sun, planet, satellite, minor-body and ring textures.
    void (*load_solar_system_textures)() = nullptr;
    // Display layouts: the frame buffers of every scene of the seven display-mode draw windows, and the
    // dome-master buffer.
    void (*init_draw_window_framebuffers)() = nullptr;
    void (*init_dome_master_buffer)() = nullptr;
    // Stars and deep sky: the star sprite textures and the Milky Way background of the current mode.
    void (*init_star_texture)() = nullptr;
    void (*init_s_star_sprite_texture)() = nullptr;
    void (*ensure_milkyway_texture)() = nullptr;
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
