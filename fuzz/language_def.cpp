/*
 * Loads the input as a language definition from the scratch slot, then empties the language list
 * before the next run.
 */
#include "fuzz_input.h"
#include "gfx/languages.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_scratch_file("input.lang", data, size);
    std::string why;
    load_language_def(scratch_slot(), "input.lang", why);
    replace_language_list({});
    return 0;
}
