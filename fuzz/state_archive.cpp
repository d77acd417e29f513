#include "net/state_archive.h"
#include "formats/settings.h"

// The bytes as an archive a display machine received: read through as an opening's archive is, then
// decoded, applied with the commands it would run when it reads whole, and nothing queued in turn.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    global_settings.network.network_mode = true;
    global_settings.network.controller = false;
    kvl_archive archive = archive_from_bytes(data, size);
    read_state_archive(archive);
    decode_state_archive(archive);
    return 0;
}
