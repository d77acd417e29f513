#pragma once
// What the rest of the system calls of the command and state engine (commands, switches,
// selections, animations and sequences).
// Declared here until the subsystem is built; stand_ins.cpp holds a do-nothing definition of each, which
// the real definition replaces (delete the stand-in in the same change).
#include <string>
#include <string_view>

// Command and state engine (its mode array and mode check: formats/modes.h).
// The mode-option command 19: stores the value when accepted and runs the mode's side effect.
void exec_mode_option(int mode, int value);
// The UI text of `key` set through SetStrings ("key: text"), so that display machines follow.
void set_ui_string(std::string_view key, std::string_view text);
// `key` inserted into the selection set as it is written.
void insert_selection_key(const std::string& key);
// Every selectable object takes its state from the selection set, when that changed.
void update_selection_flags();
bool is_selected(const std::string& key);
// The image pop-up switch copied where the image pop-up code reads it.
void cache_image_popup_switch();
// Display switch `switch_id` on or off.
void set_switch_bit(int switch_id, bool on);
bool is_switch_on(int switch_id);
void toggle_switch_bit(int switch_id);
void broadcast_switch_bits();
bool is_star_label_switch(int switch_id);
void step_animations();
// The running sequence; the caller holds sequence_lock().
bool sequence_running();
bool sequence_advance();
void start_sequence_item();
// No sequence runs any more, and its at-exit commands do not run; takes sequence_lock().
void forget_running_sequence();
