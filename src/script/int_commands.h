#pragma once
// The int commands: the count-down animations, the title page, time steps, the brightness
// and speed change commands and the 3-D chart. The media item (73) and the language texts (89) have
// files of their own. Values from scripts and peers that index something are checked first; an
// index outside its table is ignored.

// General keyword values of the change commands.
enum change_keyword { CHANGE_UP = 0, CHANGE_DOWN = 1, CHANGE_DEFAULT = 2 };
// The count-down animations of "StartAnimation".
enum animation_keyword { ANIMATION_CREDITS = 4, ANIMATION_TITLE = 5, ANIMATION_THEME = 6 };

void start_animation_command(const int& kind);
void set_title_page_command(const int& page);
// Ignored while a sequence plays a transition step.
void advance_time_step_command(const int& steps);
void change_star_brightness_command(const int& change);
void change_milkyway_brightness_command(const int& change);
void change_halpha_brightness_command(const int& change);
void change_speed_command(const int& change);
void open_3d_chart_command(const int& kind);
void set_animation_kind_command(const int& kind);
// A negative total counts as 0.
void set_countdown_total_command(const int& total);
void countdown_step_command(const int& remaining);

void register_int_commands();
