#pragma once
// What a view draws from the layers above the display layouts: bound at start-up (app/joints.cpp).
struct kvl_draw_struct;

struct view_layer_services {
    void (*menus)(const kvl_draw_struct& draw, float scale_x, float scale_y, float scale_z) = nullptr;
    void (*blackout)(const kvl_draw_struct& draw, float level) = nullptr;
};
extern view_layer_services view_layer_calls;
