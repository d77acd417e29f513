#pragma once
// What the head-up read-outs ask of the shell and of the catalogues: the frame statistics, the
// window's client size, whether a display machine still waits for its controller, and the counts
// of the version read-out. Bound at start-up (app/joints.cpp); a null entry answers 0 or false.
struct kvl_draw_struct;

struct hud_services {
    // Mean render time and mean gap between frames, milliseconds, over the filled ring slots.
    void (*frame_times)(float& render_ms, float& gap_ms) = nullptr;
    void (*window_size)(int& width, int& height) = nullptr;
    // A display machine (network mode, not the controller) not yet connected.
    bool (*waiting_for_controller)() = nullptr;
    int (*minor_planet_count)() = nullptr;
    int (*star_count)() = nullptr;
    int (*nearby_galaxy_count)() = nullptr;
    int (*distant_galaxy_count)() = nullptr;
    // While a frame sequence is recorded the information window is left out.
    bool (*recording)() = nullptr;
    // The information window of the view (drawn first in the head-up pass).
    void (*info_window)(const kvl_draw_struct& draw) = nullptr;
};
extern hud_services hud_calls;
