#pragma once
// Frame-time statistics: the idle gap between frames and the time spent rendering, each a record of
// one slot overwritten every frame, and their timing log "elap_time.dat".
#include <cstdint>
#include <string>
#include <vector>

struct fps_counter {
    std::vector<float> rate = std::vector<float>(1, 0.0f);      // frames per second of each interval
    std::vector<float> interval = std::vector<float>(1, 0.0f);  // milliseconds
    int index = 0;                                              // the next slot to write
    // Milliseconds: for the gaps the end of the previous frame, for the render times the start of
    // the current one.
    uint32_t tick = 0;
    bool filled = false;  // every slot written at least once

    // A zero interval counts as a rate of 10000.
    void record(uint32_t milliseconds);
    // Over the slots written so far; 0 when none is.
    float mean_interval() const;
};

extern fps_counter frame_gap_stats;
extern fps_counter render_time_stats;

// The first line of a run truncates the log, later ones append.
extern bool timing_log_first_write;
constexpr char timing_log_name[] = "elap_time.dat";

// Mean render time, mean gap, their sum (the frame period) and the rate 1000 / period, each "%e",
// two blanks apart, ending in a newline.
std::string frame_timing_line(const fps_counter& render, const fps_counter& gap);
// The line appended to "elap_time.dat" in the current directory; skipped when it cannot be opened.
void append_frame_timing_log(const fps_counter& render, const fps_counter& gap);
