/*
 * Each accessor returns its own function-local static recursive mutex, built on first use with the
 * thread-safe initialisation C++ gives such statics, so all callers of one accessor share one
 * lock.
 */
#include "formats/locks.h"

std::recursive_mutex& scene_lock() {
    static std::recursive_mutex lock;
    return lock;
}

std::recursive_mutex& font_lock() {
    static std::recursive_mutex lock;
    return lock;
}

std::recursive_mutex& sequence_lock() {
    static std::recursive_mutex lock;
    return lock;
}

std::recursive_mutex& send_queue_lock() {
    static std::recursive_mutex lock;
    return lock;
}

std::recursive_mutex& command_tables_lock() {
    static std::recursive_mutex lock;
    return lock;
}
