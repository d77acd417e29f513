/*
 * Sets up a test fixture where real value, list and key-group command registrations run beside
 * fake handlers for the commands that higher layers own. Each fake appends a fixed or
 * parameter-built text through record_effect, so a test can check which commands fired and in what
 * order. Three fakes also store their argument in the shared world, so a test can read back the
 * scale and both orientations. command_engine_test resets world and the view parameters before it
 * registers anything. It resets the view parameters again on tear-down, so globals changed by one
 * test do not carry over to the next.
 */
#pragma once
// The real state engine with every value and list command registered, and recording fakes of
// the handlers that the subsystems above it register (scene, solar system, interaction, display),
// recorded in the engine's effect list. A current scale and an object count take the place of the
// owners' tables. Everything is put back after each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/seam.h"
#include "guides/key_group_members.h"
#include "scene/scale_commands.h"
#include "script/command_handlers.h"
#include "script/countdown.h"
#include "script/list_commands.h"
#include "script/value_commands.h"
#include "script/view_params.h"
#include "support/state_engine.h"

// Holds the last values the scale and orientation fakes received; SetUp value-initialises it, so
// scale starts at 100 and the quaternions take their default construction.
struct command_effect_world {
    double scale = 100;              // as COMMAND_SET_SCALE set it
    quaternion<double> head;         // as COMMAND_SET_HEAD_ORIENTATION set it
    quaternion<double> orientation;  // as COMMAND_SET_ORIENTATION set it
};
// An inline variable, so every file that includes this header shares this one instance.
inline command_effect_world world;

// Joins items with commas, so {"a","b","c"} gives "a,b,c"; an empty list gives an empty string.
inline std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

// The view commands of the scene, solar system and interaction, as recording fakes.
inline void install_view_handler_fakes() {
    // Stores the value before recording, so a test can check both the recorded text and
    // world.scale.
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
    // The int cast truncates toward zero, so 12.9 degrees records "set_view_angle 12" and -3.7
    // records "set_view_angle -3"; the azimuth and latitude fakes below do the same.
    set_command_handler<float>(COMMAND_SET_PLANETARIUM_ANGLE, [](const float& degrees) {
        record_effect("set_view_angle " + std::to_string(int(degrees)));
    });
    set_command_handler<float>(COMMAND_SET_PLANETARIUM_AZIMUTH, [](const float& degrees) {
        record_effect("azimuth " + std::to_string(int(degrees)));
    });
    set_command_handler<float>(COMMAND_SET_PLANETARIUM_LATITUDE, [](const float& degrees) {
        record_effect("latitude " + std::to_string(int(degrees)));
    });
    // Records every item joined by commas, so the text shows the arguments in the order they were
    // passed.
    set_command_handler<std::vector<std::string>>(
        COMMAND_SET_PLANETARIUM_VIEW,
        [](const std::vector<std::string>& items) { record_effect("planetarium view " + joined(items)); });
    // No-parameter fakes record only a fixed text, so a test can tell that they ran and in what
    // order.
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
    set_no_param_handler(COMMAND_MENU_BACK, [] { record_effect("menu back"); });
    set_no_param_handler(COMMAND_CAPTURE_SCREEN, [] { record_effect("capture"); });
    set_command_handler<int>(COMMAND_OPEN_MEDIA_ITEM,
                             [](const int& index) { record_effect("media item " + std::to_string(index)); });
    // Only the file path reaches the record; the other fields of media_file_info are not checked.
    set_command_handler<media_file_info>(COMMAND_SHOW_MEDIA_ITEM, [](const media_file_info& item) {
        record_effect("show " + item.file_path);
    });
    // std::to_string keeps the full 64-bit position without narrowing it.
    set_command_handler<int64_t>(COMMAND_VIDEO_SEEK, [](const int64_t& position) {
        record_effect("video_seek " + std::to_string(position));
    });
    set_command_handler<std::string>(
        COMMAND_OPEN_MEDIA_FILE, [](const std::string& name) { record_effect("open_media_file " + name); });
    set_command_handler<std::string>(COMMAND_LOAD_PLACE_FILE,
                                     [](const std::string& name) { record_effect("load places " + name); });
    set_command_handler<std::string>(
        COMMAND_LOAD_ASTERISM_FILE, [](const std::string& name) { record_effect("load asterisms " + name); });
    using items = std::vector<std::string>;
    set_command_handler<items>(COMMAND_SET_PLACE,
                               [](const items& list) { record_effect("set place " + joined(list)); });
    // This fake and some others below ignore the list they receive, so a test sees only that the
    // command ran, not its arguments.
    set_command_handler<items>(COMMAND_SET_ALL_PLACES, [](const items&) { record_effect("set all places"); });
    set_command_handler<items>(COMMAND_REMOVE_PLACES,
                               [](const items& list) { record_effect("remove places " + joined(list)); });
    set_command_handler<items>(COMMAND_DEF_ASTERISM_COLLECTION,
                               [](const items&) { record_effect("asterism collection"); });
    set_command_handler<items>(COMMAND_SET_SUBTITLE, [](const items&) { record_effect("subtitle"); });
    set_command_handler<items>(COMMAND_DELETE_SUBTITLE_WINDOWS,
                               [](const items&) { record_effect("subtitles deleted"); });
    set_command_handler<items>(COMMAND_SET_OUTPUT_FRAMES_PARAMS,
                               [](const items& list) { record_effect("output frames " + joined(list)); });
    // The view fakes are installed from here, so a single call installs both groups.
    install_view_handler_fakes();
}

// The one entry point SetUp calls for all the fakes.
inline void install_command_effect_fakes() {
    install_owner_handler_fakes();
}

// The view parameters, the count-down and the pop-up thresholds at their start values.
inline void reset_view_params() {
    // Runs in both SetUp and TearDown, so each test starts from these values whatever the previous
    // test left behind.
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
    // Every pop-up threshold is value-initialised in place; the array keeps its length.
    for (scale_threshold& t : image_popup_thresholds) t = {};
}

class command_engine_test : public state_engine_test {
  protected:
    // The base set-up runs first, then the world and parameter resets, then the real
    // registrations, and the fakes go last on top of them.
    void SetUp() override {
        state_engine_test::SetUp();
        world = {};
        reset_view_params();
        register_value_commands();
        register_list_commands();
        register_key_group_command_handlers();
        install_command_effect_fakes();
    }

    // Resets the view parameters before the base tear-down; world is not reset here but at the
    // next SetUp.
    void TearDown() override {
        reset_view_params();
        state_engine_test::TearDown();
    }
};
