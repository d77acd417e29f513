#include "solar/zoom_mode.h"

#include <atomic>

#include "core/current_time.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "scene/zoom_magnification.h"

namespace {

// Set by the zoom mode's command on any thread, taken by the frame's update on the main thread; atomic.
std::atomic<bool> zoom_changed{false};

}  // namespace

void apply_zoom_mode() {
    zoom_changed.store(true);
    set_pending_jd(current_jd());
}

double satellite_distance_factor(int frame) {
    const bool space = get_mode(MODE_MAIN) == MODE_MAIN_SPACE;
    return frame == ORBIT_MOON && space ? double(current_zoom_factor(2)) : 1.0;
}

bool take_zoom_change() {
    if (!zoom_changed.exchange(false)) return false;
    for (auto& [s, key] : satellites.items) s.distance_scale = satellite_distance_factor(s.frame_type);
    return true;
}
