#include "script/animations.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "platform/main_thread_wake.h"
#include "script/exec_calls.h"
#include "script/platform_calls.h"
#include "script/redraw.h"

namespace {

struct animation_registry {
    // Shared so that a pass can run an animation with the lock released.
    std::map<int, std::shared_ptr<animation_base>> entries;
    int next_id = 0;
    std::optional<int64_t> previous_ticks;
    // Ids removed while a pass runs: erasing them then would pull the entry from under the loop.
    bool stepping = false;
    std::set<int> removed_in_pass;
};

animation_registry registry;

float seconds_between(int64_t earlier, int64_t later) {
    return float((later - earlier) / 10) * 1e-6f;
}

// The next animation after id `last` that this pass has not removed, or none.
std::pair<int, std::shared_ptr<animation_base>> next_in_pass(int last) {
    const std::lock_guard lock(animation_lock());
    auto it = registry.entries.upper_bound(last);
    while (it != registry.entries.end() && registry.removed_in_pass.count(it->first)) ++it;
    if (it == registry.entries.end()) return {last, nullptr};
    return *it;
}

// Advances every animation in id order, those registered meanwhile included; the ids that finished.
// The registry lock is not held while an animation runs: its commands take the scene lock, and a
// thread holding that may register an animation.
std::vector<int> proceed_all(float dt, bool& changed) {
    std::vector<int> done;
    for (auto [id, animation] = next_in_pass(-1); animation; std::tie(id, animation) = next_in_pass(id)) {
        if (!animation->proceed(dt)) {
            done.push_back(id);
            changed = true;
        } else if (!animation->finished) {
            changed = true;
        }
    }
    return done;
}

void start_screen_fade(int direction) {
    auto* fade = new animation_screen_fade;
    fade->init(SCREEN_FADE_SECONDS, direction);
    add_animation(fade);
}

}  // namespace

bool animation_base::proceed(const float& dt) {
    if (finished) return true;
    if (elapsed + dt >= duration) {
        elapsed = duration;
        finished = true;
        finish();
        return false;
    }
    elapsed += dt;
    update();
    return true;
}

void animation_screen_fade::init(float fade_duration, int fade_direction) {
    duration = fade_duration;
    elapsed = 0;
    finished = false;
    direction = fade_direction;
}

void animation_screen_fade::update() {
    const float t = elapsed / duration;
    exec_float_command(COMMAND_SET_SCREEN_FADE, direction == 1 ? t : 1 - t);
}

void animation_screen_fade::finish() {
    exec_float_command(COMMAND_SET_SCREEN_FADE, direction == 1 ? 1.0f : 0.0f);
}

std::recursive_mutex& animation_lock() {
    static std::recursive_mutex lock;
    return lock;
}

int add_animation(animation_base* animation) {
    const std::lock_guard lock(animation_lock());
    const int id = registry.next_id++;
    registry.entries[id].reset(animation);
    wake_main_thread();
    return id;
}

bool animations_running() {
    const std::lock_guard lock(animation_lock());
    return !registry.entries.empty();
}

void remove_animation(int id) {
    const std::lock_guard lock(animation_lock());
    if (registry.stepping) {
        if (registry.entries.count(id)) registry.removed_in_pass.insert(id);
        return;
    }
    registry.entries.erase(id);
}

bool finish_animation(int id) {
    std::shared_ptr<animation_base> animation;
    {
        const std::lock_guard lock(animation_lock());
        const auto found = registry.entries.find(id);
        if (found == registry.entries.end() || registry.removed_in_pass.count(id)) return false;
        if (found->second->finished) return false;
        // Out of the registry before finish() runs: the step it starts may remove this id again.
        animation = std::move(found->second);
        registry.entries.erase(found);
    }
    animation->elapsed = animation->duration;
    animation->finished = true;
    animation->finish();
    return true;
}

void step_animations() {
    const int64_t ticks = platform_calls.now_100ns();
    const std::lock_guard sequence(sequence_lock());
    float dt = 0;
    {
        const std::lock_guard lock(animation_lock());
        if (registry.stepping) return;  // a finish() that stepped again: the outer pass goes on
        // An idle loop waits long between passes: a new animation starts the clock afresh.
        if (registry.entries.empty()) {
            registry.previous_ticks.reset();
            return;
        }
        if (!registry.previous_ticks) {
            registry.previous_ticks = ticks;
            return;
        }
        dt = seconds_between(*registry.previous_ticks, ticks);
        registry.previous_ticks = ticks;
        registry.stepping = true;
    }
    bool changed = false;
    std::vector<int> done = proceed_all(dt, changed);
    {
        const std::lock_guard lock(animation_lock());
        registry.stepping = false;
        done.insert(done.end(), registry.removed_in_pass.begin(), registry.removed_in_pass.end());
        registry.removed_in_pass.clear();
    }
    if (changed && current_machine_role() != machine_role::display_machine) request_redraw();
    for (const int id : done) remove_animation(id);
}

void start_fade_out() {
    start_screen_fade(0);
}

void start_fade_in() {
    start_screen_fade(1);
}

void clear_animations() {
    const std::lock_guard lock(animation_lock());
    registry.entries.clear();
    registry.removed_in_pass.clear();
    registry.previous_ticks.reset();
}
