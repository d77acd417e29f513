/*
 * Lays out, draws and hit-tests small groups of window buttons. A group is built in its own
 * coordinates with add_button, which grows the group's bounding rect. layout_button_group then
 * pins the group to a corner of a window rect and shifts every button's placed rect by the same
 * amount. update_button_hover and find_button read those placed rects, so layout must come first.
 * Only groups under the pointer are drawn.
 */
#include "display/window_buttons.h"

#include <GL/glew.h>

#include <algorithm>

#include "gfx/window_button_size.h"

// Written by the mouse handlers on the main thread, read by the timer thread's handlers; atomic.
std::atomic<int> held_window_button{0};

void kvl_window_button_group::add_button(int kind, const int_rect& r) {
    // The placed rect starts equal to the layout rect, and the state starts at 0.
    buttons.push_back({kind, r, r, 0});
    if (buttons.size() == 1) {
        rect = r;
        return;
    }
    // The group rect becomes the union of every button rect added so far.
    rect = {std::min(rect.x0, r.x0), std::min(rect.y0, r.y0), std::max(rect.x1, r.x1),
            std::max(rect.y1, r.y1)};
}

kvl_window_button_group horizontal_button_group() {
    constexpr int b = WINDOW_BUTTON_SIZE;
    kvl_window_button_group group(CORNER_TOP_RIGHT);
    // The two buttons sit side by side, so the group rect is {0, 0, 2b, b}.
    group.add_button(BUTTON_TIME_BACK, {0, 0, b, b});
    group.add_button(BUTTON_TIME_FORWARD, {b, 0, 2 * b, b});
    return group;
}

kvl_window_button_group vertical_button_group() {
    constexpr int b = WINDOW_BUTTON_SIZE;
    kvl_window_button_group group(CORNER_BOTTOM_RIGHT);
    // ZOOM_IN spans y from b to 2b and ZOOM_OUT spans 0 to b, so the group rect is {0, 0, b, 2b}.
    group.add_button(BUTTON_ZOOM_IN, {0, b, b, 2 * b});
    group.add_button(BUTTON_ZOOM_OUT, {0, 0, b, b});
    return group;
}

void layout_button_group(kvl_window_button_group& group, const int_rect& w) {
    const int gw = group.rect.width(), gh = group.rect.height();
    switch (group.corner) {
    case CORNER_TOP_RIGHT:
        // "Top" is the y1 edge. For a window {0, 0, 800, 600} and a group 2b by b, the group is
        // placed at {800 - 2b, 600 - b, 800, 600}.
        group.placed = {w.x1 - gw, w.y1 - gh, w.x1, w.y1};
        break;
    case CORNER_BOTTOM_LEFT:
        group.placed = {w.x0, w.y0, w.x0 + gw, w.y0 + gh};
        break;
    case CORNER_BOTTOM_RIGHT:
        group.placed = {w.x1 - gw, w.y0, w.x1, w.y0 + gh};
        break;
    default:
        // Any other corner value pins the group to the x0 and y1 edges.
        group.placed = {w.x0, w.y1 - gh, w.x0 + gw, w.y1};
        break;
    }
    // Every button moves by the same offset as its group, so buttons keep their positions relative
    // to one another.
    const int dx = group.placed.x0 - group.rect.x0, dy = group.placed.y0 - group.rect.y0;
    for (kvl_window_button& b : group.buttons)
        b.placed = {b.rect.x0 + dx, b.rect.y0 + dy, b.rect.x1 + dx, b.rect.y1 + dy};
}

namespace {

void bar(float cx, float cy, float half_x, float half_y) {
    glVertex2f(cx - half_x, cy - half_y);
    glVertex2f(cx - half_x, cy + half_y);
    glVertex2f(cx + half_x, cy + half_y);
    glVertex2f(cx + half_x, cy - half_y);
}

void draw_button(const kvl_window_button& b) {
    const bool minus = b.kind == BUTTON_TIME_BACK || b.kind == BUTTON_ZOOM_IN;
    const bool plus = b.kind == BUTTON_TIME_FORWARD || b.kind == BUTTON_ZOOM_OUT;
    // Only the four kinds listed draw anything: a minus sign for one pair and a plus sign for the
    // other.
    if (!minus && !plus) return;
    // A state of 2 (pressed) draws full green, 1 (hovered) draws 0.7 and 0 draws 0.5.
    const float brightness = b.state == 2 ? 1.0f : b.state == 1 ? 0.7f : 0.5f;
    const float cx = float(int((b.placed.x0 + b.placed.x1) * 0.5));
    const float cy = float(int((b.placed.y0 + b.placed.y1) * 0.5));
    const float m = float(std::min(b.placed.width(), b.placed.height()));
    // Each bar has a half-length of 0.3 and a half-thickness of 0.05 of the button's smaller side;
    // the plus sign adds a crossing vertical bar.
    const float a = 0.3f * m, t = 0.05f * m;
    glColor3f(0, brightness, 0);
    glBegin(GL_QUADS);
    bar(cx, cy, a, t);
    if (plus) bar(cx, cy, t, a);
    glEnd();
}

}  // namespace

void draw_button_groups(const std::vector<kvl_window_button_group>& groups) {
    // A group's buttons are drawn only while the pointer is inside that group's placed rect.
    for (const kvl_window_button_group& group : groups)
        if (group.hover)
            for (const kvl_window_button& b : group.buttons) draw_button(b);
}

bool update_button_hover(std::vector<kvl_window_button_group>& groups, int x, int y, bool pressed) {
    bool changed = false;
    for (kvl_window_button_group& group : groups) {
        const int hover = group.placed.contains(x, y) ? 1 : 0;
        changed |= hover != group.hover;
        group.hover = hover;
        for (kvl_window_button& b : group.buttons) {
            // A button under the pointer is 2 while the pointer is pressed and 1 otherwise; every
            // other button is 0.
            const int state = !b.placed.contains(x, y) ? 0 : pressed ? 2 : 1;
            changed |= state != b.state;
            b.state = state;
        }
    }
    // Returns true only if a group's hover or a button's state changed, so a caller can repaint
    // only on change.
    return changed;
}

const kvl_window_button* find_button(const std::vector<kvl_window_button_group>& groups, int x, int y) {
    for (const kvl_window_button_group& group : groups)
        for (const kvl_window_button& b : group.buttons)
            if (b.placed.contains(x, y)) return &b;
    return nullptr;
}
