#pragma once
// What a controller's opening always carries, whatever its program and data: the programs and their
// landing sites, the languages, the texts of the interface and the asterism tables, the base
// orientation and the closing refresh. An opening without one of them is no controller's, or a
// controller's cut short: it must not take the display machine.
#include <bitset>
#include <set>
#include <string>

#include "net/state_archive.h"

struct opening_parts {
    std::bitset<ARCHIVE_TAG_LAST_SNAPSHOT + 1> records;  // snapshot records met, by tag
    std::bitset<ARCHIVE_TAG_LAST_SNAPSHOT + 1> filled;   // ... with one entry at least
    std::set<int> commands;                              // the ids of the command records met
};

// The records of one archive of the opening, read whole, noted.
void note_opening_archive(opening_parts& parts, const archive_reading& reading);
// The parts the opening still lacks, for the log ("the programs record with a program, the refresh
// command 92"); "" when it holds them all.
std::string missing_opening_parts(const opening_parts& parts);
