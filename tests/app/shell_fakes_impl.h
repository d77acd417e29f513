/*
 * Defines the recorder behind the shell fakes: a list of call names guarded by a mutex, a reset
 * that also zeroes the modes, switches, UI strings and GL version string, and a collapse of
 * repeated calls.
 */
#pragma once
// The call recorder; included by one file of each test binary.
#include <algorithm>

#include "formats/modes.h"
#include "gfx/gl_context_setup.h"
#include "gfx/ui_strings.h"
#include "script/switches.h"
#include "shell_fakes.h"

shell_recorder shell;

void record(const std::string& call) {
    std::lock_guard guard(shell.lock);
    shell.calls.push_back(call);
}

std::vector<std::string> recorded_calls() {
    std::lock_guard guard(shell.lock);
    // Returns a copy taken under the lock, so it can be read while other threads record.
    return shell.calls;
}

void reset_shell_recorder() {
    std::lock_guard guard(shell.lock);
    shell.calls.clear();
    for (auto& mode : mode_array) mode = 0;
    clear_all_switches();
    clear_ui_strings();
    gl_version_string.clear();
}

// Example: {a, a, b, a} becomes {a, b, a}.
std::vector<std::string> milestones(const std::vector<std::string>& calls) {
    std::vector<std::string> kept;
    for (const std::string& call : calls)
        if (kept.empty() || kept.back() != call) kept.push_back(call);
    return kept;
}
