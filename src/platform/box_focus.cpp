#include "platform/box_focus.h"

#include <algorithm>
#include <chrono>

#include "platform/x_errors.h"

namespace {

std::vector<Window> top_windows(Display* display) {
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> windows;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) && children) {
        windows.assign(children, children + count);
        XFree(children);
    }
    return windows;
}

bool viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// A window manager gives the box the keyboard itself (and frames it, so that the new top-level
// window is its frame, not the box).
bool window_manager_running(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        type != None;
    if (data) XFree(data);
    return found;
}

// The box shows within a moment; one that takes longer is left to the user's pointer.
constexpr auto watch_step = std::chrono::milliseconds(10);
constexpr int most_steps = 1000;

}  // namespace

box_focus::box_focus() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    if (window_manager_running(display_)) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return;
    }
    // The box may close, or another window go, between the listing and the calls on it.
    drop_x_errors_of(display_);
    before_ = top_windows(display_);
    XGetInputFocus(display_, &had_focus_, &revert_to_);
    thread_ = std::thread([this] { watch(); });
}

box_focus::~box_focus() {
    if (!display_) return;
    answered_ = true;
    thread_.join();
    if (given_) {
        XSetInputFocus(display_, had_focus_, revert_to_, CurrentTime);
        XSync(display_, False);
    }
    keep_x_errors_of(display_);
    XCloseDisplay(display_);
}

void box_focus::watch() {
    for (int step = 0; step < most_steps && !answered_; ++step) {
        for (Window window : top_windows(display_)) {
            if (std::find(before_.begin(), before_.end(), window) != before_.end() ||
                !viewable(display_, window))
                continue;
            XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
            XSync(display_, False);
            given_ = true;
            return;
        }
        std::this_thread::sleep_for(watch_step);
    }
}
