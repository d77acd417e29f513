/*
 * Reads facts about the machine and the process from POSIX calls, the environment and fontconfig.
 * Each function falls back to a plain value when its call fails, so none of them reports an error.
 * Locale parsing is a pure function, which leaves host_language_code only to pick the variable.
 */
#include "platform/system.h"

#include <SDL_hints.h>
#include <fontconfig/fontconfig.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

std::string host_computer_name() {
    char host[256] = {};
    // One byte is held back so the buffer stays zero-terminated even when a long name is cut
    // short.
    if (gethostname(host, sizeof host - 1) != 0) return {};
    std::string name(host);
    // find returns npos when there is no dot, and substr then keeps the whole name.
    name = name.substr(0, name.find('.'));
    return name.substr(0, 15);
}

int processor_count() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? int(count) : 1;
}

os_version operating_system_version() {
    os_version version;
    utsname name;
    if (uname(&name) != 0) return version;
    version.text = name.release;
    std::sscanf(name.release, "%d.%d", &version.major, &version.minor);
    return version;
}

int raise_process_priority() {
    // getpriority can legitimately return -1, so only errno tells a failure apart.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    if (errno != 0) return 0;
    // Tries the lowest nice value first and rises until the system allows one; at nice 0, with
    // every lower value refused, 0 comes back unchanged.
    for (int nice = -20; nice < current; ++nice)
        if (setpriority(PRIO_PROCESS, 0, nice) == 0) return nice;
    return current;
}

void keep_default_stop_signals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

std::string language_of_locale_name(std::string_view locale_name) {
    size_t length = 0;
    while (length < locale_name.size() && locale_name[length] >= 'a' && locale_name[length] <= 'z') ++length;
    const bool ends_well = length == locale_name.size() || locale_name[length] == '_' ||
                           locale_name[length] == '.' || locale_name[length] == '@';
    if (length < 2 || length > 3 || !ends_well) return "en";
    return std::string(locale_name.substr(0, length));
}

std::string host_language_code() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return language_of_locale_name(value);
    return "en";
}

namespace {

std::vector<std::string> fontconfig_folders() {
    std::vector<std::string> folders;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return folders;
    if (FcStrList* list = FcConfigGetFontDirs(config)) {
        while (FcChar8* folder = FcStrListNext(list))
            folders.emplace_back(reinterpret_cast<const char*>(folder));
        FcStrListDone(list);
    }
    FcConfigDestroy(config);
    return folders;
}

}  // namespace

std::vector<std::string> fonts_folders() {
    std::vector<std::string> folders = fontconfig_folders();
    if (folders.empty()) {
        folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
        if (const char* home = std::getenv("HOME"))
            folders.push_back(std::string(home) + "/.local/share/fonts");
    }
    std::error_code error;
    // Missing paths and paths that are not directories are dropped; the error_code keeps
    // is_directory from throwing on an unreadable path.
    std::erase_if(folders, [&error](const std::string& folder) {
        return !std::filesystem::is_directory(folder, error);
    });
    // Duplicates are removed, keeping the first of each in its order.
    std::vector<std::string> unique;
    for (std::string& folder : folders)
        if (std::find(unique.begin(), unique.end(), folder) == unique.end())
            unique.push_back(std::move(folder));
    return unique;
}

std::string fallback_font_file() {
    return "NotoSansCJK-Regular.ttc";
}
