#include <sys/socket.h>

#include "formats/settings.h"
#include "net/network_flags.h"
#include "net/sync_listener.h"

// The bytes as a controller's stream reaching a display machine: read frame by frame, archives
// assembled, decoded and run, until the stream ends or a frame ends the connection.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    global_settings.network.network_mode = true;
    global_settings.network.controller = false;
    global_settings.network.max_archive_size = 1 << 20;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
    // The buffer of a socket pair holds far more than the fuzzer's inputs.
    const int buffer = 1 << 22;
    setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    send_all(ends[0], data, size);
    shutdown(ends[0], SHUT_WR);
    serve_sync_connection(ends[1]);
    close_socket(ends[0]);
    close_socket(ends[1]);
    clear_network_stop();
    return 0;
}
