#pragma once
// The commands whose effect the scene owns: their handlers put into the command engine's tables.
// Start-up only, before a second thread runs.
void register_scene_command_handlers();
