#include "formats/key_value_groups.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    key_value_groups groups;
    read_key_value_groups(open_scratch_file(data, size, "rt").get(), groups);
    return 0;
}
