#pragma once
// The seams bound at start-up checked whole: every entry of every table that app/joints.cpp binds.
#include <cstddef>
#include <string>
#include <vector>

// A table the check reads: its name as declared, and its bytes (function pointers only).
struct seam_table_view {
    std::string name;
    void* table = nullptr;
    size_t size = 0;
};

// Every table the check covers, in the order it reports them.
std::vector<seam_table_view> checked_seam_tables();
// "table entry N" for each entry left null, in table order.
std::vector<std::string> unbound_seam_entries();
// The unbound entries named on stderr; true when there are none.
bool report_unbound_seams();
