#pragma once
// Start-up is timed from outside, as a user's launch: with KOVALU_STOP_AFTER_FIRST_FRAME set, the
// process stops itself (SIGSTOP) once its first frame is on screen, so that the caller reads its
// clocks at that moment and nothing after it is counted (bench_startup).
inline constexpr const char* STOP_AFTER_FIRST_FRAME_VARIABLE = "KOVALU_STOP_AFTER_FIRST_FRAME";

void stop_after_first_frame_if_asked();
