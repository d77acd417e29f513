/*
 * Runs the set of that name from the first slot that holds it, under the nesting guard; a
 * command's exception stops that set and is reported on stderr.
 */
#include "script/command_set_exec.h"

#include <exception>
#include <optional>

#include "script/command_set_guard.h"
#include "script/command_set_tables.h"

void exec_command_set(const std::string& name) {
    const std::optional<kvl_command_set> set = lookup_command_set(name);
    if (!set) return;
    try {
        run_guarded_set(name, set->commands, exec_command_plain);
    } catch (...) {
        report_stopped_set(name, std::current_exception());
    }
}
