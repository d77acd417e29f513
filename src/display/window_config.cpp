/*
 * Reads the key-value groups of a window configuration file into the scenes of a draw window.
 * Every window group is read first, each into a kvl_window appended under the scene name it gives.
 * Then each scene group whose name has windows takes them, along with its camera, modes and dome
 * set-up, and is appended to the draw window, whose area widens over its windows. Each entry is
 * offered to the readers in turn, each matching its key in any case, and the first one that takes
 * it ends the entry. Entries no reader takes are ignored, and absent or rejected values keep their
 * defaults.
 */
#include "display/window_config.h"

#include <cstdio>
#include <utility>

#include "display/camera_file.h"
#include "display/dome_setup.h"
#include "display/stereo.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/number_reader.h"
#include "formats/printable_text.h"
#include "formats/settings_file.h"
#include "gfx/image_stream.h"
#include "gfx/png_file.h"

namespace {

// Splits the value at commas and reads each piece as a whole number. The pieces are gathered
// locally first, so an unreadable piece or a count other than `count` rejects the entry and leaves
// `out` untouched. For example, "1,2,3" read with a count of 4 is rejected.
template <typename T>
bool read_array(const key_value& entry, const char* key, T* out, int count) {
    if (!equal_ignoring_case(entry.key, key)) return false;
    std::vector<T> values;
    std::string_view rest = entry.value;
    for (;;) {
        const size_t comma = rest.find(',');
        T v{};
        if (!read_whole_number(rest.substr(0, comma), v)) return false;
        values.push_back(v);
        // With no comma left, substr(0, npos) has already taken the rest as the last piece.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (int(values.size()) != count) return false;
    std::copy(values.begin(), values.end(), out);
    return true;
}

// Any entry in the group whose key is "Type" and whose value is `type`, both in any case, makes
// the group that type.
bool is_group_of_type(const std::vector<key_value>& entries, const char* type) {
    for (const key_value& e : entries)
        if (equal_ignoring_case(e.key, "Type") && equal_ignoring_case(e.value, type)) return true;
    return false;
}

// Values gathered from one window group before its window is built. The line fields keep where the
// map names stood, for the messages when a map does not open.
struct window_group_values {
    std::string scene, distortion_map, blend_map;
    int distortion_map_line = 0, blend_map_line = 0;
    int area[4] = {0, 0, 600, 600};
    bool has_area = false;
    int mesh_size[2] = {30, 30};
    bool buttons = false;
    dome_projector_config projector;
    bool aim = false;
    float dome_radius = 500, aim_elevation = 90, aim_azimuth = 0;
};

// A key given twice keeps its later value, because each reader overwrites its field.
void read_window_entry(const key_value& e, window_group_values& w) {
    dome_projector_config& p = w.projector;
    int area[4], mesh[2];
    if (set_prm_val_str(e, "Scene", w.scene)) return;
    if (set_prm_val_array(e, "Area", area, 4)) {
        // An empty or inverted area would divide by zero in the layout mapping.
        w.has_area = area[2] > area[0] && area[3] > area[1];
        if (w.has_area) std::copy(area, area + 4, w.area);
        return;
    }
    if (set_prm_val_str(e, "DistortionMapFilename", w.distortion_map)) {
        w.distortion_map_line = e.line;
        return;
    }
    if (set_prm_val_str(e, "BlendMapFilename", w.blend_map)) {
        w.blend_map_line = e.line;
        return;
    }
    if (set_prm_val_array(e, "DistortionMapMeshSize", mesh, 2)) {
        // Each side must pass warp_mesh_side_allowed, or both keep the 30 x 30 default.
        if (warp_mesh_side_allowed(mesh[0]) && warp_mesh_side_allowed(mesh[1]))
            std::copy(mesh, mesh + 2, w.mesh_size);
        return;
    }
    float offset[3];
    if (set_prm_val_array(e, "DM_ProjOffset", offset, 3)) {
        p.offset_x = offset[0], p.offset_y = offset[1], p.offset_z = offset[2];
        return;
    }
    // The short-circuit || stops at the first reader that takes the entry; the result itself is
    // not used.
    set_prm_val_bool(e, "Buttons", w.buttons) || set_prm_val(e, "DM_ProjElevAngle", p.elevation_angle) ||
        set_prm_val(e, "DM_ProjAzimuth", p.azimuth) || set_prm_val(e, "DM_ProjSlue", p.slue) ||
        set_prm_val(e, "DM_ProjViewAngle", p.view_angle) || set_prm_val(e, "DM_ShiftX", p.shift_x) ||
        set_prm_val(e, "DM_ShiftY", p.shift_y) || set_prm_val_bool(e, "DM_UseDomeIntersection", w.aim) ||
        set_prm_val(e, "DM_DomeR", w.dome_radius) ||
        set_prm_val(e, "DM_IntersectionElevAngle", w.aim_elevation) ||
        set_prm_val(e, "DM_IntersectionAzimuth", w.aim_azimuth);
}

// The window's mesh from its distortion image; a missing file, or one that is not an RGB(A) PNG,
// leaves it undistorted. One that is there and does not open is named after `named_at`.
void load_distortion_map(kvl_window& window, const std::string& name, const int* mesh_size,
                         const std::string& named_at) {
    // `read` is also set when img_err is thrown. The message below therefore covers a file that
    // was found but is not a PNG or has fewer than three channels. A missing file, or one already
    // reported as unopened, gets no second message.
    image map;
    bool read = false, usable = false;
    try {
        open_failure failure;
        read = read_image_path(map, name, read_png, failure);
        if (!read && !failure.missing)
            report_unopened(named_at, name, failure.why, "the window is not distorted");
        usable = read && map.channels >= 3;
    } catch (const img_err&) {
        read = true;
    }
    if (!usable) {
        if (read)
            std::fprintf(stderr, "Distortion map %s is not an RGB PNG image; the window is not distorted\n",
                         printable_text(name, 400).c_str());
        return;
    }
    // The mesh is sized before it is built from the map, and the window is marked distorted only
    // after that.
    window.mesh.resize(mesh_size[0], mesh_size[1]);
    window.mesh.build_from_distortion_map(&map);
    window.distorted = true;
}

// enums holds the camera type, draw mode, eye role and eye shift, in the order of the tables in
// read_scene_entry. fbo and scene_size stay 0 unless both of their values are positive.
struct scene_group_values {
    int enums[4] = {0, 0, 0, 0};
    bool rescale = true, disp_menu = true, eye_shifted = false;
    int fbo[2] = {0, 0}, scene_size[2] = {0, 0};
    bool has_position = false, has_orientation = false, has_frustum = false;
    bool camera_file = false, camera_file_frustum = false;
    render_camera camera;
    scene_factors factors;
    dome_master_config dome;
};

// Returns true once a local camera key parses, even when its values change nothing. A later
// GLRC_File that fails to read clears camera_file even if an earlier one succeeded.
bool read_local_camera_entry(const key_value& e, scene_group_values& s) {
    float v[6];
    if (set_prm_val_array(e, "LocalCameraPosition", v, 3)) {
        s.camera.position = {v[0], v[1], v[2]};
        return s.has_position = true;
    }
    if (set_prm_val_array(e, "LocalCameraOrientation", v, 4)) {
        s.camera.orientation = {v[0], v[1], v[2], v[3]};
        return s.has_orientation = true;
    }
    if (set_prm_val_array(e, "LocalCameraFrustum", v, 6)) {
        // set_camera_frusta runs first, so it always runs. The || keeps an earlier success flagged
        // when a later frustum fails.
        s.has_frustum = set_camera_frusta(s.camera, v) || s.has_frustum;
        return true;
    }
    std::string file;
    if (set_prm_val_str(e, "GLRC_File", file)) {
        s.camera_file = read_glrc_file(file, s.camera, s.camera_file_frustum);
        return true;
    }
    return false;
}

// The enum keys are tried first, then FBOSize, the local camera keys, SceneSize, the two dome
// counts and the flags and factors.
void read_scene_entry(const key_value& e, scene_group_values& s) {
    const enum_name_table* tables[4] = {&camera_type_names, &draw_mode_names, &eye_role_names,
                                        &eye_shift_names};
    for (int k = 0; k < 4; ++k)
        if (set_prm_val_enum(e, *tables[k], s.enums[k])) return;
    int pair[2], count = 0;
    if (set_prm_val_array(e, "FBOSize", pair, 2)) {
        if (pair[0] > 0 && pair[1] > 0) std::copy(pair, pair + 2, s.fbo);
        return;
    }
    if (read_local_camera_entry(e, s)) return;
    if (set_prm_val_array(e, "SceneSize", pair, 2)) {
        if (pair[0] > 0 && pair[1] > 0) std::copy(pair, pair + 2, s.scene_size);
        return;
    }
    // Both dome counts share one reader and one bound. A value failing warp_mesh_side_allowed is
    // ignored, and the value from get_dome_master_config stays.
    for (const auto& [key, field] : {std::pair{"DM_MeshNum", &s.dome.mesh_count},
                                     std::pair{"DM_DistortionMapSize", &s.dome.distortion_map_size}})
        if (set_prm_val(e, key, count)) {
            if (warp_mesh_side_allowed(count)) *field = count;
            return;
        }
    dome_master_config& d = s.dome;
    set_prm_val_bool(e, "Rescale", s.rescale) || set_prm_val_bool(e, "DispMenu", s.disp_menu) ||
        set_prm_val_bool(e, "EyeShiftedLocalCamera", s.eye_shifted) ||
        set_prm_val(e, "AmplificationFactor", s.factors.amplification) ||
        set_prm_val(e, "LineWidthFactor", s.factors.line_width) ||
        set_prm_val(e, "LabelFactor", s.factors.label) || set_prm_val(e, "DM_DomeR", d.dome_radius) ||
        set_prm_val(e, "DM_ElevationAngle", d.elevation_angle) ||
        set_prm_val(e, "DM_ElevationAnglePlanetarium", d.planetarium_elevation_angle) ||
        set_prm_val(e, "DM_CameraRotationAngle", d.camera_rotation_angle);
}

// "<file>:<line>: <key>", or the key alone for groups read from no file.
std::string where_named(const std::string& file_name, int line, const char* key) {
    // For example, "win.ini", 12 and "BlendMapFilename" give "win.ini:12: BlendMapFilename".
    return file_name.empty() ? std::string(key) : file_name + ":" + std::to_string(line) + ": " + key;
}

}  // namespace

bool set_prm_val(const key_value& entry, const char* key, int& out) {
    return equal_ignoring_case(entry.key, key) && read_whole_number(entry.value, out);
}

bool set_prm_val(const key_value& entry, const char* key, float& out) {
    return equal_ignoring_case(entry.key, key) && read_whole_number(entry.value, out);
}

bool set_prm_val_array(const key_value& entry, const char* key, int* out, int count) {
    return read_array(entry, key, out, count);
}

bool set_prm_val_array(const key_value& entry, const char* key, float* out, int count) {
    return read_array(entry, key, out, count);
}

// Accepts "True" or "False" in any case, or any number, with nonzero meaning true: "2" gives true
// and "0" gives false. Any other value returns false and leaves `out` unchanged.
bool set_prm_val_bool(const key_value& entry, const char* key, bool& out) {
    if (!equal_ignoring_case(entry.key, key)) return false;
    int n = 0;
    if (equal_ignoring_case(entry.value, "True"))
        out = true;
    else if (equal_ignoring_case(entry.value, "False"))
        out = false;
    else if (read_whole_number(entry.value, n))
        out = n != 0;
    else
        return false;
    return true;
}

bool set_prm_val_str(const key_value& entry, const char* key, std::string& out) {
    if (!equal_ignoring_case(entry.key, key)) return false;
    out = entry.value;
    return true;
}

// table.key is the entry key the table answers to, and table.find turns the value into its number.
bool set_prm_val_enum(const key_value& entry, const enum_name_table& table, int& out) {
    return equal_ignoring_case(entry.key, table.key) && table.find(entry.value, out);
}

bool parse_window_group(const std::vector<key_value>& entries, windows_by_scene& windows,
                        const std::string& file_name) {
    window_group_values w;
    // The projector starts from the global dome projector set-up, so DM_ keys left out keep those
    // values.
    w.projector = get_dome_projector_config();
    for (const key_value& e : entries) read_window_entry(e, w);
    // A window without a Scene name or a usable Area is dropped here, before anything is loaded.
    if (w.scene.empty() || !w.has_area) return false;
    kvl_window window;
    window.area = window.pixel = {w.area[0], w.area[1], w.area[2], w.area[3]};
    // The distortion map is loaded while parsing. The blend map is only named here; its texture is
    // made later by load_blend_map, and an empty name makes that a no-op.
    if (!w.distortion_map.empty())
        load_distortion_map(window, expand_percent_m(w.distortion_map), w.mesh_size,
                            where_named(file_name, w.distortion_map_line, "DistortionMapFilename"));
    window.blend_map_file = expand_percent_m(w.blend_map);
    window.blend_map_named_at = where_named(file_name, w.blend_map_line, "BlendMapFilename");
    if (w.buttons) {
        window.add_horizontal_button_group();
        window.add_vertical_button_group();
    }
    // With DM_UseDomeIntersection set, the projector is aimed at the dome point of the given
    // radius, elevation and azimuth before it is stored.
    if (w.aim) aim_projector_at_dome_point(w.projector, w.dome_radius, w.aim_elevation, w.aim_azimuth);
    window.projector = w.projector;
    // Windows naming the same scene collect under that name in the order of their groups.
    windows[w.scene].push_back(std::move(window));
    return true;
}

// On success the windows are moved into the scene. With no windows it returns false and leaves
// `scene` as it was.
bool parse_scene_group(const std::vector<key_value>& entries, std::vector<kvl_window>& windows,
                       kvl_scene& scene) {
    if (windows.empty()) return false;
    scene_group_values s;
    s.dome = get_dome_master_config();
    for (const key_value& e : entries) read_scene_entry(e, s);
    const int_rect& first = windows[0].area;
    // SceneSize, which is set only with both values positive, gives the size; otherwise the first
    // window's area does. For example, with no SceneSize and a first window of 0,0,1920,1080, the
    // size is 1920 x 1080 and the aspect 1.78.
    const int width = s.scene_size[0] > 0 ? s.scene_size[0] : first.x1 - first.x0;
    const int height = s.scene_size[0] > 0 ? s.scene_size[1] : first.y1 - first.y0;
    // The default camera is always built: it serves as the whole camera or as the source of frusta
    // only.
    const render_camera fallback = make_default_local_camera(width, height);
    // A position or orientation alone is not a camera; a camera file without frusta gets the default's.
    if (s.camera_file || (s.has_position && s.has_orientation && s.has_frustum)) {
        scene.local_camera = s.camera;
        // The default's frusta are used only when neither the camera file nor LocalCameraFrustum
        // supplied any.
        if (s.camera_file && !s.camera_file_frustum && !s.has_frustum) {
            scene.local_camera.near_frustum = fallback.near_frustum;
            scene.local_camera.far_frustum = fallback.far_frustum;
        }
    } else {
        scene.local_camera = fallback;
    }
    // Enum keys left out keep index 0.
    scene.camera_type = ::camera_type(s.enums[0]);
    scene.draw_mode = ::draw_mode(s.enums[1]);
    scene.eye_role = ::eye_role(s.enums[2]);
    scene.eye_shift = ::eye_shift(s.enums[3]);
    scene.configured_aspect = scene.current_aspect = float(width) / float(height);
    scene.rescale = s.rescale;
    scene.disp_menu = s.disp_menu;
    scene.eye_shifted_local_camera = s.eye_shifted;
    scene.fbo_width = s.fbo[0];
    scene.fbo_height = s.fbo[1];
    scene.factors = s.factors;
    scene.windows = std::move(windows);
    scene.dome_master = s.dome;
    // The dome is set up only after dome_master is assigned. Cube faces are made only for the
    // equirectangular camera, after that set-up.
    set_up_dome(scene);
    if (scene.camera_type == camera_type::equirectangular) init_cube_faces(scene);
    return true;
}

// All window groups are read before any scene group, so a scene group may come before its windows
// in the file. Windows whose scene name has no scene group are dropped with the map.
void build_scenes_from_config(const key_value_groups& groups, kvl_draw_window& draw_window,
                              const std::string& file_name) {
    windows_by_scene windows;
    for (const auto& [name, entries] : groups.square_groups)
        if (is_group_of_type(entries, "Window")) parse_window_group(entries, windows, file_name);
    for (const auto& [name, entries] : groups.square_groups) {
        if (!is_group_of_type(entries, "Scene")) continue;
        const auto found = windows.find(name);
        if (found == windows.end()) continue;
        kvl_scene scene;
        if (!parse_scene_group(entries, found->second, scene)) continue;
        // first is true only for the first window the draw window ever gets, counting earlier
        // scenes and earlier calls.
        bool first = !has_windows(draw_window);
        for (const kvl_window& w : scene.windows) {
            widen_area(draw_window, w.area, first);
            first = false;
        }
        draw_window.scenes.push_back(std::move(scene));
    }
}

bool read_window_config_file(const std::string& file_name, kvl_draw_window& draw_window, bool,
                             const std::string& named_at) {
    if (file_name.empty()) return false;
    open_failure failure;
    const unique_file file(open_named_file(file_name, TEXT_FILE, failure));
    // A missing file is silent, and one that does not open is reported. Either way the function
    // returns false and the draw window is unchanged.
    if (!file && !failure.missing)
        report_unopened(named_at, file_name, failure.why, "the built-in window layout is used");
    if (!file) return false;
    key_value_groups groups;
    {
        // The scope holds the file name only while the groups are read.
        const key_data_file_scope report(file_name);
        read_key_value_groups(file.get(), groups);
    }
    // Scenes are counted before and after to detect a file that added none. Such a file is
    // reported but still returns true.
    const size_t before = draw_window.scenes.size();
    build_scenes_from_config(groups, draw_window, file_name);
    if (draw_window.scenes.size() == before)
        std::fprintf(stderr, "Window configuration %s defines no scene; the default scene is used\n",
                     printable_text(file_name, 400).c_str());
    return true;
}
