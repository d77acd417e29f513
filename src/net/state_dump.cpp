#include "net/state_dump.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "core/current_time.h"
#include "formats/command_ids.h"
#include "formats/file_replace.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "guides/subtitles.h"
#include "net/guide_snapshots.h"
#include "net/location_snapshots.h"
#include "net/menu_snapshots.h"
#include "net/snapshot_io.h"
#include "net/table_snapshots.h"
#include "scene/camera_orientations.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/scene_state.h"
#include "script/command_limits.h"
#include "script/command_records.h"
#include "script/switches.h"
#include "script/view_params.h"

namespace {

// A value its command would refuse is left out, as the command leaves it out of the records it
// sends: a display machine takes no archive with such a record (a controller's time is 0 until its
// start sets it).
template <class T>
void add_record(kvl_archive& archive, int id, const T& value) {
    if (command_value_problem(id, value).empty()) build_command_record(archive, id, value);
}

// Every table but the media list, whose paths differ by machine.
constexpr snapshot_writer table_writers[] = {
    write_ui_strings_record,      write_selection_record,
    write_user_key_groups_record, write_system_key_groups_record,
    write_programs_record,        write_menus_record,
    write_menu_stack_record,      write_languages_record,
    write_colors_record,          write_places_record,
    write_asterisms_record,       write_asterism_collections_record,
    write_locations_record,
};

// The Milky Way and H-alpha factors are kept per MILKYWAY value and their commands set the entry of
// the value current: each entry goes under its own value, and the mode records then set the real one.
void write_milkyway_records(kvl_archive& archive) {
    for (int entry = 0; entry < 2; ++entry) {
        add_record(archive, COMMAND_SET_MODE, mode_option{MILKYWAY, entry + 1});
        add_record(archive, COMMAND_SET_MW_BRIGHTNESS, milkyway_brightness[entry]);
        add_record(archive, COMMAND_SET_HALPHA_BRIGHTNESS, halpha_brightness_factor[entry]);
    }
}

// The values that commands set and the drawing reads, which no mode or switch holds. The eye
// distance stays out: each machine has its own in its settings.
void write_view_value_records(kvl_archive& archive) {
    const std::lock_guard lock(scene_lock());
    for (const auto& [id, value] :
         {std::pair<int, float>{COMMAND_SET_PLANETARIUM_AZIMUTH, planetarium_azimuth},
          {COMMAND_SET_PLANETARIUM_LATITUDE, planetarium_latitude},
          {COMMAND_SET_PLANETARIUM_ANGLE, view_angle},
          {COMMAND_SET_STAR_BRIGHTNESS_FACTOR, star_brightness_factor},
          {COMMAND_SET_SPEED_FACTOR, speed_factor},
          {COMMAND_SET_TIME_ZONE_DT, float(time_zone())},
          {COMMAND_SET_SCREEN_FADE, screen_fade_level},
          {COMMAND_SET_VIDEO_FADE, video_fade_level},
          {COMMAND_SET_DATE_FADE, date_fade_level.load()},
          {COMMAND_SET_MENU_AZIMUTH, menu_azimuth},
          {COMMAND_SET_MENU_ELEVATION, menu_elevation},
          {COMMAND_SET_MENU_FADE, menu_fade_level},
          {COMMAND_SET_CHART_AZIMUTH, chart_view.azimuth},
          {COMMAND_SET_CHART_ELEVATION, chart_view.altitude},
          {COMMAND_SET_CHART_ZOOM, chart_view.scale}})
        add_record(archive, id, value);
    add_record(archive, COMMAND_SET_TITLE_PAGE, int(title_page));
    add_record(archive, COMMAND_SET_CONTROL_READOUT, char(control_readout_kind));
    add_record(archive, COMMAND_SET_POINTER_POSITION, pointer_position);
    add_record(archive, COMMAND_SET_VIEW_CHANGE_ORIENTATION, view_change_orientation);
    // Moved from the site's own point: the landing site record alone would put it back there.
    const location here = current_location(), site = landing_site_record();
    if (here.longitude != site.longitude || here.latitude != site.latitude)
        add_record(archive, COMMAND_SET_LON_LAT, vector2<float>{here.longitude, here.latitude});
}

// The display modes that stay on the machine that chose them are left out, as their commands are.
void write_mode_records(kvl_archive& archive, bool with_display_mode) {
    for (int mode = 0; mode < MODE_COUNT; ++mode) {
        const mode_option option{mode, get_mode(mode)};
        if (mode == MODE_DISPMODE && !with_display_mode) continue;
        if (record_timing_of(COMMAND_SET_MODE, option) != record_timing::never)
            add_record(archive, COMMAND_SET_MODE, option);
    }
}

void write_engine_records(kvl_archive& archive, bool with_display_mode = true) {
    write_milkyway_records(archive);
    write_mode_records(archive, with_display_mode);
    add_record(archive, COMMAND_SET_SWITCH_BITS, switch_bytes());
    add_record(archive, COMMAND_SET_TIME, current_jd());
    add_record(archive, COMMAND_SET_SCALE, current_scale());
    write_view_value_records(archive);
    const camera_state camera = get_scene_camera();
    add_record(archive, COMMAND_SET_ORIENTATION, camera.orientation);
    add_record(archive, COMMAND_SET_FLOATING_POSITION, camera.position);
    add_record(archive, COMMAND_SET_HEAD_ORIENTATION, get_head_orientation());
    add_record(archive, COMMAND_BASE_ORIENTATION, get_base_orientation());
}

void write_table_records(kvl_archive& archive) {
    for (snapshot_writer write : table_writers) {
        kvl_archive record;
        if (write(record)) archive_append(archive, record);
    }
}

}  // namespace

kvl_archive state_archive() {
    kvl_archive archive;
    write_table_records(archive);
    write_engine_records(archive);
    return archive;
}

kvl_archive opening_archive() {
    kvl_archive archive;
    write_table_records(archive);
    kvl_archive media;
    if (write_media_list_record(media)) archive_append(archive, media);
    archive_append(archive, view_state_archive());
    build_no_param_record(archive, COMMAND_REFRESH);
    return archive;
}

kvl_archive view_state_archive(bool with_display_mode) {
    kvl_archive archive;
    // The locations record sets the program's first site; the camera records then place the view.
    add_record(archive, COMMAND_SET_LANDING_SITE, current_landing_site_key());
    // Whole: a window a display machine kept would keep the fields a program start leaves out.
    for (const std::vector<std::string>& items : subtitle_window_settings())
        add_record(archive, COMMAND_SET_SUBTITLE, items);
    write_engine_records(archive, with_display_mode);
    return archive;
}

void write_state_archive_if_asked() {
    static std::atomic<bool> written{false};
    const char* path = std::getenv(STATE_ARCHIVE_VARIABLE);
    if (!path || written.exchange(true)) return;
    const std::vector<uint8_t> bytes = archive_copy_bytes(state_archive());
    std::string failure;
    if (!replace_file(
            path,
            [&bytes](FILE* file) { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); },
            failure))
        report_unsaved("The state archive", path, failure);
}
