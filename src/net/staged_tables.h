#pragma once
// The tables of a display machine as the records read so far would leave them, before any record is
// applied: what bounds a mode index, and what an opening is judged on. Each record reader fills its
// part from the one reading of its body, and a later record of a kind replaces what an earlier one
// left, as applying them would.
#include <bitset>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formats/programs.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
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

struct staged_tables {
    table_bounds bounds;
    // Each as the last record of its kind leaves it, the interface texts with the commands after it;
    // none before such a record.
    std::optional<std::vector<kvl_program>> programs;
    std::optional<std::set<std::string>> sites;  // the keys of the landing sites
    std::optional<std::vector<language>> languages;
    std::optional<unicode_string_table> texts;
    std::optional<int> program;                   // chosen by a mode command
    std::bitset<SNAPSHOT_LOCATIONS + 1> records;  // the kinds of snapshot record met
    std::set<int> commands;                       // the ids of the command records met
};
