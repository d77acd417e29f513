/*
 * Keeps the seven directory slots and the start directory, and builds file paths from them by
 * splitting names into drive, directory, name and extension. split returns views, so its parts are
 * valid only while the text they point into lives. set_directory and make_path both go through
 * split. stays_inside_directory checks a name part by part instead.
 */
#include "formats/paths.h"

#include <unistd.h>

#include <climits>

directory_slot directories[DIRECTORY_COUNT];
std::string program_directory;

namespace {

const char* const default_directories[DIRECTORY_COUNT] = {
    "./data/", "./program/", "./locale/", "./textures/", "./media/", "./spacecraft/", "./skyline/"};

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// Drive ("X:"), directory up to the last separator, name up to its last ".", extension.
split_path split(std::string_view path) {
    split_path out;
    // Only the second character is checked, so "C:data.txt" loses "C:" whatever character stands
    // before the colon.
    if (path.size() >= 2 && path[1] == ':') {
        out.drive = path.substr(0, 2);
        path.remove_prefix(2);
    }
    size_t last_separator = std::string_view::npos;
    for (size_t i = 0; i < path.size(); ++i)
        if (is_separator(path[i])) last_separator = i;
    if (last_separator != std::string_view::npos) {
        out.directory = path.substr(0, last_separator + 1);
        path.remove_prefix(last_separator + 1);
    }
    // With no dot, rfind gives npos, so the whole rest becomes the name and the extension stays
    // empty. "a.tar.gz" gives the name "a.tar" and the extension ".gz".
    const size_t dot = path.rfind('.');
    out.name = path.substr(0, dot);
    if (dot != std::string_view::npos) out.extension = path.substr(dot);
    return out;
}

}  // namespace

split_path split_file_path(std::string_view path) {
    return split(path);
}

void init_default_directories() {
    char buffer[PATH_MAX];
    program_directory = getcwd(buffer, sizeof buffer) ? buffer : ".";
    for (int i = 0; i < DIRECTORY_COUNT; ++i) set_directory(directories[i], default_directories[i]);
}

void set_directory(directory_slot& slot, std::string_view path) {
    split_path parts = split(path);
    std::string completed;
    // A path whose last part has a name, like "./data", gets a "/" added and is split again, so
    // "./data" becomes the directory "./data/".
    if (!parts.name.empty()) {
        completed = std::string(path) + "/";
        parts = split(completed);
    }
    slot.drive = parts.drive;
    slot.directory = parts.directory;
}

void set_directory_by_index(int index, std::string_view path) {
    if (unsigned(index) < unsigned(DIRECTORY_COUNT)) set_directory(directories[index], path);
}

std::string make_path(const directory_slot& slot, std::string_view file_name) {
    const split_path parts = split(file_name);
    std::string result = slot.directory;
    result += parts.directory;
    // A separator is added only when the text so far ends without one; an empty slot and a file
    // with no directory give the bare name.
    if (!result.empty() && !is_separator(result.back())) result += '/';
    result += parts.name;
    if (!parts.extension.empty() && parts.extension.front() != '.') result += '.';
    result += parts.extension;
    return result;
}

void restore_program_directory() {
    // Should the directory have vanished, relative paths simply fail as missing files.
    if (program_directory.empty()) return;
    [[maybe_unused]] const int result = chdir(program_directory.c_str());
}

bool stays_inside_directory(std::string_view name) {
    if (name.empty() || is_separator(name.front()) || name.find('\0') != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    int depth = 0;
    size_t start = 0;
    // The test is <= so that the part after a final separator is visited too; an empty part or "."
    // leaves the depth alone. "a/../b" passes, while "a/../.." drops to -1 and fails.
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !is_separator(name[end])) ++end;
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}
