#pragma once
// Named places on the planets and satellites: the global table from body key to the body's places,
// filled by place files and the place commands. Changed under the scene lock, which every view's
// drawing holds while it reads the table.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "formats/color_table.h"

struct PlaceItem {
    float lon = 0;  // degrees, body frame
    float lat = 0;
    float r1 = 0.1f;   // feature radius in body radii: when the label shows
    float r2 = 0.01f;  // kept and archived, never drawn
    int type = 0;      // the file's place type it was read with
    char align = 'R';  // 'L': the label ends at the place
    float size = 1;
    RGBAf color{1, 1, 1, 1};
    bool display = true;
};

// The style a place file gives the places that follow its TYPE record.
struct PlaceType {
    float size = 1, r1 = 0.1f, r2 = 0.01f;
    RGBAf color{1, 1, 1, 1};
};

struct Places {
    std::map<std::string, PlaceItem> items;  // by place key, byte order

    // Throws std::out_of_range for a key it does not hold.
    const PlaceItem& get_place(const std::string& key) const;
};

// A TYPE index beyond this is a bad record: the file would otherwise make the list that long.
constexpr int MAX_PLACE_TYPE = 1023;

// Null when the body has no places. The caller holds the scene lock while it uses the result.
Places* find_places_of_object(const std::string& key);
// A copy of the whole table, as the snapshot for the display machines takes it.
std::map<std::string, Places> place_table_copy();
// The table replaced, as a display machine takes a received snapshot.
void replace_place_table(std::map<std::string, Places> table);
void clear_places();
// The table itself, for the readers and commands; the caller holds the scene lock.
std::map<std::string, Places>& places_under_lock();

// Place files: "OBJECT : body", "TYPE : index, size, r1, r2, #colour", "KEY : lon, lat, type, align".
// A bad record (too few values, a number that does not convert, an unknown or out-of-range type, a
// colour that does not parse) ends the reading; the places before it stay.
void parse_places(FILE* file);
// "LoadPlaceFile": the place file of that name in the data directory read into the table. False when
// the name would leave the directory and nothing was tried; a file that does not open only gets a line.
// Both lines name the command's file and line first when a command of a file loads it.
bool load_place_file(const std::string& name);

// The list commands SetPlace, SetAllPlaces and RemovePlaces.
void cmd_set_place(const std::vector<std::string>& items);
void cmd_set_all_places(const std::vector<std::string>& items);
void cmd_remove_places(const std::vector<std::string>& items);
