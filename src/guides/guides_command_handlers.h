#pragma once
// The commands whose effect guides owns: their handlers put into the command engine's tables.
// Start-up only, before a second thread runs.
void register_guides_command_handlers();
