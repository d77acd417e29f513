/*
 * Each lock is a function-local static, constructed exactly once on the first call, even when
 * threads race to it.
 */
#include "app/locks.h"

std::recursive_mutex& scene_lock() {
    static std::recursive_mutex lock;
    return lock;
}

std::recursive_mutex& font_lock() {
    static std::recursive_mutex lock;
    return lock;
}
