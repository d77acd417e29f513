#pragma once
// Wavefront material libraries (".mtl").
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/model_mesh.h"

using material_name_map = std::map<std::string, int, std::less<>>;

// Appends the materials of the library `directory` + `name` to `materials` and enters their names
// into `names` (a name given twice names the later material). False, adding nothing, when the file
// cannot be opened. Malformed lines are skipped; their count is added to `malformed_lines`.
bool parse_mtl(std::string_view name, const std::string& directory, std::vector<mtl>& materials,
               material_name_map& names, int& malformed_lines);
