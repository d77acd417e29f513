#pragma once
// The program entry: start-up in a fixed order, the window routine of the machine's role, and the
// shutdown in a fixed order.
#include "app/command_line.h"

struct thread_pool_work;

// The name of the lock that keeps one running copy.
constexpr char instance_lock_name[] = "KovaluMutexObject";

// The window routine's result: 0, or 1 when no settings file was found or the window could not be
// made.
int kovalu_main(int argc, const char* const* argv);

// Everything before the window: FreeType, system facts, directories, settings, display layout, the
// single-instance check, title, gamepad defaults, languages, programs, priority, work objects. False
// when another copy runs or no settings file was found: nothing else then happens, not even the
// shutdown. `exit_code` is then the process's: 0, or 1 without settings.
bool start_up(const kvl_command_line_params& params, int& exit_code);
bool start_up(const kvl_command_line_params& params);
// The stand-alone or the network window routine; returns when its loop quits. 1 at once, with a line
// saying where it looked, when the data directory is not there.
int run_window_routine();
// False, with that line, when the data directory of the settings is not there or its name is no
// UTF-8 text.
bool data_directory_present();
// Releases what start-up and the window made, in order; then the input timer has been joined.
void shut_down();

// True for the first running copy. A later copy asks the first to restore and raise its window and
// gets false.
bool check_single_instance();
// What the first copy does when asked.
void raise_main_window();

extern thread_pool_work* sky_work;
extern thread_pool_work* galaxy_work;
void create_sky_work();
void create_galaxy_work();
