/*
 * Loads the input as a program definition from the scratch slot in English, then empties the
 * program list for the next run.
 */
#include "formats/programs.h"
#include "fuzz_input.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_scratch_file("input.def", data, size);
    std::string why;
    load_program_definition(scratch_slot(), "input.def", "en", why);
    replace_program_list({});
    return 0;
}
