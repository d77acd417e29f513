#include "display/media_items.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = write_scratch_file("input.med", data, size);
    std::string menu_title;
    const media_file_info item = parse_media_file_info(path, "en", menu_title);
    // The item must be one the wire can carry: a defined type byte and its paths.
    if (item.type != MEDIA_TYPE_NONE && (item.type < 0 || item.type > MEDIA_AUDIO)) __builtin_trap();
    if (!item.file_paths.empty() && item.file_path != item.file_paths.back()) __builtin_trap();
    return 0;
}
