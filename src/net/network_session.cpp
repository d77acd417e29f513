/*
 * Starts and ends this machine's network part: a controller connects to its display machines,
 * while a display machine listens and serves controllers on a thread of its own. network_shutdown
 * is registered once with atexit. It stops the display watch, then the connections, then the
 * listener, and then writes the state archive.
 */
#include "net/network_session.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "formats/settings.h"
#include "gfx/gl_context_setup.h"
#include "net/display_connections.h"
#include "net/display_watch.h"
#include "net/network_flags.h"
#include "net/send_pending.h"
#include "net/state_dump.h"
#include "net/sync_listener.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

// Listener state, kept between network_init and network_shutdown; the shutdown resets the socket
// and port, but the registration flag stays set.
std::thread listener_thread;
socket_handle listen_socket = invalid_socket;
int listen_port = 0;
bool shutdown_registered = false;

// Only the first network_init registers with atexit, so starting again adds no second shutdown
// call.
void register_shutdown() {
    if (shutdown_registered) return;
    shutdown_registered = true;
    std::atexit(network_shutdown);
}

bool start_listener() {
    listen_socket = create_listen_socket(global_settings.network.port);
    if (listen_socket == invalid_socket) {
        std::fprintf(stderr, "Cannot listen on port %d ([Network] Port): no controller can connect\n",
                     global_settings.network.port);
        return false;
    }
    listen_port = socket_port(listen_socket);
    std::fprintf(stderr, "Display machine listening on port %d\n", listen_port);
    const std::string& hosts = global_settings.network.controller_hosts;
    if (hosts.empty())
        std::fputs("Only a controller on this machine may connect; name others in [Network] ControllerHost\n",
                   stderr);
    // The thread receives the socket by value; closing it stays with network_shutdown, after the
    // join.
    listener_thread =
        std::thread(network_listen_thread, listen_socket, resolve_allowed_peers(hosts), sync_limits{});
    return true;
}

}  // namespace

bool network_init(bool controller) {
    register_shutdown();
    return controller ? connect_to_display_machines() : start_listener();
}

void network_shutdown() {
    stop_display_watch();
    close_display_connections();
    // The stop flag is raised before the sockets are shut down, so a woken listener finds it
    // already set.
    if (listen_socket != invalid_socket || listener_thread.joinable()) {
        request_network_stop();
        shutdown_socket(listen_socket);
        shutdown_served_connection();
        // Skipped when the listener thread itself runs the shutdown, since a thread that joins
        // itself throws; the socket is closed either way.
        if (listener_thread.joinable() && listener_thread.get_id() != std::this_thread::get_id())
            listener_thread.join();
        close_socket(listen_socket);
        listen_socket = invalid_socket;
        listen_port = 0;
    }
    // Nothing is decoded any more: the state is final.
    write_state_archive_if_asked();
}

void signal_network_ready() {
    set_network_ready();
    if (current_machine_role() == machine_role::controller) broadcast_control_message(CONTROL_READY);
}

void exit_all_machines() {
    // The records of this pass go out first: a show whose last pause ends within one slow pass
    // would otherwise close the display machines before its last commands reach them.
    if (current_machine_role() == machine_role::controller) {
        send_pending_archives();
        broadcast_control_message(CONTROL_EXIT);
    }
    request_network_stop();
    request_main_window_close();
}

void request_main_window_close() {
    window_handle window = main_window;
    if (window_exists(window))
        post_message({.window = window, .kind = message_kind::close});
    else
        post_quit_message(0);
}
