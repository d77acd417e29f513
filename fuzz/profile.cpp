/*
 * Parses the input bytes straight from memory as a profile, then reads every entry of every
 * section back, once as a string with an empty default and once as an integer with default 0.
 */
#include <string_view>

#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const profile_file file = parse_profile({reinterpret_cast<const char*>(data), size});
    for (const auto& section : file.sections)
        for (const auto& entry : section.entries) {
            profile_get_string(file, section.name, entry.key, "", 260);
            profile_get_int(file, section.name, entry.key, 0);
        }
    return 0;
}
