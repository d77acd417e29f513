#pragma once
// What a controller's opening always carries, whatever its program and data: the programs and their
// landing sites, the languages, the texts of the interface and the asterism tables, the base
// orientation and the closing refresh. An opening without one of them is no controller's, or a
// controller's cut short: it must not take the display machine. Nor must one whose parts are there but
// cannot run a show: a program without the initial landing site it names among the sites, a language
// without its name, interface texts without the language names that the menus show. It is judged on
// the tables as its records leave them, a later record of a kind in place of an earlier one.
#include <string>

#include "net/staged_tables.h"

// The parts the opening whose archives left `tables` still lacks, for the log ("the programs record
// with a program, the refresh command 92"); "" when it holds them all.
std::string missing_opening_parts(const staged_tables& tables);
