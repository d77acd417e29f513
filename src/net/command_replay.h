#pragma once
// The display machine's side of a command record: the command rebuilt from its kind, id and value
// and run as if it had been issued here.
#include "formats/archive.h"

// Reads the kind, the id and the value of one command record (the archive starts just after its
// tag) and runs the command inside the command guard: a command that fails is reported and the
// next record runs. False for a kind that no record carries: its size is unknown, so the caller
// must stop decoding that archive. A record cut short throws archive_underflow before anything of
// it has run.
bool archive_read_command(kvl_archive& archive);
