/*
 * Reads S-star records until the reader returns zero or less. Each record flagged ok is moved to
 * three dates, and each position it gets must be finite.
 */
#include "deepsky/s_stars.h"
#include "fuzz_input.h"

// An accepted star has finite positions along its orbit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rt");
    S_star star;
    bool ok = false;
    while (read_s_star_record(file.get(), star, ok) > 0) {
        if (!ok) continue;
        const orbit_elements& o = star.orbit;
        // The third date is fixed, so even a record with a wild epoch is also evaluated at one
        // date that does not depend on it.
        for (double jd : {o.epoch, o.epoch + 1000, 2451545.0}) {
            s_star_update_position(star, jd);
            const vector3<double>& p = star.orbit.position;
            require_finite(p.x + p.y + p.z, "an S star position");
        }
    }
    return 0;
}
