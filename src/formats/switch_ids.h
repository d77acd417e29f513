#pragma once
// Ids of the display switches.
constexpr int SWITCH_INFO_WINDOW_DISP = 80;
constexpr int SWITCH_DEBUG_DISP = 85;
constexpr int SWITCH_ENABLE_SHADER = 91;
constexpr int SWITCH_ENABLE_BLACKOUT_SHORTCUT = 94;
