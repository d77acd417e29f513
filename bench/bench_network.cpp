// Controller to display machine on loopback, in two processes: the display machine is a child that
// serves one connection; each time it runs the probe command it answers with its clock, so the
// latency is measured from the command's execution on the controller to its execution there.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/send_queue.h"
#include "formats/server_list.h"
#include "formats/settings.h"
#include "net/display_connections.h"
#include "net/send_pending.h"
#include "net/snapshot_io.h"
#include "net/sync_listener.h"
#include "script/command.h"
#include "script/command_handlers.h"

namespace {

constexpr int PROBE = 57;  // an id no command of the program handles
socket_handle probe_reply = invalid_socket;

int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void answer_probe() {
    const int64_t t = now_ns();
    send_all(probe_reply, &t, sizeof t);
}

void set_role(bool network, bool controller) {
    global_settings.network.network_mode = network;
    global_settings.network.controller = controller;
}

// A display machine in a child process, connected to this process as its controller; ends the
// child when the connection closes.
struct display_child {
    pid_t pid = -1;

    display_child() {
        const socket_handle listener = create_listen_socket(0);
        server_list[0] = {"127.0.0.1", socket_port(listener)};
        server_count = 1;
        set_no_param_handler(PROBE, answer_probe);
        global_settings.network.max_archive_size = 1 << 30;
        pid = fork();
        if (pid == 0) {
            set_role(true, false);
            ipv4_address peer;
            probe_reply = accept_connection(listener, peer);
            set_no_delay(probe_reply);
            serve_sync_connection(probe_reply);
            _exit(0);
        }
        close_socket(listener);
        set_role(true, true);
        connect_to_display_machines();
    }
    ~display_child() {
        close_display_connections();
        waitpid(pid, nullptr, 0);
        set_role(false, false);
    }
    int64_t wait_reply() const {
        int64_t t = 0;
        receive_exactly(display_socket(0), &t, sizeof t);
        return t;
    }
};

void BM_command_latency(benchmark::State& state) {
    const display_child child;
    std::vector<double> latencies_us;
    for (auto _ : state) {
        const int64_t start = now_ns();
        kvl_command_no_param(PROBE).exec();
        send_pending_archives();
        latencies_us.push_back(double(child.wait_reply() - start) / 1000);
    }
    std::sort(latencies_us.begin(), latencies_us.end());
    state.counters["median_us"] = latencies_us[latencies_us.size() / 2];
    state.counters["p99_us"] = latencies_us[latencies_us.size() * 99 / 100];
}
BENCHMARK(BM_command_latency)->Iterations(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// About 4 MB of snapshot records (a UI string table of long texts, as a full state carries), sent,
// decoded and applied; the probe behind them answers once all of it has run.
void BM_full_state_throughput(benchmark::State& state) {
    const display_child child;
    kvl_archive archive;
    constexpr int records = 64;
    for (int r = 0; r < records; ++r) {
        std::vector<std::string> items;
        for (int i = 0; i < 64; ++i)
            items.push_back("KEY_" + std::to_string(i) + ":" + std::string(1000, char('a' + i % 26)));
        archive_write_byte(archive, SNAPSHOT_UI_STRINGS);
        archive_string_vector(archive, items);
    }
    const std::vector<uint8_t> bytes = archive_copy_bytes(archive);
    for (auto _ : state) {
        append_to_send_queue(bytes);
        kvl_command_no_param(PROBE).exec();
        send_pending_archives();
        child.wait_reply();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["archive_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_full_state_throughput)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
