#include "fuzz_input.h"
#include "gfx/ui_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    unicode_string_table table;
    read_string_table_file(table, open_scratch_file(data, size, "rt").get(), "en");
    return 0;
}
