/*
 * These tests cover the settings reader. `read_settings` chooses a file: a given name with %M or
 * %m expanded, else kovalu_<computer>.ini, then kovalu.ini. It fills `global_settings`, the named
 * colour table, `mode_array`, the directories and the machine role, and writes one stderr line per
 * problem. The fixture gives each test a fresh scratch directory, a fixed computer name and
 * language, display mode 0, a cleared colour table and the default directories. Other tests cover
 * `expand_percent_m`, the limits and scene-lock waiting of the run-time setters, and
 * `aim_projector_at_dome_point`.
 */
#include "formats/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/server_list.h"
#include "formats/settings_file.h"
#include "formats/switch_ids.h"
#include "support/scene_lock_probe.h"
#include "support/scratch_directory.h"
#include "support/text_stream.h"

namespace {

namespace fs = std::filesystem;

// Each test runs in an empty current directory of its own, as the program runs in its directory.
class SettingsFile : public testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace("kvl_settings");
        directory_ = scratch_->path();
        // "testhost" is what %M and %m expand to, giving the names kovalu_testhost.ini and
        // net_testhost.cfg that the tests expect.
        computer_name = "testhost";
        // With no Language key, the settings language comes from this code, as the defaults test
        // expects "de".
        user_language_code = "de";
        // The reader stores a display mode in every case, so starting at 0 makes a stored value
        // visible.
        mode_array[MODE_DISPMODE] = 0;
        clear_color_table();
        init_default_directories();
    }
    void TearDown() override {
        // The scratch directory is removed before the default directories are restored, so nothing
        // from this test remains for the next one.
        scratch_.reset();
        init_default_directories();
    }
    void write(const std::string& name, const std::string& content) {
        // Parent directories are created so that names such as "conf/x.ini" and
        // "elsewhere/abs.ini" can be written.
        fs::create_directories((directory_ / name).parent_path());
        // The file is opened in binary mode so the bytes, including stray control bytes and
        // missing line ends, reach the reader exactly as written.
        FILE* file = std::fopen((directory_ / name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(content.c_str(), file);
        std::fclose(file);
    }
    // Reads settings given as the text of the "-i" file.
    void read_text(const std::string& ini) {
        write("given.ini", ini);
        // The full path is passed, so every report names the file as "<directory>/given.ini",
        // which the message checks rely on.
        read_settings((directory_ / "given.ini").string());
    }

    // This is optional so SetUp can create the scratch directory and TearDown can destroy it at a
    // chosen point.
    std::optional<scratch_directory> scratch_;
    fs::path directory_;
};

TEST_F(SettingsFile, ChoosesTheFile) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> files;  // name, GlareSize in it
        std::string given;
        float glare_size;
    } cases[] = {
        {{{"kovalu_testhost.ini", "1"}, {"kovalu.ini", "2"}}, "", 1},
        {{{"kovalu.ini", "2"}}, "", 2},
        {{}, "", 5},
        {{{"custom_testhost.ini", "3"}, {"kovalu.ini", "2"}}, "custom_%m.ini", 3},
        {{{"conf/x.ini", "6"}}, "conf\\x.ini", 6},
        {{{"kovalu.ini", "2"}}, "-", 2},
        {{{"kovalu.ini", "2"}}, "bad\xFF.ini", 2},  // not UTF-8: cannot be opened, the fallback is read
    };
    // The cases show the order of choice: the host file beats kovalu.ini, "custom_%m.ini" expands,
    // a backslash path opens conf/x.ini, and "-" or a non-UTF-8 name falls back. With no file at
    // all, GlareSize keeps its built-in 5.
    for (const Case& c : cases) {
        for (const auto& [name, glare] : c.files)
            write(name, std::string("[Sun]\nGlareSize=") + glare + "\n");
        read_settings(c.given);
        EXPECT_EQ(global_settings.sun.glare_size, c.glare_size) << c.given;
        // The case's files are removed, so a later case cannot pick up an earlier case's
        // kovalu.ini.
        for (const auto& [name, glare] : c.files) fs::remove(directory_ / name);
    }
}

// An absolute "-i" name is opened as given; a name that does not open is reported once before the
// fallback is read.
TEST_F(SettingsFile, GivenNamesAbsoluteOrMissing) {
    write("elsewhere/abs.ini", "[Sun]\nGlareSize=4\n");
    read_settings((directory_ / "elsewhere/abs.ini").string());
    EXPECT_EQ(global_settings.sun.glare_size, 4);

    write("kovalu.ini", "[Sun]\nGlareSize=2\n");
    testing::internal::CaptureStderr();
    // %M expands before the open fails, so the single note names missing_testhost.ini and not the
    // pattern.
    read_settings("missing_%M.ini");
    const std::string note = testing::internal::GetCapturedStderr();
    EXPECT_EQ(global_settings.sun.glare_size, 2);
    EXPECT_NE(note.find("missing_testhost.ini"), std::string::npos) << note;
    // Exactly one newline in the note means the missing name is reported once, not once per
    // attempt.
    EXPECT_EQ(std::count(note.begin(), note.end(), '\n'), 1);
}

TEST_F(SettingsFile, WithoutASettingsFileOneLineSaysWhereItLooked) {
    const std::string here = directory_.string() + "/";
    const struct {
        std::string given, looked;
    } cases[] = {
        {"", here + "kovalu_testhost.ini and " + here + "kovalu.ini"},
        {"kovalu.ini", here + "kovalu.ini"},
        {"run\xFF.ini", here + "run\\xFF.ini and " + here + "kovalu.ini"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        // With no file found, read_settings returns false but still leaves the built-in values in
        // place, such as the width of 768.
        EXPECT_FALSE(read_settings(c.given));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "No settings file was found in the directory Kovalu started in (" + directory_.string() +
                      "): it looked for " + c.looked + "\n");
        EXPECT_EQ(global_settings.window.width, 768);
    }
    write("kovalu.ini", "[Sun]\nGlareSize=2\n");
    // The same call returns true once kovalu.ini exists.
    EXPECT_TRUE(read_settings(""));
}

TEST(ExpandPercentM, Table) {
    computer_name = "host7";
    struct Case {
        const char *text, *expected;
    } cases[] = {
        {"kovalu_%M.ini", "kovalu_host7.ini"},
        {"%m", "host7"},
        {"a%%b", "a%%b"},
        {"a%", "a"},
        {"%x%", "%x"},
        {"", ""},
        {"%M%M", "host7host7"},
    };
    // %M and %m both give the computer name, "%%" stays as two percent signs, an unknown "%x" is
    // kept, and a lone trailing % is dropped: "%x%" becomes "%x".
    for (const Case& c : cases) EXPECT_EQ(expand_percent_m(c.text), c.expected) << c.text;
}

// One key's value as read against the default the settings table gives it.
struct default_row {
    // Both values are converted to double, so one table can hold int, bool, float and enum keys.
    template <typename Actual, typename Expected>
    default_row(const char* key, Actual actual, Expected expected)
        : key(key), actual(double(actual)), expected(double(expected)) {}
    const char* key;
    double actual, expected;
};

TEST_F(SettingsFile, EveryKeyHasItsDefaultWithoutAFile) {
    read_settings("");
    const kvl_settings& s = global_settings;
    const default_row rows[] = {
        {"GlareSize", s.sun.glare_size, 5},
        {"MultipleLaunch", s.system.multiple_launch, 0},
        {"FullScreenInit", s.system.full_screen_init, 0},
        {"VSYNC", s.system.vsync, 1},
        {"shaders_disabled", s.system.shaders_disabled, 0},
        {"Port", s.network.port, 50004},
        {"SyncColors", s.network.sync_colors, 1},
        {"ScreenZ", s.configuration.screen_z, 217.3f},
        {"ScreenW", s.configuration.screen_w, 180},
        {"NearZ", s.configuration.near_z, 30},
        {"MidZ", s.configuration.mid_z, 25000},
        {"FarZ", s.configuration.far_z, 2e9},
        {"OverlapZ", s.configuration.overlap_z, 500},
        {"object distance", s.configuration.object_distance, 400 + 217.3f},
        {"projection distance", s.configuration.planetarium_projection_distance, 2e6},
        {"EyeDist", s.configuration.eye_distance, 6.4f},
        {"EyeDist control", s.configuration.eye_distance_control, 6.4f},
        {"EnableChangeEyeDist", s.configuration.enable_change_eye_dist, 1},
        {"TitleWidthRatio", s.configuration.title_width_ratio, 1},
        {"FadeAngleFactor", s.configuration.fade_angle_factor, 1},
        {"BufferSize", s.dome_master.buffer_size, 1024},
        {"DomeMaster CaptureSize", s.dome_master.capture_size, 2048},
        {"DomeMaster AmplificationFactor", s.dome_master.amplification_factor, 4},
        {"DomeMaster LineWidthFactor", s.dome_master.line_width_factor, 2.5},
        {"DomeMaster LabelSizeFactor", s.dome_master.label_size_factor, 2},
        {"CaptureCubeMap CaptureSize", s.capture_cube_map.capture_size, 2048},
        {"CaptureCubeMap factors",
         s.capture_cube_map.factors.amplification + s.capture_cube_map.factors.line_width +
             s.capture_cube_map.factors.label_size,
         3},
        {"Coordinates", s.capture_cube_map.coordinates, 0},
        {"Renderer", s.movie.renderer, 0},
        {"Movie FadingDuration", s.movie.fading_duration, 1},
        {"Speed", s.performance.speed, 1},
        {"GalaxyRayNum", s.performance.galaxy_ray_num, 7000},
        {"GalaxyRayStepLength", s.performance.galaxy_ray_step_length, 40},
        {"GalaxyStarNum", s.performance.galaxy_star_num, 5000},
        {"TextureReduction", s.performance.texture_reduction, 1},
        {"DistantGalaxyThinning", s.performance.distant_galaxy_thinning, 0},
        {"EnableDrawLowRes", s.performance.enable_draw_low_res, 0},
        {"EnableChangeViewAnimation", s.performance.enable_change_view_animation, 1},
        {"ChangeViewAnimationSpeed", s.performance.change_view_animation_speed, 1},
        {"MagFactor", s.display.mag_factor, 1},
        {"DispDuration", s.date.disp_duration, 1},
        {"Date FadeDuration", s.date.fade_duration, 0.5},
        {"InputPause", s.date.input_pause, 0.2f},
        {"PosY", s.date.pos_y, 0},
        {"ZoomReverse", s.mouse.zoom_reverse, 0},
        {"HideTimeout", s.mouse.hide_timeout, 3},
        {"Joystick Enable", s.joystick.enable, 1},
        {"TimerInterval", s.joystick.timer_interval, 5},
        {"AXIS_RZ", s.joystick.axis[2], 2},
        {"BTN_START", s.joystick.button[8], 8},
        {"BTN_LEFT", s.joystick.button[15], 15},
        {"PowerIndex", s.joystick.power_index, 1},
        {"TrackballMass", s.inertia.trackball_mass, 2},
        {"TrackballFriction", s.inertia.trackball_friction, 1.5},
        {"PlntTrackballMass", s.inertia.plnt_trackball_mass, 2},
        {"PlntTrackballFriction", s.inertia.plnt_trackball_friction, 8},
        {"ZoomLeverMass", s.inertia.zoom_lever_mass, 2},
        {"ZoomLeverFriction", s.inertia.zoom_lever_friction, 10},
        {"Ambient", s.lighting.ambient, 0},
        {"MinorPlanets", s.point_size.minor_planets, 1},
        {"QSOs", s.point_size.qsos, 1},
        {"DirectionAltitude", s.planetarium_mode.direction_altitude, -3},
        {"Specular", s.earth.specular, 6},
        {"Shininess", s.earth.shininess, 60},
        {"AtmosphereIntensity", s.earth.atmosphere_intensity, 6},
        {"AtmosphereIntensityPlanetarium", s.earth.atmosphere_intensity_planetarium, 20},
        {"ImagePowIndex", s.star.image_pow_index, 0.3f},
        {"Star Brightness", s.star.brightness, 1},
        {"MaxVmag", s.star.max_vmag, 13},
        {"Brightness1", s.milky_way.brightness1, 1},
        {"Brightness2", s.milky_way.brightness2, 8},
        {"ColorFactorB", s.milky_way.color_factor_b, 1},
        {"H_AlphaBrightness2", s.milky_way.halpha_brightness[1], 1},
        {"CMB Brightness", s.cmb.brightness, 0.4f},
        {"CMB FadeR1", s.cmb.fade_r1, 0.85},
        {"CMB FadeR2", s.cmb.fade_r2, 1.15},
        {"TitleDuration", s.title.title_duration, 0.6f},
        {"TitleZPosIni", s.title.title_z_pos_ini, 0.1f},
        {"CreditRoll Width", s.credit_roll.width, 180},
        {"CreditRoll DY", s.credit_roll.dy, -80},
        {"CreditRoll Duration", s.credit_roll.duration, 3},
        {"CreditRoll Angle", s.credit_roll.angle, 0},
        {"ObjectInfo Size", s.object_info.size, 1.1f},
        {"Font Size", s.font.size, 1.4f},
        {"font bitmap", s.font.bitmap_size, 1024},
        {"glyph size", s.font.glyph_pixel_size, 64},
        {"QUVO_Logo Size", s.logo.size, 1},
        {"QUVO_Logo Margin", s.logo.margin, 0.5},
        {"QUVO_Logo Position", s.logo.position, TOP_LEFT},
        {"OnScreenCredits Position", s.on_screen_credits.position, BOTTOM_RIGHT},
        {"Menu Visible", s.menu.visible, 1},
        {"Menu TextSize", s.menu.text_size, 0.7f},
        {"Menu BgAlpha", s.menu.bg_alpha, 0.95f},
        {"Menu BehindAlpha", s.menu.behind_alpha, 0.4f},
        {"Menu FadingRate", s.menu.fading_rate, 3},
        {"Menu FadingDuration", s.menu.fading_duration, 0.2f},
        {"ObjectNameSize", s.color.object_name_size, 2.8f},
        {"SpecialObjectNameSize", special_object_name_size(), 3.8f},
        {"SatelliteNameSize", s.color.satellite_name_size, 2.5},
        {"DwarfPlanetNameSize", s.color.dwarf_planet_name_size, 2.6f},
        {"SmallObjectNameSize", s.color.small_object_name_size, 2.4f},
        {"LocationNameSize", s.color.location_name_size, 3.2f},
        {"ConstellationNameSize", s.color.constellation_name_size, 2.6f},
        {"ScaleTextSize", s.color.scale_text_size, 2.6f},
        {"ScaleWidth", s.color.scale_width, 1.1f},
        {"OrbitWidth", s.color.orbit_width, 1.2f},
        {"DateAlpha", s.color.date_alpha, 0.5},
        {"DateSize", s.color.date_size, 0.9f},
        {"server count", server_count, 0},
    };
    // The comparison is in float, so a float default such as 217.3f matches its expected literal
    // despite the double round trip.
    for (const default_row& row : rows) EXPECT_FLOAT_EQ(float(row.actual), float(row.expected)) << row.key;
    EXPECT_EQ(s.system.language, "de");
    EXPECT_EQ(s.network.servers_dat_file_name, "servers.dat");
    EXPECT_EQ(s.window_config_file_name, "");
    EXPECT_EQ(s.configuration.default_eye_role, eye_role::center);
    EXPECT_EQ(s.configuration.default_eye_shift, eye_shift::none);
    EXPECT_EQ(current_machine_role(), machine_role::stand_alone);
    // The programs list is looked for under "./program/" unless a settings file says otherwise.
    EXPECT_EQ(make_path(directories[DIR_PROGRAMS], "programs.dat"), "./program/programs.dat");

    EXPECT_EQ(s.window.width, 768);
    EXPECT_FALSE(s.system.enable_blackout_shortcut);
    EXPECT_EQ(mode_array[MODE_DISPMODE], 0);
    const dome_master_config& dome = s.dome_master.layout;
    EXPECT_EQ(dome.mesh_count, 30);
    EXPECT_EQ(dome.distortion_map_size, 128);
    EXPECT_EQ(dome.dome_radius, 500);
    EXPECT_EQ(dome.planetarium_elevation_angle, 30);
    EXPECT_EQ(s.dome_master.projector.elevation_angle, 90);
    EXPECT_EQ(s.dome_master.projector.view_angle, 180);

    // The built-in colour table has 51 entries, with "OnScreenCredits" last at index 50. A colour
    // is reached through its index.
    ASSERT_EQ(named_colors.colors.size(), 51u);
    EXPECT_EQ(get_color_index("OnScreenCredits"), 50);
    // The built-in HorizonCoord colour equals what the colour parser gives for this hex text,
    // alpha included.
    EXPECT_EQ(color_at(get_color_index("HorizonCoord")), parse_color_value("#00B3E6CC"));
}

TEST_F(SettingsFile, EdgeFile) {
    read_settings(fixture_path("settings_edge.ini"));
    const kvl_settings& s = global_settings;
    EXPECT_EQ(s.system.language, "de");
    EXPECT_TRUE(s.system.shaders_disabled);
    EXPECT_TRUE(s.system.enable_blackout_shortcut);

    // These are values from the edge-case fixture file; most show a value clamped or rejected
    // rather than taken as written.
    EXPECT_EQ(s.configuration.object_distance, 300);
    EXPECT_FLOAT_EQ(s.configuration.planetarium_projection_distance, 1e6f);
    EXPECT_EQ(s.configuration.default_eye_role, eye_role::left);
    EXPECT_EQ(s.configuration.default_eye_shift, eye_shift::left);
    // "7.5 cm" is no number: a unit after it is not dropped in silence.
    EXPECT_EQ(s.configuration.eye_distance, 6.4f);
    EXPECT_EQ(s.configuration.eye_distance_control, 6.4f);
    EXPECT_EQ(s.credit_roll.width, 250);

    EXPECT_EQ(s.window.x, -5);
    EXPECT_EQ(s.window.y, 12);
    // The window keeps its built-in 768 × 768 size even though the file gave a position.
    EXPECT_EQ(s.window.width, 768) << "no window would show: the built-in size";
    EXPECT_EQ(s.window.height, 768);
    // The data directory is taken from the file with a trailing slash, while the programs
    // directory stays built-in.
    EXPECT_EQ(directories[DIR_DATA].directory, "/srv/kovalu/data/");
    EXPECT_EQ(directories[DIR_PROGRAMS].directory, "./program/");
    EXPECT_EQ(mode_array[MODE_DISPMODE], 5);

    EXPECT_EQ(s.dome_master.buffer_size, 4096);
    EXPECT_EQ(s.dome_master.capture_size, 100);
    EXPECT_EQ(s.dome_master.layout.dome_radius, 1);
    EXPECT_EQ(s.dome_master.layout.elevation_angle, 45);
    EXPECT_EQ(s.dome_master.layout.planetarium_elevation_angle, 45);
    // Aimed at the point 30 degrees up, azimuth 90, of the corrected dome of radius 1, from half
    // a radius up: straight across.
    const dome_projector_config& projector = s.dome_master.projector;
    EXPECT_NEAR(projector.elevation_angle, 0, 1e-4);
    EXPECT_NEAR(projector.azimuth, 90, 1e-4);
    EXPECT_NEAR(projector.slue, 90, 1e-4);
    EXPECT_EQ(projector.shift_x, 2);

    EXPECT_EQ(s.capture_cube_map.factors.line_width, 100);
    EXPECT_EQ(s.capture_cube_map.coordinates, 3);
    EXPECT_EQ(s.movie.renderer, 3);
    EXPECT_EQ(s.performance.galaxy_ray_num, 500);
    EXPECT_EQ(s.performance.change_view_animation_speed, 10);
    EXPECT_EQ(s.performance.speed, 1);
    EXPECT_EQ(s.date.input_pause, 0);
    EXPECT_EQ(s.joystick.timer_interval, 1);
    EXPECT_EQ(s.joystick.axis[3], 7);
    EXPECT_EQ(s.joystick.button[15], 2);
    EXPECT_FLOAT_EQ(s.cmb.fade_r1, 0.85f);
    EXPECT_FLOAT_EQ(s.cmb.fade_r2, 2);
    EXPECT_EQ(s.font.bitmap_size, 1024);
    EXPECT_EQ(s.font.glyph_pixel_size, 8);
    EXPECT_EQ(s.font.size, 1.4f);  // only the first [Font] section counts
    EXPECT_EQ(s.logo.position, BOTTOM_RIGHT);
    EXPECT_EQ(s.logo.size, 0.001f);
    EXPECT_EQ(s.on_screen_credits.position, TOP_LEFT);
    EXPECT_EQ(s.menu.fading_rate, 0.1f);
    EXPECT_EQ(s.menu.fading_duration, 0.0001f);

    // A colour that does not parse keeps its built-in value: every key stays in the table.
    ASSERT_EQ(named_colors.colors.size(), 51u);
    // The checks below show that a colour may be set with or without alpha, and that text which
    // does not parse keeps the built-in colour.
    EXPECT_EQ(color_at(get_color_index("OrbitPlanet")), (RGBAf{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(color_at(get_color_index("MenuText")), parse_color_value("#A59FA5"));
    EXPECT_EQ(color_at(get_color_index("ScaleText")), (RGBAf{0, 1, 0, 1}));
    EXPECT_EQ(special_object_name_size(), 4.5f);
    EXPECT_EQ(s.color.constellation_line_width, 2.5f);
    EXPECT_EQ(s.color.constellation_illust_line_width, 2.5f);
}

// Each case is one short settings text followed by a check. Together they show the clamps:
// TimerInterval at most 10000, Speed of 0 or less becomes 1, and BmpSize lies between 64 and 4096.
// Words are matched without case, and Renderer and Coordinates words that are empty or unknown
// fall back to the values shown.
TEST_F(SettingsFile, WordsAndLimitsTable) {
    struct Case {
        const char* ini;
        std::function<void()> check;
    } cases[] = {
        {"[Joystick]\nTimerInterval=20000",
         [] { EXPECT_EQ(global_settings.joystick.timer_interval, 10000); }},
        {"[Performance]\nSpeed=0", [] { EXPECT_EQ(global_settings.performance.speed, 1); }},
        {"[Performance]\nSpeed=-2", [] { EXPECT_EQ(global_settings.performance.speed, 1); }},
        {"[Performance]\nSpeed=0.5", [] { EXPECT_EQ(global_settings.performance.speed, 0.5f); }},
        {"[Font]\nBmpSize=5000", [] { EXPECT_EQ(global_settings.font.bitmap_size, 4096); }},
        {"[Font]\nBmpSize=0", [] { EXPECT_EQ(global_settings.font.bitmap_size, 64); }},
        {"[Font]\nCharPixelSize=2000", [] { EXPECT_EQ(global_settings.font.glyph_pixel_size, 1024); }},
        {"[Mode]\nDisplayMode=Dome", [] { EXPECT_EQ(mode_array[MODE_DISPMODE], 0); }},
        {"[Mode]\nDisplayMode=EQUIRECTANGULAR", [] { EXPECT_EQ(mode_array[MODE_DISPMODE], 6); }},
        {"[Configuration]\nEyeRole=",
         [] { EXPECT_EQ(global_settings.configuration.default_eye_role, eye_role::center); }},
        {"[Configuration]\nEyeRole=right",
         [] {
             EXPECT_EQ(global_settings.configuration.default_eye_role, eye_role::right);
             EXPECT_EQ(global_settings.configuration.default_eye_shift, eye_shift::right);
         }},
        {"[Movie]\nRenderer=windowlessvmr9", [] { EXPECT_EQ(global_settings.movie.renderer, 2); }},
        {"[movie]\nrenderer=WINDOWLESSVMR", [] { EXPECT_EQ(global_settings.movie.renderer, 1); }},
        {"[Movie]\nRenderer=EVR", [] { EXPECT_EQ(global_settings.movie.renderer, 3); }},
        {"[Movie]\nRenderer=Overlay", [] { EXPECT_EQ(global_settings.movie.renderer, 3); }},
        {"[Movie]\nRenderer=", [] { EXPECT_EQ(global_settings.movie.renderer, 3); }},
        {"[QUVO_Logo]\nPosition=Ur", [] { EXPECT_EQ(global_settings.logo.position, TOP_RIGHT); }},
        {"[OnScreenCredits]\nPosition=dl",
         [] { EXPECT_EQ(global_settings.on_screen_credits.position, BOTTOM_LEFT); }},
        {"[CaptureCubeMap]\nCoordinates=Polar",
         [] { EXPECT_EQ(global_settings.capture_cube_map.coordinates, 0); }},
        {"[CaptureCubeMap]\nCoordinates=Horizon",
         [] { EXPECT_EQ(global_settings.capture_cube_map.coordinates, 0); }},
        {"[CaptureCubeMap]\nCoordinates=EQUATORIAL",
         [] { EXPECT_EQ(global_settings.capture_cube_map.coordinates, 2); }},
        {"[CaptureCubeMap]\nCaptureSize=10",
         [] { EXPECT_EQ(global_settings.capture_cube_map.capture_size, 16); }},
        {"[CaptureCubeMap]\nCaptureSize=10000",
         [] { EXPECT_EQ(global_settings.capture_cube_map.capture_size, 8192); }},
        {"[DomeMaster]\nCaptureSize=20000",
         [] { EXPECT_EQ(global_settings.dome_master.capture_size, 10000); }},
        {"[System]\nLanguage=fr", [] { EXPECT_EQ(global_settings.system.language, "fr"); }},
        {"[Mouse]\nZoomReverse=-2", [] { EXPECT_TRUE(global_settings.mouse.zoom_reverse); }},
        {"[Configuration]\nScreenZ=nan", [] { EXPECT_EQ(global_settings.configuration.screen_z, 217.3f); }},
        {"[Configuration]\nScreenZ=+1.5e2", [] { EXPECT_EQ(global_settings.configuration.screen_z, 150); }},
        {"[Configuration]\nScreenZ=", [] { EXPECT_EQ(global_settings.configuration.screen_z, 217.3f); }},
        {"[Color]\nGridGalactic=#00b39ae6",
         [] { EXPECT_EQ(color_at(get_color_index("GridGalactic")), parse_color_value("#00B39AE6")); }},
    };
    for (const Case& c : cases) {
        mode_array[MODE_DISPMODE] = 3;  // the reader always stores its display mode over this
        read_text(c.ini);
        SCOPED_TRACE(c.ini);
        // SCOPED_TRACE stays in effect for the check, so a failure names the text that caused it.
        c.check();
    }
}

// Each value a key cannot take is reported with the file, its line and the key, and the key keeps
// its built-in value; the keys around it are read as usual.
TEST_F(SettingsFile, AValueAKeyCannotTakeIsReportedAndTheBuiltInOneUsed) {
    struct Case {
        const char* line;
        std::string message;
        std::function<void()> check;
    } cases[] = {
        {"[Window]\nWinW=abc",
         "given.ini:2: [Window] WinW=abc is not a number; the built-in value 768 is used",
         [] { EXPECT_EQ(global_settings.window.width, 768); }},
        {"[Window]\nWinH=-5", "given.ini:2: [Window] WinH=-5 is below 1; the built-in value 768 is used",
         [] { EXPECT_EQ(global_settings.window.height, 768); }},
        {"[Window]\nWinX=99999999999",
         "given.ini:2: [Window] WinX=99999999999 is out of range; the built-in value 0 is used",
         [] { EXPECT_EQ(global_settings.window.x, 0); }},
        {"[Window]\nWinY=-2147483649", "given.ini:2: [Window] WinY=-2147483649 is out of range",
         [] { EXPECT_EQ(global_settings.window.y, 0); }},
        {"[Window]\nWinX=40000",
         "given.ini:2: [Window] WinX=40000 is above 32767; the built-in value 0 is used",
         [] { EXPECT_EQ(global_settings.window.x, 0); }},
        {"[Window]\nWinW=32768",
         "given.ini:2: [Window] WinW=32768 is above 32767; the built-in value 768 is used",
         [] { EXPECT_EQ(global_settings.window.width, 768); }},
        {"[Sun]\n\nGlareSize=big",
         "given.ini:3: [Sun] GlareSize=big is not a number; the built-in value 5 is used",
         [] { EXPECT_EQ(global_settings.sun.glare_size, 5); }},
        // The leading digits alone would make these a 1-pixel window.
        {"[Window]\nWinH=1e309",
         "given.ini:2: [Window] WinH=1e309 is out of range; the built-in value 768 is used",
         [] { EXPECT_EQ(global_settings.window.height, 768); }},
        {"[Window]\nWinH=1e10",
         "given.ini:2: [Window] WinH=1e10 is out of range; the built-in value 768 is used",
         [] { EXPECT_EQ(global_settings.window.height, 768); }},
        {"[Window]\nWinH=1.5e0",
         "given.ini:2: [Window] WinH=1.5e0 is not a whole number; the built-in value 768 is used",
         [] { EXPECT_EQ(global_settings.window.height, 768); }},
        {"[Configuration]\nScreenZ=1e99", "given.ini:2: [Configuration] ScreenZ=1e99 is out of range",
         [] { EXPECT_EQ(global_settings.configuration.screen_z, 217.3f); }},
        {"[System]\nVSYNC=off",
         "given.ini:2: [System] VSYNC=off is not a number; the built-in value 1 is used",
         [] { EXPECT_TRUE(global_settings.system.vsync); }},
        // A number is read whole: hex, a unit or a decimal comma after its leading digits makes it
        // none, where those digits alone would be a port nobody named or a light turned off.
        {"[Network]\nPort=0xCB40",
         "given.ini:2: [Network] Port=0xCB40 is not a number; the built-in value 50004 is used",
         [] { EXPECT_EQ(global_settings.network.port, 50004); }},
        {"[Network]\nPort=52071abc",
         "given.ini:2: [Network] Port=52071abc is not a number; the built-in value 50004 is used",
         [] { EXPECT_EQ(global_settings.network.port, 50004); }},
        {"[Lighting]\nAmbient=0,5",
         "given.ini:2: [Lighting] Ambient=0,5 is not a number; the built-in value 0 is used",
         [] { EXPECT_EQ(global_settings.lighting.ambient, 0); }},
        {"[Window]\nWinW=800 px\nWinH=+600",
         "given.ini:2: [Window] WinW=800 px is not a number; the built-in value 768 is used",
         [] {
             EXPECT_EQ(global_settings.window.width, 768);
             EXPECT_EQ(global_settings.window.height, 600);
         }},
        {"[Network]\nPort=5.2071e4\n[Lighting]\nAmbient= 0.5 \n[Window]\nWinH=1.5e2", "",
         [] {
             EXPECT_EQ(global_settings.window.height, 150);
             EXPECT_EQ(global_settings.network.port, 52071);
             EXPECT_EQ(global_settings.lighting.ambient, 0.5f);
         }},
        {"[Window]\nWinX=-32767\nWinW=32767", "",
         [] {
             EXPECT_EQ(global_settings.window.x, -32767);
             EXPECT_EQ(global_settings.window.width, 32767);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testing::internal::CaptureStderr();
        read_text(std::string(c.line) + "\n");
        const std::string printed = testing::internal::GetCapturedStderr();
        if (c.message.empty())
            EXPECT_EQ(printed, "");
        else
            EXPECT_NE(printed.find((directory_ / c.message).string()), std::string::npos) << printed;
        // Each rejected value produces exactly one line and a clean text produces none, so an
        // extra line fails here.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), c.message.empty() ? 0 : 1) << printed;
        c.check();
    }
}

TEST_F(SettingsFile, DamagedLinesAreReportedInOneLineAndTheRestIsRead) {
    testing::internal::CaptureStderr();
    read_text("[Sun]\nGlareSize=7\n\x01\x02garbage\n[Window\nWinW=900\n[Window]\nWinW=\x7f\x80\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              (directory_ / "given.ini").string() +
                  ":3: not a setting (neither \"[Section]\" nor \"Key=Value\"); passed over with 1 more such "
                  "line\n" +
                  (directory_ / "given.ini").string() +
                  ":7: [Window] WinW=\\x7F\\x80 is not a number; the built-in value 768 is used\n");
    EXPECT_EQ(global_settings.sun.glare_size, 7);
    EXPECT_EQ(global_settings.window.width, 768) << "WinW=900 stands in the section \"[Sun]\"";
}

// A section or key name with a byte that is no UTF-8 loses its settings, and a last line without its
// line end may be what is left of a longer file: each is named with the file and line, while names
// that are text and unknown stay quiet and the rest is read.
TEST_F(SettingsFile, NamesThatAreNoUtf8AndALastLineCutShortAreNamed) {
    testing::internal::CaptureStderr();
    // A section name with 0xFF drops Ambient under it, and a key with 0xFE is dropped while
    // WinH=700 next to it is read. The unknown key and unknown section print nothing. GlareSize=7
    // on a last line without a line end is still read, but the file is reported as possibly cut
    // short.
    read_text("[Ligh\xFFting]\nAmbient=0.5\n[Window]\nWin\xFEW=900\nWinH=700\nUnknownKey=1\n[Unknown]\nX=1\n"
              "[Sun]\nGlareSize=7");
    const std::string file = (directory_ / "given.ini").string();
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        file + ":1: the section [Ligh\\xFFting], whose byte 0xFF is no UTF-8; its settings are not read\n" +
            file +
            ":4: [Window] the key \"Win\\xFEW\", whose byte 0xFE is no UTF-8; its setting is not read\n" +
            file + ": ends inside a line (its last line has no line end): it may be cut short\n");
    EXPECT_EQ(global_settings.lighting.ambient, kvl_settings{}.lighting.ambient);
    EXPECT_EQ(global_settings.window.width, 768);
    EXPECT_EQ(global_settings.window.height, 700);
    EXPECT_EQ(global_settings.sun.glare_size, 7);
}

TEST_F(SettingsFile, ASettingsFileThatIsThereButCannotBeReadIsReported) {
    // kovalu.ini exists as a folder, so it is found but cannot be read. This gives a different
    // message from a missing file, and every value stays built-in.
    fs::create_directory(directory_ / "kovalu.ini");
    testing::internal::CaptureStderr();
    read_settings("");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cannot read the settings file " + (directory_ / "kovalu.ini").string() +
                  ": it is a folder, not a settings file; every setting keeps its built-in value\n");
    EXPECT_EQ(global_settings.window.width, 768);
}

TEST_F(SettingsFile, TheDirectoriesSayWhatNamedThem) {
    read_text("[Directory]\n; the data set\nData=/srv/sky\n");
    EXPECT_EQ(directory_source(DIR_DATA), "the directory \"/srv/sky/\" is named by [Directory] Data at " +
                                              (directory_ / "given.ini").string() + ":3");
    EXPECT_EQ(directory_source(DIR_PROGRAMS),
              "the directory \"./program/\" is the built-in one: " + (directory_ / "given.ini").string() +
                  " sets no [Directory] Programs");
    // Printed as every other name from outside is.
    read_text("[Directory]\nData=./\xFF/\n");
    // The non-UTF-8 byte in the directory name is shown escaped, as in other messages.
    EXPECT_EQ(directory_source(DIR_DATA), "the directory \"./\\xFF/\" is named by [Directory] Data at " +
                                              (directory_ / "given.ini").string() + ":2");
    // With no settings file at all, the source text says that no file was read.
    read_settings("");
    EXPECT_EQ(directory_source(DIR_DATA).substr(directory_source(DIR_DATA).find(" is ")),
              " is the built-in one: no settings file was read for [Directory] Data");
}

// The text size the settings give is what the FONT_SIZE mode says, so that a saved state shows it;
// a size off the table is what the arbitrary value then gives.
TEST_F(SettingsFile, TheFontSizeModeFollowsTheSettingsTextSize) {
    const struct {
        const char* ini;
        int mode;
        float arbitrary;
    } cases[] = {{"", 2, 1.0f},
                 {"[Font]\nSize=3", 0, 1.0f},
                 {"[Font]\nSize=0.6", 4, 1.0f},
                 {"[Font]\nSize=1.2", 5, 1.2f},
                 {"[Font]\nSize=1", 3, 1.0f}};
    // Each case first sets FONT_SIZE to 0, so the mode only matches if reading sets it. Sizes on
    // the table give modes 0, 2, 3 and 4. 1.2 is not on the table and gives mode 5, so index 5
    // then yields 1.2, while the other cases yield 1.0 for index 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        mode_array[FONT_SIZE] = 0;
        read_text(c.ini);
        EXPECT_EQ(get_mode(FONT_SIZE), c.mode);
        store_font_size_factor_by_index(5);
        EXPECT_EQ(font_size_factor(), c.arbitrary);
    }
}

TEST_F(SettingsFile, RolesAndTheServerList) {
    // servers.dat holds two servers, so only a case that loads the list can end with 2.
    write("servers.dat", "alpha 50004\nbeta 50005\n");
    struct Case {
        const char* ini;
        machine_role role;
        int servers;
        const char* window_config;
    } cases[] = {
        {"", machine_role::stand_alone, 0, "win.cfg"},
        {"[Network]\nControler=1", machine_role::stand_alone, 0, "win.cfg"},
        {"[Network]\nNetworkMode=1\nControler=1", machine_role::controller, 2, "net_testhost.cfg"},
        {"[Network]\nNetworkMode=1", machine_role::display_machine, 0, "net_testhost.cfg"},
        {"[Network]\nNetworkMode=1\nControler=1\nServersDatFileName=other.dat", machine_role::controller, 0,
         "net_testhost.cfg"},
    };
    for (const Case& c : cases) {
        // Setting 9 first shows that every case resets the count, even those that read no list.
        server_count = 9;
        // Both layout names are appended, so the test can see which one the role chose: net_%M.cfg
        // expands to net_testhost.cfg.
        read_text(std::string(c.ini) + "\n[WindowConfigFile]\nNetworkMode=net_%M.cfg\nWindowMode=win.cfg\n");
        EXPECT_EQ(current_machine_role(), c.role) << c.ini;
        EXPECT_EQ(server_count, c.servers) << c.ini;
        EXPECT_EQ(global_settings.window_config_file_name, c.window_config) << c.ini;
        // The layout file is named with the settings' line and key that named it.
        const bool network = std::string(c.window_config).starts_with("net_");
        const long line = std::count(c.ini, c.ini + std::strlen(c.ini), '\n') + (network ? 3 : 4);
        EXPECT_EQ(global_settings.window_config_named_at, (directory_ / "given.ini").string() + ":" +
                                                              std::to_string(line) + ": [WindowConfigFile] " +
                                                              (network ? "NetworkMode" : "WindowMode"))
            << c.ini;
    }
}

TEST(SettingsValues, FontBitmapSizes) {
    struct Case {
        int bitmap, glyph, expected_bitmap, expected_glyph;
    } cases[] = {
        {1000, 64, 1024, 64}, {5000, 64, 4096, 64},     {0, 64, 64, 64},
        {1024, 4, 1024, 8},   {1024, 2000, 1024, 1024}, {-7, 100, 64, 64},
        {32, 16, 64, 16},     {4096, 4096, 4096, 4096}, {INT_MAX, 9000, 4096, 4096},
    };
    for (const Case& c : cases) {
        set_font_bitmap_size(c.bitmap, c.glyph);
        EXPECT_EQ(global_settings.font.bitmap_size, c.expected_bitmap) << c.bitmap;
        EXPECT_EQ(global_settings.font.glyph_pixel_size, c.expected_glyph) << c.bitmap << " " << c.glyph;
    }
}

TEST(SettingsValues, RunTimeSettersKeepTheirLimits) {
    // At run time the timer interval is held between 1 and 10000, just as when read from a file.
    set_timer_interval(0);
    EXPECT_EQ(global_settings.joystick.timer_interval, 1);
    set_timer_interval(20000);
    EXPECT_EQ(global_settings.joystick.timer_interval, 10000);
    set_menu_fading_duration(-1);
    EXPECT_EQ(global_settings.menu.fading_duration, 0.0001f);
    // A line-width factor of 0.001 is raised to the floor of 0.01, while the label size of 3 is
    // kept as given.
    set_cube_capture_factors({2, 0.001f, 3});
    EXPECT_EQ(global_settings.capture_cube_map.factors.line_width, 0.01f);
    EXPECT_EQ(global_settings.capture_cube_map.factors.label_size, 3);
}

// Commands change settings on the timer and listener threads while a view draws under the scene lock.
TEST(SettingsValues, RunTimeSettersWaitForTheSceneLock) {
    const kvl_settings& s = global_settings;
    const struct {
        const char* name;
        std::function<void()> change;
        std::function<bool()> changed;
    } cases[] = {
        {"timer interval", [] { set_timer_interval(77); }, [&] { return s.joystick.timer_interval == 77; }},
        {"menu fading", [] { set_menu_fading_duration(2.5f); },
         [&] { return s.menu.fading_duration == 2.5f; }},
        {"cube capture",
         [] {
             set_cube_capture_factors({2, 3, 4});
         },
         [&] { return s.capture_cube_map.factors.line_width == 3; }},
        {"font bitmap", [] { set_font_bitmap_size(512, 32); }, [&] { return s.font.bitmap_size == 512; }},
        {"H-alpha", [] { store_halpha_brightness(2, 7); },
         [&] { return s.milky_way.halpha_brightness[1] == 7; }},
        {"logo", [] { set_logo_position("DR"); }, [&] { return s.logo.position == BOTTOM_RIGHT; }},
        {"credits", [] { set_credits_position("UR"); },
         [&] { return s.on_screen_credits.position == TOP_RIGHT; }},
        {"window config", [] { set_window_config_file_name("layout.cfg"); },
         [&] { return s.window_config_file_name == "layout.cfg"; }},
        {"font size factor", [] { store_font_size_factor(2); }, [&] { return s.font.size == 2; }},
    };
    for (const auto& c : cases) {
        // Each case starts from default settings, so `changed` cannot be true from an earlier
        // case.
        global_settings = {};
        // The probe runs `change` while it holds the scene lock. The setter must not be seen to
        // take effect until the lock is released.
        const lock_probe_result result = probe_scene_lock(c.change, c.changed);
        EXPECT_FALSE(result.seen_while_held) << c.name;
        EXPECT_TRUE(result.seen_after_release) << c.name;
    }
    // The defaults are restored at the end, so values set in this test do not reach later tests.
    global_settings = {};
}

// Hand-computed: from (3, -4, 0) the point of a 10-unit dome on the horizon at azimuth 90 lies
// 7 across and 4 ahead, at atan2(7, 4) = 60.2551 degrees.
TEST(AimProjector, TurnsTowardTheDomePoint) {
    dome_projector_config projector;
    projector.offset_x = 3;
    projector.offset_y = -4;
    projector.slue = 10;
    // The aim begins from a slue of 10. The computed turn of 60.2551 degrees is added to it,
    // giving 70.2551.
    aim_projector_at_dome_point(projector, 10, 0, 90);
    EXPECT_NEAR(projector.azimuth, 60.2551, 1e-3);
    EXPECT_NEAR(projector.elevation_angle, 0, 1e-4);
    EXPECT_NEAR(projector.slue, 70.2551, 1e-3);

    // A projector with no offset looks straight at the dome point, so it takes the point's own
    // elevation and azimuth of 30 and 45.
    dome_projector_config centred;
    aim_projector_at_dome_point(centred, 500, 30, 45);
    EXPECT_NEAR(centred.elevation_angle, 30, 1e-4);
    EXPECT_NEAR(centred.azimuth, 45, 1e-4);
}

}  // namespace
