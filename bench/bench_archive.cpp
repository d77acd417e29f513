/*
 * Times the state-archive record stream in three ways: building 100,000 mixed command records,
 * decoding them as a display machine with no handlers installed, and appending one record to the
 * send queue under its lock. mixed_stream builds every stream through write_mixed_record.
 * report_stream turns the iteration count into records and bytes per second. The decode and append
 * benchmarks change global network settings or the role before their loops and set them back
 * afterwards.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "formats/send_queue.h"
#include "net/state_archive.h"
#include "record_bench_support.h"
#include "script/command_handlers.h"
#include "script/command_records.h"

namespace {

constexpr int STREAM_RECORDS = 100000;

// A mixed stream as a show produces it: mode options, time, orientations, redraws, switch arrays and
// selection keys. Handlers are left out, so the decode measures the reading and the engine alone.
void write_mixed_record(kvl_archive& stream, int i) {
    // i % 8 cycles through eight record kinds, so the 100,000 records hold 12,500 of each kind.
    switch (i % 8) {
    case 0:
        build_command_record(stream, COMMAND_SET_MODE, mode_option{ZOOM, i % 6});
        break;
    case 1:
        build_command_record(stream, COMMAND_SET_TIME, 2460371.25 + i);
        break;
    case 2:
        build_command_record(stream, COMMAND_SET_ORIENTATION, quaternion<double>{1, 0, 0, 0});
        break;
    case 3:
        build_no_param_record(stream, COMMAND_FRAME);
        break;
    case 4:
        // Twelve bytes, each holding i truncated to a char.
        build_command_record(stream, COMMAND_SET_SWITCH_BITS, std::vector<char>(12, char(i)));
        break;
    case 5:
        build_command_record(stream, COMMAND_ADD_SELECTION, std::string("HIP_") + std::to_string(i));
        break;
    case 6:
        build_command_record(stream, COMMAND_SET_SPEED_FACTOR, 1.5f);
        break;
    default:
        build_command_record(stream, COMMAND_SET_FLOATING_POSITION, vector3<double>{1, 2, 3});
        break;
    }
}

kvl_archive mixed_stream() {
    kvl_archive stream;
    for (int i = 0; i < STREAM_RECORDS; ++i) write_mixed_record(stream, i);
    return stream;
}

void report_stream(benchmark::State& state, size_t stream_bytes) {
    state.SetItemsProcessed(state.iterations() * STREAM_RECORDS);
    state.SetBytesProcessed(state.iterations() * int64_t(stream_bytes));
}

void BM_encode_mixed_stream(benchmark::State& state) {
    size_t size = 0;
    for (auto _ : state) {
        // The stream is rebuilt from empty on every iteration, so the timing covers building the
        // whole archive.
        const kvl_archive stream = mixed_stream();
        size = stream.bytes.size();
        benchmark::DoNotOptimize(size);
    }
    // Every iteration builds the same deterministic stream, so the size from the last iteration
    // holds for all of them.
    report_stream(state, size);
}
BENCHMARK(BM_encode_mixed_stream)->Unit(benchmark::kMillisecond);

void BM_decode_mixed_stream(benchmark::State& state) {
    // The handler tables are saved and emptied so decoding runs no handler code, then restored
    // after the loop.
    const command_handler_tables saved = command_handlers;
    command_handlers = {};
    global_settings.network.network_mode = true;  // a display machine
    global_settings.network.controller = false;
    const kvl_archive stream = mixed_stream();
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass decodes a fresh copy, made while timing is paused, so the cost of copying
        // stays out of the figures.
        kvl_archive received = stream;
        state.ResumeTiming();
        decode_state_archive(received);
    }
    set_bench_role(false);
    command_handlers = saved;
    report_stream(state, stream.bytes.size());
}
BENCHMARK(BM_decode_mixed_stream)->Unit(benchmark::kMillisecond);

// One 12-byte record appended under the send-queue lock, by one thread and by two at once.
void BM_append_under_lock(benchmark::State& state) {
    // Only thread 0 sets the role and empties the queue, so the queue starts and ends empty
    // whether one or two threads run.
    if (state.thread_index() == 0) {
        set_bench_role(true);
        take_send_queue();
    }
    kvl_archive record;
    build_command_record(record, COMMAND_SET_TIME, 2460371.25);
    for (auto _ : state) append_to_send_queue(record);
    if (state.thread_index() == 0) {
        take_send_queue();
        set_bench_role(false);
    }
    state.SetItemsProcessed(state.iterations());
}
// A fixed million iterations per thread. Real time is used because with two threads the contention
// for the lock is what is being measured.
BENCHMARK(BM_append_under_lock)->Threads(1)->Threads(2)->Iterations(1000000)->UseRealTime();

}  // namespace
