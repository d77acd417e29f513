#pragma once
// The process's re-entrant locks. When nested they are taken in this order only: sequence, then
// command tables, then scene, then fonts; send queue, then sockets. The animation registry's lock
// (script/animations.h) is a leaf, taken last under any of them and never held around other work.
// None is held while a command set runs another thread's work. Each exists from program load,
// before any thread can take it.
#include <mutex>
#include <type_traits>

// One view drawn at a time, against changes of the shared scene state (colours, programs,
// languages, menus, command sets) from the timer and listener threads.
std::recursive_mutex& scene_lock();
// One field of the shared scene state written as one step for the threads that read it under the
// scene lock.
template <class T>
void store_under_scene_lock(T& field, const std::type_identity_t<T>& value) {
    const std::lock_guard lock(scene_lock());
    field = value;
}
// The glyph font: its faces, glyph map, atlas pages and page textures. Text measuring and drawing
// take it around whole passes; a language switch holds it while the fonts reload.
std::recursive_mutex& font_lock();
// The running sequence: the main loop advances and starts its steps, the timer thread's sequence
// handler works on it.
std::recursive_mutex& sequence_lock();
// The queue of records the controller sends to the display machines.
std::recursive_mutex& send_queue_lock();
// The command-set, sequence and menu command-set tables and their reader: a rebuild and every
// look-up. Never held while commands run or while waiting on the main thread, but by the program
// load: it holds the sequence, command-table and scene locks in that order from its first step to its
// last, "INIT" included, and waits for nothing on the main thread meanwhile.
std::recursive_mutex& command_tables_lock();
