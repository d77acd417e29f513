/*
 * Counts, per thread, how deep command sets nest and how many commands one outermost set has run,
 * and runs each set's commands under both limits. Each run makes a set_nesting level; its
 * destructor undoes only a level it entered. When either limit is reached the run stops, with one
 * stderr line per outermost set.
 */
#include "script/command_set_guard.h"

#include <cstdio>
#include <string>

#include "formats/printable_text.h"

namespace {

thread_local set_budget executed_sets;

}  // namespace

set_nesting::set_nesting(set_budget& budget, std::string_view name) : budget_(budget), name_(name) {
    // Nesting 0 means a new outermost set: a fresh command budget and a report still owed.
    if (budget_.nesting == 0) budget_ = {0, MAX_COMMANDS_PER_OUTER_SET, false};
    if (budget_.nesting >= MAX_COMMAND_SET_NESTING || budget_.commands_left <= 0) {
        report();
        return;
    }
    ++budget_.nesting;
    entered_ = true;
}

set_nesting::~set_nesting() {
    if (entered_) --budget_.nesting;
}

bool set_nesting::take_command() {
    if (budget_.commands_left <= 0) {
        report();
        return false;
    }
    --budget_.commands_left;
    return true;
}

// One line per outermost set.
void set_nesting::report() {
    if (budget_.reported) return;
    budget_.reported = true;
    std::fprintf(stderr, "Command set %.80s cut short: sets nested too deep or too many commands\n",
                 std::string(name_).c_str());
}

bool run_guarded_set(std::string_view name, const command_list& commands,
                     void (*run)(const kvl_command_base&)) {
    set_nesting level(executed_sets, name);
    if (!level.entered()) return false;
    for (const auto& command : commands) {
        // Checked before the null test, so an empty entry in the list also uses up one command.
        if (!level.take_command()) return false;
        if (command) run(*command);
    }
    return true;
}

void exec_command_plain(const kvl_command_base& command) {
    command.exec();
}

void report_stopped_set(std::string_view name, const std::exception_ptr& failure) {
    std::string reason;
    // A non-standard exception or a null pointer leaves the reason empty, printed as "failed" or
    // left out.
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        reason = printable_text(e.what(), 200);
    } catch (...) {
    }
    const std::string set = printable_text(name);
    if (const std::string place = failed_command_place(); !place.empty())
        std::fprintf(stderr, "%s: %s; the command set %s stops there\n", place.c_str(),
                     reason.empty() ? "failed" : reason.c_str(), set.c_str());
    else
        std::fprintf(stderr, "Command set %s stopped%s%s\n", set.c_str(), reason.empty() ? "" : ": ",
                     reason.c_str());
}
