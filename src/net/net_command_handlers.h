#pragma once
// The commands whose effect net owns: their handlers put into the command engine's tables.
// Start-up only, before a second thread runs.
void register_net_command_handlers();
