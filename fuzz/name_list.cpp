#include "formats/list_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    read_name_list(write_scratch_file("programs.dat", data, size));
    return 0;
}
