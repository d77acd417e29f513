#pragma once
// The network's start-up on both roles and the full state the controller sends its display machines.

// The snapshots of a program or language change, in the order the display machines apply them:
// selection, places, menus, menu stack, media list, UI strings, user key groups, colours, asterisms,
// asterism collections.
void queue_full_state_snapshots();
// Those snapshots, then the refresh command 92, whose record follows them.
void send_full_state();
