#pragma once
// Command-definition files: blocks of command lines under "DefCommandSet[name(, MENU_BAR|PRESET)]"
// and "DefSequence[name...]" headers, stored in the command-set and sequence tables. Body lines are
// "Name[LANG,...](arguments)"; in a sequence, "Pause(seconds)", "Transition(seconds)" and
// "OutputFrames(first, last)" close a step, and an "AtExit:" line starts the commands run when the
// sequence is left. "//" outside double quotes starts a comment. A command whose parentheses span
// several lines is one command. A line that does not convert, or that holds a NUL byte, is named,
// dropped, and reading goes on.
//
// There is one reader: its state is global and changed under command_tables_lock(), which a file's
// read holds throughout. Call the readers without that lock held: the block labels (KeyString) are
// set by commands once the lock is released.
#include <cstdio>
#include <string>
#include <string_view>

#include "formats/programs.h"
#include "script/command_set.h"

// A saved state begins with a comment line that starts so ("...  (Ver. 1.7.4)  ---") and the mark
// line, and ends with the end line, by which a whole file is told from one cut short between two
// lines. All are comments, so builds that do not know them read such a file as before, and a state
// saved before them (an empty second line) is read as before too.
inline constexpr std::string_view STATE_FILE_FIRST_LINE = "//---  Kovalu Command Definition File";
inline constexpr std::string_view STATE_FILE_MARK_LINE = "//---  Whole when it ends with its end line  ---";
inline constexpr std::string_view STATE_FILE_END_LINE = "//---  End of Kovalu Command Definition File  ---";

enum def_block_kind_value { DEF_BLOCK_NONE = 0, DEF_BLOCK_COMMAND_SET = 1, DEF_BLOCK_SEQUENCE = 2 };

// The reader's state while a file is read.
extern int def_block_kind;
extern std::string def_block_name;
extern std::string def_key_string;    // the last KeyString of the open block
extern kvl_command_set def_commands;  // collected for the open set or the next step
extern kvl_sequence def_sequence;     // the sequence being built
extern bool def_at_exit;              // the open sequence's AtExit line was read

// False when the file does not open or is refused (not a regular file, or larger than
// TEXT_FILE's limit), or for a slot outside the two; the tables are then unchanged.
bool read_command_def_file(const std::string& path, int slot);
// The number of command sets and sequences stored. Each line that cannot be used is named on stderr
// with `path` and its number and what was expected (command_limits.h, line_problems.h); every
// command read carries its place (command_source), for the line that refuses it when it runs.
int parse_command_def_file(FILE* file, int slot, std::string_view path = {});
// Every command-definition file of the program into slot 1, in list order; slot 1 is not emptied
// first, so a block of an earlier program stays until it is redefined. A file that does not open, is
// refused or defines nothing gets one line on stderr.
void load_command_set_files(const kvl_program& program);
// Slot 0 emptied, the file read into it and "STATE" run, from slot 1 when the file has none or does
// not open (or is refused). Named, with nothing of it kept or run, so that the view stays as it was:
// a file cut short (it ends inside a line or inside a command); a file that begins as a saved state
// (STATE_FILE_FIRST_LINE) but lacks STATE_FILE_END_LINE; one whose STATE would enter a loop
// of sets (itself or a set it reaches run again).
void load_state_file(const std::string& path);

// "DefCommandSet[...]" 1 or "DefSequence[...]" 2 (exact keywords) and the text between the square
// brackets; std::invalid_argument for anything else.
int parse_block_header(std::string_view line, std::string& name);
// "Name[LANG,...](arguments)": the name, the language list ("" without one) and the arguments;
// std::invalid_argument for a line without parentheses.
void split_def_line(std::string_view line, std::string& name, std::string& languages, std::string& arguments);
// The commands collected for the next step are let go (the step that took them keeps them).
void clear_pending_step_commands();
