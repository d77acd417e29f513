/*
 * fps_counter keeps a ring of rate and interval slots written by record(); mean_interval()
 * averages the written ones. frame_timing_line and append_frame_timing_log turn the render and gap
 * means into one log line. With one slot per counter the mean is the last interval.
 */
#include "gfx/frame_stats.h"

#include <cstdio>

fps_counter frame_gap_stats;
fps_counter render_time_stats;
bool timing_log_first_write = true;

void fps_counter::record(uint32_t milliseconds) {
    const float d = float(milliseconds);
    // A zero interval would divide by zero, so the rate is set directly.
    rate[index] = milliseconds == 0 ? 10000.0f : 1000.0f / d;
    interval[index] = d;
    if (index + 1 < int(rate.size())) {
        ++index;
    } else {
        index = 0;
        filled = true;
    }
}

float fps_counter::mean_interval() const {
    const int count = filled ? int(interval.size()) : index;
    if (count == 0) return 0;
    float sum = 0;
    for (int i = 0; i < count; ++i) sum += interval[i];
    return sum / float(count);
}

std::string frame_timing_line(const fps_counter& render, const fps_counter& gap) {
    const float a = render.mean_interval();
    const float b = gap.mean_interval();
    const float c = a + b;
    // When both means are 0 the period is 0 and the rate prints as inf.
    const float d = float(1000.0 / double(c));
    char line[128];
    std::snprintf(line, sizeof line, "%e  %e  %e  %e\n", a, b, c, d);
    return line;
}

void append_frame_timing_log(const fps_counter& render, const fps_counter& gap) {
    FILE* file = std::fopen(timing_log_name, timing_log_first_write ? "w" : "a");
    if (!file) return;
    // Cleared only after a successful open, so a failed first open still truncates at the next
    // attempt.
    timing_log_first_write = false;
    std::fputs(frame_timing_line(render, gap).c_str(), file);
    std::fclose(file);
}
