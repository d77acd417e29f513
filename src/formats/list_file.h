#pragma once
// Name lists ("languages.dat", "programs.dat"): one name per line, taken as written but for its
// line end; a line that begins with "%" is a comment.
#include <optional>
#include <string>
#include <vector>

#include "formats/file_open.h"

// The names in file order, empty lines included; nothing when the file does not open or is refused,
// with `failure` as open_named_file leaves it.
std::optional<std::vector<std::string>> read_name_list(const std::string& path, open_failure& failure);
