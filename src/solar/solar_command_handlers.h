#pragma once
// The commands whose effect the solar system owns: their handlers put into the command engine's
// tables. Start-up only, before a second thread runs.
void register_solar_command_handlers();
