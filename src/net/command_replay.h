#pragma once
// The display machine's side of a command record: the command rebuilt from its kind, id and value
// and run as if it had been issued here.
#include "net/snapshot_io.h"

// The sizes of the tables that the modes TARGET and VIEW_TARGET (objects), PROGRAM and LANGUAGE
// index, as they will stand when a record is applied; -1 where a record before it may change a size
// by an amount not known from its bytes (any index is then taken, and the mode check bounds it as it
// is applied).
struct table_bounds {
    int objects = -1;
    int programs = -1;
    int languages = -1;
};
// The sizes of this moment.
table_bounds current_table_bounds();
// After a command record of `id`: an object table that such a command may enlarge is unbounded.
void note_command_bounds(table_bounds& bounds, int id);

// Reads the kind, the id and the value of one command record (the archive starts just after its
// tag); the step runs the command inside the command guard: a command that fails is reported and
// the next record runs. A record cut short throws archive_underflow; record_refused names a kind
// that no record carries (its size is unknown, so nothing after it can be read), an id that no
// command of its kind has here, a mode outside the modes or their values (an index outside the
// table of `bounds` among them), and a value the command refuses (command_limits.h).
record_apply archive_read_command(kvl_archive& archive, const table_bounds& bounds = current_table_bounds());
