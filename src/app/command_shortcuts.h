#pragma once
// One command of the command engine in a plain call: executed here and, on the networked controller,
// sent to the display machines as well. Float and int arguments go with their own command type.
#include <cstdint>
#include <string>

#include "script/countdown.h"

void set_planetarium_angle(float angle);       // 83 SetPlanetariumAngle
void set_time_zone_dt(float hours);            // 85 SetTimeZoneDT
void set_mw_brightness(float brightness);      // 65 SetMWBrightness
void set_halpha_brightness(float brightness);  // 66 SetHAlphaBrightness
void set_speed_factor(float factor);           // 51 SetSpeedFactor
void set_font_size_factor(float factor);       // 44
void set_view_factor(float factor);            // 95
void multiply_view_factor(float factor);       // 95 with the current value times `factor`
void command_chart_azimuth(float azimuth);     // 102
void command_chart_altitude(float altitude);   // 103
void command_chart_scale(float scale);         // 104
void command_float_119(float value);
void command_float_120(float value);
void command_float_121(float value);
// 14 RemoveSelection, only for a selected key.
void remove_selection_if_selected(const std::string& key);
void request_star_labels();  // 96
void request_capture();      // 114
// 77 ResetHeadOrientation, animated, when the settings allow view animations; else 76 at once.
void reset_view_orientation();

// The count-down of script/countdown.h, started and stepped through its commands.
// Kind `kind` over `steps` steps of `ticks_per_step` timer ticks.
void start_progress(char kind, int steps, int ticks_per_step);
void set_progress_flag(int kind);            // 115
void set_progress_total(int steps);          // 116: total and remaining
void set_progress_remaining(int remaining);  // 117
// Switch `id` set or toggled and sent to the display machines; the star labels are rebuilt when it
// is one of theirs.
void set_switch_and_refresh(int id, bool on);
void toggle_switch_and_refresh(int id);
