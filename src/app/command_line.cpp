/*
 * Builds the parameters by handing each argument to the token handler; null entries in argv are
 * skipped.
 */
#include "app/command_line.h"

kvl_command_line_params::kvl_command_line_params(int argc, const char* const* argv) {
    for (int i = 0; i < argc; ++i)
        if (argv[i]) handle_command_line_token(argv[i], *this);
}

void handle_command_line_token(std::string_view token, kvl_command_line_params& params) {
    if (token.size() >= 2 && token[0] == '-' && token[1] == 'i') params.settings_file_name = token.substr(2);
}
