#pragma once
// Landing sites: the location record, the list that the program's JSON location files fill, and the
// built-in default site. The list is changed and read under the scene lock.
//
// A location file: { "<any>": [ { "Key": "...", "Pos": [lon, lat], "EllipsoidalHeight": m,
// "TimeDelta": h, "Labels": ["en:Text", "Plain"], "SkylineDay": [file, height, azimuth],
// "SkylineNight": [...], "SkylineAreaRadius": km }, ... ], ... }
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/vector_map.h"

struct location {
    float longitude = 0;  // degrees, east positive
    float latitude = 0;
    float ellipsoidal_height = 0;  // metres above the reference ellipsoid
    float time_delta = 0;          // hours east of UT
    bool has_time_delta = false;
    std::string label_key;  // "LOCATION_LABEL_" + the key
    std::string day_skyline;
    std::string night_skyline;
    float day_skyline_height = 10;  // degrees
    float night_skyline_height = 10;
    float day_skyline_azimuth = 0;  // degrees
    float night_skyline_azimuth = 0;
    float skyline_area_radius = 0;  // radians on the unit sphere
};

inline constexpr const char* DEFAULT_LOCATION_KEY = "Kovalu";
inline constexpr const char* LOCATION_LABEL_PREFIX = "LOCATION_LABEL_";
inline constexpr float EARTH_RADIUS_FOR_SKYLINE_KM = 6378.1f;

// Tokyo Station at the ellipsoid, nine hours ahead of UT: the site when no file gives one.
location default_location();

extern vector_map<location, std::string> location_list;

struct parsed_location {
    std::string key;
    location site;
    std::string label_text;
    int line = 0;  // of the site's "{"
};

// The location objects of a JSON text, in file order; nothing when the text is not a JSON object.
// A site without a "Key" text or a "Pos" of two numbers in range (a number beyond a double included)
// is left out, and so is a group that is no list; an optional member of the wrong type or out of its
// range is read as if absent and its site kept. A text with a byte that is no UTF-8 costs what holds
// it: a skyline's file name is read as absent, a key or "Labels" text leaves its site out, a
// member's name leaves the member unread and a group's name the group. A member given twice in one
// object (a group, a site's "Key" or any other) is read as the file gives it first, and a site with the
// key of a site before it is left out. Each is described in `named` when given (a byte that is no
// UTF-8 with its line and its byte in the line, a name given again with its line), and the rest is read.
std::optional<std::vector<parsed_location>> parse_locations(std::string_view text, const std::string& lang_id,
                                                            std::vector<std::string>* named = nullptr);

// The next location file that parses empties the list first: a program's files add up, and a program
// whose files cannot be read keeps the sites it had.
void start_location_files();
// Appends the file's sites and sets their label texts as UI strings; the default site when the list
// is still empty after it. A site with the key of a site an earlier file of the program gave is left
// out. The sites, groups and values left out are named on stderr with the file. An unreadable or
// malformed file changes nothing.
void load_location_file(const std::string& path, const std::string& lang_id);

int location_count();
// The default location (and key) for an index outside the list.
location location_at(int index);
std::string location_key_at(int index);
