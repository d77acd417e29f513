#pragma once
// The global settings: one value per key of the settings file, holding its built-in default from
// program load until read_settings fills it at start-up, before any other thread runs. Every thread
// reads them; the few run-time changes (commands on the timer and listener threads) go through the
// setters below, which take the scene lock that every view's drawing holds. Whoever assigns a field
// directly after start-up holds that lock too. The strings are written at start-up only.
#include <string>
#include <string_view>

#include "formats/dome_config.h"

enum class eye_role : int { center = 0, left = 1, right = 2 };
enum class eye_shift : int { none = 0, left = 1, right = 2 };
enum class machine_role { stand_alone, controller, display_machine };

// Screen corners of the logo and the on-screen credits.
enum screen_position { TOP_LEFT = 0, TOP_RIGHT = 1, BOTTOM_LEFT = 2, BOTTOM_RIGHT = 3 };

struct cube_capture_factors {
    float amplification = 1;
    float line_width = 1;  // 0.01..100
    float label_size = 1;
};

// Window coordinates on X11 and on the Windows virtual screen fit 16 bits: no window of the settings
// is placed or sized beyond.
inline constexpr int WINDOW_COORDINATE_LIMIT = 32767;

struct kvl_settings {
    struct {
        float glare_size = 5;
    } sun;
    struct {
        bool multiple_launch = false;
        bool full_screen_init = false;
        std::string language = "Default";  // an ISO 639 code once read
        bool enable_blackout_shortcut = false;
        bool vsync = true;
        bool shaders_disabled = false;
    } system;
    struct {
        bool network_mode = false;
        bool controller = false;  // only with network_mode
        int port = 50004;
        std::string servers_dat_file_name = "servers.dat";
        bool sync_colors = true;  // colour changes from outside the settings apply only when set
        // Display machine: the hosts a controller may connect from, separated by blanks or commas;
        // none named: the loopback address only.
        std::string controller_hosts;
        int max_archive_size = 64 << 20;  // bytes of one received archive; a larger one is dropped
    } network;
    struct {
        float screen_z = 217.3f;
        float screen_w = 180;
        float near_z = 30;  // near depth range near_z..mid_z
        float mid_z = 25000;
        float far_z = 2e9f;  // far depth range (mid_z - overlap_z)..far_z
        float overlap_z = 500;
        float object_distance = 400 + 217.3f;          // ObjZ + ScreenZ
        float planetarium_projection_distance = 2e6f;  // FarZ * 0.001
        eye_role default_eye_role = eye_role::center;
        eye_shift default_eye_shift = eye_shift::none;
        float eye_distance = 6.4f;          // the scenes' eye positions
        float eye_distance_control = 6.4f;  // what the eye-distance controls change and show
        bool enable_change_eye_dist = true;
        float title_width_ratio = 1;
        float fade_angle_factor = 1;
    } configuration;
    struct {
        int x = 0, y = 0;               // -WINDOW_COORDINATE_LIMIT..WINDOW_COORDINATE_LIMIT
        int width = 768, height = 768;  // 1..WINDOW_COORDINATE_LIMIT
    } window;
    std::string window_config_file_name;  // empty: the default scenes
    std::string window_config_named_at;   // "kovalu.ini:12: [WindowConfigFile] WindowMode"
    struct {
        int buffer_size = 1024;   // 128..4096
        int capture_size = 2048;  // 100..10000
        float amplification_factor = 4;
        float line_width_factor = 2.5f;
        float label_size_factor = 2;
        // The dome-master and projector records of the file, which the display layout takes at
        // start-up in place of its defaults.
        dome_master_config layout;
        dome_projector_config projector;
    } dome_master;
    struct {
        int capture_size = 2048;  // 16..8192
        cube_capture_factors factors;
        int coordinates = 0;  // 0 local camera, 1 ecliptic, 2 equatorial, 3 galactic
    } capture_cube_map;
    struct {
        int renderer = 0;  // 0 "Windowed", 1 "WindowlessVMR", 2 "WindowlessVMR9", 3 any other word
        float fading_duration = 1;
    } movie;
    struct {
        float speed = 1;
        int galaxy_ray_num = 7000;          // 500..100000
        float galaxy_ray_step_length = 40;  // 1..1000
        int galaxy_star_num = 5000;         // 0..100000
        int texture_reduction = 1;          // 1..16
        int distant_galaxy_thinning = 0;    // 0..10
        bool enable_draw_low_res = false;
        bool enable_change_view_animation = true;
        float change_view_animation_speed = 1;  // 0.1..10
    } performance;
    struct {
        float mag_factor = 1;
    } display;
    struct {
        float disp_duration = 1;
        float fade_duration = 0.5f;
        float input_pause = 0.2f;  // 0..10
        float pos_y = 0;
    } date;
    struct {
        bool zoom_reverse = false;
        float hide_timeout = 3;
    } mouse;
    struct {
        bool enable = true;
        int timer_interval = 5;      // milliseconds, 1..10000
        int axis[4] = {0, 1, 2, 3};  // X, Y, RZ, Z
        // TRI, CIR, CRS, SQR, L2, R2, L1, R1, START, SELECT, L3, R3, UP, RIGHT, DOWN, LEFT
        int button[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        float power_index = 1;
    } joystick;
    struct {
        float trackball_mass = 2;
        float trackball_friction = 1.5f;
        float plnt_trackball_mass = 2;
        float plnt_trackball_friction = 8;
        float zoom_lever_mass = 2;
        float zoom_lever_friction = 10;
    } inertia;
    struct {
        float ambient = 0;
    } lighting;
    struct {
        float minor_planets = 1, tnos = 1, our_galaxy_stars = 1;
        float nearby_galaxies = 1, distant_galaxies = 1, qsos = 1;
    } point_size;
    struct {
        float direction_altitude = -3;
    } planetarium_mode;
    struct {
        float specular = 6;
        float shininess = 60;
        float atmosphere_intensity = 6;
        float atmosphere_intensity_planetarium = 20;
    } earth;
    struct {
        float image_pow_index = 0.3f;
        float brightness = 1;
        float max_vmag = 13;
    } star;
    struct {
        float brightness1 = 1, brightness2 = 8;
        float color_factor_r = 1, color_factor_g = 1, color_factor_b = 1;
        float halpha_brightness[2] = {1, 1};  // Milky Way modes 1 and 2
    } milky_way;
    struct {
        float brightness = 0.4f;
        float fade_r1 = 0.85f, fade_r2 = 1.15f;  // the fade radii in units of CMB_RADIUS
    } cmb;
    struct {
        float title_duration = 0.6f;
        float title_z_pos_ini = 0.1f;
    } title;
    struct {
        float width = 180;  // ScreenW unless given
        float dy = -80;
        float duration = 3;
        float angle = 0;
    } credit_roll;
    struct {
        float size = 1.1f;
    } object_info;
    struct {
        float size = 1.4f;
        int bitmap_size = 1024;     // a power of two, 64..4096
        int glyph_pixel_size = 64;  // 8..bitmap_size
    } font;
    struct corner_overlay {
        float size = 1;
        float margin = 0.5f;
        int position = TOP_LEFT;
    };
    corner_overlay logo;
    corner_overlay on_screen_credits{1, 0.5f, BOTTOM_RIGHT};
    struct {
        bool system_menu = true;
        bool visible = true;
        float pos_angle = 0;
        float rotate_angle = 0;
        float text_size = 0.7f;
        float corner_r = 0.5f;
        float bg_alpha = 0.95f;
        float bd_width = 1;
        float behind_alpha = 0.4f;
        float fading_rate = 3;  // at least 0.1
        float triangle_dy = 0;
        float fading_duration = 0.2f;  // at least 0.0001
    } menu;
    struct {
        float object_name_size = 2.8f;
        float special_object_name_size = 3.8f;
        float satellite_name_size = 2.5f;
        float dwarf_planet_name_size = 2.6f;
        float small_object_name_size = 2.4f;
        float location_name_size = 3.2f;
        float constellation_name_size = 2.6f;
        float constellation_line_width = 1;
        float constellation_illust_line_width = 1;
        float constellation_boundary_width = 1;
        float asterism_line_width = 1;
        float scale_text_size = 2.6f;
        float scale_width = 1.1f;
        float orbit_width = 1.2f;
        float date_alpha = 0.5f;
        float date_size = 0.9f;
        float logo_alpha = 0.5f;
        float on_screen_credits_alpha = 0.5f;
    } color;
};

extern kvl_settings global_settings;

machine_role current_machine_role();
// Whether the Language setting is `name`, ASCII letters without case.
bool language_setting_is(std::string_view name);
float special_object_name_size();

void set_timer_interval(int milliseconds);                           // limited to 1..10000
void set_menu_fading_duration(float seconds);                        // at least 0.0001
void set_cube_capture_factors(const cube_capture_factors& factors);  // line width limited to 0.01..100
// Bitmap size: the smallest power of two not below `bitmap_size` (0 stays 0), then 64..4096; glyph
// size: `char_pixel_size` up to the bitmap size, at least 8.
void set_font_bitmap_size(int bitmap_size, int char_pixel_size);
// Milky Way mode 1 or 2; another mode is ignored.
void store_halpha_brightness(int milky_way_mode, float brightness);
// The window layout file and what named it, for a line about a file that does not open.
void set_window_config_file_name(std::string_view name, std::string_view named_at = {});
// "UR", "DL" and "DR" in any case; anything else is the top left corner.
int parse_screen_position(std::string_view text);
void set_logo_position(std::string_view text);
void set_credits_position(std::string_view text);
