#include "script/command.h"

#include <cstdio>
#include <exception>
#include <string_view>
#include <type_traits>

#include "platform/main_thread_wake.h"
#include "platform/task_queue.h"
#include "platform/timer.h"
#include "script/command_handlers.h"
#include "script/command_limits.h"
#include "script/command_records.h"
#include "script/command_text.h"
#include "script/next_state.h"
#include "script/selection.h"

namespace {

// A media item is shown or played: no selection can change.
template <class T>
constexpr bool refreshes_selection = !std::is_same_v<T, media_file_info>;

template <class T>
void record_at(record_timing timing, record_timing now, int id, const T& value) {
    if constexpr (recorded_value<T>)
        if (timing == now) send_command_record(id, value);
}

// A command may start what the input timer or the main loop steps (a flight, an animation, a frame
// to draw or send): both look again.
void wake_steppers() {
    wake_resting_timers();
    if (!is_main_thread()) wake_main_thread();
}

thread_local const command_source* running_source = nullptr;

// Set for the handler's run only: a handler may issue commands of its own, which have theirs.
struct running_source_scope {
    const command_source* outer;
    explicit running_source_scope(const command_source* source) : outer(running_source) {
        running_source = source;
    }
    ~running_source_scope() { running_source = outer; }
    running_source_scope(const running_source_scope&) = delete;
    running_source_scope& operator=(const running_source_scope&) = delete;
};

std::string place_of(const command_source& source) {
    return source.file + ":" + std::to_string(source.line) + ": " + source.text;
}

// The command of a file whose handler threw, with what it threw.
struct failed_command {
    std::exception_ptr exception;
    std::string place;
};
thread_local failed_command last_failure;

// Called in a catch block. A command of a file that runs others is named only when none of them was.
void note_failure(const command_source* source) {
    const std::exception_ptr now = std::current_exception();
    if (!source || last_failure.exception == now) return;
    last_failure = {now, place_of(*source)};
}

// The handler run with its command's place known to it, and to whoever catches what it throws.
template <class F>
void run_handler(const command_source* source, const F& handler) {
    const running_source_scope running(source);
    try {
        handler();
    } catch (...) {
        note_failure(source);
        throw;
    }
}

// One line, once for a command of a file; a command issued otherwise says it each time.
template <class T>
bool refused(int id, const T& value, const command_source* source) {
    std::string problem = command_value_problem(id, value);
    if (problem.empty()) problem = command_state_problem(id, value);
    if (problem.empty()) return false;
    if (!source) {
        std::fprintf(stderr, "%s: %s; refused, nothing changed\n", command_text(id, value).c_str(),
                     problem.c_str());
    } else if (!source->refused.exchange(true)) {
        std::fprintf(stderr, "%s: %s; refused, nothing changed\n", place_of(*source).c_str(),
                     problem.c_str());
    }
    return true;
}

// The three steps: the handler, the record (before it for the few that say so), the selection
// refresh.
template <class T>
void execute(int id, const T& value, const command_source* source = nullptr) {
    if (refused(id, value, source)) return;
    const record_timing timing = record_timing_of(id, value);
    record_at(timing, record_timing::before_handler, id, value);
    if (const command_handler<T> handler = find_command_handler<T>(id))
        run_handler(source, [&] { handler(value); });
    record_at(timing, record_timing::after_handler, id, value);
    if constexpr (refreshes_selection<T>) update_selection_flags();
    wake_steppers();
}

}  // namespace

const command_source* running_command_source() {
    return running_source;
}

void report_running_command_problem(std::string_view what) {
    const std::string place = running_source ? place_of(*running_source) + ": " : std::string();
    std::fprintf(stderr, "%s%.*s\n", place.c_str(), int(what.size()), what.data());
}

std::string failed_command_place() {
    const std::exception_ptr now = std::current_exception();
    return now && last_failure.exception == now ? last_failure.place : std::string();
}

// The no-parameter refresh command runs the selection refresh itself, so this type does not.
void kvl_command_no_param::exec() const {
    const record_timing timing = no_param_record_timing(id);
    if (timing == record_timing::before_handler) add_archive();
    if (const auto handler = find_no_param_handler(id)) run_handler(source.get(), handler);
    if (timing == record_timing::after_handler) add_archive();
    wake_steppers();
}

kvl_state_object kvl_command_no_param::calc_next_state(const kvl_state_object& state) const {
    return next_state_no_param(id, state);
}

void kvl_command_no_param::add_archive() const {
    send_no_param_command(id);
}

template <class T>
void kvl_command<T>::exec() const {
    execute(id, value, source.get());
}

template <class T>
kvl_state_object kvl_command<T>::calc_next_state(const kvl_state_object& state) const {
    if (!command_value_problem(id, value).empty()) return state;
    return next_state(id, value, state);
}

template <class T>
void kvl_command<T>::add_archive() const requires recorded_value<T> {
    // clang 14 instantiates this body for every explicit instantiation, whatever the constraint says.
    if constexpr (recorded_value<T>) send_command_record(id, value);
}

template <class T>
void exec_command(int id, const T& value) {
    execute(id, value);
}

void exec_guarded(const kvl_command_base& command) noexcept {
    try {
        command.exec();
    } catch (const std::exception& e) {
        if (const std::string place = failed_command_place(); !place.empty())
            std::fprintf(stderr, "%s: %s; the command was dropped\n", place.c_str(), e.what());
        else
            std::fprintf(stderr, "A command failed and was dropped: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "A command failed and was dropped\n");
    }
}

#define KVL_COMMAND_TYPE(T)                                                                                  \
    template struct kvl_command<T>;                                                                          \
    template void exec_command<T>(int, const T&);
KVL_COMMAND_TYPE(std::string)
KVL_COMMAND_TYPE(std::vector<std::string>)
KVL_COMMAND_TYPE(std::vector<kvl_prm_pair>)
KVL_COMMAND_TYPE(char)
KVL_COMMAND_TYPE(std::vector<char>)
KVL_COMMAND_TYPE(int)
KVL_COMMAND_TYPE(int64_t)
KVL_COMMAND_TYPE(float)
KVL_COMMAND_TYPE(double)
KVL_COMMAND_TYPE(vector2<float>)
KVL_COMMAND_TYPE(vector2<double>)
KVL_COMMAND_TYPE(vector3<float>)
KVL_COMMAND_TYPE(vector3<double>)
KVL_COMMAND_TYPE(quaternion<double>)
KVL_COMMAND_TYPE(mode_option)
KVL_COMMAND_TYPE(kvl_time_prm)
KVL_COMMAND_TYPE(kvl_date_prm)
KVL_COMMAND_TYPE(media_file_info)
#undef KVL_COMMAND_TYPE
