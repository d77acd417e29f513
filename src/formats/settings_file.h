#pragma once
// The settings file: chosen at start-up, read once in the Windows profile format into
// global_settings, the colour table, the directory slots and the server list; the shell hands what
// the layers above own (a switch, the dome records) on to them. Never written.
#include <string>
#include <string_view>

#include "platform/profile.h"

// Facts of the host that start-up takes from the platform before read_settings, before any other
// thread runs; read-only afterwards. Tests set them.
extern std::string computer_name;       // for "%M" in settings and window configuration names
extern std::string user_language_code;  // ISO 639 code of the user's locale, for Language "Default"

// The "-i" name, or "kovalu_%M.ini" when it is empty; "kovalu.ini" when that cannot be opened. A
// relative name is taken from the current directory. Each is read through the one opener
// (open_named_file, SETTINGS_FILE): a FIFO, a device, a folder or a file over the limit is named with
// why and taken as a file that is there but cannot be read.
// Whatever is missing keeps its built-in default. On a controller the server list is read too.
// Reported on stderr, each with the file and line, the rest read all the same: a file that is there
// but cannot be read, lines that are no setting (one line for all), and a value that is no number
// or out of range (the key keeps its built-in value). When neither file is there, one line says
// where it looked, every setting keeps its built-in value and the result is false.
bool read_settings(const std::string& settings_file_name);
// The directory of a slot and what set it, for the message about a data set that is not there:
// 'the directory "/srv/data/" is named by [Directory] Data at /home/x/kovalu.ini:20', or '... is the
// built-in one: /home/x/kovalu.ini sets no [Directory] Data'.
std::string directory_source(int slot);
// "%M" or "%m" becomes the computer name; "%" and any other character stay; a final "%" is dropped.
std::string expand_percent_m(std::string_view text);

// The value read whole as a number (C locale); the default when absent, not a number or not finite.
float ini_get_float(const profile_file& ini, std::string_view section, std::string_view key,
                    float default_value);
// The value read whole as an integer, true when not 0; the default when absent or not an integer.
bool ini_get_bool(const profile_file& ini, std::string_view section, std::string_view key,
                  bool default_value);
// Each key of the default colour list in list order, stored in the colour table; a value that is
// not a colour keeps the built-in colour of its key.
void read_ini_colors(const profile_file& ini);
