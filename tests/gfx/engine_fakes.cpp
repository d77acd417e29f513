#include "engine_fakes.h"

#include <string>

#include "app/programs.h"
#include "app/services.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"

engine_fake_state engine_fake;

int get_mode(int mode) {
    return mode >= 0 && mode < 19 ? engine_fake.modes[mode] : 0;
}

bool set_mode_if_valid(int mode, int value) {
    if (mode < 0 || mode >= 19 || engine_fake.modes[mode] == value) return false;
    if (mode == LANGUAGE && (value < 0 || value >= language_count())) return false;
    if (mode == PROGRAM && (value < 0 || value >= program_count())) return false;
    engine_fake.modes[mode] = value;
    return true;
}

void set_ui_string(std::string_view key, std::string_view text) {
    set_string_item(std::string(key) + ": " + std::string(text));
}

void exec_int_command(int command_id, int value) {
    engine_fake.int_commands.emplace_back(command_id, value);
}
