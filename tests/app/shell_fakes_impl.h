#pragma once
// The recording fakes and their installation around every test; included by one file of each test
// binary.
#include <algorithm>

#include "formats/modes.h"
#include "gfx/gfx_services.h"
#include "gfx/ui_strings.h"
#include "platform/gl_context.h"
#include "script/switches.h"
#include "shell_fakes.h"
#include "support/seam_fakes.h"

shell_recorder shell;

void record(const std::string& call) {
    std::lock_guard guard(shell.lock);
    shell.calls.push_back(call);
}

std::vector<std::string> recorded_calls() {
    std::lock_guard guard(shell.lock);
    return shell.calls;
}

void reset_shell_recorder() {
    std::lock_guard guard(shell.lock);
    shell.calls.clear();
    for (auto& mode : mode_array) mode = 0;
    clear_all_switches();
    clear_ui_strings();
}

std::vector<std::string> milestones(const std::vector<std::string>& calls) {
    std::vector<std::string> kept;
    for (const std::string& call : calls)
        if (kept.empty() || kept.back() != call) kept.push_back(call);
    return kept;
}

namespace {

std::string with_context(const char* name) {
    return std::string(name) + (current_gl_context_info().major_version > 0 ? "" : " without a context");
}

void fake_init_draw_window_framebuffers() {
    record(with_context("init_draw_window_framebuffers"));
}

}  // namespace

void install_shell_fakes() {
    gfx_calls.init_draw_window_framebuffers = fake_init_draw_window_framebuffers;
}

namespace {
const bool shell_fakes_installed = install_around_each_test(install_shell_fakes);
}  // namespace
