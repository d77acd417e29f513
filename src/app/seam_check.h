#pragma once
// The seams bound at start-up checked whole: every entry of every table set, those app/joints.cpp
// binds and the animations' clock, which script binds to the platform's clock itself.
#include <string>
#include <vector>

// "table entry N" for each entry left null, in table order.
std::vector<std::string> unbound_seam_entries();
// The unbound entries named on stderr; true when there are none.
bool report_unbound_seams();
