#pragma once
// How far a sequence transition has come: it accelerates for a seconds, cruises, and decelerates for
// the last d seconds of its duration T; the progress runs from 0 at t = 0 to 1 at t = T.

struct transition_profile {
    double acceleration = 0;  // seconds
    double deceleration = 0;
    double duration = 0;
    double peak_speed = 0;  // per second
};

// Acceleration and deceleration shrink in proportion when they do not fit into the duration. A time
// that is negative or not finite counts as 0, so that the progress stays a number.
transition_profile make_transition_profile(double acceleration, double deceleration, double duration);
// The progress at time t, 0 to 1; 1 from the end on, and for a duration that is not positive.
double transition_progress(const transition_profile& profile, double t);
