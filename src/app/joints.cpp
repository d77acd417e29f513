// Every seam bound to the functions that own its calls. Constant-initialised, so that no static
// constructor can run before the binding.
#include <cmath>
#include <mutex>

#include "app/full_screen.h"
#include "app/loading_sequence.h"
#include "app/main_window.h"
#include "app/network_state.h"
#include "app/splash.h"
#include "app/view_state.h"
#include "app/window_messages.h"
#include "core/body_services.h"
#include "core/current_time.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/planet_tables.h"
#include "core/satellite_records.h"
#include "deepsky/black_hole_lensing.h"
#include "deepsky/galaxy_model.h"
#include "deepsky/globular_cluster_drawing.h"
#include "deepsky/maser_sources.h"
#include "deepsky/milky_way_inside.h"
#include "deepsky/milkyway_maps.h"
#include "deepsky/milkyway_sky.h"
#include "deepsky/nearby_galaxy_drawing.h"
#include "deepsky/point_cloud_drawing.h"
#include "deepsky/point_clouds.h"
#include "deepsky/s_star_drawing.h"
#include "deepsky/s_stars.h"
#include "deepsky/star_drawing.h"
#include "deepsky/star_indexes.h"
#include "deepsky/star_names.h"
#include "deepsky/star_objects.h"
#include "deepsky/star_sprites.h"
#include "display/capture.h"
#include "display/display_layout.h"
#include "display/dome_setup.h"
#include "display/frame_output.h"
#include "display/media_items.h"
#include "display/menu_items.h"
#include "display/onscreen_menus.h"
#include "display/retained_frame.h"
#include "display/scene_rendering.h"
#include "display/video_player.h"
#include "formats/command_ids.h"
#include "formats/display_index.h"
#include "formats/locks.h"
#include "formats/send_queue.h"
#include "formats/settings.h"
#include "gfx/draw_list_state.h"
#include "gfx/gl_context_setup.h"
#include "gfx/label.h"
#include "gfx/languages.h"
#include "gfx/model_gl_resources.h"
#include "guides/asterism_commands.h"
#include "guides/constellation_illustrations.h"
#include "guides/coordinate_grids.h"
#include "guides/horizon.h"
#include "guides/hud_readouts.h"
#include "guides/sky_figures.h"
#include "guides/sky_lines.h"
#include "guides/submode_overlays.h"
#include "guides/subtitle_drawing.h"
#include "guides/subtitles.h"
#include "guides/title_pages.h"
#include "net/display_connections.h"
#include "net/guide_snapshots.h"
#include "net/network_startup.h"
#include "net/program_load.h"
#include "platform/task_queue.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "scene/base_orientation.h"
#include "scene/camera_math.h"
#include "scene/camera_orientations.h"
#include "scene/fixed_objects.h"
#include "scene/landing.h"
#include "scene/landing_site.h"
#include "scene/locations.h"
#include "scene/navigation.h"
#include "scene/planetarium_view.h"
#include "scene/render_camera_setup.h"
#include "scene/reset_view_target.h"
#include "scene/scale_commands.h"
#include "scene/scene_state.h"
#include "scene/surface_frames.h"
#include "scene/target_change.h"
#include "scene/zoom_magnification.h"
#include "script/exec_calls.h"
#include "script/list_commands.h"
#include "script/mode_commands.h"
#include "script/no_param_commands.h"
#include "script/platform_calls.h"
#include "script/selection.h"
#include "script/sequences.h"
#include "script/switches.h"
#include "script/value_commands.h"
#include "script/view_params.h"
#include "solar/landing_positions.h"
#include "solar/object_label_drawing.h"
#include "solar/oort_cloud.h"
#include "solar/oort_cloud_drawing.h"
#include "solar/orbit_curves.h"
#include "solar/orbit_display.h"
#include "solar/orbit_drawing.h"
#include "solar/planet_orbits.h"
#include "solar/planet_trajectories.h"
#include "solar/ring_textures.h"
#include "solar/scale_lines.h"
#include "solar/small_object_names.h"
#include "solar/small_objects.h"
#include "solar/solar_system_positions.h"
#include "solar/solar_textures.h"
#include "solar/spacecraft_drawing.h"
#include "solar/sun.h"
#include "solar/sun_drawing.h"
#include "solar/view_target_change.h"
#include "surface/eclipse_settings.h"
#include "surface/emission_map.h"
#include "surface/topography.h"
#include "ui/dialogs.h"
#include "ui/gamepad_state.h"
#include "ui/landing_sites.h"
#include "ui/menu_bar.h"
#include "ui/menu_commands.h"
#include "ui/menu_runtime.h"
#include "ui/mouse.h"
#include "ui/mouse_drags.h"
#include "ui/navigation_step.h"
#include "ui/timer_tick.h"

body_services solar_body_services = {
    .trajectory_point = planet_trajectory_point,
};

time_change_services time_change_calls = {
    .move_bodies = positions_at_time_change,
    .refresh_orbit_curves = orbit_curves_at_time_change,
    .refresh_orbit_samples = orbit_samples_at_time_change,
    .follow_view_target = view_target_at_time_change,
};

selection_refresh_services selection_refresh_calls = {
    .refresh_small_bodies = refresh_small_object_selection,
    .refresh_s_stars = update_s_star_selection,
    .refresh_maser_sources = update_keso_selection,
};

video_player_services video_player_calls = {
    .open_file = open_video_file,
};

platform_services platform_calls = {
    .now_100ns = clock_100ns,
    .now_ms = tick_count_ms,
    .show_message_box = show_message_box,
    .capture_mouse = capture_mouse,
    .restore_cursor = restore_cursor,
};
