/*
 * Loads the input as a trajectory, calls resample_trajectory with 100, then requires finite
 * coordinates at both ends, the middle and one day past the end.
 */
#include "solar/ppi_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvl_trajectory trajectory;
    if (!load_ppi_file(write_scratch_file("input.ppi", data, size), trajectory)) return 0;
    resample_trajectory(trajectory, 100);
    const double first = trajectory.first_time, last = trajectory.last_time;
    // last + 1 lies outside the loaded span, so the lookup past the end is covered too.
    for (double jd : {first, 0.5 * (first + last), last, last + 1}) {
        const vector3<double> p = interp_trajectory_point(trajectory, jd);
        for (double c : {p.x, p.y, p.z}) require_finite(c, "a trajectory point");
    }
    return 0;
}
