#include "script/selection_commands.h"

#include "formats/key_groups.h"
#include "script/selection.h"

// A group name is selected only when it was selected as a key itself, so toggling a group mostly
// selects all its members.
void add_selection_command(const std::string& name) {
    set_selection(name, true);
}

void remove_selection_command(const std::string& name) {
    set_selection(name, false);
}

void toggle_selection_command(const std::string& name) {
    set_selection(name, !is_selected(name));
}

void add_selections_command(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (key_group_exists(name) || !is_selected(name)) set_selection(name, true);
}

void remove_selections_command(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (key_group_exists(name) || is_selected(name)) set_selection(name, false);
}

void toggle_selections_command(const std::vector<std::string>& names) {
    for (const std::string& name : names) toggle_selection_command(name);
}
