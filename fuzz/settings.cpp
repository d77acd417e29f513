#include "formats/settings_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    read_settings(write_scratch_file("kovalu.ini", data, size));
    return 0;
}
