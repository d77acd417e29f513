#pragma once
// Name lists ("languages.dat", "programs.dat"): one name per line, taken as written but for its
// line end; a line that begins with "%" is a comment.
#include <optional>
#include <string>
#include <vector>

// The names in file order, empty lines included; nothing when the file does not open.
std::optional<std::vector<std::string>> read_name_list(const std::string& path);
