#pragma once
// The star catalogue read into the star records (core/star_records.h): the main binary catalogue, the
// text list of further exoplanet hosts and the
// list of host catalogue numbers. Loaded once on the main thread at start-up; afterwards only the
// per-frame fields (the draw lists) and the name fields (the name rebuild) change.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/star_records.h"
#include "core/vector.h"

extern std::set<int32_t> exoplanet_hosts;

// The length of one record of the main catalogue.
constexpr int HIP_RECORD_SIZE = 45;
// The catalogue number whose parallax is not used: it is placed at a fixed distance.
constexpr int32_t FIXED_DISTANCE_HIP = 89341;
constexpr double FIXED_DISTANCE_PC = 920;

// NOT_A_STAR: a record that no star can be (a damaged file), as against one the limits leave out.
enum star_read_result {
    STAR_ACCEPTED = 0,
    STAR_REJECTED = 1,
    STAR_END = 2,
    STAR_NOT_A_STAR = 3,
    STAR_DAMAGED = 4
};

// No star is brighter than these: in absolute magnitude the brightest known come near -10, and seen
// from here Sirius, at -1.46, is the brightest.
constexpr float BRIGHTEST_STAR_MAGNITUDE = -15;
constexpr float BRIGHTEST_STAR_APPARENT_MAGNITUDE = -2;

// One 45-byte record; a short last record ends the file. NOT_A_STAR for a value that is not a
// number, a position off the sky (right ascension outside 0..360, declination outside -90..90) or a
// star brighter than the magnitudes above.
// With `damage` given, a STAR_DAMAGED record says there which field is out of its range.
int read_star_record_binary(FILE* file, kvl_star& star, std::string* damage = nullptr);
// One "KEY : ra, dec, dist, B-V, T, V, multiple" record. One with a value that is no number read
// whole or out of its range (a position off the sky, a distance of 0 or less, a star too bright or
// too far to show) is REJECTED and named through drop_key_data_record with its key.
int read_star_record_text(FILE* file, kvl_star& star);
// The host list's numbers; 0 when the file does not open.
int load_exoplanet_hosts(const std::string& path);

// What one read of the main catalogue found.
struct hip_read {
    int records = 0;           // whole records
    int stars = 0;             // taken into the list
    int not_stars = 0;         // records no star can be (STAR_NOT_A_STAR)
    int first_not_star = -1;   // the record number of the first
    size_t cut_bytes = 0;      // after the last whole record
    int damaged = 0;           // records with a field out of its range (STAR_DAMAGED)
    std::string first_damage;  // which record and field, the first
    int out_of_order = 0;      // records whose catalogue number does not follow the one before
    std::string first_out_of_order;
};
hip_read load_hip_stars(FILE* file);
// One line on stderr for each fault of a damaged catalogue (empty, cut short, records that no star can
// be, nothing left to show); nothing for a sound one.
void report_hip_read(const std::string& path, const hip_read& read);
void load_text_stars(FILE* file);
void load_exoplanet_host_list(const std::string& path);
