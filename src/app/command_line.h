#pragma once
// The command line: its only option is "-i" immediately followed by the settings file name.
#include <string>
#include <string_view>

struct kvl_command_line_params {
    std::string settings_file_name;  // UTF-8; empty without "-i"

    kvl_command_line_params() = default;
    // Every argument in order, the program's own path included; the shell has already split and
    // unquoted them.
    kvl_command_line_params(int argc, const char* const* argv);
};

// "-i" followed by the name (possibly empty) sets the name, a later one replacing it; any other
// token, "-I" and "/i" included, is ignored.
void handle_command_line_token(std::string_view token, kvl_command_line_params& params);
