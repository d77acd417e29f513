#pragma once
// What each command id does, per value type: one table of handlers for each type, indexed by the
// id. The subsystems that own the effects fill them at start-up, before a second thread runs; an id
// without a handler does nothing but its record and the selection refresh. Tests replace entries
// for their own duration with seam_guard (core/seam.h).
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "formats/command_ids.h"
#include "script/command_types.h"
#include "script/state_object.h"

// One past the highest id of formats/command_ids.h: ids 0 .. COMMAND_ID_COUNT - 1 can have a handler.
// It names the last id by hand, so an id added past it is left out until this line is edited; a test
// reads that header and fails on every id at or past the count.
inline constexpr int COMMAND_ID_COUNT = COMMAND_SET_ORIENTATION_FROM + 1;

using no_param_handler = void (*)();
template <class T>
using command_handler = void (*)(const T& value);
template <class T>
using command_handler_table = std::array<command_handler<T>, COMMAND_ID_COUNT>;
// Where a list command would leave a sequence state, for a command whose turn depends on what only
// its owner knows ("SetOrientationFrom": where the scene's objects stand); the next-state table
// (next_state.h) asks it, also inside the sets that ExecCommandSet follows.
using list_next_state_handler = kvl_state_object (*)(const std::vector<std::string>& value,
                                                     const kvl_state_object& state);

struct command_handler_tables {
    std::array<no_param_handler, COMMAND_ID_COUNT> no_param{};
    std::tuple<command_handler_table<std::string>, command_handler_table<std::vector<std::string>>,
               command_handler_table<std::vector<kvl_prm_pair>>, command_handler_table<char>,
               command_handler_table<std::vector<char>>, command_handler_table<int>,
               command_handler_table<int64_t>, command_handler_table<float>, command_handler_table<double>,
               command_handler_table<vector2<float>>, command_handler_table<vector2<double>>,
               command_handler_table<vector3<float>>, command_handler_table<vector3<double>>,
               command_handler_table<quaternion<double>>, command_handler_table<mode_option>,
               command_handler_table<kvl_time_prm>, command_handler_table<kvl_date_prm>,
               command_handler_table<media_file_info>>
        typed{};
    std::array<list_next_state_handler, COMMAND_ID_COUNT> list_next_state{};
};

extern command_handler_tables command_handlers;

inline bool has_handler_slot(int id) {
    return id >= 0 && id < COMMAND_ID_COUNT;
}

// Null for an id without a handler, or outside the table.
template <class T>
command_handler<T> find_command_handler(int id) {
    return has_handler_slot(id) ? std::get<command_handler_table<T>>(command_handlers.typed)[id] : nullptr;
}
inline no_param_handler find_no_param_handler(int id) {
    return has_handler_slot(id) ? command_handlers.no_param[id] : nullptr;
}

// Start-up only. An id outside the table is ignored.
template <class T>
void set_command_handler(int id, command_handler<T> handler) {
    if (has_handler_slot(id)) std::get<command_handler_table<T>>(command_handlers.typed)[id] = handler;
}
inline void set_no_param_handler(int id, no_param_handler handler) {
    if (has_handler_slot(id)) command_handlers.no_param[id] = handler;
}
inline list_next_state_handler find_list_next_state_handler(int id) {
    return has_handler_slot(id) ? command_handlers.list_next_state[id] : nullptr;
}
inline void set_list_next_state_handler(int id, list_next_state_handler handler) {
    if (has_handler_slot(id)) command_handlers.list_next_state[id] = handler;
}
