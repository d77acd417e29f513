#pragma once
// libpng and libjpeg report an error by calling a handler that must not return. Ours jump back to a
// recovery point armed here, so that a damaged file becomes a failed call instead of a process end.
#include <csetjmp>

struct recovery_point {
    std::jmp_buf jump;
};

// Runs `calls` (library calls only: the jump skips destructors, so nothing in them may own one);
// false when a handler jumped back.
template <typename Calls>
bool run_recoverable(recovery_point& point, Calls&& calls) {
    if (setjmp(point.jump)) return false;
    calls();
    return true;
}

[[noreturn]] inline void recover(recovery_point& point) {
    std::longjmp(point.jump, 1);
}
