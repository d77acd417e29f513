#pragma once
// Command objects: an id and a typed value. Executing one runs the handler of its id, writes its
// record for the display machines on a networked controller, and refreshes the selection flags.
// Sequences ask a command, without executing it, for the view state it would leave.
//
// Commands are never changed after construction; sets, sequences and menus share them through
// std::shared_ptr. They execute on the thread that issues them and take no lock but the send queue's
// while a record is appended.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/command_types.h"
#include "script/state_object.h"

// Where a command file wrote a command: the line that refuses it when it runs names the place.
struct command_source {
    std::string file;
    int line = 0;
    std::string text;                     // the command as written, printable
    mutable std::atomic<bool> refused{};  // its refusal was reported: once is enough
};

struct kvl_command_base {
    virtual ~kvl_command_base() = default;
    virtual void exec() const = 0;
    // The state with this command applied; never changes anything else and never fails.
    virtual kvl_state_object calc_next_state(const kvl_state_object& state) const = 0;
    // Set by the reader of a command file before the command is shared; null for the others.
    std::shared_ptr<const command_source> source;
};

struct kvl_command_no_param final : kvl_command_base {
    int id = 0;

    explicit kvl_command_no_param(int command_id) : id(command_id) {}
    void exec() const override;
    kvl_state_object calc_next_state(const kvl_state_object& state) const override;
    // The record, on a networked controller only.
    void add_archive() const;
};

// The commands of a set, a step or a menu item, in the order they run.
using command_list = std::vector<std::shared_ptr<const kvl_command_base>>;

template <class T>
struct kvl_command final : kvl_command_base {
    int id = 0;
    T value{};

    kvl_command(int command_id, T command_value) : id(command_id), value(std::move(command_value)) {}
    void exec() const override;
    kvl_state_object calc_next_state(const kvl_state_object& state) const override;
    // The record, on a networked controller only.
    void add_archive() const requires recorded_value<T>;
};

// Runs the command exactly as kvl_command<T>{id, value}.exec() would. kvl_command and exec_command
// exist for the value types of command_kind. A value the command cannot take (command_limits.h) is
// refused with one line on stderr, and nothing runs, is recorded or changes.
template <class T>
void exec_command(int id, const T& value);

// The place of the command whose handler is running on this thread, for a handler that names a
// problem of its own after the command is taken; null outside a handler and for a command no file
// wrote.
const command_source* running_command_source();
// A line about the command whose handler runs now on this thread, led by the file, line and text of
// that command when a file wrote it ("file:line: text: what"), else `what` alone.
void report_running_command_problem(std::string_view what);
// Inside a catch block: "file:line: text" of the command of a file whose handler threw the exception
// being handled (the innermost one, when a file's command runs others); "" when none did.
std::string failed_command_place();

// Commands issued outside a command set (listener, timer, menu item, key) run through here: an
// exception is reported on stderr and goes no further, and the issuer carries on.
void exec_guarded(const kvl_command_base& command) noexcept;
