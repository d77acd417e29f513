#pragma once
// A draw window of one scene with one window over all of it, as the mouse and the window buttons
// see the program's single view: the window's time and zoom buttons on, laid out.
#include <utility>

#include "display/display_layout.h"
#include "display/layout_mapping.h"

inline kvl_scene one_window_scene(int width, int height) {
    kvl_scene scene;
    scene.windows.resize(1);
    scene.windows[0].area = {0, 0, width, height};
    scene.windows[0].add_horizontal_button_group();
    scene.windows[0].add_vertical_button_group();
    return scene;
}

inline kvl_draw_window laid_out_draw_window(kvl_scene scene, int width, int height) {
    kvl_draw_window dw;
    dw.area = {0, 0, width, height};
    dw.scenes.push_back(std::move(scene));
    layout_draw_window(dw, width, height);
    return dw;
}
