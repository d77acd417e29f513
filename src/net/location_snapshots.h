#pragma once
// The snapshot record of the landing sites (tag 14), with the rules of table_snapshots.h: each
// skyline's two numbers travel, so that the display machines place skylines as the controller does.
#include "net/snapshot_io.h"
#include "net/staged_tables.h"
#include "scene/locations.h"

bool write_locations_record(kvl_archive& record);
// The list replaced, then the landing site reset to the program's default. The sites' keys staged.
record_apply read_locations_record(kvl_archive& archive, staged_tables& staged);
void archive_location_list();
