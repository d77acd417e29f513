/*
 * Builds the per-display-mode layouts held in the global draw_windows array. build_draw_windows
 * clears every entry and fills mode 0 from the window configuration file, or with a default
 * full-window scene. It then adds fixed layouts for modes 1 to 6: stereo overlays, split screens,
 * dome master and equirectangular. Each scene is added with one window, whose area widens its draw
 * window's union area. The default dome-master and projector records live here and are copied into
 * scenes as they are added, so replacing them affects only layouts built later.
 */
#include "display/display_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

#include "display/dome_setup.h"
#include "display/stereo.h"
#include "display/window_config.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "platform/task_queue.h"
#include "scene/render_camera_setup.h"

// Indexed by display mode; get_draw_window clamps an out-of-range mode to entry 0, while
// add_default_scene adds nothing for one.
std::array<kvl_draw_window, DRAW_WINDOW_COUNT> draw_windows;

// The names are matched without regard to case by enum_name_table::find; their numbers equal the
// camera_type and draw_mode enumerators.
const enum_name_table camera_type_names{"CameraType",
                                        {{"NormalCamera", 0}, {"DomeMaster", 1}, {"Equirectangular", 2}}};
const enum_name_table draw_mode_names{
    "DrawMode", {{"Normal", 0}, {"Red", 1}, {"Cyan", 2}, {"AnaglyphRed", 3}, {"AnaglyphCyan", 4}}};
const enum_name_table eye_role_names{"EyeRole", {{"Center", 0}, {"Left", 1}, {"Right", 2}}};
const enum_name_table eye_shift_names{"EyeShift", {{"None", 0}, {"Left", 1}, {"Right", 2}}};

namespace {

// Copied into each dome-master scene and each panorama window when the layout is built; replaced
// through set_dome_master_config and set_dome_projector_config.
dome_master_config default_dome_master;
dome_projector_config default_dome_projector;

// Walks both strings together and stops at the first differing character; equal only when both end
// at the same index, so "Cyan" matches "cyan" but not "Cy" or "cyans".
bool same_ignoring_case(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] && i < b.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return !a[i] && i == b.size();
}

// The shift follows the configured role: left gives a left shift, right a right shift, any other
// role no shift.
std::pair<eye_role, eye_shift> default_eye() {
    const eye_role role = global_settings.configuration.default_eye_role;
    return {role, role == eye_role::left    ? eye_shift::left
                  : role == eye_role::right ? eye_shift::right
                                            : eye_shift::none};
}

// The dome-master and equirectangular scene of display modes 5 and 6.
void add_panorama_scene(int display_mode, camera_type type, const render_camera& camera, float aspect,
                        const int_rect& area) {
    const auto& d = global_settings.dome_master;
    const auto [role, shift] = default_eye();
    kvl_scene scene;
    scene.camera_type = type;
    scene.eye_role = role;
    scene.eye_shift = shift;
    // Not refitted each frame, unlike the default scenes.
    scene.rescale = false;
    scene.local_camera = camera;
    scene.configured_aspect = scene.current_aspect = aspect;
    scene.factors = {d.amplification_factor, d.line_width_factor, d.label_size_factor};
    kvl_window window;
    window.area = window.pixel = area;
    window.projector = default_dome_projector;
    window.add_horizontal_button_group();
    window.add_vertical_button_group();
    scene.windows.push_back(std::move(window));
    kvl_draw_window& draw_window = draw_windows[size_t(display_mode)];
    // The dome path copies the default dome record before set_up_dome writes the eye's viewpoint
    // into it; the other path sets up the six cube faces.
    if (type == camera_type::dome_master) {
        scene.dome_master = default_dome_master;
        set_up_dome(scene);
    } else {
        init_cube_faces(scene);
    }
    // The first scene with a window sets the area outright instead of widening whatever a reset
    // left there.
    widen_area(draw_window, area, !has_windows(draw_window));
    draw_window.scenes.push_back(std::move(scene));
}

}  // namespace

// Union of the two rectangles: {0,0,100,50} widened by {100,0,200,50} becomes {0,0,200,50}.
void widen_area(kvl_draw_window& draw_window, const int_rect& r, bool first) {
    int_rect& a = draw_window.area;
    if (first) {
        a = r;
        return;
    }
    a = {std::min(a.x0, r.x0), std::min(a.y0, r.y0), std::max(a.x1, r.x1), std::max(a.y1, r.y1)};
}

// A draw window whose scenes all lack windows counts as empty.
bool has_windows(const kvl_draw_window& draw_window) {
    for (const kvl_scene& s : draw_window.scenes)
        if (!s.windows.empty()) return true;
    return false;
}

// Only the first element of get_eye_position's pair is used; the viewpoint must be in place before
// init_dome_master builds the dome from scene.dome_master.
void set_up_dome(kvl_scene& scene) {
    const vector3<float> eye = get_eye_position(scene, global_settings.configuration.eye_distance).first;
    scene.dome_master.viewpoint_x = eye.x;
    scene.dome_master.viewpoint_y = eye.y;
    scene.dome_master.viewpoint_z = eye.z;
    init_dome_master(scene);
}

// Scans in table order and returns the first case-insensitive match; value is left untouched when
// nothing matches.
bool enum_name_table::find(const std::string& name, int& value) const {
    for (const auto& [n, v] : values)
        if (same_ignoring_case(n, name)) {
            value = v;
            return true;
        }
    return false;
}

kvl_draw_window& get_draw_window(int display_mode) {
    return draw_windows[display_mode >= 0 && display_mode < DRAW_WINDOW_COUNT ? size_t(display_mode) : 0];
}

// Edges given on the plane at `distance` are scaled by similar triangles to each frustum's front
// plane: with left -1 at distance 10 and NearZ 0.1, the near left edge is -0.01.
void set_frustum_pair(frustum& near_frustum, frustum& far_frustum, float left, float right, float bottom,
                      float top, float distance) {
    const auto& c = global_settings.configuration;
    const float n = c.near_z / distance, k = (c.mid_z - c.overlap_z) / distance;
    near_frustum = frustum(left * n, right * n, bottom * n, top * n, c.near_z, c.mid_z);
    far_frustum = frustum(left * k, right * k, bottom * k, top * k, c.mid_z - c.overlap_z, c.far_z);
}

render_camera make_default_local_camera(int width, int height) {
    const auto& c = global_settings.configuration;
    // r is height over width; a zero or negative width is treated as square.
    const float r = width > 0 ? float(height) / float(width) : 1;
    // a and b are the half-width and half-height at ScreenZ. For 1920 x 1080, r = 0.5625, so b =
    // ScreenW/2 and a = ScreenW/1.125, and the height spans ScreenW.
    const float a = r >= 1 ? c.screen_w / 2 : c.screen_w / (2 * r);
    const float b = r >= 1 ? r * c.screen_w / 2 : c.screen_w / 2;
    render_camera camera;
    set_frustum_pair(camera.near_frustum, camera.far_frustum, -a, a, -b, b, c.screen_z);
    return camera;
}

void add_default_scene(int display_mode, const render_camera& camera, bool eye_shifted_local_camera,
                       ::draw_mode mode, ::eye_role role, ::eye_shift shift, float aspect,
                       const int_rect& area, const scene_factors& factors, bool with_buttons) {
    // An out-of-range mode adds nothing and reports nothing.
    if (display_mode < 0 || display_mode >= DRAW_WINDOW_COUNT) return;
    kvl_scene scene;
    scene.draw_mode = mode;
    scene.eye_role = role;
    scene.eye_shift = shift;
    scene.eye_shifted_local_camera = eye_shifted_local_camera;
    scene.local_camera = camera;
    scene.configured_aspect = scene.current_aspect = aspect;
    scene.factors = factors;
    kvl_window window;
    window.area = window.pixel = area;
    // Where two scenes are overlaid on one area, the layouts below give buttons only to the first.
    if (with_buttons) {
        window.add_horizontal_button_group();
        window.add_vertical_button_group();
    }
    scene.windows.push_back(std::move(window));
    kvl_draw_window& draw_window = draw_windows[size_t(display_mode)];
    widen_area(draw_window, area, !has_windows(draw_window));
    draw_window.scenes.push_back(std::move(scene));
}

void build_draw_windows(bool network_mode) {
    for (kvl_draw_window& w : draw_windows) w = {};
    const auto& s = global_settings.window;
    const int W = s.width, H = s.height;
    // A zero height falls back to aspect 1, as make_default_local_camera does for a zero width.
    const float aspect = H > 0 ? float(W) / float(H) : 1;
    const render_camera C = make_default_local_camera(W, H);
    const int_rect A{0, 0, W, H};
    // F2 raises only the amplification, to 2.5, for the split layouts of modes 3 and 4.
    const scene_factors F1{1, 1, 1}, F2{2.5f, 1, 1};
    const auto [role, shift] = default_eye();
    using enum draw_mode;
    constexpr auto L = eye_role::left, R = eye_role::right;
    constexpr auto SL = eye_shift::left, SR = eye_shift::right;
    const std::string& file = global_settings.window_config_file_name;
    const std::string& named_at = global_settings.window_config_named_at;
    // A file that yields no window falls back to the default scene: an empty layout would draw
    // nothing and, in network mode, ask for a window of no size.
    if (!read_window_config_file(file, draw_windows[0], network_mode, named_at) ||
        !has_windows(draw_windows[0])) {
        draw_windows[0] = {};
        // In network mode the default window stands at the configured screen position; otherwise
        // at the origin.
        const int_rect area = network_mode ? int_rect{s.x, s.y, s.x + W, s.y + H} : A;
        add_default_scene(0, C, false, normal, role, shift, aspect, area, F1, true);
    }
    // Modes 1 and 2 overlay a left-eye and a right-eye scene on the full area, differing only in
    // draw mode.
    add_default_scene(1, C, false, anaglyph_red, L, SL, aspect, A, F1, true);
    add_default_scene(1, C, false, anaglyph_cyan, R, SR, aspect, A, F1, false);
    add_default_scene(2, C, false, red, L, SL, aspect, A, F1, true);
    add_default_scene(2, C, false, cyan, R, SR, aspect, A, F1, false);
    // Modes 3 and 4 split side by side and top and bottom; each half keeps the whole window's
    // aspect. With W = 1921 the halves are {0,0,960,H} and {960,0,1921,H}.
    add_default_scene(3, C, false, normal, L, SL, aspect, {0, 0, W / 2, H}, F2, true);
    add_default_scene(3, C, false, normal, R, SR, aspect, {W / 2, 0, W, H}, F2, true);
    add_default_scene(4, C, false, normal, L, SL, aspect, {0, 0, W, H / 2}, F2, true);
    add_default_scene(4, C, false, normal, R, SR, aspect, {0, H / 2, W, H}, F2, true);
    add_panorama_scene(5, camera_type::dome_master, C, aspect, A);
    add_panorama_scene(6, camera_type::equirectangular, C, aspect, A);
}

const dome_master_config& get_dome_master_config() {
    return default_dome_master;
}

const dome_projector_config& get_dome_projector_config() {
    return default_dome_projector;
}

void set_dome_master_config(const dome_master_config& config) {
    default_dome_master = config;
}

void set_dome_projector_config(const dome_projector_config& config) {
    default_dome_projector = config;
}

void update_eye_positions() {
    // The same lock under which set_eye_distance_command stores the distance, held over the whole
    // walk.
    const std::lock_guard lock(scene_lock());
    for (kvl_draw_window& draw_window : draw_windows)
        for (kvl_scene& scene : draw_window.scenes)
            if (scene.camera_type == camera_type::dome_master && !scene.windows.empty()) set_up_dome(scene);
}

// The scenes' eye positions and the dome meshes need the window's GL context.
void set_eye_distance_command(const float& distance) {
    // NaN and infinities never reach the settings.
    if (!std::isfinite(distance)) return;
    {
        const std::lock_guard lock(scene_lock());
        global_settings.configuration.eye_distance = distance;
    }
    // The distance is stored before the update is run or posted, so update_eye_positions reads the
    // new value.
    run_or_post_on_main_thread(update_eye_positions);
}
