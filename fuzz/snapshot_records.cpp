#include "formats/settings.h"
#include "net/state_archive.h"

// One snapshot record as a display machine receives it: the first byte picks the tag (1 to 14), the
// rest is the record's body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    global_settings.network.network_mode = true;
    global_settings.network.controller = false;
    kvl_archive archive;
    archive_write_byte(archive, uint8_t(1 + data[0] % ARCHIVE_TAG_LAST_SNAPSHOT));
    archive_write_bytes(archive, data + 1, size - 1);
    decode_state_archive(archive);
    return 0;
}
