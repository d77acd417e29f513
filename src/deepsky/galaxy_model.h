#pragma once
// A procedural model of our galaxy: a thin disc modulated by a face-on emission map, a thick disc, a
// de Vaucouleurs bulge and a dust disc modulated by a face-on dust map, inside a flattened
// ellipsoid. Gives the starlight and dust transmittance along a ray and the dust depth between two
// points. Coordinates are galactic parsecs with the centre at the origin and the Sun at (-8000, 0, 0).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/vector.h"
#include "formats/paths.h"

struct thread_pool_work;

constexpr int GALAXY_MAP_SIZE = 512;
constexpr int BULGE_TABLE_SIZE = 3000;
constexpr int DUST_TABLE_SIZE = 501;

extern std::vector<uint8_t> galaxy_emission_map;  // 512 x 512, empty until loaded
extern std::vector<uint8_t> galaxy_dust_map;
extern std::vector<vector3<float>> galaxy_star_lists[4];  // scene frame, parsecs
extern float bulge_profile_table[BULGE_TABLE_SIZE];
extern float dust_transmittance_table[DUST_TABLE_SIZE][3];

float bulge_normalisation();
void init_bulge_profile_table();
void init_dust_transmittance_tables();
// Bulge table entry at bulge radius q, clamped to the last entry.
int bulge_table_index(double q);

// Map pixel (column, row) of a model point; on the map when both are in 0..512 (512 excluded).
vector2<double> galaxy_map_position(double x, double y);
// Emission and dust factors at a model point: from the maps, or 0.3 and 0.004 off them.
void galaxy_map_factors(double x, double y, float& emission, float& dust);

// Reads the maps and the four star lists; any short read, corrupt count or failed open leaves them
// all empty and answers false.
bool read_galaxy_model(FILE* file);

struct galaxy_ray_result {
    float emission[3] = {0, 0, 0};
    float transmittance[3] = {1, 1, 1};
    float tau = 0;
};
// Marches from `observer` (model frame) along unit galactic direction `d` with base step `step`;
// `dust_scale` thins the dust (the infrared picture of the data tools), 1 everywhere in the program.
galaxy_ray_result march_galaxy_ray(const vector3<float>& observer, const vector3<float>& d, float step,
                                   float dust_scale = 1);

// Dust optical depth from a to b in the model frame, stopping after it passes tau_max.
float integrate_dust_depth(const vector3<float>& a, const vector3<float>& b, float tau_max);
// The same between two scene-frame positions (parsecs).
float calc_galactic_optical_depth(const vector3<float>& from, const vector3<float>& to, float tau_max);

// The sky samples of one fork-join: galactic unit directions in, emission and transmittance out.
struct galaxy_march_job {
    const vector3<float>* directions = nullptr;
    float* emission = nullptr;       // 3 per sample
    float* transmittance = nullptr;  // 3 per sample
    vector3<float> observer;
    float step = 40;
};
void galaxy_raymarch_range(const galaxy_march_job& job, int first, int end);
// Runs samples 0..n-1 in `slices` slices (clamped to 1..128) on `work`, or one after another on
// the caller when there is no work object; the result is the same either way.
void galaxy_raymarch_threadpool(const galaxy_march_job& job, int n, int slices, thread_pool_work* work);
// The galaxy ray march as thread-pool work, and its context.
void galaxy_work_callback(void* context);
void* galaxy_work_context();
void load_our_galaxy_model(const directory_slot& data);
void init_halo_particle_sets();
