#pragma once
// What a controller's opening always carries, whatever its program and data: the programs and their
// landing sites, the languages, the texts of the interface and the asterism tables, the base
// orientation and the closing refresh. An opening without one of them is no controller's, or a
// controller's cut short: it must not take the display machine. Nor must one whose parts are there but
// cannot run a show: a program without the initial landing site it names among the sites, a language
// without its name, interface texts without the language names that the menus show.
#include <bitset>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formats/programs.h"
#include "gfx/languages.h"
#include "net/state_archive.h"

struct opening_parts {
    std::bitset<ARCHIVE_TAG_LAST_SNAPSHOT + 1> records;  // snapshot records met, by tag
    std::bitset<ARCHIVE_TAG_LAST_SNAPSHOT + 1> filled;   // ... with one entry at least
    std::set<int> commands;                              // the ids of the command records met
    // What the show would run on, as the records met leave it.
    std::vector<kvl_program> programs;
    std::set<std::string> sites;  // the keys of the landing sites
    std::vector<language> languages;
    std::set<std::string> texts;  // the keys of the interface texts, of every record and command
    std::optional<int> program;   // chosen by a mode command
};

// The records of one archive of the opening, read whole from `archive`, noted.
void note_opening_archive(opening_parts& parts, const archive_reading& reading, const kvl_archive& archive);
// The parts the opening still lacks, for the log ("the programs record with a program, the refresh
// command 92"); "" when it holds them all.
std::string missing_opening_parts(const opening_parts& parts);
