/*
 * Reads the settings file into global_settings at start-up and reports what it could not use.
 * read_settings chooses the file (the given or %M-expanded name, then kovalu.ini), parses it into
 * a profile, reports lines and names it cannot use, resets global_settings to its defaults and
 * calls read_all_sections. Each reader builds a section that reads keys over their built-in
 * defaults, checks numbers against a range, and adds problems to one shared line_problems that
 * read_settings finishes once. A few values go through the settings.h setters instead; on a
 * networked controller the server list is read last.
 */
#include "formats/settings_file.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <stdexcept>

#include "formats/color_table.h"
#include "formats/dome_config.h"
#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/line_problems.h"
#include "formats/modes.h"
#include "formats/number_range.h"
#include "formats/number_reader.h"
#include "formats/paths.h"
#include "formats/printable_text.h"
#include "formats/server_list.h"
#include "formats/settings.h"
#include "formats/unicode.h"

// Replaces each %M or %m in expand_percent_m, which builds both the default settings name
// kovalu_%M.ini and the window layout file name.
std::string computer_name;
// Stands in for Language=Default (any case) in read_system, cut to its first 99 characters.
std::string user_language_code = "en";

namespace {

// The file the settings came from ("" when none was read) and, per directory slot, what named it;
// the messages about a value and about a missing data set say so.
std::string settings_path;
// True only when a settings file's text was read; read_directories words the source of an unset
// directory by it.
bool settings_read = false;
// One text per directory slot, filled by read_directories; directory_source says "the built-in
// one" while a slot's text is empty.
std::string directory_sources[DIRECTORY_COUNT];

// The lines of the file read: a file of junk values gives a few and a count.
std::optional<line_problems> settings_problems;
// Created on the first reported value and named by settings_path. read_settings resets it before
// and after reading, so each read starts empty and its lines are finished once.
line_problems& setting_problems() {
    if (!settings_problems) settings_problems.emplace(settings_path);
    return *settings_problems;
}

// Which bound `number` passes: "is not above 0", "is above 90".
std::string outside_text(const number_range& range, double number) {
    // A range that keeps only the lower bound: a finite number it refuses broke the low bound,
    // else a finite number broke the high one. With from_to(-90, 90), 100 gives "is above 90"; an
    // infinity or NaN gives "is out of range".
    const number_range low_only{range.low, range.low_kind};
    if (!low_only.contains(number) && std::isfinite(number))
        return (range.low_kind == bound::open ? "is not above " : "is below ") + number_text(range.low);
    if (std::isfinite(number))
        return (range.high_kind == bound::open ? "is not below " : "is above ") + number_text(range.high);
    return "is out of range";
}

// Whole numbers as digits, for the "built-in value" part of a report.
std::string built_in_text(int value) {
    return std::to_string(value);
}
// %g keeps the short form: 0.5f gives "0.5", 2e9f gives "2e+09".
std::string built_in_text(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// The keys of one section, each read with the value it holds as its default. A value that is no
// number, or one out of range, is reported with its file, line and key, and the default kept.
struct section {
    // Held by reference: each section is built inside a reader from a profile_file that outlives
    // it.
    const profile_file& ini;
    const char* name;

    void read(const char* key, float& value) const { read_setting(key, value); }
    void read(const char* key, int& value) const { read_setting(key, value); }
    // A bool is read as a whole number, any non-zero value true: "1" or "2" sets it, "0" clears
    // it, and a missing key keeps the default.
    void read(const char* key, bool& value) const {
        int number = value ? 1 : 0;
        read(key, number);
        value = number != 0;
    }
    // Read; a value outside `range` is reported and the default kept.
    template <typename T>
    void read(const char* key, T& value, const number_range& range) const {
        // The number is read into a copy, so an out-of-range value never reaches `value`:
        // WinW=40000 against 1..32767 is reported as "is above 32767; the built-in value 768 is
        // used".
        T number = value;
        read(key, number);
        if (range.contains(double(number))) {
            value = number;
            return;
        }
        // Only a key the file sets is reported, since the report needs its line.
        if (const profile_entry* entry = profile_find_entry(ini, name, key))
            report(*entry, outside_text(range, double(number)), built_in_text(value));
    }
    // Read; a value outside low..high is reported and brought to the nearer limit.
    template <typename T>
    void read_limited(const char* key, T& value, T low, T high) const {
        // The plain read comes first: a value that is no number is reported there and the default
        // kept, and only then is the result checked against low..high.
        read(key, value);
        if (value >= low && value <= high) return;
        // The nearer limit is taken: GalaxyRayNum=100 with 500..100000 becomes 500, reported as
        // "is below 500; 500 is used".
        const T limit = value < low ? low : high;
        if (const profile_entry* entry = profile_find_entry(ini, name, key))
            report_limited(*entry, outside_text(from_to(double(low), double(high)), double(value)), limit);
        value = limit;
    }
    // A value below `limit` is reported and becomes `limit`.
    void at_least(const char* key, float& value, float limit) const {
        // Called after a plain read; the value is raised even when the key is absent, but only a
        // key the file sets is reported.
        if (value >= limit) return;
        if (const profile_entry* entry = profile_find_entry(ini, name, key))
            report_limited(*entry, "is below " + number_text(limit), limit);
        value = limit;
    }
    // Each of `keys` read with `range`.
    void read_all(std::initializer_list<std::pair<const char*, float*>> keys,
                  const number_range& range) const {
        // Each pointer is to a field of the settings being read, so each key is checked and
        // reported on its own.
        for (const auto& [key, value] : keys) read(key, *value, range);
    }
    template <typename T>
    void read_setting(const char* key, T& value) const {
        // A missing key or an empty value keeps the default without a report.
        const profile_entry* entry = profile_find_entry(ini, name, key);
        if (!entry || entry->value.empty()) return;
        T number;
        // Any result other than number_read::read is reported in number_problem_text's words and
        // the default kept.
        const number_read result = read_number(entry->value, number);
        if (result == number_read::read)
            value = number;
        else
            report(*entry, number_problem_text(result), built_in_text(value));
    }
    void report(const profile_entry& entry, const std::string& problem, const std::string& built_in) const {
        report_line(entry, problem + "; the built-in value " + built_in + " is used");
    }
    template <typename T>
    void report_limited(const profile_entry& entry, const std::string& problem, T limit) const {
        report_line(entry, problem + "; " + built_in_text(limit) + " is used");
    }
    void report_line(const profile_entry& entry, const std::string& what) const {
        // One line per value at the entry's line, such as "[Window] WinW=40000 is above 32767;
        // ...", the value shown as printable text of at most 60 characters.
        setting_problems().add(entry.line, "[" + std::string(name) + "] " + entry.key + "=" +
                                               printable_text(entry.value, 60) + " " + what);
    }
    std::string text(const char* key, std::string_view default_value, size_t buffer_size) const {
        return profile_get_string(ini, name, key, default_value, buffer_size);
    }
    // The position of the value among `words` (any case, first match), else `other`.
    int word(const char* key, std::string_view default_word, std::initializer_list<std::string_view> words,
             int other) const {
        // The default word is read for a missing key, so it answers its own position;
        // Renderer=windowlessvmr gives 1, and Renderer=Overlay gives `other`, 3.
        const std::string value = text(key, default_word, 256);
        int position = 0;
        for (std::string_view word : words) {
            if (equal_ignoring_case(value, word)) return position;
            ++position;
        }
        return other;
    }
};

// Angles of elevation, and turns that a full circle either way covers.
constexpr number_range ELEVATION = from_to(-90, 90);
constexpr number_range TURN = from_to(-360, 360);
// Device axis and button numbers.
constexpr number_range GAMEPAD_NUMBER = from_to(0, 127);

void read_system(const profile_file& ini, kvl_settings& s) {
    const section system{ini, "System"};
    system.read("MultipleLaunch", s.system.multiple_launch);
    system.read("FullScreenInit", s.system.full_screen_init);
    s.system.language = system.text("Language", "Default", 256);
    // Default in any case is replaced by the user's language code, at most 99 characters of it.
    if (equal_ignoring_case(s.system.language, "Default"))
        s.system.language = user_language_code.substr(0, 99);
    system.read("EnableBlackoutShortcut", s.system.enable_blackout_shortcut);
    system.read("VSYNC", s.system.vsync);
    // EnableShader only ever sets shaders_disabled; clearing it is left to the reset of
    // global_settings in read_settings.
    bool enable_shader = true;
    system.read("EnableShader", enable_shader);
    if (!enable_shader) s.system.shaders_disabled = true;
}

void read_network(const profile_file& ini, kvl_settings& s) {
    const section network{ini, "Network"};
    network.read("NetworkMode", s.network.network_mode);
    // Controler is the key as the file spells it; outside network mode it is not read, so
    // controller stays false.
    if (s.network.network_mode) network.read("Controler", s.network.controller);
    // 0 has the system choose a free port, which the listening line then names.
    network.read("Port", s.network.port, from_to(0, 65535));
    // The built-in servers.dat is the default, so a missing key keeps it.
    s.network.servers_dat_file_name =
        network.text("ServersDatFileName", s.network.servers_dat_file_name, 260);
    network.read("SyncColors", s.network.sync_colors);
    s.network.controller_hosts = network.text("ControllerHost", "", 1024);
    // Limited to 65536..1073741824 bytes: MaxArchiveSize=1000 becomes 65536 and is reported.
    network.read_limited("MaxArchiveSize", s.network.max_archive_size, 1 << 16, 1 << 30);
}

// The depth ranges NearZ..MidZ and (MidZ - OverlapZ)..FarZ, each read above 0, must follow each
// other: a key that breaks the order is reported and the built-in geometry stands whole.
void read_depth_ranges(const section& configuration, decltype(kvl_settings::configuration)& c) {
    // A copy takes the four reads, so a broken order leaves all four fields of c as they were; c
    // is replaced only after every check passes.
    auto read = c;
    configuration.read("NearZ", read.near_z, above_zero);
    configuration.read("MidZ", read.mid_z, above_zero);
    configuration.read("FarZ", read.far_z, above_zero);
    configuration.read("OverlapZ", read.overlap_z, at_least_zero);
    const struct {
        const char* key;
        bool in_order;
        std::string order;
    } checks[] = {
        {"MidZ", read.mid_z > read.near_z, "is not above NearZ " + number_text(read.near_z)},
        {"OverlapZ", read.overlap_z < read.mid_z - read.near_z,
         "is not below MidZ - NearZ " + number_text(double(read.mid_z) - read.near_z)},
        {"FarZ", read.far_z > read.mid_z, "is not above MidZ " + number_text(read.mid_z)},
    };
    // The first broken check is reported and ends the read. Example: NearZ=30 and MidZ=20 fail the
    // first check, reported at MidZ as "is not above NearZ 30"; with the defaults 30, 25000 and
    // 500, OverlapZ must stay below 24970.
    for (const auto& check : checks) {
        if (check.in_order) continue;
        // The key that breaks the order, else the first of the four the file sets.
        std::string what = check.order;
        // The failing check's own key when the file sets it; when it does not (say only
        // NearZ=30000 is set), the loop takes the first of the four the file does set and words
        // the report in general terms.
        const profile_entry* entry = profile_find_entry(configuration.ini, configuration.name, check.key);
        for (const char* key : {"NearZ", "MidZ", "FarZ", "OverlapZ"}) {
            if (entry) break;
            entry = profile_find_entry(configuration.ini, configuration.name, key);
            what = "breaks the order of the depth ranges (NearZ below MidZ - OverlapZ, MidZ below FarZ)";
        }
        if (entry)
            configuration.report_line(*entry, what + "; the built-in NearZ, MidZ, FarZ and OverlapZ (" +
                                                  built_in_text(c.near_z) + ", " + built_in_text(c.mid_z) +
                                                  ", " + built_in_text(c.far_z) + ", " +
                                                  built_in_text(c.overlap_z) + ") are used");
        return;
    }
    c = read;
}

void read_configuration(const profile_file& ini, kvl_settings& s) {
    const section configuration{ini, "Configuration"};
    auto& c = s.configuration;
    configuration.read("ScreenZ", c.screen_z, above_zero);
    configuration.read("ScreenW", c.screen_w, above_zero);
    read_depth_ranges(configuration, c);
    // Derived from the FarZ in use: the built-in 2e9 gives 2e6; the product is taken in double,
    // then narrowed.
    c.planetarium_projection_distance = float(double(c.far_z) * 0.001);
    float object_z = 400;
    // ObjZ must be above -ScreenZ so that object_distance stays above 0: ScreenZ 217.3 and ObjZ
    // 400 give 617.3. ScreenZ is therefore read first.
    configuration.read("ObjZ", object_z, number_range{-c.screen_z, bound::open});
    c.object_distance = object_z + c.screen_z;
    const std::string eye = configuration.text("EyeRole", "C", 255);
    // Only the first character counts, in either case: "Left" and "l" both pick the left eye,
    // while "C", an empty value or anything else keeps center and no shift.
    const char first = eye.empty() ? '\0' : eye[0];
    if (first == 'L' || first == 'l') {
        c.default_eye_role = eye_role::left;
        c.default_eye_shift = eye_shift::left;
    } else if (first == 'R' || first == 'r') {
        c.default_eye_role = eye_role::right;
        c.default_eye_shift = eye_shift::right;
    }
    configuration.read("EyeDist", c.eye_distance, at_least_zero);
    // The control value starts equal to the distance as read.
    c.eye_distance_control = c.eye_distance;
    configuration.read("EnableChangeEyeDist", c.enable_change_eye_dist);
    configuration.read("TitleWidthRatio", c.title_width_ratio, above_zero);
    configuration.read("FadeAngleFactor", c.fade_angle_factor, at_least_zero);
}

void read_window(const profile_file& ini, kvl_settings& s) {
    const section window{ini, "Window"};
    // A window placed or sized past what a screen can have would not show: the built-in value stands.
    const number_range coordinate = from_to(-WINDOW_COORDINATE_LIMIT, WINDOW_COORDINATE_LIMIT);
    const number_range size = from_to(1, WINDOW_COORDINATE_LIMIT);
    window.read("WinX", s.window.x, coordinate);
    window.read("WinY", s.window.y, coordinate);
    window.read("WinW", s.window.width, size);
    window.read("WinH", s.window.height, size);
}

// DIRECTORY_KEYS[slot] names directories[slot], so the order must follow the directory slots.
constexpr const char* DIRECTORY_KEYS[DIRECTORY_COUNT] = {"Data",  "Programs",   "Locale", "Textures",
                                                         "Media", "Spacecraft", "Skyline"};

void read_directories(const profile_file& ini) {
    const section directory{ini, "Directory"};
    for (int slot = 0; slot < DIRECTORY_COUNT; ++slot) {
        const std::string path = directory.text(DIRECTORY_KEYS[slot], "", 260);
        // Looked up only for the line number in the source text; the text shows 0 when there is no
        // entry.
        const profile_entry* entry = profile_find_entry(ini, "Directory", DIRECTORY_KEYS[slot]);
        if (path.empty()) {
            // An empty or missing value keeps the built-in directory, and the source text says
            // whether a settings file was read at all.
            directory_sources[slot] = std::string("the built-in one: ") +
                                      (settings_read ? printable_text(settings_path, 400) + " sets no"
                                                     : "no settings file was read for") +
                                      " [Directory] " + DIRECTORY_KEYS[slot];
            continue;
        }
        // Only a non-empty path replaces the slot's directory.
        set_directory(directories[slot], path);
        directory_sources[slot] = "named by [Directory] " + std::string(DIRECTORY_KEYS[slot]) + " at " +
                                  printable_text(settings_path, 400) + ":" +
                                  std::to_string(entry ? entry->line : 0);
    }
}

// One line for the lines the reads pass over: the first of them and how many more.
void report_damaged_lines(const profile_file& ini) {
    if (ini.damaged_lines.empty()) return;
    const size_t more = ini.damaged_lines.size() - 1;
    std::fprintf(stderr, "%s:%d: not a setting (neither \"[Section]\" nor \"Key=Value\"); passed over",
                 printable_text(settings_path, 400).c_str(), ini.damaged_lines.front());
    if (more) std::fprintf(stderr, " with %zu more such line%s", more, more == 1 ? "" : "s");
    std::fputs("\n", stderr);
}

std::string byte_not_utf8(std::string_view name) {
    char byte[8];
    // Called only for a name that failed is_valid_utf8, so the index of the first bad byte lies
    // inside it; the byte is printed as two hex digits.
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(name[first_invalid_utf8(name)]));
    return std::string("whose byte ") + byte + " is no UTF-8";
}

// No setting has such a name: a section or key name with a byte that is no UTF-8 is a damaged name,
// which would take its settings with it in silence. Unknown names that are text stay quiet.
void report_names_not_utf8(const profile_file& ini) {
    // All such names go through one line_problems on the settings path, finished after the loop.
    line_problems named(settings_path);
    for (const profile_section& s : ini.sections) {
        const std::string section = "[" + printable_text(s.name, 60) + "]";
        if (!is_valid_utf8(s.name)) {
            named.add(s.line, "the section " + section + ", " + byte_not_utf8(s.name) +
                                  "; its settings are not read");
            // A bad section name is reported once; its keys are not looked at.
            continue;
        }
        for (const profile_entry& entry : s.entries)
            if (!is_valid_utf8(entry.key))
                named.add(entry.line, section + " the key \"" + printable_text(entry.key, 60) + "\", " +
                                          byte_not_utf8(entry.key) + "; its setting is not read");
    }
    named.finish();
}

void report_file_faults(const profile_file& ini) {
    report_damaged_lines(ini);
    report_names_not_utf8(ini);
    if (ini.ends_inside_a_line)
        report_file_problem(settings_path,
                            "ends inside a line (its last line has no line end): it may be cut short");
}

void read_layout_choices(const profile_file& ini, const kvl_settings& s) {
    const section files{ini, "WindowConfigFile"};
    // The key depends on NetworkMode as already read, so read_network must come first: a networked
    // machine takes [WindowConfigFile] NetworkMode, any other machine WindowMode.
    const char* key = s.network.network_mode ? "NetworkMode" : "WindowMode";
    const profile_entry* entry = profile_find_entry(ini, "WindowConfigFile", key);
    // named_at reads "path:line: [WindowConfigFile] NetworkMode" or the same with WindowMode, and
    // stays empty when the key is absent.
    const std::string named_at =
        entry ? settings_path + ":" + std::to_string(entry->line) + ": [WindowConfigFile] " + key : "";
    // %M or %m in the name becomes computer_name.
    set_window_config_file_name(expand_percent_m(files.text(key, "", 260)), named_at);
    const section mode{ini, "Mode"};
    // An unknown or missing DisplayMode gives 0, the position of Normal.
    set_initial_display_mode(mode.word("DisplayMode", "Normal",
                                       {"Normal", "Anaglyph", "ColorAnaglyph", "SideBySide", "TopAndBottom",
                                        "DomeMaster", "Equirectangular"},
                                       0));
}

void read_dome_projector(const section& dome, float dome_radius, dome_projector_config& projector) {
    // Each field's default is whatever projector holds before the read.
    dome.read_all({{"ProjOffsetX", &projector.offset_x},
                   {"ProjOffsetY", &projector.offset_y},
                   {"ProjOffsetZ", &projector.offset_z}},
                  any_finite);
    dome.read("ProjElevAngle", projector.elevation_angle, ELEVATION);
    dome.read_all({{"ProjAzimuth", &projector.azimuth}, {"ProjSlue", &projector.slue}}, TURN);
    // The view angle must be above 0 and at most 360.
    dome.read("ProjViewAngle", projector.view_angle, number_range{0, bound::open, 360, bound::closed});
    bool use_intersection = false;
    dome.read("UseDomeIntersection", use_intersection);
    // The intersection keys are read only with UseDomeIntersection set; an absent key stays at
    // elevation 90 or azimuth 0, and the aim gets the radius already checked to be above 0.
    if (use_intersection) {
        float elevation = 90, azimuth = 0;
        dome.read("IntersectionElevAngle", elevation, ELEVATION);
        dome.read("IntersectionAzimuth", azimuth, TURN);
        aim_projector_at_dome_point(projector, dome_radius, elevation, azimuth);
    }
    // ShiftX and ShiftY are read with no range, so any number the reader takes is kept.
    dome.read("ShiftX", projector.shift_x);
    dome.read("ShiftY", projector.shift_y);
}

void read_dome_master(const profile_file& ini, kvl_settings& s) {
    const section dome{ini, "DomeMaster"};
    dome.read_limited("BufferSize", s.dome_master.buffer_size, 128, 4096);
    dome.read_limited("CaptureSize", s.dome_master.capture_size, 100, 10000);
    dome_master_config& config = s.dome_master.layout;
    dome.read("MeshNum", config.mesh_count, from_to(1, 1000));
    dome.read("DistortionMapN", config.distortion_map_size, from_to(2, 4096));
    // DomeR is read with no range and checked next, since the projector aim takes this radius.
    dome.read("DomeR", config.dome_radius);
    // The negated test also catches a NaN; the value then becomes 1, reported only when the file
    // set the key.
    if (!(config.dome_radius > 0)) {
        if (const profile_entry* entry = profile_find_entry(ini, "DomeMaster", "DomeR"))
            dome.report_limited(*entry, "is not above 0", 1.0f);
        config.dome_radius = 1;
    }
    dome.read("ElevationAngle", config.elevation_angle, ELEVATION);
    // ElevationAnglePlanetarium defaults to ElevationAngle as read, not to its own built-in value.
    config.planetarium_elevation_angle = config.elevation_angle;
    dome.read("ElevationAnglePlanetarium", config.planetarium_elevation_angle, ELEVATION);
    dome.read("CameraRotationAngle", config.camera_rotation_angle, TURN);
    dome.read_all({{"AmplificationFactor", &s.dome_master.amplification_factor},
                   {"LineWidthFactor", &s.dome_master.line_width_factor},
                   {"LabelSizeFactor", &s.dome_master.label_size_factor}},
                  above_zero);
    // Runs after DomeR is settled, since the projector aim takes it.
    read_dome_projector(dome, config.dome_radius, s.dome_master.projector);
}

void read_capture_and_movie(const profile_file& ini, kvl_settings& s) {
    const section cube{ini, "CaptureCubeMap"};
    cube.read_limited("CaptureSize", s.capture_cube_map.capture_size, 16, 8192);
    // The factors start from their struct defaults, not from the stored ones, and go in through
    // the setter, which takes the scene lock and clamps the line width once more.
    cube_capture_factors factors;
    cube.read("AmplificationFactor", factors.amplification, above_zero);
    cube.read_limited("LineWidthFactor", factors.line_width, 0.01f, 100.0f);
    cube.read("LabelSizeFactor", factors.label_size, above_zero);
    set_cube_capture_factors(factors);
    s.capture_cube_map.coordinates =
        cube.word("Coordinates", "LocalCamera", {"LocalCamera", "Ecliptic", "Equatorial", "Galactic"}, 0);
    const section movie{ini, "Movie"};
    // The three known words give 0 to 2; any other word gives 3.
    s.movie.renderer = movie.word("Renderer", "Windowed", {"Windowed", "WindowlessVMR", "WindowlessVMR9"}, 3);
    movie.read("FadingDuration", s.movie.fading_duration, at_least_zero);
}

void read_performance(const profile_file& ini, kvl_settings& s) {
    const section performance{ini, "Performance"};
    auto& p = s.performance;
    // The speed divides the animation times: none would never end.
    performance.read("Speed", p.speed, above_zero);
    performance.read_limited("GalaxyRayNum", p.galaxy_ray_num, 500, 100000);
    performance.read_limited("GalaxyRayStepLength", p.galaxy_ray_step_length, 1.0f, 1000.0f);
    performance.read_limited("GalaxyStarNum", p.galaxy_star_num, 0, 100000);
    performance.read_limited("TextureReduction", p.texture_reduction, 1, 16);
    performance.read_limited("DistantGalaxyThinning", p.distant_galaxy_thinning, 0, 10);
    performance.read("EnableDrawLowRes", p.enable_draw_low_res);
    performance.read("EnableChangeViewAnimation", p.enable_change_view_animation);
    performance.read_limited("ChangeViewAnimationSpeed", p.change_view_animation_speed, 0.1f, 10.0f);
}

void read_display_date_mouse(const profile_file& ini, kvl_settings& s) {
    // A temporary section serves a single key.
    section{ini, "Display"}.read("MagFactor", s.display.mag_factor, above_zero);
    const section date{ini, "Date"};
    date.read_all({{"DispDuration", &s.date.disp_duration}, {"FadeDuration", &s.date.fade_duration}},
                  at_least_zero);
    date.read_limited("InputPause", s.date.input_pause, 0.0f, 10.0f);
    date.read("PosY", s.date.pos_y, any_finite);
    const section mouse{ini, "Mouse"};
    mouse.read("ZoomReverse", s.mouse.zoom_reverse);
    mouse.read("HideTimeout", s.mouse.hide_timeout, at_least_zero);
}

void read_joystick_and_inertia(const profile_file& ini, kvl_settings& s) {
    const section joystick{ini, "Joystick"};
    joystick.read("Enable", s.joystick.enable);
    joystick.read_limited("TimerInterval", s.joystick.timer_interval, 1, 10000);
    // Stored again through the setter under the scene lock, which clamps to the same 1..10000.
    set_timer_interval(s.joystick.timer_interval);
    const char* const axes[4] = {"AXIS_X", "AXIS_Y", "AXIS_RZ", "AXIS_Z"};
    // Four axes and sixteen buttons, each 0..127; the key order follows the order of the axis and
    // button arrays.
    for (int i = 0; i < 4; ++i) joystick.read(axes[i], s.joystick.axis[i], GAMEPAD_NUMBER);
    const char* const buttons[16] = {"BTN_TRI", "BTN_CIR",   "BTN_CRS",   "BTN_SQR",    "BTN_L2", "BTN_R2",
                                     "BTN_L1",  "BTN_R1",    "BTN_START", "BTN_SELECT", "BTN_L3", "BTN_R3",
                                     "BTN_UP",  "BTN_RIGHT", "BTN_DOWN",  "BTN_LEFT"};
    for (int i = 0; i < 16; ++i) joystick.read(buttons[i], s.joystick.button[i], GAMEPAD_NUMBER);
    joystick.read("PowerIndex", s.joystick.power_index, above_zero);
    const section inertia{ini, "Inertia"};
    auto& i = s.inertia;
    inertia.read_all({{"TrackballMass", &i.trackball_mass},
                      {"PlntTrackballMass", &i.plnt_trackball_mass},
                      {"ZoomLeverMass", &i.zoom_lever_mass}},
                     above_zero);
    inertia.read_all({{"TrackballFriction", &i.trackball_friction},
                      {"PlntTrackballFriction", &i.plnt_trackball_friction},
                      {"ZoomLeverFriction", &i.zoom_lever_friction}},
                     at_least_zero);
}

void read_bodies(const profile_file& ini, kvl_settings& s) {
    section{ini, "Lighting"}.read("Ambient", s.lighting.ambient, zero_to_one);
    const section point_size{ini, "PointSize"};
    auto& p = s.point_size;
    point_size.read_all({{"MinorPlanets", &p.minor_planets},
                         {"TNOs", &p.tnos},
                         {"OurGalaxyStars", &p.our_galaxy_stars},
                         {"NearbyGalaxies", &p.nearby_galaxies},
                         {"DistantGalaxies", &p.distant_galaxies},
                         {"QSOs", &p.qsos}},
                        above_zero);
    section{ini, "PlanetariumMode"}.read("DirectionAltitude", s.planetarium_mode.direction_altitude,
                                         ELEVATION);
    const section earth{ini, "Earth"};
    earth.read_all({{"Specular", &s.earth.specular},
                    {"Shininess", &s.earth.shininess},
                    {"AtmosphereIntensity", &s.earth.atmosphere_intensity},
                    {"AtmosphereIntensityPlanetarium", &s.earth.atmosphere_intensity_planetarium}},
                   at_least_zero);
    const section star{ini, "Star"};
    star.read("ImagePowIndex", s.star.image_pow_index, above_zero);
    star.read("Brightness", s.star.brightness, at_least_zero);
    star.read("MaxVmag", s.star.max_vmag, from_to(-30, 30));
}

void read_sky(const profile_file& ini, kvl_settings& s) {
    const section milky_way{ini, "MilkyWay"};
    auto& m = s.milky_way;
    milky_way.read_all({{"Brightness1", &m.brightness1},
                        {"Brightness2", &m.brightness2},
                        {"ColorFactorR", &m.color_factor_r},
                        {"ColorFactorG", &m.color_factor_g},
                        {"ColorFactorB", &m.color_factor_b}},
                       at_least_zero);
    // Each H-alpha value starts from 1 and is stored through store_halpha_brightness under the
    // scene lock, mode 1 in the first entry and mode 2 in the second.
    for (int mode = 1; mode <= 2; ++mode) {
        float brightness = 1;
        milky_way.read(mode == 1 ? "H_AlphaBrightness1" : "H_AlphaBrightness2", brightness, at_least_zero);
        store_halpha_brightness(mode, brightness);
    }
    const section cmb{ini, "CMB"};
    cmb.read("Brightness", s.cmb.brightness, at_least_zero);
    cmb.read("FadeR1", s.cmb.fade_r1, above_zero);
    // FadeR2 must be above FadeR1 as just read: FadeR1=1.2 with FadeR2=1.1 reports FadeR2 and
    // keeps its built-in value.
    cmb.read("FadeR2", s.cmb.fade_r2, number_range{s.cmb.fade_r1, bound::open});
}

void read_titles_and_font(const profile_file& ini, kvl_settings& s) {
    const section title{ini, "Title"};
    title.read("TitleDuration", s.title.title_duration, at_least_zero);
    title.read("TitleZPosIni", s.title.title_z_pos_ini, any_finite);
    const section credit_roll{ini, "CreditRoll"};
    // The credit roll width defaults to ScreenW, so read_configuration must run before this.
    s.credit_roll.width = s.configuration.screen_w;
    credit_roll.read("Width", s.credit_roll.width, above_zero);
    credit_roll.read("DY", s.credit_roll.dy, any_finite);
    credit_roll.read("Duration", s.credit_roll.duration, at_least_zero);
    credit_roll.read("Angle", s.credit_roll.angle, ELEVATION);
    section{ini, "ObjectInfo"}.read("Size", s.object_info.size, above_zero);
    const section font{ini, "Font"};
    font.read("Size", s.font.size);
    // Size is read with no range, then raised: Size=0.05 becomes 0.1 and is reported.
    font.at_least("Size", s.font.size, 0.1f);
    adopt_settings_font_size(s.font.size);
    // Locals start at the built-in values; the setter then rounds BmpSize up to a power of two and
    // caps the glyph size by it, so BmpSize=1000 with CharPixelSize=2000 gives 1024 for both.
    int char_pixel_size = 64, bitmap_size = 1024;
    font.read_limited("CharPixelSize", char_pixel_size, 8, 4096);
    font.read_limited("BmpSize", bitmap_size, 64, 4096);
    set_font_bitmap_size(bitmap_size, char_pixel_size);
}

void read_corner_overlay(const profile_file& ini, const char* name, kvl_settings::corner_overlay& overlay,
                         const char* default_position, void (*set_position)(std::string_view)) {
    const section corner{ini, name};
    // Size has only a lower limit, 0.001, applied after the plain read.
    corner.read("Size", overlay.size);
    corner.at_least("Size", overlay.size, 0.001f);
    corner.read("Margin", overlay.margin, at_least_zero);
    // The position word goes to the caller's setter; the defaults "UL" and "DR" give the top left
    // and bottom right corners through parse_screen_position.
    set_position(corner.text("Position", default_position, 256));
}

void read_menu(const profile_file& ini, kvl_settings& s) {
    const section menu{ini, "Menu"};
    auto& m = s.menu;
    menu.read("SystemMenu", m.system_menu);
    menu.read("Visible", m.visible);
    menu.read_all({{"PosAngle", &m.pos_angle}, {"RotateAngle", &m.rotate_angle}}, TURN);
    menu.read("TextSize", m.text_size, above_zero);
    menu.read("CornerR", m.corner_r, at_least_zero);
    menu.read_all({{"BgAlpha", &m.bg_alpha}, {"BehindAlpha", &m.behind_alpha}}, zero_to_one);
    menu.read("BdWidth", m.bd_width, at_least_zero);
    menu.read("FadingRate", m.fading_rate);
    // FadingRate and FadingDuration are raised to 0.1 and 0.0001 after plain reads.
    menu.at_least("FadingRate", m.fading_rate, 0.1f);
    menu.read("TriangleDy", m.triangle_dy, any_finite);
    menu.read("FadingDuration", m.fading_duration);
    menu.at_least("FadingDuration", m.fading_duration, 0.0001f);
    // The duration is stored again through the setter, under the scene lock.
    set_menu_fading_duration(m.fading_duration);
}

void read_color_sizes(const profile_file& ini, kvl_settings& s) {
    const section color{ini, "Color"};
    auto& c = s.color;
    color.read_all({{"ObjectNameSize", &c.object_name_size},
                    {"SpecialObjectNameSize", &c.special_object_name_size},
                    {"SatelliteNameSize", &c.satellite_name_size},
                    {"DwarfPlanetNameSize", &c.dwarf_planet_name_size},
                    {"SmallObjectNameSize", &c.small_object_name_size},
                    {"LocationNameSize", &c.location_name_size},
                    {"ConstellationNameSize", &c.constellation_name_size},
                    {"ConstellationLineWidth", &c.constellation_line_width}},
                   above_zero);
    // Read twice: the figures' lines and the illustrations' outlines; the second says nothing more.
    c.constellation_illust_line_width = c.constellation_line_width;
    color.read_all({{"ConstellationBoundaryWidth", &c.constellation_boundary_width},
                    {"AsterismLineWidth", &c.asterism_line_width},
                    {"ScaleTextSize", &c.scale_text_size},
                    {"ScaleWidth", &c.scale_width},
                    {"OrbitWidth", &c.orbit_width},
                    {"DateSize", &c.date_size}},
                   above_zero);
    color.read_all({{"DateAlpha", &c.date_alpha},
                    {"QUVO_LogoAlpha", &c.logo_alpha},
                    {"OnScreenCreditsAlpha", &c.on_screen_credits_alpha}},
                   zero_to_one);
}

// The order matters: Network comes before the layout choices, which pick their key by NetworkMode,
// and Configuration before CreditRoll, whose width defaults to ScreenW.
void read_all_sections(const profile_file& ini, kvl_settings& s) {
    section{ini, "Sun"}.read("GlareSize", s.sun.glare_size, at_least_zero);
    read_system(ini, s);
    read_network(ini, s);
    read_configuration(ini, s);
    read_window(ini, s);
    read_directories(ini);
    read_layout_choices(ini, s);
    read_dome_master(ini, s);
    read_capture_and_movie(ini, s);
    read_performance(ini, s);
    read_display_date_mouse(ini, s);
    read_joystick_and_inertia(ini, s);
    read_bodies(ini, s);
    read_sky(ini, s);
    read_titles_and_font(ini, s);
    read_corner_overlay(ini, "QUVO_Logo", s.logo, "UL", set_logo_position);
    read_corner_overlay(ini, "OnScreenCredits", s.on_screen_credits, "DR", set_credits_position);
    read_menu(ini, s);
    read_ini_colors(ini);
    read_color_sizes(ini, s);
}

// Without settings there is no data set to find: the one line says where Kovalu looked.
void report_no_settings_file(const std::string& tried, const std::string& fallback) {
    char buffer[PATH_MAX];
    // If getcwd fails, the directory is shown as ".".
    const std::string started_in = getcwd(buffer, sizeof buffer) ? buffer : ".";
    std::string looked = printable_text(tried, 400);
    // The fallback is named only when it differs from the path tried first.
    if (fallback != tried) looked += " and " + printable_text(fallback, 400);
    std::fprintf(stderr,
                 "No settings file was found in the directory Kovalu started in (%s): it looked for %s\n",
                 printable_text(started_in, 400).c_str(), looked.c_str());
}

// A controller without a display machine runs its show for itself alone: said, since a missing
// or empty list is a set-up fault more often than a wish.
void read_server_list(const profile_file& ini) {
    // The name comes from [Network] as just read, or is the built-in servers.dat.
    const std::string& name = global_settings.network.servers_dat_file_name;
    if (std::string why; !read_servers_dat(name, why)) {
        // read_servers_dat resets server_count only after the file opens, so it is cleared here.
        server_count = 0;
        const profile_entry* entry = profile_find_entry(ini, "Network", "ServersDatFileName");
        const std::string named_at =
            entry ? settings_path + ":" + std::to_string(entry->line) + ": [Network] ServersDatFileName"
                  : "the built-in [Network] ServersDatFileName";
        report_unopened(named_at, name, why, "the controller has no display machine to drive");
    } else if (server_count == 0) {
        std::fprintf(stderr, "%s names no display machine: the controller has none to drive\n",
                     printable_text(name, 400).c_str());
    }
}

// A relative name is taken from the current directory, an absolute one as given.
std::string settings_path_of(std::string_view name) {
    // Only a leading slash or backslash counts as absolute; any other name is prefixed with the
    // current directory, or with "." when getcwd fails.
    const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
    std::string path;
    if (!absolute) {
        char buffer[PATH_MAX];
        path = getcwd(buffer, sizeof buffer) ? buffer : ".";
        path += '/';
    }
    path += name;
    // Backslashes become slashes last, so "conf\a.ini" read in /home/k ends as
    // "/home/k/conf/a.ini".
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

struct settings_attempt {
    std::string path;
    open_failure failure;
    std::optional<std::string> text;
    // Read, or there and refused; a name that is no UTF-8 text is never looked for, so never there.
    bool there = false;
};

settings_attempt read_settings_file(std::string_view name) {
    settings_attempt attempt;
    attempt.path = settings_path_of(name);
    attempt.text = read_named_file(attempt.path, SETTINGS_FILE, attempt.failure);
    // `there` means the text was read, or the file exists but was refused; a missing file, or a
    // path that is no UTF-8, is not there.
    attempt.there = attempt.text || (!attempt.failure.missing && is_valid_utf8(attempt.path));
    return attempt;
}

}  // namespace

bool read_settings(const std::string& settings_file_name) {
    // An empty name means kovalu_%M.ini, with %M replaced by computer_name.
    const std::string name =
        expand_percent_m(settings_file_name.empty() ? "kovalu_%M.ini" : settings_file_name);
    settings_attempt used = read_settings_file(name);
    if (!used.text) {
        const settings_attempt given = std::move(used);
        // When the first path already is kovalu.ini, it is not read a second time.
        used = given.path == settings_path_of("kovalu.ini") ? given : read_settings_file("kovalu.ini");
        // A named file that is not there is no news when the fallback is; one that is there is.
        if (used.path != given.path && used.there && (!settings_file_name.empty() || given.there))
            std::fprintf(stderr, "Cannot open the settings file \"%s\": %s; trying \"kovalu.ini\"\n",
                         printable_text(given.path, 400).c_str(), given.failure.why.c_str());
        // If the fallback is not there but the first file was (refused), the report below is about
        // the first file.
        if (!used.there && given.there) used = given;
        // When neither file is there, one line names both paths, or only one when they are the
        // same.
        if (!used.there) report_no_settings_file(given.path, used.path);
    }
    // settings_path is set only for a file whose text was read, so directory and value messages
    // name no refused file.
    settings_read = used.text.has_value();
    settings_path = settings_read ? used.path : "";
    if (!settings_read && used.there)
        std::fprintf(stderr, "Cannot read the settings file %s: %s; every setting keeps its built-in value\n",
                     printable_text(used.path, 400).c_str(), used.failure.why.c_str());
    // Without text an empty profile is read, so every section reader keeps its defaults and every
    // directory slot gets the built-in source text.
    const profile_file ini = settings_read ? parse_profile(*used.text) : profile_file{};
    report_file_faults(ini);
    // Defaults are restored before reading, so a second call keeps nothing from the first.
    global_settings = kvl_settings{};
    server_count = 0;
    // Problems start empty; after the reads they are finished with "value" and "values" passed as
    // the count's words, then cleared for the next call.
    settings_problems.reset();
    read_all_sections(ini, global_settings);
    if (settings_problems) settings_problems->finish("value", "values");
    settings_problems.reset();
    // The server list is read only on a networked controller, after [Network] has set its file
    // name.
    if (global_settings.network.network_mode && global_settings.network.controller) read_server_list(ini);
    // True when a file was found even if it was refused; false only when neither name was there.
    return used.there;
}

std::string expand_percent_m(std::string_view text) {
    std::string result;
    // A "%" followed by M or m becomes computer_name, any other pair is kept as it is, and a lone
    // "%" at the end is dropped: "a%Mb" with computer_name "pc" gives "apcb", "50%x" stays as it
    // is, "50%" gives "50".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
        } else if (i + 1 < text.size()) {
            ++i;
            if (text[i] == 'M' || text[i] == 'm')
                result += computer_name;
            else
                result.append({'%', text[i]});
        }
    }
    return result;
}

float ini_get_float(const profile_file& ini, std::string_view section, std::string_view key,
                    float default_value) {
    // A missing key returns default_value.
    const std::string* value = profile_find(ini, section, key);
    float number = default_value;
    if (value) read_whole_number(*value, number);
    return number;
}

std::string directory_source(int slot) {
    // A slot outside 0..DIRECTORY_COUNT-1 gives an empty text.
    if (slot < 0 || slot >= DIRECTORY_COUNT) return {};
    const directory_slot& d = directories[slot];
    // The directory shown is the drive and the directory joined.
    std::string text = "the directory \"" + printable_text(d.drive + d.directory, 400) + "\" is ";
    return text + (directory_sources[slot].empty() ? "the built-in one" : directory_sources[slot]);
}

bool ini_get_bool(const profile_file& ini, std::string_view section, std::string_view key,
                  bool default_value) {
    const std::string* value = profile_find(ini, section, key);
    // Any non-zero number is true; a missing key keeps default_value.
    int number = default_value ? 1 : 0;
    if (value) read_whole_number(*value, number);
    return number != 0;
}

void read_ini_colors(const profile_file& ini) {
    for (const default_color_tag& tag : default_color_list) {
        // Each colour key is read with its built-in text as the default; a value that
        // set_color_by_key refuses with std::invalid_argument is replaced by the built-in one.
        const std::string value = profile_get_string(ini, "Color", tag.key, tag.value, 256);
        try {
            set_color_by_key(tag.key, value);
        } catch (const std::invalid_argument&) {
            set_color_by_key(tag.key, tag.value);
        }
    }
}
