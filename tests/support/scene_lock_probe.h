#pragma once
// Whether a change made on another thread waits for the scene lock: while this thread holds the lock
// the change must not show, and once the lock is released it must. A change that skips the lock shows
// early as soon as its thread gets to run; one that takes it can never fail here.
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "formats/locks.h"

struct lock_probe_result {
    bool seen_while_held = false;
    bool seen_after_release = false;
};

inline lock_probe_result probe_scene_lock(const std::function<void()>& change,
                                          const std::function<bool()>& changed) {
    lock_probe_result result;
    std::unique_lock held(scene_lock());
    std::thread writer(change);
    // Time for the writer to reach the lock; too little only lets a faulty change pass.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    result.seen_while_held = changed();
    held.unlock();
    writer.join();
    result.seen_after_release = changed();
    return result;
}
