#include "script/menu_command_sets.h"

#include <mutex>

#include "formats/locks.h"
#include "script/command_parser.h"
#include "script/text_helpers.h"

std::map<std::string, kvl_command_set, std::less<>> menu_command_sets;

namespace {

kvl_command_set parse_group(const std::vector<key_value>& entries) {
    kvl_command_set set;
    for (const key_value& entry : entries) {
        try {
            const bracket_split line = split_at_brackets(entry.key, '(', ')');
            if (const command_bind* row = find_command_bind(line.head))
                parse_command_line(set, *row, line.inner, false);
        } catch (...) {
            // An entry that does not convert costs that entry only.
        }
    }
    return set;
}

}  // namespace

void define_command_sets(const key_value_groups& groups) {
    for (const auto& [name, entries] : groups.angle_groups) {
        if (name.empty()) continue;
        kvl_command_set set = parse_group(entries);
        if (set.commands.empty()) continue;
        const std::lock_guard lock(command_tables_lock());
        menu_command_sets[name] = std::move(set);
    }
}
