/*
 * Turns the "<NAME>" groups of a menu file into command sets in menu_command_sets. Each entry is
 * rebuilt as one line, split at its parentheses and looked up by command name. parse_command_line
 * then converts it, with a shared source record that names the file, the line and the text. A
 * failing entry is recorded as a problem and skipped, and the rest of the group is still parsed.
 * The tables lock is held only while a finished set is stored, never during parsing.
 */
#include "script/menu_command_sets.h"

#include <memory>
#include <mutex>
#include <optional>

#include "formats/line_problems.h"
#include "formats/locks.h"
#include "formats/printable_text.h"
#include "script/command_parser.h"
#include "script/text_helpers.h"

std::map<std::string, kvl_command_set, std::less<>> menu_command_sets;

namespace {

// The line as written, but for blanks around colons outside quotes ("SetTime(12:00:00)" is split
// there by the group reader).
std::string line_text(const key_value& entry) {
    // An entry with an empty value is written as its key alone, so "Land()" is not written as
    // "Land():".
    return entry.value.empty() ? entry.key : entry.key + ":" + entry.value;
}

std::shared_ptr<const command_source> source_of(const std::string& text, int line,
                                                const line_problems* problems) {
    // There is one record per entry. Its file is empty when no problems list is given, and its
    // text is made printable before it is kept.
    auto source = std::make_shared<command_source>();
    source->file = problems ? problems->file() : std::string();
    source->line = line;
    source->text = printable_text(text);
    return source;
}

// An entry that does not convert costs that entry only, and is named.
void parse_entry(kvl_command_set& set, const key_value& entry, line_problems* problems) {
    const std::string text = line_text(entry);
    std::string problem;
    try {
        // Returns nothing when the line has no "(...)". Otherwise head is the text before the
        // bracket and inner is the argument text.
        const std::optional<bracket_split> line = find_brackets(text, '(', ')');
        if (!line) {
            problem = "a command Name(arguments) was expected";
        } else if (const command_bind* row = find_command_bind(line->head)) {
            parse_command_line(set, *row, line->inner, false, source_of(text, entry.line, problems));
        } else {
            problem = "no command is named \"" + printable_text(line->head) + "\"";
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    // Problems are recorded only when a list is given. Each one is written as the entry text
    // followed by the reason, for example: Foo(1): no command is named "Foo".
    if (!problem.empty() && problems) problems->add(entry.line, printable_text(text) + ": " + problem);
}

kvl_command_set parse_group(const std::vector<key_value>& entries, line_problems* problems) {
    kvl_command_set set;
    for (const key_value& entry : entries) parse_entry(set, entry, problems);
    return set;
}

}  // namespace

void define_command_sets(const key_value_groups& groups, line_problems* problems) {
    for (const auto& [name, entries] : groups.angle_groups) {
        // A group with an empty name is skipped.
        if (name.empty()) continue;
        kvl_command_set set = parse_group(entries, problems);
        if (set.commands.empty()) continue;
        // The set is parsed before the lock is taken, so the lock is held only for the store.
        const std::lock_guard lock(command_tables_lock());
        // Assigning replaces any older set of this name as a whole, not command by command.
        menu_command_sets[name] = std::move(set);
    }
}
