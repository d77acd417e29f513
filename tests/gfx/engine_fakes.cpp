#include "engine_fakes.h"

#include <string>

#include "app/programs.h"
#include "app/services.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"

engine_fake_state engine_fake;

void set_ui_string(std::string_view key, std::string_view text) {
    set_string_item(std::string(key) + ": " + std::string(text));
}

void exec_int_command(int command_id, int value) {
    engine_fake.int_commands.emplace_back(command_id, value);
}
