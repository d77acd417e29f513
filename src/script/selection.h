#pragma once
// The selection: the set of object keys the user has picked, which the drawing code asks about
// (together with the *_SELECT switches). It changes through the selection commands, the program
// start and a received snapshot. The records of the large catalogues keep a copy of their selected
// state, which update_selection_flags refreshes after a command when the set has changed; the
// selection-changed flag of script/selection_files is that "changed" mark.
//
// Commands change the set on the main, timer and listener threads while the main thread draws, so
// the set has a lock of its own, taken for each look-up or change and never while calling out.
#include <string>
#include <vector>

bool is_selected(const std::string& key);
// The key as it is written; the caller marks the change (the selection-file reader does).
void insert_selection_key(const std::string& key);
// A key-group name (system groups first, then user groups) stands for its members; any other name
// is one key. Marks the set changed even when nothing was added or removed.
void set_selection(const std::string& key, bool on);
void clear_selection();
// Every key in byte order.
std::vector<std::string> selected_keys();

// The record tables that copy their selected state sit above script: each entry sets the flags of its
// table from is_selected of their keys, and finds nothing to do before its table loads.
// app/joints.cpp binds it.
struct selection_refresh_services {
    void (*refresh_small_bodies)() = nullptr;
    void (*refresh_s_stars)() = nullptr;
    void (*refresh_maser_sources)() = nullptr;
};
extern selection_refresh_services selection_refresh_calls;
// When the set changed since the last refresh: every entry runs once. Else nothing.
void update_selection_flags();

// set_selection, only when it changes the key's state.
void select_if_unselected(const std::string& key);
void deselect_if_selected(const std::string& key);
// The set emptied, then each key (or group) selected in order.
void replace_selection(const std::vector<std::string>& keys);

// The selection commands executed from code, so that the display machines follow.
// AddSelection for a key that is not selected; nothing for one that is.
void issue_add_selection(const std::string& key);
void issue_toggle_selection(const std::string& key);
void issue_add_selections(const std::vector<std::string>& keys);
void issue_remove_selections(const std::vector<std::string>& keys);
void issue_toggle_selections(const std::vector<std::string>& keys);
