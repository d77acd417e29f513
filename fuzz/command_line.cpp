#include <stdexcept>

#include "script/command_parser.h"

// The first byte picks the command table's row and whether the line is read in a sequence; the
// rest is the argument text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const command_bind& row = command_table[size_t(data[0] >> 1) % command_table.size()];
    kvl_command_set set;
    try {
        parse_command_line(set, row, {reinterpret_cast<const char*>(data) + 1, size - 1}, data[0] & 1);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
