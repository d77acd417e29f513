#pragma once
// The commands whose effect display owns: their handlers put into the command engine's tables.
// Start-up only, before a second thread runs.
void register_display_command_handlers();
