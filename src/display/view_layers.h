#pragma once
// What a view draws besides the world, and what the frame asks of the shell: filled at start-up
// (app/joints.cpp) by the subsystems above and beside the display layouts; a null entry draws
// nothing. Tests replace entries through seam_guard (the perspective view too, to fill views with
// plain colours).
struct kvl_draw_struct;
struct kvl_scene;
struct int_rect;
struct frame_parameters;

struct view_layer_services {
    // The normal-camera view of a scene into a rectangle of the bound target.
    void (*perspective_view)(kvl_scene& scene, const frame_parameters* frame, const int_rect& view,
                             float aspect_factor) = nullptr;
    void (*world)(const kvl_draw_struct& draw) = nullptr;
    // After the world: the head-up read-outs of the view.
    void (*head_up_items)(const kvl_draw_struct& draw) = nullptr;
    // The setting sub-mode's read-out of the adjusted value (the other sub-mode overlays are guides'
    // direct calls).
    void (*setting_readout)(const kvl_draw_struct& draw) = nullptr;
    void (*title_page)(const kvl_draw_struct& draw, int page) = nullptr;
    void (*menus)(const kvl_draw_struct& draw, float scale_x, float scale_y, float scale_z) = nullptr;
    // The Window subtitles, the logo and the credits of a view.
    void (*window_overlays)(const kvl_draw_struct& draw) = nullptr;
    void (*blackout)(const kvl_draw_struct& draw, float level) = nullptr;
    // True while the main window is being sized by the user.
    bool (*window_sizing)() = nullptr;
};
extern view_layer_services view_layer_calls;
