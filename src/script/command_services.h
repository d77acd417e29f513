#pragma once
// What the value and list commands do beyond the command engine: the scale, targets and landing of
// the scene model, the menus and media list of the interaction, media and video of the display, the
// places, asterisms and subtitles of the guides, the place snapshot of the network, and the
// sequences. Those subsystems sit above this one, so the calls go through this table, bound at
// start-up (app/joints.cpp); a test replaces entries for its own duration with seam_guard
// (core/seam.h).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/quaternion.h"
#include "core/vector.h"
#include "formats/media_file_info.h"

struct image;

struct command_effect_services {
    // Scene model.
    double (*current_scale)() = nullptr;
    void (*set_scale)(double scale) = nullptr;
    double (*object_view_distance)(int object) = nullptr;
    // The observer orientation of the scene state and its rotation matrix.
    void (*set_observer_orientation)(const quaternion<double>& orientation) = nullptr;
    void (*change_target)(int object) = nullptr;
    void (*start_view_target_change)(int object) = nullptr;
    void (*set_view_angle)(float degrees) = nullptr;
    // The planetarium view's direction, degrees, stored as given.
    void (*set_planetarium_azimuth)(float degrees) = nullptr;
    void (*set_planetarium_latitude)(float degrees) = nullptr;
    // The orientations of the camera model, stored as given (no record: the command writes its own).
    void (*set_head_orientation)(const quaternion<double>& q) = nullptr;
    void (*store_view_change_orientation)(const quaternion<double>& q) = nullptr;
    void (*store_base_orientation)(const quaternion<double>& q) = nullptr;
    // The current location moved to this longitude and latitude (degrees), its skylines chosen.
    void (*move_current_location)(float longitude, float latitude) = nullptr;
    void (*set_landing_site)(const std::string& key) = nullptr;
    void (*cmd_set_planetarium_view)(const std::vector<std::string>& items) = nullptr;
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
    // Main thread: the eye position of every scene of every display mode from the eye distance, and
    // the dome-master face meshes rebuilt.
    void (*update_eye_positions)() = nullptr;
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
    // What the no-parameter commands reach. The head orientation as stored, and the mouse's head spin.
    quaternion<double> (*head_orientation)() = nullptr;
    void (*stop_head_spin)() = nullptr;
    // The menu-state stack of the on-screen menus: its depth, its top entry removed.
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
    // Landing and take-off. Whether the target is a planet; its radius at the current ZOOM row's
    // magnification and its distance from the camera, both in metres.
    bool (*target_is_planet)() = nullptr;
    double (*target_radius_m)() = nullptr;
    double (*target_distance_m)() = nullptr;
    // Longitude and latitude (degrees) of the target's surface point below the camera.
    vector2<float> (*surface_point_below_camera)() = nullptr;
    // Degrees: the planet's pole seen from the camera orientation.
    float (*target_pole_angle)() = nullptr;
    // The camera orientation that looks at the landing location as the planetarium view does.
    quaternion<double> (*landing_view_orientation)() = nullptr;
    // Every satellite's distance factor for the landed view (1) or the current ZOOM row.
    void (*set_satellite_distance_factors)(bool landed) = nullptr;
    // Body orientations and positions brought up to the present time, forcibly, with orbit samples.
    void (*bring_positions_up_to_date)() = nullptr;
    // Main thread, context current: the dome-master and equirectangular views as RGB images.
    void (*capture_dome_master)(image& im) = nullptr;
    void (*capture_equirectangular)(image& im) = nullptr;
    // The last frame as the views drew it, before anything of the UI; false when none is kept.
    bool (*read_retained_frame)(image& im) = nullptr;
};

extern command_effect_services command_effect_calls;
