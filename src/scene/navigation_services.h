#pragma once
// What the navigation needs of the solar-system bodies, which sit above the scene model: bound at
// start-up in app/joints.cpp; a null entry does nothing.
struct navigation_services {
    // Planetarium view: the azimuth and altitude of the view set to the view target's, as seen from
    // the landing site.
    void (*face_view_target)() = nullptr;
};
extern navigation_services navigation_calls;
