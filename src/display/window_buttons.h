#pragma once
// Small green minus and plus buttons in a corner of an output window, for stepping the time and
// zooming with the mouse. A group shows only while the pointer is over it. Main thread, except
// held_window_button, which the input timer reads.
#include <atomic>
#include <vector>

// Integer rectangle; pixel rectangles have y growing upward, layout areas y growing downward.
struct int_rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool contains(int x, int y) const { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }
    bool operator==(const int_rect&) const = default;
};

enum window_button_kind {
    BUTTON_TIME_BACK = 1,
    BUTTON_TIME_FORWARD = 2,
    BUTTON_ZOOM_IN = 3,
    BUTTON_ZOOM_OUT = 4
};
// Corner codes of a group; any other value anchors top-left.
enum button_corner {
    CORNER_TOP_LEFT = 0,
    CORNER_TOP_RIGHT = 1,
    CORNER_BOTTOM_LEFT = 2,
    CORNER_BOTTOM_RIGHT = 3
};

struct kvl_window_button {
    int kind = 0;
    int_rect rect;    // in the group's template coordinates
    int_rect placed;  // draw-window pixels, y up
    int state = 0;    // 0 outside, 1 under the pointer, 2 under it and pressed
};

struct kvl_window_button_group {
    int_rect rect;  // union of the buttons' rectangles
    int_rect placed;
    int corner = CORNER_TOP_LEFT;
    int hover = 0;
    std::vector<kvl_window_button> buttons;

    explicit kvl_window_button_group(int corner_code = CORNER_TOP_LEFT) : corner(corner_code) {}
    void add_button(int kind, const int_rect& r);
};

// The kind of the button the mouse holds down (0 none); the mouse writes it, the timer's handlers
// read it.
extern std::atomic<int> held_window_button;

// The two standard groups: time minus and plus in the top-right corner, zoom in over zoom out in the
// bottom-right one.
kvl_window_button_group horizontal_button_group();
kvl_window_button_group vertical_button_group();

// Places the group in its corner of the window's pixel rectangle and its buttons with it.
void layout_button_group(kvl_window_button_group& group, const int_rect& window);
// The hovered groups' buttons as green signs, in a pixel projection already set.
void draw_button_groups(const std::vector<kvl_window_button_group>& groups);
// Hover flags and states for a pointer at (x, y) (pixels, y up); true when anything changed.
bool update_button_hover(std::vector<kvl_window_button_group>& groups, int x, int y, bool pressed);
// The first button whose placed rectangle holds the point, whatever its group's hover flag.
const kvl_window_button* find_button(const std::vector<kvl_window_button_group>& groups, int x, int y);
