#include "app/base_orientation.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    read_base_cfg(open_scratch_file(data, size, "rt").get());
    return 0;
}
