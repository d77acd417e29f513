#include "formats/settings_file.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>

#include "formats/color_table.h"
#include "formats/dome_config.h"
#include "formats/file_open.h"
#include "formats/formats_services.h"
#include "formats/key_data.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/printable_text.h"
#include "formats/server_list.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"

std::string computer_name;
std::string user_language_code = "en";

namespace {

// The file the settings came from ("" when none was read) and, per directory slot, what named it;
// the messages about a value and about a missing data set say so.
std::string settings_path;
bool settings_read = false;
std::string directory_sources[DIRECTORY_COUNT];

enum class number_read { read, not_a_number, not_whole, out_of_range };

// A fraction or an exponent after the digits ("1e309", "2.5"): the digits alone would be taken as a
// quite different number without a word.
number_read read_fraction_or_exponent(std::string_view text) {
    if (text.front() == '+') text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc::result_out_of_range || !std::isfinite(number) ||
        std::abs(number) > double(INT_MAX))
        return number_read::out_of_range;
    return number_read::not_whole;
}

// An optional sign and the leading decimal digits, as the profile reading takes them.
number_read parse_setting_int(std::string_view text, int& out) {
    const size_t sign = !text.empty() && (text.front() == '-' || text.front() == '+') ? 1 : 0;
    const size_t digits_end = text.find_first_not_of("0123456789", sign);
    if (digits_end != std::string_view::npos && digits_end > sign &&
        (text[digits_end] == '.' || text[digits_end] == 'e' || text[digits_end] == 'E'))
        return read_fraction_or_exponent(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return number_read::not_a_number;
    long long magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > -(long long)INT_MIN) return number_read::out_of_range;
    }
    const long long number = negative ? -magnitude : magnitude;
    if (number > INT_MAX) return number_read::out_of_range;
    out = int(number);
    return number_read::read;
}

// The leading number in the C locale after blanks; text after it is ignored.
number_read parse_setting_float(std::string_view text, float& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    float number;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc::result_out_of_range) return number_read::out_of_range;
    if (error != std::errc()) return number_read::not_a_number;
    if (!std::isfinite(number)) return number_read::out_of_range;
    out = number;
    return number_read::read;
}

std::string built_in_text(int value) {
    return std::to_string(value);
}
std::string built_in_text(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// The keys of one section, each read with the value it holds as its default. A value that is no
// number, or one out of range, is reported with its file, line and key, and the default kept.
struct section {
    const profile_file& ini;
    const char* name;

    void read(const char* key, float& value) const { read_number(key, value, parse_setting_float); }
    void read(const char* key, int& value) const { read_number(key, value, parse_setting_int); }
    void read(const char* key, bool& value) const {
        int number = value ? 1 : 0;
        read(key, number);
        value = number != 0;
    }
    // Read, then limited to low..high.
    template <typename T>
    void read(const char* key, T& value, T low, T high) const {
        read(key, value);
        value = std::clamp(value, low, high);
    }
    // Read; a value outside low..high is reported and the default kept.
    void read_within(const char* key, int& value, int low, int high) const {
        int number = value;
        read(key, number);
        if (number >= low && number <= high) {
            value = number;
            return;
        }
        if (const profile_entry* entry = profile_find_entry(ini, name, key))
            report(*entry,
                   number < low ? "is below " + std::to_string(low) : "is above " + std::to_string(high),
                   built_in_text(value));
    }
    template <typename T>
    void read_number(const char* key, T& value, number_read (*parse)(std::string_view, T&)) const {
        const profile_entry* entry = profile_find_entry(ini, name, key);
        if (!entry || entry->value.empty()) return;
        T number;
        const number_read result = parse(entry->value, number);
        if (result == number_read::read)
            value = number;
        else
            report(*entry,
                   result == number_read::out_of_range ? "is out of range"
                   : result == number_read::not_whole  ? "is not a whole number"
                                                       : "is not a number",
                   built_in_text(value));
    }
    void report(const profile_entry& entry, const std::string& problem, const std::string& built_in) const {
        std::fprintf(stderr, "%s:%d: [%s] %s=%.60s %s; the built-in value %s is used\n",
                     settings_path.c_str(), entry.line, name, entry.key.c_str(), entry.value.c_str(),
                     problem.c_str(), built_in.c_str());
    }
    std::string text(const char* key, std::string_view default_value, size_t buffer_size) const {
        return profile_get_string(ini, name, key, default_value, buffer_size);
    }
    // The position of the value among `words` (any case, first match), else `other`.
    int word(const char* key, std::string_view default_word, std::initializer_list<std::string_view> words,
             int other) const {
        const std::string value = text(key, default_word, 256);
        int position = 0;
        for (std::string_view word : words) {
            if (equal_ignoring_case(value, word)) return position;
            ++position;
        }
        return other;
    }
};

void at_least(float& value, float bound, float replacement) {
    if (value <= bound) value = replacement;
}

void read_system(const profile_file& ini, kvl_settings& s) {
    const section system{ini, "System"};
    system.read("MultipleLaunch", s.system.multiple_launch);
    system.read("FullScreenInit", s.system.full_screen_init);
    s.system.language = system.text("Language", "Default", 256);
    if (equal_ignoring_case(s.system.language, "Default"))
        s.system.language = user_language_code.substr(0, 99);
    system.read("EnableBlackoutShortcut", s.system.enable_blackout_shortcut);
    formats_calls.set_switch_bit(SWITCH_ENABLE_BLACKOUT_SHORTCUT, s.system.enable_blackout_shortcut);
    system.read("VSYNC", s.system.vsync);
    bool enable_shader = true;
    system.read("EnableShader", enable_shader);
    if (!enable_shader) s.system.shaders_disabled = true;
}

void read_network(const profile_file& ini, kvl_settings& s) {
    const section network{ini, "Network"};
    network.read("NetworkMode", s.network.network_mode);
    if (s.network.network_mode) network.read("Controler", s.network.controller);
    network.read("Port", s.network.port);
    s.network.servers_dat_file_name =
        network.text("ServersDatFileName", s.network.servers_dat_file_name, 260);
    network.read("SyncColors", s.network.sync_colors);
    s.network.controller_hosts = network.text("ControllerHost", "", 1024);
    network.read("MaxArchiveSize", s.network.max_archive_size, 1 << 16, 1 << 30);
}

void read_configuration(const profile_file& ini, kvl_settings& s) {
    const section configuration{ini, "Configuration"};
    auto& c = s.configuration;
    configuration.read("ScreenZ", c.screen_z);
    configuration.read("ScreenW", c.screen_w);
    configuration.read("NearZ", c.near_z);
    configuration.read("MidZ", c.mid_z);
    configuration.read("FarZ", c.far_z);
    c.planetarium_projection_distance = float(double(c.far_z) * 0.001);
    configuration.read("OverlapZ", c.overlap_z);
    float object_z = 400;
    configuration.read("ObjZ", object_z);
    c.object_distance = object_z + c.screen_z;
    const std::string eye = configuration.text("EyeRole", "C", 255);
    const char first = eye.empty() ? '\0' : eye[0];
    if (first == 'L' || first == 'l') {
        c.default_eye_role = eye_role::left;
        c.default_eye_shift = eye_shift::left;
    } else if (first == 'R' || first == 'r') {
        c.default_eye_role = eye_role::right;
        c.default_eye_shift = eye_shift::right;
    }
    configuration.read("EyeDist", c.eye_distance);
    c.eye_distance_control = c.eye_distance;
    configuration.read("EnableChangeEyeDist", c.enable_change_eye_dist);
    configuration.read("TitleWidthRatio", c.title_width_ratio);
    configuration.read("FadeAngleFactor", c.fade_angle_factor);
}

void read_window(const profile_file& ini, kvl_settings& s) {
    const section window{ini, "Window"};
    // A window placed or sized past what a screen can have would not show: the built-in value stands.
    window.read_within("WinX", s.window.x, -WINDOW_COORDINATE_LIMIT, WINDOW_COORDINATE_LIMIT);
    window.read_within("WinY", s.window.y, -WINDOW_COORDINATE_LIMIT, WINDOW_COORDINATE_LIMIT);
    window.read_within("WinW", s.window.width, 1, WINDOW_COORDINATE_LIMIT);
    window.read_within("WinH", s.window.height, 1, WINDOW_COORDINATE_LIMIT);
}

constexpr const char* DIRECTORY_KEYS[DIRECTORY_COUNT] = {"Data",  "Programs",   "Locale", "Textures",
                                                         "Media", "Spacecraft", "Skyline"};

void read_directories(const profile_file& ini) {
    const section directory{ini, "Directory"};
    for (int slot = 0; slot < DIRECTORY_COUNT; ++slot) {
        const std::string path = directory.text(DIRECTORY_KEYS[slot], "", 260);
        const profile_entry* entry = profile_find_entry(ini, "Directory", DIRECTORY_KEYS[slot]);
        if (path.empty()) {
            directory_sources[slot] =
                std::string("the built-in one: ") +
                (settings_read ? settings_path + " sets no" : "no settings file was read for") +
                " [Directory] " + DIRECTORY_KEYS[slot];
            continue;
        }
        set_directory(directories[slot], path);
        directory_sources[slot] = "named by [Directory] " + std::string(DIRECTORY_KEYS[slot]) + " at " +
                                  settings_path + ":" + std::to_string(entry ? entry->line : 0);
    }
}

// One line for the lines the reads pass over: the first of them and how many more.
void report_damaged_lines(const profile_file& ini) {
    if (ini.damaged_lines.empty()) return;
    const size_t more = ini.damaged_lines.size() - 1;
    std::fprintf(stderr, "%s:%d: not a setting (neither \"[Section]\" nor \"Key=Value\"); passed over",
                 settings_path.c_str(), ini.damaged_lines.front());
    if (more) std::fprintf(stderr, " with %zu more such line%s", more, more == 1 ? "" : "s");
    std::fputs("\n", stderr);
}

void read_layout_choices(const profile_file& ini, const kvl_settings& s) {
    const section files{ini, "WindowConfigFile"};
    set_window_config_file_name(
        expand_percent_m(files.text(s.network.network_mode ? "NetworkMode" : "WindowMode", "", 260)));
    const section mode{ini, "Mode"};
    set_initial_display_mode(mode.word("DisplayMode", "Normal",
                                       {"Normal", "Anaglyph", "ColorAnaglyph", "SideBySide", "TopAndBottom",
                                        "DomeMaster", "Equirectangular"},
                                       0));
}

void read_dome_projector(const section& dome, float dome_radius) {
    dome_projector_config projector;
    dome.read("ProjOffsetX", projector.offset_x);
    dome.read("ProjOffsetY", projector.offset_y);
    dome.read("ProjOffsetZ", projector.offset_z);
    dome.read("ProjElevAngle", projector.elevation_angle);
    dome.read("ProjAzimuth", projector.azimuth);
    dome.read("ProjSlue", projector.slue);
    dome.read("ProjViewAngle", projector.view_angle);
    bool use_intersection = false;
    dome.read("UseDomeIntersection", use_intersection);
    if (use_intersection) {
        float elevation = 90, azimuth = 0;
        dome.read("IntersectionElevAngle", elevation);
        dome.read("IntersectionAzimuth", azimuth);
        aim_projector_at_dome_point(projector, dome_radius, elevation, azimuth);
    }
    dome.read("ShiftX", projector.shift_x);
    dome.read("ShiftY", projector.shift_y);
    formats_calls.set_dome_projector_config(projector);
}

void read_dome_master(const profile_file& ini, kvl_settings& s) {
    const section dome{ini, "DomeMaster"};
    dome.read("BufferSize", s.dome_master.buffer_size, 128, 4096);
    dome.read("CaptureSize", s.dome_master.capture_size, 100, 10000);
    dome_master_config config;
    dome.read("MeshNum", config.mesh_count);
    dome.read("DistortionMapN", config.distortion_map_size);
    dome.read("DomeR", config.dome_radius);
    at_least(config.dome_radius, 0, 1);
    dome.read("ElevationAngle", config.elevation_angle);
    config.planetarium_elevation_angle = config.elevation_angle;
    dome.read("ElevationAnglePlanetarium", config.planetarium_elevation_angle);
    dome.read("CameraRotationAngle", config.camera_rotation_angle);
    formats_calls.set_dome_master_config(config);
    dome.read("AmplificationFactor", s.dome_master.amplification_factor);
    dome.read("LineWidthFactor", s.dome_master.line_width_factor);
    dome.read("LabelSizeFactor", s.dome_master.label_size_factor);
    read_dome_projector(dome, config.dome_radius);
}

void read_capture_and_movie(const profile_file& ini, kvl_settings& s) {
    const section cube{ini, "CaptureCubeMap"};
    cube.read("CaptureSize", s.capture_cube_map.capture_size, 16, 8192);
    cube_capture_factors factors;
    cube.read("AmplificationFactor", factors.amplification);
    cube.read("LineWidthFactor", factors.line_width);
    cube.read("LabelSizeFactor", factors.label_size);
    set_cube_capture_factors(factors);
    s.capture_cube_map.coordinates =
        cube.word("Coordinates", "LocalCamera", {"LocalCamera", "Ecliptic", "Equatorial", "Galactic"}, 0);
    const section movie{ini, "Movie"};
    s.movie.renderer = movie.word("Renderer", "Windowed", {"Windowed", "WindowlessVMR", "WindowlessVMR9"}, 3);
    movie.read("FadingDuration", s.movie.fading_duration);
}

void read_performance(const profile_file& ini, kvl_settings& s) {
    const section performance{ini, "Performance"};
    auto& p = s.performance;
    performance.read("Speed", p.speed);
    // The speed divides the animation times: none would never end.
    if (!(p.speed > 0)) p.speed = 1;
    performance.read("GalaxyRayNum", p.galaxy_ray_num, 500, 100000);
    performance.read("GalaxyRayStepLength", p.galaxy_ray_step_length, 1.0f, 1000.0f);
    performance.read("GalaxyStarNum", p.galaxy_star_num, 0, 100000);
    performance.read("TextureReduction", p.texture_reduction, 1, 16);
    performance.read("DistantGalaxyThinning", p.distant_galaxy_thinning, 0, 10);
    performance.read("EnableDrawLowRes", p.enable_draw_low_res);
    performance.read("EnableChangeViewAnimation", p.enable_change_view_animation);
    performance.read("ChangeViewAnimationSpeed", p.change_view_animation_speed, 0.1f, 10.0f);
}

void read_display_date_mouse(const profile_file& ini, kvl_settings& s) {
    section{ini, "Display"}.read("MagFactor", s.display.mag_factor);
    const section date{ini, "Date"};
    date.read("DispDuration", s.date.disp_duration);
    date.read("FadeDuration", s.date.fade_duration);
    date.read("InputPause", s.date.input_pause, 0.0f, 10.0f);
    date.read("PosY", s.date.pos_y);
    const section mouse{ini, "Mouse"};
    mouse.read("ZoomReverse", s.mouse.zoom_reverse);
    mouse.read("HideTimeout", s.mouse.hide_timeout);
}

void read_joystick_and_inertia(const profile_file& ini, kvl_settings& s) {
    const section joystick{ini, "Joystick"};
    joystick.read("Enable", s.joystick.enable);
    joystick.read("TimerInterval", s.joystick.timer_interval);
    set_timer_interval(s.joystick.timer_interval);
    const char* const axes[4] = {"AXIS_X", "AXIS_Y", "AXIS_RZ", "AXIS_Z"};
    for (int i = 0; i < 4; ++i) joystick.read(axes[i], s.joystick.axis[i]);
    const char* const buttons[16] = {"BTN_TRI", "BTN_CIR",   "BTN_CRS",   "BTN_SQR",    "BTN_L2", "BTN_R2",
                                     "BTN_L1",  "BTN_R1",    "BTN_START", "BTN_SELECT", "BTN_L3", "BTN_R3",
                                     "BTN_UP",  "BTN_RIGHT", "BTN_DOWN",  "BTN_LEFT"};
    for (int i = 0; i < 16; ++i) joystick.read(buttons[i], s.joystick.button[i]);
    joystick.read("PowerIndex", s.joystick.power_index);
    const section inertia{ini, "Inertia"};
    inertia.read("TrackballMass", s.inertia.trackball_mass);
    inertia.read("TrackballFriction", s.inertia.trackball_friction);
    inertia.read("PlntTrackballMass", s.inertia.plnt_trackball_mass);
    inertia.read("PlntTrackballFriction", s.inertia.plnt_trackball_friction);
    inertia.read("ZoomLeverMass", s.inertia.zoom_lever_mass);
    inertia.read("ZoomLeverFriction", s.inertia.zoom_lever_friction);
}

void read_bodies(const profile_file& ini, kvl_settings& s) {
    section{ini, "Lighting"}.read("Ambient", s.lighting.ambient);
    const section point_size{ini, "PointSize"};
    point_size.read("MinorPlanets", s.point_size.minor_planets);
    point_size.read("TNOs", s.point_size.tnos);
    point_size.read("OurGalaxyStars", s.point_size.our_galaxy_stars);
    point_size.read("NearbyGalaxies", s.point_size.nearby_galaxies);
    point_size.read("DistantGalaxies", s.point_size.distant_galaxies);
    point_size.read("QSOs", s.point_size.qsos);
    section{ini, "PlanetariumMode"}.read("DirectionAltitude", s.planetarium_mode.direction_altitude);
    const section earth{ini, "Earth"};
    earth.read("Specular", s.earth.specular);
    earth.read("Shininess", s.earth.shininess);
    earth.read("AtmosphereIntensity", s.earth.atmosphere_intensity);
    earth.read("AtmosphereIntensityPlanetarium", s.earth.atmosphere_intensity_planetarium);
    const section star{ini, "Star"};
    star.read("ImagePowIndex", s.star.image_pow_index);
    star.read("Brightness", s.star.brightness);
    star.read("MaxVmag", s.star.max_vmag);
}

void read_sky(const profile_file& ini, kvl_settings& s) {
    const section milky_way{ini, "MilkyWay"};
    milky_way.read("Brightness1", s.milky_way.brightness1);
    milky_way.read("Brightness2", s.milky_way.brightness2);
    milky_way.read("ColorFactorR", s.milky_way.color_factor_r);
    milky_way.read("ColorFactorG", s.milky_way.color_factor_g);
    milky_way.read("ColorFactorB", s.milky_way.color_factor_b);
    for (int mode = 1; mode <= 2; ++mode) {
        float brightness = 1;
        milky_way.read(mode == 1 ? "H_AlphaBrightness1" : "H_AlphaBrightness2", brightness);
        store_halpha_brightness(mode, brightness);
    }
    const section cmb{ini, "CMB"};
    cmb.read("Brightness", s.cmb.brightness);
    cmb.read("FadeR1", s.cmb.fade_r1);
    cmb.read("FadeR2", s.cmb.fade_r2);
}

void read_titles_and_font(const profile_file& ini, kvl_settings& s) {
    const section title{ini, "Title"};
    title.read("TitleDuration", s.title.title_duration);
    title.read("TitleZPosIni", s.title.title_z_pos_ini);
    const section credit_roll{ini, "CreditRoll"};
    s.credit_roll.width = s.configuration.screen_w;
    credit_roll.read("Width", s.credit_roll.width);
    credit_roll.read("DY", s.credit_roll.dy);
    credit_roll.read("Duration", s.credit_roll.duration);
    credit_roll.read("Angle", s.credit_roll.angle);
    section{ini, "ObjectInfo"}.read("Size", s.object_info.size);
    const section font{ini, "Font"};
    font.read("Size", s.font.size);
    at_least(s.font.size, 0.1f, 0.1f);
    adopt_settings_font_size(s.font.size);
    int char_pixel_size = 64, bitmap_size = 1024;
    font.read("CharPixelSize", char_pixel_size);
    font.read("BmpSize", bitmap_size);
    set_font_bitmap_size(bitmap_size, char_pixel_size);
}

void read_corner_overlay(const profile_file& ini, const char* name, kvl_settings::corner_overlay& overlay,
                         const char* default_position, void (*set_position)(std::string_view)) {
    const section corner{ini, name};
    corner.read("Size", overlay.size);
    at_least(overlay.size, 0.001f, 0.001f);
    corner.read("Margin", overlay.margin);
    set_position(corner.text("Position", default_position, 256));
}

void read_menu(const profile_file& ini, kvl_settings& s) {
    const section menu{ini, "Menu"};
    auto& m = s.menu;
    menu.read("SystemMenu", m.system_menu);
    menu.read("Visible", m.visible);
    menu.read("PosAngle", m.pos_angle);
    menu.read("RotateAngle", m.rotate_angle);
    menu.read("TextSize", m.text_size);
    menu.read("CornerR", m.corner_r);
    menu.read("BgAlpha", m.bg_alpha);
    menu.read("BdWidth", m.bd_width);
    menu.read("BehindAlpha", m.behind_alpha);
    menu.read("FadingRate", m.fading_rate);
    m.fading_rate = std::max(m.fading_rate, 0.1f);
    menu.read("TriangleDy", m.triangle_dy);
    menu.read("FadingDuration", m.fading_duration);
    set_menu_fading_duration(m.fading_duration);
}

void read_color_sizes(const profile_file& ini, kvl_settings& s) {
    const section color{ini, "Color"};
    auto& c = s.color;
    color.read("ObjectNameSize", c.object_name_size);
    color.read("SpecialObjectNameSize", c.special_object_name_size);
    color.read("SatelliteNameSize", c.satellite_name_size);
    color.read("DwarfPlanetNameSize", c.dwarf_planet_name_size);
    color.read("SmallObjectNameSize", c.small_object_name_size);
    color.read("LocationNameSize", c.location_name_size);
    color.read("ConstellationNameSize", c.constellation_name_size);
    color.read("ConstellationLineWidth", c.constellation_line_width);
    color.read("ConstellationLineWidth", c.constellation_illust_line_width);
    color.read("ConstellationBoundaryWidth", c.constellation_boundary_width);
    color.read("AsterismLineWidth", c.asterism_line_width);
    color.read("ScaleTextSize", c.scale_text_size);
    color.read("ScaleWidth", c.scale_width);
    color.read("OrbitWidth", c.orbit_width);
    color.read("DateAlpha", c.date_alpha);
    color.read("DateSize", c.date_size);
    color.read("QUVO_LogoAlpha", c.logo_alpha);
    color.read("OnScreenCreditsAlpha", c.on_screen_credits_alpha);
}

void read_all_sections(const profile_file& ini, kvl_settings& s) {
    section{ini, "Sun"}.read("GlareSize", s.sun.glare_size);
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
    const std::string started_in = getcwd(buffer, sizeof buffer) ? buffer : ".";
    std::string looked = printable_text(tried, 400);
    if (fallback != tried) looked += " and " + printable_text(fallback, 400);
    std::fprintf(stderr,
                 "No settings file was found in the directory Kovalu started in (%s): it looked for %s\n",
                 printable_text(started_in, 400).c_str(), looked.c_str());
}

}  // namespace

bool read_settings(const std::string& settings_file_name) {
    const std::string name =
        expand_percent_m(settings_file_name.empty() ? "kovalu_%M.ini" : settings_file_name);
    std::string path;
    bool found = true;
    if (!resolve_settings_path(name, path)) {
        std::string fallback;
        found = resolve_settings_path("kovalu.ini", fallback) || std::filesystem::exists(fallback);
        if (!found)
            report_no_settings_file(path, fallback);
        else if (!settings_file_name.empty())
            std::fprintf(stderr, "Cannot open the settings file \"%s\"; trying \"kovalu.ini\"\n",
                         printable_text(path, 400).c_str());
        path = fallback;
    }
    profile_file ini;
    std::string failure;
    settings_read = load_profile(path, ini, &failure);
    settings_path = settings_read ? path : "";
    if (!settings_read && found)
        std::fprintf(stderr, "Cannot read the settings file %s: %s; every setting keeps its built-in value\n",
                     printable_text(path, 400).c_str(), failure.c_str());
    report_damaged_lines(ini);
    global_settings = kvl_settings{};
    server_count = 0;
    read_all_sections(ini, global_settings);
    if (global_settings.network.network_mode && global_settings.network.controller &&
        !read_servers_dat(global_settings.network.servers_dat_file_name))
        server_count = 0;
    return found;
}

bool resolve_settings_path(std::string_view name, std::string& path) {
    const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
    path.clear();
    if (!absolute) {
        char buffer[PATH_MAX];
        path = getcwd(buffer, sizeof buffer) ? buffer : ".";
        path += '/';
    }
    path += name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return file_can_be_opened(path);
}

std::string expand_percent_m(std::string_view text) {
    std::string result;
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

bool file_can_be_opened(const std::string& path) {
    FILE* stream = fopen_utf8(path.c_str(), "rt");
    if (!stream) return false;
    std::fclose(stream);
    return true;
}

float ini_get_float(const profile_file& ini, std::string_view section, std::string_view key,
                    float default_value) {
    const std::string* value = profile_find(ini, section, key);
    float number = default_value;
    if (value && parse_setting_float(*value, number) == number_read::read) return number;
    return default_value;
}

std::string directory_source(int slot) {
    if (slot < 0 || slot >= DIRECTORY_COUNT) return {};
    const directory_slot& d = directories[slot];
    std::string text = "the directory \"" + d.drive + d.directory + "\" is ";
    return text + (directory_sources[slot].empty() ? "the built-in one" : directory_sources[slot]);
}

bool ini_get_bool(const profile_file& ini, std::string_view section, std::string_view key,
                  bool default_value) {
    return profile_get_int(ini, section, key, default_value ? 1 : 0) != 0;
}

void read_ini_colors(const profile_file& ini) {
    for (const default_color_tag& tag : default_color_list) {
        const std::string value = profile_get_string(ini, "Color", tag.key, tag.value, 256);
        try {
            set_color_by_key(tag.key, value);
        } catch (const std::invalid_argument&) {
            set_color_by_key(tag.key, tag.value);
        }
    }
}
