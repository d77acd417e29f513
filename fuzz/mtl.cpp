/*
 * Parses the input as a material file; the materials, names and malformed count are not checked.
 * The directory passed ends in a slash.
 */
#include "fuzz_input.h"
#include "gfx/mtl_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_scratch_file("input.mtl", data, size);
    std::vector<mtl> materials;
    material_name_map names;
    int malformed = 0;
    parse_mtl("input.mtl", scratch_directory() + "/", materials, names, malformed);
    return 0;
}
