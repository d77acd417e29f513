#pragma once
// The commands whose effect reaches the shell: their handlers put into the command engine's tables.
// Start-up only, before a second thread runs.
void register_app_command_handlers();
