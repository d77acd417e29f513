#pragma once
// Snapshot records of the sky guides: places (tag 11), asterisms (12) and asterism collections (13),
// with the rules of table_snapshots.h. Keys go out in byte order, so every machine writes the same
// bytes for the same tables.
#include "net/snapshot_io.h"

bool write_places_record(kvl_archive& record);
bool write_asterisms_record(kvl_archive& record);
bool write_asterism_collections_record(kvl_archive& record);

// Every place replaced.
record_apply read_places_record(kvl_archive& archive);
// Merged: each asterism read replaces its namesake, the others stay.
record_apply read_asterisms_record(kvl_archive& archive);
record_apply read_asterism_collections_record(kvl_archive& archive);

void archive_asterism_collections();

// Controller: the place snapshot queued for the display machines.
void archive_places();
// Controller: the whole asterism map queued for the display machines.
void archive_asterisms();
