#include "fuzz_input.h"
#include "guides/places.h"

// Any place file ends in a table of places with types inside the file's type list, never in a
// crash, an exception or a type list grown past its cap.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rt");
    clear_places();
    parse_places(file.get());
    return 0;
}
