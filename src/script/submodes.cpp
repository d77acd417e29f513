/*
 * Keeps the stack of sub-modes to return to behind its own mutex and splits each change into two
 * halves. enter_submode and leave_sub_mode decide what to push or pop, then issue
 * COMMAND_ENTER_SUBMODE or COMMAND_RETURN_TO_SUBMODE through exec_command. The command handlers
 * store the mode and run the entry or exit action. Only a machine that is not a display machine
 * touches the stack.
 */
#include "script/submodes.h"
#include "script/mode_check.h"

#include <algorithm>
#include <mutex>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "script/animations.h"
#include "script/command.h"
#include "script/sequences.h"
#include "script/value_commands.h"
#include "script/view_params.h"

namespace {

std::deque<int> submode_stack;
std::mutex submode_stack_lock;

void push_submode(int value) {
    const std::lock_guard lock(submode_stack_lock);
    submode_stack.push_back(value);
}

// False when the stack is empty.
bool pop_submode(int& value) {
    const std::lock_guard lock(submode_stack_lock);
    if (submode_stack.empty()) return false;
    value = submode_stack.back();
    submode_stack.pop_back();
    return true;
}

}  // namespace

void run_submode_entry_action(int submode) {
    switch (submode) {
    case SUBMODE_MENU:
        start_menu_fade_in();
        break;
    case SUBMODE_POINTER:
        // The pointer goes back to the origin at the configuration's screen_z.
        set_pointer_position(0, 0, global_settings.configuration.screen_z);
        break;
    case SUBMODE_BLACKOUT:
        start_fade_out();
        break;
    default:
        break;
    }
}

void run_submode_exit_action(int submode) {
    switch (submode) {
    case SUBMODE_SEQUENCE:
        // Leaving the sequence sub-mode stops the running sequence.
        stop_sequence();
        break;
    case SUBMODE_VIDEO:
    // Video and blackout share one exit action: the screen fades back in.
    case SUBMODE_BLACKOUT:
        start_fade_in();
        break;
    default:
        break;
    }
}

void start_menu_fade_in() {
    // The fade value is first set to 0 through the command, then the local rate is set under
    // scene_lock. The floor of 1e-4 keeps a zero duration from dividing by zero: duration 0 gives
    // rate 10000, and 0.5 gives 2.
    exec_command(COMMAND_SET_MENU_FADE, 0.0f);
    const std::lock_guard lock(scene_lock());
    menu_fade_rate = 1 / std::max(1e-4f, global_settings.menu.fading_duration);
}

std::deque<int> submode_stack_copy() {
    const std::lock_guard lock(submode_stack_lock);
    // Returns a copy made under the lock, so callers can read it without holding the lock.
    return submode_stack;
}

void clear_submode_stack() {
    const std::lock_guard lock(submode_stack_lock);
    submode_stack.clear();
}

void enter_submode(int value) {
    // For a value the check rejects, nothing is pushed and no command is sent.
    if (current_machine_role() != machine_role::display_machine) {
        if (!check_mode_value(MODE_SUBMODE, value)) return;
        // The current sub-mode is pushed before the command changes it. Example: entering 3 from 0
        // leaves the stack as [0] and the mode as 3.
        push_submode(get_mode(MODE_SUBMODE));
    }
    exec_command(COMMAND_ENTER_SUBMODE, value);
}

void enter_submode_command(const int& value) {
    set_mode_if_valid(MODE_SUBMODE, value);
    run_submode_entry_action(value);
}

void leave_sub_mode() {
    if (current_machine_role() == machine_role::display_machine) return;
    int previous = SUBMODE_NORMAL;
    // On an empty stack, previous stays SUBMODE_NORMAL. The command is sent only when something
    // was popped or the mode is not normal, so leaving normal with an empty stack does nothing.
    if (pop_submode(previous) || get_mode(MODE_SUBMODE) != SUBMODE_NORMAL)
        exec_command(COMMAND_RETURN_TO_SUBMODE, previous);
}

int switch_submode(int value) {
    // The mode is read before the set, so the result is the sub-mode left even when the set is
    // rejected.
    const int left = get_mode(MODE_SUBMODE);
    set_mode_if_valid(MODE_SUBMODE, value);
    return left;
}

void return_to_submode_command(const int& value) {
    run_submode_exit_action(switch_submode(value));
}
