/*
 * Writes the input as programs.dat in the scratch directory and reads it as a name list; the
 * result is not checked.
 */
#include "formats/list_file.h"
#include "fuzz_input.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = write_scratch_file("programs.dat", data, size);
    open_failure failure;
    read_name_list(path, failure);
    return 0;
}
