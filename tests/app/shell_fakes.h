#pragma once
// What start-up and the window runs are seen to do, recorded in order; the test binaries of tests/app
// and tests/app/gl each hold one recorder (shell_fakes_impl.h).
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "platform/window.h"

struct shell_recorder {
    std::mutex lock;
    std::vector<std::string> calls;
};

extern shell_recorder shell;

void record(const std::string& call);
std::vector<std::string> recorded_calls();
// Forgets the calls and puts every setting of the fakes back.
void reset_shell_recorder();
// The calls with each run of one call kept once.
std::vector<std::string> milestones(const std::vector<std::string>& calls);

inline void PrintTo(const window_rect& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
