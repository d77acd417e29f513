#include <sys/socket.h>

#include <vector>

#include "formats/settings.h"
#include "net/network_flags.h"
#include "net/sync_listener.h"
#include "net/wire_protocol.h"

namespace {

// What a controller sends first: its machine index, an empty archive and the ready message.
const std::vector<uint8_t> opening = [] {
    std::vector<uint8_t> bytes;
    for (const std::vector<uint8_t>& payload :
         {indexed_value_payload(INDEXED_VALUE_MACHINE_INDEX, 0), std::vector<uint8_t>{MESSAGE_ARCHIVE},
          control_payload(CONTROL_READY)}) {
        const uint32_t length = uint32_t(payload.size());
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(length >> shift));
        bytes.insert(bytes.end(), payload.begin(), payload.end());
    }
    return bytes;
}();

}  // namespace

// The bytes as a stream reaching a display machine: read frame by frame, archives assembled, decoded
// and run, until the stream ends or a frame ends the connection. An odd first byte puts a controller's
// opening before the rest, so that the rest is served as the controller's messages; an even one
// leaves the opening itself to the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool opened = data[0] & 1;
    ++data, --size;
    global_settings.network.network_mode = true;
    global_settings.network.controller = false;
    global_settings.network.max_archive_size = 1 << 20;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
    // The buffer of a socket pair holds far more than the fuzzer's inputs.
    const int buffer = 1 << 22;
    setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    if (opened) send_all(ends[0], opening.data(), opening.size());
    send_all(ends[0], data, size);
    shutdown(ends[0], SHUT_WR);
    serve_sync_connection(ends[1]);
    close_socket(ends[0]);
    close_socket(ends[1]);
    clear_network_stop();
    return 0;
}
