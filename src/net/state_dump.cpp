#include "net/state_dump.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/current_time.h"
#include "formats/command_ids.h"
#include "formats/file_replace.h"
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
#include "script/command_records.h"
#include "script/switches.h"

namespace {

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

void write_engine_records(kvl_archive& archive) {
    for (int mode = 0; mode < MODE_COUNT; ++mode)
        build_command_record(archive, COMMAND_SET_MODE, mode_option{mode, get_mode(mode)});
    build_command_record(archive, COMMAND_SET_SWITCH_BITS, switch_bytes());
    build_command_record(archive, COMMAND_SET_TIME, current_jd());
    build_command_record(archive, COMMAND_SET_SCALE, current_scale());
    const camera_state camera = get_scene_camera();
    build_command_record(archive, COMMAND_SET_ORIENTATION, camera.orientation);
    build_command_record(archive, COMMAND_SET_FLOATING_POSITION, camera.position);
    build_command_record(archive, COMMAND_SET_HEAD_ORIENTATION, get_head_orientation());
    build_command_record(archive, COMMAND_BASE_ORIENTATION, get_base_orientation());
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
    // The locations record sets the program's first site; the camera records then place the view.
    build_command_record(archive, COMMAND_SET_LANDING_SITE, current_landing_site_key());
    for (const std::vector<std::string>& items : subtitle_window_settings())
        build_command_record(archive, COMMAND_SET_SUBTITLE, items);
    write_engine_records(archive);
    build_no_param_record(archive, COMMAND_REFRESH);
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
