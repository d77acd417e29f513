/*
 * Walks the ExecCommandSet calls reachable from one set, depth first with an explicit stack of
 * open sets, and stops at the first call that re-enters a set still on that stack. on_path mirrors
 * the names on the stack, and finished holds sets walked to their end, so a set reached again by
 * another route is skipped. describe_set_loop turns a found loop into one printable line.
 */
#include "script/set_loops.h"

#include <algorithm>
#include <set>

#include "formats/command_ids.h"
#include "formats/printable_text.h"
#include "script/command_set_tables.h"

namespace {

// A set on the way down, with the next of its commands to look at.
struct open_set {
    std::string name;
    command_list commands;
    // Index of the next command to examine; it equals commands.size() once the set is walked.
    size_t next = 0;
};

// Gives the set name an ExecCommandSet command runs, or null for any other command, including one
// whose value is not a string.
const std::string* executed_set(const kvl_command_base& command) {
    const auto* exec = dynamic_cast<const kvl_command<std::string>*>(&command);
    return exec && exec->id == COMMAND_EXEC_COMMAND_SET ? &exec->value : nullptr;
}

// A name with no set gets an empty command list, so the walk finishes it at once as a set that
// runs nothing.
open_set opened(const std::string& name) {
    const std::optional<kvl_command_set> set = lookup_command_set(name);
    return {name, set ? set->commands : command_list{}};
}

// How many names describe_set_loop writes before it shortens the rest.
constexpr size_t SETS_SHOWN = 8;

}  // namespace

// Depth first without recursion: a file may chain as many sets as it has lines. Each set is
// looked into once.
std::optional<set_loop> find_set_loop(std::string_view name) {
    std::vector<open_set> path{opened(std::string(name))};
    std::set<std::string, std::less<>> on_path{path.back().name}, finished;
    while (!path.empty()) {
        open_set& top = path.back();
        if (top.next == top.commands.size()) {
            on_path.erase(top.name);
            // The name is moved out only because the entry is popped on the next line.
            finished.insert(std::move(top.name));
            path.pop_back();
            continue;
        }
        // The cursor moves on before any push, so when the walk comes back to this set it resumes
        // after this call.
        const std::shared_ptr<const kvl_command_base> command = top.commands[top.next++];
        const std::string* next = command ? executed_set(*command) : nullptr;
        // A finished set was walked to its end without closing a loop, so looking into it again
        // would find none.
        if (!next || finished.contains(*next)) continue;
        if (!on_path.contains(*next)) {
            on_path.insert(*next);
            path.push_back(opened(*next));
            continue;
        }
        // Otherwise the called set is already on the stack and this call closes the loop.
        set_loop loop{{}, command->source};
        // Example: with A, B, C on the stack and C executing B, the loop is B, C, B.
        const auto first =
            std::find_if(path.begin(), path.end(), [&](const open_set& s) { return s.name == *next; });
        for (auto s = first; s != path.end(); ++s) loop.sets.push_back(s->name);
        loop.sets.push_back(*next);
        return loop;
    }
    return std::nullopt;
}

// Example with SETS_SHOWN at 8: for 10 sets the first 8 are written, then ", ... 1 more, " and the
// tenth; for 9 sets all 9 are written.
std::string describe_set_loop(const set_loop& loop) {
    std::string text;
    for (size_t i = 0; i < loop.sets.size(); ++i) {
        if (i == SETS_SHOWN && i + 1 < loop.sets.size()) {
            text += ", ... " + std::to_string(loop.sets.size() - 1 - i) + " more, " +
                    printable_text(loop.sets.back());
            break;
        }
        text += (i ? ", " : "") + printable_text(loop.sets[i]);
    }
    // The source part is added only when the closing command has one.
    if (loop.closing)
        text += " (" + loop.closing->file + ":" + std::to_string(loop.closing->line) + ": " +
                loop.closing->text + ")";
    return text;
}
