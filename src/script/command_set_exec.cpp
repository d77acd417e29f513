#include "script/command_set_exec.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "script/command_set_tables.h"

namespace {

// The sets being run on this thread for one outer ExecCommandSet.
struct set_run {
    int nesting = 0;
    long commands_left = 0;
    bool reported = false;
};
thread_local set_run run;

struct nesting_scope {
    nesting_scope() { ++run.nesting; }
    ~nesting_scope() { --run.nesting; }
    nesting_scope(const nesting_scope&) = delete;
    nesting_scope& operator=(const nesting_scope&) = delete;
};

// One line per outer set.
void report_cut(const std::string& name) {
    if (!run.reported)
        std::fprintf(stderr, "Command set %.80s cut short: sets nested too deep or too many commands\n",
                     name.c_str());
    run.reported = true;
}

bool may_run_set(const std::string& name) {
    if (run.nesting == 0) run = {0, MAX_COMMANDS_PER_EXEC_SET, false};
    if (run.nesting < MAX_EXEC_SET_NESTING && run.commands_left > 0) return true;
    report_cut(name);
    return false;
}

void run_commands(const std::string& name, const kvl_command_set& set) {
    for (const auto& command : set.commands) {
        if (run.commands_left <= 0) return report_cut(name);
        --run.commands_left;
        if (command) command->exec();
    }
}

}  // namespace

void exec_command_set(const std::string& name) {
    const std::optional<kvl_command_set> set = lookup_command_set(name);
    if (!set || !may_run_set(name)) return;
    const nesting_scope scope;
    try {
        run_commands(name, *set);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Command set %.80s stopped: %s\n", name.c_str(), e.what());
    } catch (...) {
        std::fprintf(stderr, "Command set %.80s stopped\n", name.c_str());
    }
}
