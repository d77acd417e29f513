#include "core/kepler.h"
#include "core/small_body_records.h"
#include "fuzz_input.h"
#include "solar/small_objects.h"

// The records as load_small_objects reads them, without the scene objects it registers for each;
// an accepted orbit must give finite positions.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rt");
    for (key_data record = read_key_data(file.get()); !record.key.empty();
         record = read_key_data(file.get())) {
        small_object body;
        if (!parse_small_object(record, body)) continue;
        const orbit_elements& o = body.orbit;
        require_finite(body.orbit_size, "an orbit size");
        for (double jd : {o.epoch, o.epoch + 1000}) {
            const vector3<double> p = solve_kepler(o.a, o.e, o.M0, o.n, o.epoch, jd);
            for (double c : {p.x, p.y, p.z}) require_finite(c, "a minor body's position");
        }
    }
    return 0;
}
