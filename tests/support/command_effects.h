#pragma once
// The real state engine with every value and list command registered, and recording fakes of what
// those commands call in the subsystems above it (scene, menus, media, guides, network, sequences)
// and of the handlers those subsystems register, recorded in the engine's effect list. A small media
// list, a current scale and an object count take the place of the owners' tables. Everything is put
// back after each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/seam.h"
#include "formats/formats_services.h"
#include "scene/scale_commands.h"
#include "script/command_handlers.h"
#include "script/command_services.h"
#include "script/countdown.h"
#include "script/list_commands.h"
#include "script/value_commands.h"
#include "script/view_params.h"
#include "support/state_engine.h"

struct command_effect_world {
    double scale = 100;  // as COMMAND_SET_SCALE set it
    int objects = 10;
    std::vector<media_file_info> media;
    std::vector<std::string> spacecraft;
    bool video_opens = true;
    quaternion<double> head;         // as COMMAND_SET_HEAD_ORIENTATION set it
    quaternion<double> orientation;  // as COMMAND_SET_ORIENTATION set it
    int menu_depth = 0;
};
inline command_effect_world world;

inline std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

// The view commands of the scene, solar system and interaction, as recording fakes.
inline void install_view_handler_fakes() {
    set_command_handler<double>(COMMAND_SET_SCALE, [](const double& scale) {
        world.scale = scale;
        record_effect("set_scale");
    });
    set_command_handler<quaternion<double>>(COMMAND_SET_ORIENTATION, [](const quaternion<double>& q) {
        world.orientation = q;
        record_effect("observer orientation");
    });
    set_command_handler<quaternion<double>>(COMMAND_SET_HEAD_ORIENTATION, [](const quaternion<double>& q) {
        world.head = q;
        record_effect("head orientation");
    });
    set_command_handler<int>(COMMAND_CHANGE_TARGET, [](const int& object) {
        record_effect("change_target " + std::to_string(object));
    });
    set_command_handler<float>(COMMAND_SET_PLANETARIUM_ANGLE, [](const float& degrees) {
        record_effect("set_view_angle " + std::to_string(int(degrees)));
    });
    set_command_handler<float>(COMMAND_SET_PLANETARIUM_AZIMUTH, [](const float& degrees) {
        record_effect("azimuth " + std::to_string(int(degrees)));
    });
    set_command_handler<float>(COMMAND_SET_PLANETARIUM_LATITUDE, [](const float& degrees) {
        record_effect("latitude " + std::to_string(int(degrees)));
    });
    set_command_handler<std::vector<std::string>>(
        COMMAND_SET_PLANETARIUM_VIEW,
        [](const std::vector<std::string>& items) { record_effect("planetarium view " + joined(items)); });
    set_no_param_handler(COMMAND_RESET_HEAD_ORIENTATION, [] { record_effect("head reset"); });
    set_no_param_handler(COMMAND_RESET_HEAD_ORIENTATION_AT_ONCE, [] { record_effect("head reset at once"); });
    set_no_param_handler(COMMAND_LAND, [] { record_effect("land"); });
    set_no_param_handler(COMMAND_TAKE_OFF, [] { record_effect("take off"); });
}

// The handlers that the owners above the command engine register, as recording fakes.
inline void install_owner_handler_fakes() {
    set_no_param_handler(COMMAND_RESET_VIEW_TARGET, [] { record_effect("reset_view_target"); });
    set_no_param_handler(COMMAND_CLEAR_PLACES, [] { record_effect("places cleared"); });
    set_no_param_handler(COMMAND_LANDING_INIT, [] { record_effect("landing_init"); });
    set_no_param_handler(COMMAND_SET_LANDING_SITE_TO_DEFAULT, [] { record_effect("default landing site"); });
    set_no_param_handler(COMMAND_EXIT_ALL, [] { record_effect("exit all"); });
    set_no_param_handler(COMMAND_OPEN_CHILD_MENU, [] { record_effect("child menu"); });
    set_no_param_handler(COMMAND_STAR_LABELS, [] { record_effect("star names"); });
    set_no_param_handler(COMMAND_VIDEO_PLAY, [] { record_effect("video play"); });
    set_no_param_handler(COMMAND_VIDEO_STOP, [] { record_effect("video stop"); });
    set_no_param_handler(COMMAND_VIDEO_REWIND, [] { record_effect("video rewind"); });
    set_command_handler<int>(COMMAND_SELECT_MENU_ITEM, [](const int& item) {
        record_effect("select_menu_item " + std::to_string(item));
    });
    install_view_handler_fakes();
}

inline void install_command_effect_fakes() {
    command_effect_calls = {
        .media_item_count = [] { return int(world.media.size()); },
        .media_item_at = [](int index) { return world.media.at(size_t(index)); },
        .set_shown_image =
            [](const media_file_info& item) { record_effect("shown image " + item.file_path); },
        .show_media_item = [](const media_file_info& item) { record_effect("show " + item.file_path); },
        .open_media_file = [](const std::string& name) { record_effect("open_media_file " + name); },
        .video_open =
            [](const std::string& path, int flags, int) {
                record_effect("video_open " + path + " " + std::to_string(flags));
                return world.video_opens;
            },
        .video_busy = [] { return false; },
        .video_paint = [] { record_effect("video painted"); },
        .video_exists = [] { return true; },
        .video_seek = [](int64_t position) { record_effect("video_seek " + std::to_string(position)); },
        .clear_video_playing = [] { record_effect("video flags cleared"); },
        .set_output_frames_params =
            [](const std::vector<std::string>& items) { record_effect("output frames " + joined(items)); },
        .parse_places = [](FILE*) { record_effect("parse_places"); },
        .cmd_set_place =
            [](const std::vector<std::string>& items) { record_effect("set place " + joined(items)); },
        .cmd_set_all_places = [](const std::vector<std::string>&) { record_effect("set all places"); },
        .cmd_remove_places =
            [](const std::vector<std::string>& items) { record_effect("remove places " + joined(items)); },
        .cmd_load_asterism_file = [](const std::string& name) { record_effect("load asterisms " + name); },
        .cmd_def_asterism_collection =
            [](const std::vector<std::string>&) { record_effect("asterism collection"); },
        .cmd_set_subtitle = [](const std::vector<std::string>&) { record_effect("subtitle"); },
        .cmd_delete_subtitle_windows =
            [](const std::vector<std::string>&) { record_effect("subtitles deleted"); },
        .archive_places = [] { record_effect("archive_places"); },
        .spacecraft_keys = [] { return world.spacecraft; },
        .menu_state_depth = [] { return world.menu_depth; },
        .pop_menu_state =
            [] {
                --world.menu_depth;
                record_effect("menu popped");
            },
        .update_star_name_strings = [] { record_effect("star names"); },
        .rebuild_small_object_name_labels = [] { record_effect("minor-body labels"); },
        .rebuild_globular_cluster_name_labels = [] { record_effect("cluster labels"); },
        .rebuild_galaxy_name_labels = [] { record_effect("galaxy labels"); },
        .remove_small_object_orbits = [] { record_effect("minor-body orbits removed"); },
        .build_small_object_orbits = [] { record_effect("minor-body orbits built"); },
    };
    formats_calls.scene_object_count = [] { return world.objects; };
    install_owner_handler_fakes();
}

// The view parameters, the count-down and the pop-up thresholds at their start values.
inline void reset_view_params() {
    chart_view = {};
    star_brightness_factor = 1;
    milkyway_brightness[0] = milkyway_brightness[1] = 1;
    halpha_brightness_factor[0] = halpha_brightness_factor[1] = 1;
    milkyway_faces_dirty = false;
    screen_fade_level = 1;
    set_date_fade_level(1);
    video_fade_level = 0;
    speed_factor = 1;
    title_page = TITLE_PAGE_NONE;
    control_readout_kind = 0;
    landing_azimuth = 180;
    landing_latitude = 18;
    menu_azimuth = menu_elevation = menu_fade_level = 0;
    pointer_position = {};
    floating_position = {};
    scale_preset_index = -1;
    transition_dt1 = transition_dt2 = 1;
    countdown = {};
    for (scale_threshold& t : image_popup_thresholds) t = {};
}

class command_engine_test : public state_engine_test {
  protected:
    void SetUp() override {
        state_engine_test::SetUp();
        world = {};
        reset_view_params();
        register_value_commands();
        register_list_commands();
        install_command_effect_fakes();
    }

    void TearDown() override {
        reset_view_params();
        state_engine_test::TearDown();
    }

    seam_guard<command_effect_services> command_effects{command_effect_calls};
    seam_guard<formats_services> formats{formats_calls};
};
