#pragma once
// What the value and list commands do beyond the command engine: the menus and media list of the
// interaction, media and video of the display, the places, asterisms and subtitles of the guides, the
// place snapshot of the network, and the sequences. Those subsystems sit above this one, so the
// calls go through this table, bound at start-up (app/joints.cpp); a test replaces entries for its
// own duration with seam_guard (core/seam.h).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/media_file_info.h"

struct image;

struct command_effect_services {
    // Interaction: the media list of the program's menus.
    int (*media_item_count)() = nullptr;
    media_file_info (*media_item_at)(int index) = nullptr;
    // Display and media.
    void (*set_shown_image)(const media_file_info& item) = nullptr;
    void (*show_media_item)(const media_file_info& item) = nullptr;
    void (*open_media_file)(const std::string& name) = nullptr;
    // Main thread: opens the file in the main window at the window's size, the fading flag set and
    // the playing flag cleared; false when it does not open.
    bool (*video_open)(const std::string& path, int flags, int renderer) = nullptr;
    bool (*video_busy)() = nullptr;
    // Main thread: the window's borders and the video painted once.
    void (*video_paint)() = nullptr;
    bool (*video_exists)() = nullptr;
    void (*video_seek)(int64_t position) = nullptr;
    void (*clear_video_playing)() = nullptr;
    void (*set_output_frames_params)(const std::vector<std::string>& items) = nullptr;
    // Sky guides.
    void (*parse_places)(FILE* file) = nullptr;
    void (*cmd_set_place)(const std::vector<std::string>& items) = nullptr;
    void (*cmd_set_all_places)(const std::vector<std::string>& items) = nullptr;
    void (*cmd_remove_places)(const std::vector<std::string>& items) = nullptr;
    void (*cmd_load_asterism_file)(const std::string& name) = nullptr;
    void (*cmd_def_asterism_collection)(const std::vector<std::string>& items) = nullptr;
    void (*cmd_set_subtitle)(const std::vector<std::string>& items) = nullptr;
    void (*cmd_delete_subtitle_windows)(const std::vector<std::string>& items) = nullptr;
    // Network: controller, the place and asterism snapshots queued for the display machines.
    void (*archive_places)() = nullptr;
    void (*archive_asterisms)() = nullptr;
    // Solar-system bodies.
    std::vector<std::string> (*spacecraft_keys)() = nullptr;
    // What the no-parameter commands reach: the menu-state stack of the on-screen menus: its depth, its top
    // entry removed.
    int (*menu_state_depth)() = nullptr;
    void (*pop_menu_state)() = nullptr;
    // The refresh after a program or language change: names, labels and the minor-body orbits.
    void (*update_star_name_strings)() = nullptr;
    void (*rebuild_small_object_name_labels)() = nullptr;
    void (*rebuild_globular_cluster_name_labels)() = nullptr;
    void (*rebuild_galaxy_name_labels)() = nullptr;
    // The kind-21 objects of the attached subtitles made again after the labels.
    void (*refresh_subtitle_objects)() = nullptr;
    void (*remove_small_object_orbits)() = nullptr;
    void (*build_small_object_orbits)() = nullptr;
    // Main thread, context current: the dome-master and equirectangular views as RGB images.
    void (*capture_dome_master)(image& im) = nullptr;
    void (*capture_equirectangular)(image& im) = nullptr;
    // The last frame as the views drew it, before anything of the UI; false when none is kept.
    bool (*read_retained_frame)(image& im) = nullptr;
};

extern command_effect_services command_effect_calls;
