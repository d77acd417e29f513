#pragma once
// The commands whose effect ui owns: their handlers put into the command engine's tables.
// Start-up only, before a second thread runs.
void register_ui_command_handlers();
