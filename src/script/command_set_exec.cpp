#include "script/command_set_exec.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "script/command_set_guard.h"
#include "script/command_set_tables.h"

void exec_command_set(const std::string& name) {
    const std::optional<kvl_command_set> set = lookup_command_set(name);
    if (!set) return;
    try {
        run_guarded_set(name, set->commands, exec_command_plain);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Command set %.80s stopped: %s\n", name.c_str(), e.what());
    } catch (...) {
        std::fprintf(stderr, "Command set %.80s stopped\n", name.c_str());
    }
}
