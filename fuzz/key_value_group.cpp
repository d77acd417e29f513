#include "formats/key_value_groups.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<key_value> lines;
    read_key_value_group(open_scratch_file(data, size, "rt").get(), "en", lines);
    return 0;
}
