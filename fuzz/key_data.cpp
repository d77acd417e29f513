#include "formats/key_data.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rt");
    while (!read_key_data(file.get()).key.empty()) {
    }
    return 0;
}
