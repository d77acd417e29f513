#pragma once
// One running copy per user: a lock file held with flock for the life of the process, and a local
// socket on which the running copy takes requests to raise its window.
#include <functional>
#include <string>
#include <string_view>

enum class instance_check {
    first_instance,    // the lock is ours until the process ends
    another_instance,  // another copy holds it and has been asked to raise its window
};

// The lock named name (for Kovalu "KovaluMutexObject"). The first instance runs on_raise_request on
// its main thread (through the main-thread task queue) whenever a later copy asks; a later copy
// gets another_instance after sending its request. When the lock cannot be made at all the caller
// carries on as the first instance, with a note on stderr.
instance_check check_single_instance(std::string_view name, std::function<void()> on_raise_request);

// Where the lock file of name goes: the user's runtime directory, else /tmp with the user id in its name.
std::string instance_lock_path(std::string_view name);
