#pragma once
// The display layouts: for each display mode a draw window of scenes, each scene a camera, colour
// mode and eye drawn into one or more output windows. Built once before the main window exists; only
// the layout step of a resize changes it afterwards. Main thread.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "display/cube_faces.h"
#include "display/warp_mesh.h"
#include "display/window_buttons.h"
#include "formats/dome_config.h"
#include "formats/settings.h"
#include "gfx/camera_types.h"
#include "gfx/frame_buffer.h"
#include "gfx/kvl_draw_struct.h"
#include "scene/z_list.h"

// Draw windows are numbered by display mode.
constexpr int DRAW_WINDOW_COUNT = 7;

enum class camera_type : int { normal_camera = 0, dome_master = 1, equirectangular = 2 };
enum class draw_mode : int { normal = 0, red = 1, cyan = 2, anaglyph_red = 3, anaglyph_cyan = 4 };

// A key name and its (name, value) pairs, looked up without regard to ASCII case.
struct enum_name_table {
    const char* key;
    std::vector<std::pair<const char*, int>> values;
    // False when the name is not in the table.
    bool find(const std::string& name, int& value) const;
};
extern const enum_name_table camera_type_names;
extern const enum_name_table draw_mode_names;
extern const enum_name_table eye_role_names;
extern const enum_name_table eye_shift_names;

// AmplificationFactor, LineWidthFactor, LabelFactor.
struct scene_factors {
    float amplification = 1, line_width = 1, label = 1;
};

struct kvl_window {
    int_rect area;   // layout coordinates, y down
    int_rect pixel;  // GL window coordinates, y up
    bool distorted = false;
    warp_mesh mesh;
    std::string blend_map_file;
    std::string blend_map_named_at;  // "<window configuration>:<line>: BlendMapFilename"
    unsigned blend_map_texture = 0;  // shared by copies
    dome_projector_config projector;
    std::vector<kvl_window_button_group> button_groups;

    void add_horizontal_button_group() { button_groups.push_back(horizontal_button_group()); }
    void add_vertical_button_group() { button_groups.push_back(vertical_button_group()); }
};

// One scene's camera for one frame.
struct eye_view {
    vector3<double> position;
    quaternion<double> orientation;
    frustum near_frustum, far_frustum;
};

struct kvl_scene {
    ::camera_type camera_type = camera_type::normal_camera;
    ::draw_mode draw_mode = draw_mode::normal;
    ::eye_role eye_role = eye_role::center;
    ::eye_shift eye_shift = eye_shift::none;
    bool rescale = true;  // refit the frusta to the aspect and the eye every frame
    std::vector<kvl_window> windows;
    gl_frame_buffer frame_buffer;
    int fbo_width = 0, fbo_height = 0;
    bool disp_menu = true;
    bool eye_shifted_local_camera = false;  // the local camera already stands at the eye
    render_camera local_camera;
    float configured_aspect = 1;
    float current_aspect = 1;
    scene_factors factors;
    dome_master_config dome_master;
    gl_dome_master dome;
    equirectangular_map equirect;
    // Pipeline state: the last perspective view's context, valid once one was drawn.
    bool view_valid = false;
    kvl_draw_struct view;
    ::z_list z_list;
    std::vector<int> label_modes;
    ::eye_view eye;

    // Off-screen when it feeds several windows or a distorted one.
    bool needs_frame_buffer() const {
        return windows.size() > 1 || (windows.size() == 1 && windows[0].distorted);
    }
};

struct kvl_draw_window {
    std::vector<kvl_scene> scenes;
    int_rect area;  // union of its windows' areas, layout coordinates
    int width = 0, height = 0;
};

extern std::array<kvl_draw_window, DRAW_WINDOW_COUNT> draw_windows;
// The draw window of a display mode; mode 0's for a value out of range.
kvl_draw_window& get_draw_window(int display_mode);

// The near and far frusta from edges valid at `distance`: near NearZ..MidZ, far MidZ - OverlapZ..FarZ.
void set_frustum_pair(frustum& near_frustum, frustum& far_frustum, float left, float right, float bottom,
                      float top, float distance);
// The local camera of a default scene of that pixel size: the shorter side spans ScreenW at ScreenZ.
render_camera make_default_local_camera(int width, int height);

void add_default_scene(int display_mode, const render_camera& camera, bool eye_shifted_local_camera,
                       ::draw_mode mode, ::eye_role role, ::eye_shift shift, float aspect,
                       const int_rect& area, const scene_factors& factors, bool with_buttons);
// Every draw window emptied and built again from the settings (no GL call).
void build_draw_windows(bool network_mode);

// The draw window's area widened by a window's (set by it when `first`).
void widen_area(kvl_draw_window& draw_window, const int_rect& r, bool first);
bool has_windows(const kvl_draw_window& draw_window);
// The dome's viewpoint at the scene's eye, then the dome set up for it.
void set_up_dome(kvl_scene& scene);

const dome_master_config& get_dome_master_config();
const dome_projector_config& get_dome_projector_config();

// The default dome-master and projector records replaced.
void set_dome_master_config(const dome_master_config& config);
void set_dome_projector_config(const dome_projector_config& config);
// Main thread: every scene's eye position from the eye distance, and the dome meshes rebuilt.
void update_eye_positions();
// COMMAND_SET_EYE_DISTANCE, from any command thread: a distance that is not finite is ignored.
void set_eye_distance_command(const float& distance);
