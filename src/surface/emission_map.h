#pragma once
// The second-order scattering table ("emmap.dat"): the light scattered twice, per unit path length,
// for each radius shell of the Earth's air and each solar zenith angle, and its integral along a ray.
#include <string>
#include <vector>

#include "core/vector.h"

struct emmap_table {
    int n = 0, m = 0;  // shells, angle columns
    double r_min = 0, r_max = 0, H_e = 0, N_e = 0, chi_max = 0;
    std::vector<double> axis;       // n radii
    std::vector<vector3<float>> S;  // n x m, row by radius
    bool loaded = false;
};

extern emmap_table emission_map;

inline constexpr size_t EMMAP_HEADER_BYTES = 48;

// Reads a table; false (and the table left unloaded) for a missing, short, long or inconsistent file
// or a cell that is no light (outside 0 to 1), with what is wrong in `fault` when given (why it does
// not open, for one that does not).
bool read_emmap(const std::string& path, emmap_table& out, std::string* fault = nullptr);
// Writes one in the same layout (the data tool and test fixtures).
bool write_emmap(const std::string& path, const emmap_table& table);
// The second-order light along the ray from pos (table units, from the centre) toward unit dir, the
// Sun toward unit sun; zero when the table is not loaded.
vector3<float> calc_emmap_scattering(const vector3<double>& pos, const vector3<double>& dir,
                                     const vector3<double>& sun);
vector3<float> calc_emmap_scattering(const emmap_table& table, const vector3<double>& pos,
                                     const vector3<double>& dir, const vector3<double>& sun);
// The 500-entry arc cosine lookup the table walk uses.
double acos_lookup(double x);
void free_emission_map();
void load_emmap(const std::string& path);
