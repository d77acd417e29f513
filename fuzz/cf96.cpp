/*
 * Reads the fuzz input as a binary CF96 ephemeris and, if that succeeds, checks each body's
 * position and velocity are finite.
 */
#include "core/cf96_ephemeris.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cf96_ephemeris ephemeris;
    const unique_file file = open_scratch_file(data, size, "rb");
    if (!ephemeris.read(file.get(), stream_bytes_left(file.get()))) return 0;
    for (int i = 0; i < int(ephemeris.bodies.size()); ++i) {
        const CF96_planet& body = ephemeris.bodies[size_t(i)];
        // The middle of the body's blocks: t0 = 100, dt = 8 and 4 blocks give 116.
        const double middle = body.t0 + 0.5 * body.dt * body.block_count;
        const vector3<double> p = ephemeris_body_position(ephemeris, i, middle);
        const vector3<double> v = ephemeris_body_velocity(ephemeris, i, body.t0);
        for (double c : {p.x, p.y, p.z, v.x, v.y, v.z})
            require_finite(c, "an ephemeris position or velocity");
    }
    return 0;
}
