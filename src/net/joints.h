#pragma once
// What the rest of the system calls of the network synchronisation.
// Declared here until the subsystem is built; stand_ins.cpp holds a do-nothing definition of each, which
// the real definition replaces (delete the stand-in in the same change).

// Network synchronisation; the caller of the send-queue functions holds send_queue_lock().
void network_startup();
// Sends the queued records to every display machine and empties the queue.
void flush_send_queue();
// The connections made again; every machine told to quit.
void network_reset();
void exit_all_machines();
// Controller: the programs and landing sites queued for the display machines.
void archive_programs_and_locations();
// Controller: after a program or language change, the state snapshots queued in the order the
// display machines apply them (selection, places, menus, menu stack, media list, strings, user key
// groups, colours, asterisms, asterism collections).
void queue_program_snapshots();
// Controller: the place snapshot queued for the display machines.
void archive_places();
// Controller: the whole asterism map queued for the display machines.
void archive_asterisms();
