#pragma once
// The display machine's side of a command record: the command rebuilt from its kind, id and value
// and run as if it had been issued here.
#include "net/snapshot_io.h"
#include "net/staged_tables.h"

// The sizes of this moment.
table_bounds current_table_bounds();

// Reads the kind, the id and the value of one command record (the archive starts just after its
// tag); the step runs the command inside the command guard: a command that fails is reported and
// the next record runs. A record cut short throws archive_underflow; record_refused names a kind
// that no record carries (its size is unknown, so nothing after it can be read), an id that no
// command of its kind has here, a mode outside the modes or their values (an index outside the
// table of `staged` among them), and a value the command refuses (command_limits.h). What the command
// changes of the staged tables is staged.
record_apply archive_read_command(kvl_archive& archive, staged_tables& staged);
