#include "formats/selection_files.h"
#include "fuzz_input.h"
#include "script/selection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    read_selection_file(open_scratch_file(data, size, "rt").get());
    clear_selection();
    return 0;
}
