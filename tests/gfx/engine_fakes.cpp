/*
 * Installs fakes around each test. UI strings from both the gfx and the formats seams go straight
 * to set_string_item as "key: text", and int commands are appended to engine_fake.int_commands as
 * id and value pairs.
 */
#include "engine_fakes.h"

#include <string>

#include "formats/formats_services.h"
#include "formats/programs.h"
#include "gfx/gfx_services.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
#include "support/seam_fakes.h"

engine_fake_state engine_fake;

namespace {

void fake_set_ui_string(std::string_view key, std::string_view text) {
    set_string_item(std::string(key) + ": " + std::string(text));
}

void fake_exec_int_command(int command_id, int value) {
    engine_fake.int_commands.emplace_back(command_id, value);
}

void install_engine_fakes() {
    gfx_calls.set_ui_string = fake_set_ui_string;
    formats_calls.set_ui_string = fake_set_ui_string;
    gfx_calls.exec_int_command = fake_exec_int_command;
}

// This initializer registers the installer during static initialization, so no test has to call
// it.
const bool engine_fakes_installed = install_around_each_test(install_engine_fakes);

}  // namespace
