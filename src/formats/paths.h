#pragma once
// The seven data directories and the joining of a directory and a file name. Slots are written at
// start-up only (defaults, then the [Directory] settings) and read afterwards from any thread.
#include <string>
#include <string_view>

struct directory_slot {
    std::string drive;      // "D:" or empty; kept from Windows-written paths, not used on Linux
    std::string directory;  // up to and including the last separator; empty or ending in "/" or "\"
};

enum directory_index {
    DIR_DATA = 0,
    DIR_PROGRAMS = 1,
    DIR_LOCALE = 2,
    DIR_TEXTURES = 3,
    DIR_MEDIA = 4,
    DIR_SPACECRAFT = 5,
    DIR_SKYLINE = 6,
    DIRECTORY_COUNT = 7
};

extern directory_slot directories[DIRECTORY_COUNT];
extern std::string program_directory;  // the current directory as the process found it

// Keeps the current directory as the program directory and sets every slot to its default.
void init_default_directories();
// A path without its final separator ("./data") names a directory all the same.
void set_directory(directory_slot& slot, std::string_view path);
// An index outside 0..6 does nothing.
void set_directory_by_index(int index, std::string_view path);
// Slot directory + the file's own directory part + name + extension; the file's drive is dropped
// and its directory always lands below the slot.
std::string make_path(const directory_slot& slot, std::string_view file_name);
struct split_path {
    std::string_view drive, directory, name, extension;
};
// Drive ("X:"), directory up to and including the last separator ("/" or "\"), name up to its
// last ".", extension with its dot; views into `path`.
split_path split_file_path(std::string_view path);
void restore_program_directory();

// Whether a name received from outside (a peer, a data file) stays inside the directory it is
// joined to: not empty, not absolute, no drive, no NUL, and no ".." that climbs above the start.
bool stays_inside_directory(std::string_view name);
