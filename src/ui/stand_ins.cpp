#include "ui/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void on_left_button_down(int, int, int, int) {}
[[gnu::weak]] void on_left_button_up(int, int, int, int) {}
[[gnu::weak]] void on_right_button_down(int, int, int, int) {}
[[gnu::weak]] void on_right_button_up(int, int, int, int) {}
