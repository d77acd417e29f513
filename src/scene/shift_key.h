#pragma once
// Whether Shift is down, as the key handlers of the main window last saw it; the window's loss of
// focus clears it too. Kept here, below the keyboard, for the views that read it (the information
// window shows while it is set).
#include <atomic>

extern std::atomic<bool> shift_held;
