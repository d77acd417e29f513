#pragma once
// Spacecraft definition files: key/value groups whose "default" group names the spacecraft's key,
// model, scale, trajectory, origin and model offset, and one group per language (its LANG_ID) with
// KEY and NAME. Keys are compared without regard to case; the last entry of a key wins.
#include <string>
#include <utility>
#include <vector>

#include "core/vector.h"
#include "formats/key_value_groups.h"

enum spacecraft_origin : int { ORIGIN_BARYCENTRE = 0, ORIGIN_SUN = 1, ORIGIN_EARTH = 2 };

struct spacecraft_definition {
    std::string key;
    std::string model_file;
    std::string trajectory_file;
    bool scale_given = false;
    float scale = 1;
    int origin = ORIGIN_BARYCENTRE;
    bool offset_given = false;  // three comma-separated numbers, each of which parses
    vector3<float> offset{};
    // A SCALE or OFFSET given that is none: its line and what is wrong, for the reader to name.
    std::vector<std::pair<int, std::string>> problems;
};

// The value of the last entry of `key`, a trailing CR removed; empty when there is none.
std::string last_value(const std::vector<key_value>& lines, const char* key);

// The default group's entries read; false when KEY, MODEL or TRAJECTORY is missing or empty.
bool parse_spacecraft_definition(const std::vector<key_value>& lines, spacecraft_definition& definition);
