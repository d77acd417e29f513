#pragma once
// This test binary started again as a new process with one more variable in its environment: how a
// test stands up a second copy of the program. A forked child of the test process would run code
// before its exec, and could hang in a lock (the allocator's) that another thread held at the fork.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// The child's process id, or -1. `arguments` follow the program's name.
inline pid_t start_second_copy(const std::string& variable, const std::string& value,
                               std::vector<std::string> arguments = {}) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
    entries.push_back(variable + "=" + value);
    std::vector<char*> environment;
    for (std::string& entry : entries) environment.push_back(entry.data());
    environment.push_back(nullptr);
    arguments.insert(arguments.begin(), "/proc/self/exe");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    return posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environment.data()) == 0 ? child : -1;
}

// The child's exit code; -1 when it died of a signal, -2 when it had not ended within `limit`, when it
// is killed so that a hang in the child shows as this failure and not as the whole test timing out.
inline int wait_for_exit(pid_t child, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ended == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
