#include "net/state_archive.h"
#include "formats/settings.h"

// The bytes as an archive a display machine received: read through as an opening's archive is, then
// decoded record by record with the commands it would run, and nothing queued in turn.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    global_settings.network.network_mode = true;
    global_settings.network.controller = false;
    kvl_archive archive = archive_from_bytes(data, size);
    unreadable_archive_part(archive);
    decode_state_archive(archive);
    return 0;
}
