#pragma once
// What the head-up read-outs ask of the shell and the display above them: the frame statistics, the
// window's client size and whether frames are being recorded. Bound at start-up (app/joints.cpp).
struct hud_services {
    // Mean render time and mean gap between frames, milliseconds, over the filled ring slots.
    void (*frame_times)(float& render_ms, float& gap_ms) = nullptr;
    void (*window_size)(int& width, int& height) = nullptr;
    // While a frame sequence is recorded the information window is left out.
    bool (*recording)() = nullptr;
};
extern hud_services hud_calls;
