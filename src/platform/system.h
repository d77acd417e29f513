#pragma once
// Facts about the machine and the process: host name, processors, operating-system version,
// priority, the user's language and the fonts folders.
#include <string>
#include <string_view>
#include <vector>

// The host name up to its first dot, at most 15 characters (a Windows computer name's limit); its
// letter case is kept, since file names built from it are case-sensitive here. Empty when unknown.
std::string host_computer_name();
// Processors online, at least 1.
int processor_count();

struct os_version {
    int major = 0, minor = 0;
    std::string text;  // the kernel release as reported
};
os_version operating_system_version();

// Lowers the nice value as far as this user may; never real-time scheduling, never fatal. Call it
// before other threads start, which then inherit it. Returns the nice value now in force.
int raise_process_priority();

// SIGTERM and SIGINT end the process at once, at every stage (loading, waiting for the network,
// running): the window system is told before it starts not to turn them into a close request, which
// only a running loop would read. Nothing is lost by this: files are written beside and then moved
// into place, and leftovers are removed at the next start.
void keep_default_stop_signals();

// The two- or three-letter ISO 639 code of a POSIX locale name ("ja_JP.UTF-8" gives "ja"); "en" for
// the C and POSIX locales and for an empty or malformed name.
std::string language_of_locale_name(std::string_view locale_name);
// The user's language from LC_ALL, LC_MESSAGES or LANG, the first that is set. The process keeps the
// C locale for numbers whatever this says.
std::string host_language_code();

// The directories fonts are installed in (fontconfig's list, their subdirectories included), existing
// ones only; the usual system folders when fontconfig knows none.
std::vector<std::string> fonts_folders();
// The broad-coverage font (Latin, kana, CJK ideographs) that ends every language's font list; a
// file name looked up in fonts_folders(), installed with the program's dependencies.
std::string fallback_font_file();
