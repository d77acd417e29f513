#pragma once
// The machine's shared state as one archive, written at exit when the environment variable
// KOVALU_STATE_ARCHIVE names a file: the snapshot records of every table and the modes, switches,
// time and camera as command records, written alike on every role. This machine's own index and
// media paths are left out, so a controller and its display machines in step write the same bytes.
#include "formats/archive.h"

constexpr const char* STATE_ARCHIVE_VARIABLE = "KOVALU_STATE_ARCHIVE";

kvl_archive state_archive();
// What a display machine that joins late needs to show what the others show: the state archive's
// records with the media list, the landing site and the subtitle windows among them, then the refresh
// command.
kvl_archive opening_archive();
// The landing site, the subtitle windows, then the modes, switches, time, camera and view values as
// command records: what a display machine holds from an earlier controller, or from before a
// restart, and that a program start need not set again. Without the display mode, a start leaves
// each display machine in the one its own settings chose.
kvl_archive view_state_archive(bool with_display_mode = true);
// Once per process; nothing without the variable.
void write_state_archive_if_asked();
