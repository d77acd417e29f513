#pragma once
// Counting in the text a test read back (a log, a file), for "named once" checks.
#include <cstddef>
#include <string>

// How many times `part` starts in `text`, overlaps counted.
inline size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
