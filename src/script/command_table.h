#pragma once
// The script command table: every command a command-definition file, a menu file, a key binding or
// a saved state may name, with the id it executes and the parameter type that says how its argument
// is read. Several names can share an id. Built before the program starts; never changes.
#include <array>
#include <string_view>

struct command_bind {
    std::string_view name;
    int command_id;
    int param_type;  // command_param_type
};

inline constexpr int COMMAND_TABLE_ROWS = 96;
extern const std::array<command_bind, COMMAND_TABLE_ROWS> command_table;

// The first row whose name matches, ignoring the case of ASCII letters (nothing else is folded, and
// blanks count); null when none does.
const command_bind* find_command_bind(std::string_view name);
// Its id, or -1.
int find_command_id(std::string_view name);
