/*
 * Generates the Oort cloud's particles and registers its scene object and label. Radii come from
 * two shells sampled by inverse transform, outer_fraction deciding how many land beyond the inner
 * shell; directions are uniform over the sphere.
 */
#include "solar/oort_cloud.h"

#include <cmath>

#include "core/constants.h"
#include "core/kvl_object.h"
#include "core/random.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "scene/label_objects.h"
#include "script/object_table.h"

std::vector<vector3<float>> oort_particles;

namespace {

constexpr float LABEL_ANGLE = 0.17453292f;  // 10 degrees

// The share of particles beyond r2: with q the ratio of the inner shell's count to the outer's.
float outer_fraction(float r1, float r2, float r3) {
    const float d = r2 / r1;
    const float c = (r2 / r3) * (r2 / r3) * (r2 / r3);
    const float q = (1 - d) * 3 / (c - 1);
    // f = 1 / (q + 1) is then the outer shell's share of all particles.
    return float(1 / (double(q) + 1));
}

}  // namespace

void generate_oort_particles() {
    const float r1 = OORT_RADIUS_INNER, r2 = OORT_RADIUS_OUTER, r3 = OORT_RADIUS_LIMIT;
    const float f = outer_fraction(r1, r2, r3);
    const float outer_cube = std::pow(r3 / r2, -3.0f);
    // Seeding the shared generator also fixes what later callers of rand_uniform receive.
    rand_seed(5);
    oort_particles.clear();
    oort_particles.reserve(OORT_PARTICLE_COUNT);
    for (int i = 0; i < OORT_PARTICLE_COUNT; ++i) {
        const float u1 = float(rand_uniform()), u2 = float(rand_uniform());
        const float u3 = float(rand_uniform()), u4 = float(rand_uniform());
        // u4 above f picks the inner shell, where u3 = 0 gives r1 and u3 = 1 gives r2; otherwise
        // u3 = 0 gives r2 and u3 = 1 gives r2 times r3/r2 = r3.
        const float r =
            f < u4 ? r1 / (1 - u3 * (1 - r1 / r2)) : r2 * std::pow(1 - u3 * (1 - outer_cube), -1.0f / 3);
        const float phi = u1 * 6.2831855f;
        // z uniform on -1 .. 1 with phi uniform on 0 .. 2 pi gives directions uniform over the
        // sphere.
        const float z = 2 * u2 - 1;
        const float s = std::sqrt(1 - z * z);
        oort_particles.push_back({r * s * std::cos(phi), r * s * std::sin(phi), r * z});
    }
}

void init_oort_cloud() {
    // The returned object index becomes the label's owner.
    const int object = register_object(kvl_object(OBJECT_OORT_CLOUD, 0, -0.1f, 0), "LABEL_OORT_CLOUD");
    add_label("LABEL_OORT_CLOUD", object, "NameObject", 1, global_settings.color.object_name_size,
              0.2f * OORT_RADIUS_OUTER, LABEL_ANGLE, false);
}
