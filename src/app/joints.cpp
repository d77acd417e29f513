// Every seam bound to the functions that own its calls. Constant-initialised, so that no static
// constructor can run before the binding.
#include "core/body_services.h"
#include "core/current_time.h"
#include "deepsky/maser_sources.h"
#include "deepsky/s_stars.h"
#include "display/video_player.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "script/platform_calls.h"
#include "script/selection.h"
#include "solar/planet_trajectories.h"
#include "solar/small_objects.h"
#include "solar/solar_system_positions.h"

// Only trajectory_point is named; any other member of body_services keeps its default member
// initialiser, or is value-initialised if it has none.
body_services solar_body_services = {
    .trajectory_point = planet_trajectory_point,
};

// Designated initialisers must follow the members' declaration order, so reordering the struct
// means reordering these lines too.
time_change_services time_change_calls = {
    .move_bodies = positions_at_time_change,
    .refresh_orbit_curves = orbit_curves_at_time_change,
    .refresh_orbit_samples = orbit_samples_at_time_change,
    .follow_view_target = view_target_at_time_change,
};

// Each member points at the selection update of one object family, so another family needs a
// member both in the struct and here.
selection_refresh_services selection_refresh_calls = {
    .refresh_small_bodies = refresh_small_object_selection,
    .refresh_s_stars = update_s_star_selection,
    .refresh_maser_sources = update_keso_selection,
};

video_player_services video_player_calls = {
    .open_file = open_regular_video_file,
};

// Binds the platform's clock, input-message time, message box and mouse capture for the script
// side.
platform_services platform_calls = {
    .now_100ns = clock_100ns,
    .input_time_ms = message_time_ms,
    .show_message_box = show_message_box,
    .capture_mouse = capture_mouse,
};
