/*
 * Writes the current view as a command-definition file. write_state emits a header line, then the
 * STATE set in a fixed order: main mode, scale or planetarium angle, date and time, view, head
 * orientation, SetModesToDefault with the modes that differ from mode_defaults, switches, targets
 * and landing site. An end line comes last. write_state_file passes write_state to replace_file,
 * and quick saving picks the first unused name. mode_value_name and object_key_of_id turn mode
 * values and object indexes into the keywords the commands read back.
 */
#include "scene/state_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/current_time.h"
#include "core/julian_date.h"
#include "core/time_scales.h"
#include "formats/file_replace.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "scene/camera_orientations.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/scene_state.h"
#include "script/command_def_file.h"
#include "script/keywords.h"
#include "script/object_table.h"
#include "script/switch_names.h"
#include "script/switches.h"

namespace {

struct mode_line {
    int mode;
    const char* command;
};

// Modes with a command of their own; every other mode is written as SetMode with the mode's name.
constexpr mode_line MODE_LINES[] = {
    {MODE_DISPMODE, "SetDispMode"},
    {TIME_STEP, "SetTimeStep"},
    {ATMOSPHERE, "SetAtmosphere"},
    {ZOOM, "SetZoomMode"},
    {TOPO_ZOOM, "SetTopoZoomMode"},
    {LANDING, "SetLandingMode"},
    {STAR_MARK, "SetStarMark"},
    {MILKYWAY, "SetMilkyWay"},
    {VIEW_TARGET_MODE, "SetViewTargetMode"},
    {VIEW_UP_DIRECTION, "SetViewUpDirection"},
    {FONT_SIZE, "SetFontSize"},
};

constexpr int SWITCHES_PER_LINE = 4;

const char* own_command_of(int mode) {
    for (const mode_line& line : MODE_LINES)
        if (line.mode == mode) return line.command;
    return nullptr;
}

void write_quaternion(FILE* f, const char* command, const quaternion<double>& q) {
    // Each component is written in exponent form with three decimals, so 0.70710678 becomes
    // 7.071e-01 and reloads only to that precision.
    std::fprintf(f, "\t%s(%.3e, %.3e, %.3e, %.3e)\n", command, q.w, q.x, q.y, q.z);
}

// Local civil time in the current zone; the zone with all its digits, so that it reloads exactly.
void write_date_time(FILE* f) {
    const double zone = time_zone();
    // To the tenth of a second it is written with, or 59.97 s would be written as 60.0.
    const date_time local = jd_to_calendar_rounded(jd_tt_to_ut(current_jd()) + zone / 24, 0.1);
    std::fprintf(f, "\tSetDateTime(%d/%d/%d %d:%02d:%02.1lf %.17g)\n", int(local.year), int(local.month),
                 int(local.day), int(local.hour), int(local.minute), local.second, zone);
}

void write_view(FILE* f, bool space) {
    if (space) {
        write_quaternion(f, "SetOrientation", get_scene_camera().orientation);
        return;
    }
    float azimuth = planetarium_azimuth;
    // The azimuth is written in 0 .. 360: -30 becomes 330.
    if (azimuth < 0) azimuth += 360;
    std::fprintf(f, "\tSetPlanetariumAzimuth(%.3lf)\n", double(azimuth));
    std::fprintf(f, "\tSetPlanetariumLatitude(%.3lf)\n", double(planetarium_latitude));
}

void write_mode(FILE* f, int mode, int value) {
    try {
        // mode_value_name and mode_name can throw std::invalid_argument, which the handler below
        // catches.
        const std::string keyword = mode_value_name(mode, value);
        if (const char* command = own_command_of(mode)) {
            std::fprintf(f, "\t%s(%s)\n", command, keyword.c_str());
        } else {
            const std::string name(mode_name(mode));
            std::fprintf(f, "\tSetMode(%s, %s)\n", name.c_str(), keyword.c_str());
        }
    } catch (const std::invalid_argument&) {
        // A mode or value without a keyword is left out.
    }
}

void write_modes(FILE* f) {
    // Only modes away from their default are written; the SetModesToDefault line written before
    // them resets all others when the file runs.
    for (const auto& [mode, default_value] : mode_defaults) {
        const int value = get_mode(mode);
        if (value != default_value) write_mode(f, mode, value);
    }
}

std::vector<std::string> switch_names_on() {
    std::vector<std::string> names;
    for (int id = 0; id < SWITCH_COUNT; ++id) {
        if (!is_switch_on(id)) continue;
        // A switch that is on but has no name is skipped, not written.
        try {
            names.push_back(switch_name(id));
        } catch (const std::invalid_argument&) {
        }
    }
    return names;
}

void write_switches(FILE* f) {
    const std::vector<std::string> names = switch_names_on();
    if (names.empty()) return;
    std::fputs("\tSwitchSet(\n\t\t", f);
    // Four names per line. With six names a, b, c, d, e, f the output is "SwitchSet(", then "a, b,
    // c, d," on one line, "e, f" on the next, and ")" on its own line after one tab.
    for (size_t i = 0; i < names.size(); ++i) {
        std::fputs(names[i].c_str(), f);
        if (i + 1 == names.size())
            std::fputs("\n\t", f);
        else if ((i + 1) % SWITCHES_PER_LINE == 0)
            std::fputs(",\n\t\t", f);
        else
            std::fputs(", ", f);
    }
    std::fputs(")\n", f);
}

void write_landing_site(FILE* f) {
    std::string key;
    vector2<double> site, current;
    // Nothing is written when landing_site_to_save reports no site. SetLonLat follows only when
    // the current position differs from the saved site's coordinates.
    if (!landing_site_to_save(key, site, current)) return;
    std::fprintf(f, "\tSetLandingSite(%s)\n", key.c_str());
    if (current.x != site.x || current.y != site.y)
        std::fprintf(f, "\tSetLonLat(%.3f, %.3f)\n", current.x, current.y);
}

void write_state(FILE* f) {
    // The main mode decides which lines are written: scale and SetOrientation in space, or angle,
    // azimuth, latitude and landing site in the planetarium.
    const bool space = get_mode(MODE_MAIN) == MODE_MAIN_SPACE;
    const std::string first(STATE_FILE_FIRST_LINE);
    std::fprintf(f, "%s  (Ver. %s)  ---\n%s\n\n", first.c_str(), STATE_FILE_VERSION,
                 std::string(STATE_FILE_MARK_LINE).c_str());
    std::fputs("DefCommandSet[STATE]\n", f);
    std::fprintf(f, "\tSetMainMode(%s)\n", mode_value_name(MODE_MAIN, get_mode(MODE_MAIN)).c_str());
    if (space)
        std::fprintf(f, "\tSetScale(%.3le)\n", current_scale());
    else
        std::fprintf(f, "\tSetPlanetariumAngle(%.3le)\n", double(view_angle));
    write_date_time(f);
    write_view(f, space);
    write_quaternion(f, "SetHeadOrientation", get_head_orientation());
    std::fputs("\tSetModesToDefault()\n", f);
    write_modes(f);
    write_switches(f);
    std::fprintf(f, "\tSetTarget(%s)\n", object_key_of_id(get_mode(TARGET)).c_str());
    // VIEW_TARGET is written only when VIEW_TARGET_MODE is not 0; otherwise loading leaves the
    // view target to follow the target.
    if (get_mode(VIEW_TARGET_MODE) != 0)
        std::fprintf(f, "\tSetViewTarget(%s)\n", object_key_of_id(get_mode(VIEW_TARGET)).c_str());
    if (!space) write_landing_site(f);
    // Last, so that a file cut between two lines is told from a whole one.
    std::fprintf(f, "%s\n", std::string(STATE_FILE_END_LINE).c_str());
}

}  // namespace

bool write_state_file(const std::string& path) {
    std::string failure;
    const bool saved = replace_file(
        path,
        [](FILE* f) {
            write_state(f);
            // A stream error during writing makes the callback return false, which tells
            // replace_file that the write failed.
            return !std::ferror(f);
        },
        failure);
    if (!saved) report_unsaved("The state", path, failure);
    return saved;
}

std::string quick_save_name() {
    // A name whose status cannot be read counts as free: the write then says why it failed.
    std::error_code error;
    std::string name = "state.kvd";
    // If state.kvd and state_0.kvd exist, the loop stops at state_1.kvd. When exists fails it
    // reports false, which ends the search at that name.
    for (int n = 0; std::filesystem::exists(name, error); ++n) name = "state_" + std::to_string(n) + ".kvd";
    return name;
}

bool quick_save_state() {
    return write_state_file(quick_save_name());
}

std::string mode_value_name(int mode, int value) {
    const kvl_bind<int> own = mode_value_keywords(mode);
    // A mode with an empty own table falls back to general_keywords. The first entry with the
    // value wins, so a duplicate value resolves to the earlier keyword.
    const kvl_bind<int> table = own.entries.empty() ? general_keywords : own;
    for (const auto& entry : table.entries)
        if (entry.value == value) return std::string(entry.keyword);
    throw std::invalid_argument("");
}

std::string object_key_of_id(int index) {
    return scene_object_key(index);
}
