#pragma once
// The snapshot record of the landing sites (tag 14), with the rules of table_snapshots.h: each
// skyline's two numbers travel, so that the display machines place skylines as the controller does.
#include <string>
#include <utility>
#include <vector>

#include "net/snapshot_io.h"
#include "scene/locations.h"

bool write_locations_record(kvl_archive& record);
// The list replaced, then the landing site reset to the program's default.
record_apply read_locations_record(kvl_archive& archive);
// The sites of the record by key, as its reader takes them.
std::vector<std::pair<std::string, location>> read_location_list(kvl_archive& archive);
void archive_location_list();
