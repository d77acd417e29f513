#include "core/satellite_records.h"
#include "fuzz_input.h"
#include "solar/satellite_file.h"
#include "solar/satellites.h"

// The records as load_satellites reads them, without the scene objects it registers for each; an
// accepted orbit must give finite offsets from its planet.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unique_file file = open_scratch_file(data, size, "rt");
    satellite record;
    while (parse_satellites(record, file.get())) {
        for (double jd : {record.epoch, record.epoch + 1000}) {
            const vector3<double> p = record.relative_position(jd);
            for (double c : {p.x, p.y, p.z}) require_finite(c, "a satellite's offset");
        }
    }
    return 0;
}
