#pragma once
// A set that runs itself through ExecCommandSet, directly or through others, is stopped only by the
// nesting guard (command_set_guard.h), after its commands ran many times over. Here such a loop is
// found before anything runs, from the tables as they are, slot 0 first as ExecCommandSet looks.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/command.h"

struct set_loop {
    // The sets as running `name` enters them, from the first of the loop to it again at the end.
    std::vector<std::string> sets;
    // The ExecCommandSet that closes the loop; null when no file wrote it.
    std::shared_ptr<const command_source> closing;
};

// The first loop running the set `name` would enter; nothing when it enters none.
std::optional<set_loop> find_set_loop(std::string_view name);
// "A, B, A (file:line: ExecCommandSet(A))", printable.
std::string describe_set_loop(const set_loop& loop);
