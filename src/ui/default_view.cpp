/*
 * Parses a fixed list of command texts into one set and runs them in that order.
 */
#include "ui/default_view.h"

#include "script/command.h"
#include "script/command_parser.h"

namespace {

struct command_text {
    const char* name;
    const char* arguments;
};

constexpr command_text DEFAULT_VIEW[] = {
    {"SetPresentTime", ""},
    {"SetMode", "ATMOSPHERE, ATMOSPHERE_MULTIPLE"},
    {"SetMode", "MILKYWAY, MILKYWAY_VISIBLE"},
    {"SwitchOn", "SUN_DISP, SUN_NAME, SUN_GLARE, PLANET_DISP, PLANET_NAME, SATELLITE_DISP, SATELLITE_NAME, "
                 "STAR_DISP, STAR_NAME, GROUND_DISP, GRID_HORIZONTAL_DISP, DATE_DISP, OUR_GALAXY_DISP"},
    {"LandingInit", ""},
};

}  // namespace

void show_default_view() {
    kvl_command_set set;
    // Every command is parsed before any of them runs.
    for (const command_text& c : DEFAULT_VIEW) parse_command_into_set(set, c.name, c.arguments, false);
    // Commands run in list order, so LandingInit comes after the modes and switches.
    for (const auto& command : set.commands) exec_guarded(*command);
}
