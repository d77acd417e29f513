#pragma once
// The commands whose effect deepsky owns: their handlers put into the command engine's tables.
// Start-up only, before a second thread runs.
void register_deepsky_command_handlers();
