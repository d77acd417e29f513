#pragma once
// Under X with no window manager (a bare X server, a kiosk) nothing gives a new window the keyboard,
// so a message box would leave its Esc and Enter at the window behind it. While one is up, a thread
// of its own gives the keyboard to the first new top-level window that shows, the box, and gives it
// back to the window that had it once the box has been answered.
#include <X11/Xlib.h>

#include <atomic>
#include <thread>
#include <vector>

class box_focus {
  public:
    box_focus();  // just before the box is shown
    ~box_focus();
    box_focus(const box_focus&) = delete;
    box_focus& operator=(const box_focus&) = delete;

  private:
    void watch();

    Display* display_ = nullptr;
    std::vector<Window> before_;  // the top-level windows there before the box
    Window had_focus_ = None;
    int revert_to_ = RevertToNone;
    std::atomic<bool> answered_{false};
    std::atomic<bool> given_{false};
    std::thread thread_;
};
