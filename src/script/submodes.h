#pragma once
// Sub-modes say what the input timer does with the gamepad and keys (navigation, menus, a sequence,
// an image, the video, the chart, the pointer, blackout). The machine that is operated keeps a stack
// of the sub-modes it came from, so that leaving one returns to the one before; display machines
// only follow the sub-mode commands.
#include <deque>

// The sub-modes to return to, last at the back. Used from the main and the timer thread: change and
// read it through the functions below.
std::deque<int> submode_stack_copy();
void clear_submode_stack();

// Enters sub-mode `value` and remembers the current one; nothing at all for a value the check
// rejects. A display machine enters at once, without the check and the stack.
void enter_submode(int value);
// Int COMMAND_ENTER_SUBMODE ("EnterSubMode"): the sub-mode stored through the check, then its entry action,
// which runs even when the value was not stored. This is the engine's part: ui registers in its place
// the handler that also starts the menus (ui/submode_effects.h).
void enter_submode_command(const int& value);
// What entering and leaving a sub-mode start and end in this folder: the menus' fade-in, the pointer,
// the sequence, the screen fades.
void run_submode_entry_action(int submode);
void run_submode_exit_action(int submode);
// "LeaveSubMode" (22): back to the sub-mode on top of the stack, or to 0 when the stack is empty.
// Nothing on a display machine.
void leave_sub_mode();
// The top menu fades in from 0 over the settings' fading time (COMMAND_SET_MENU_FADE, then the local rate).
void start_menu_fade_in();
// Int COMMAND_RETURN_TO_SUBMODE: the sub-mode stored through the check, then the exit action of the one left,
// which runs even when the value was not stored. The engine's part, as for entering.
void return_to_submode_command(const int& value);
// The sub-mode stored through the check; returns the one it had before.
int switch_submode(int value);
