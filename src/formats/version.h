#pragma once
// The product name, its version and the title line that the splash window and the about box show.
#include <string>

constexpr char product_name[] = "Kovalu";
constexpr char version_number[] = "1.7.4";

// "Kovalu  Ver.1.7.4" once formatted at start-up; empty before.
extern std::string version_title;
void format_version_title();
