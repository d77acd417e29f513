#pragma once
// The handlers of the state commands put into the handler tables: switches, selections, key-group
// copy, modes and sub-modes, colours, and the set-time pair that a program's "INIT" uses. Called once
// at start-up, before a second thread runs.
void register_state_commands();
