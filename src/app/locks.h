#pragma once
// The process's re-entrant locks. When nested they are taken in this order only: scene, then fonts;
// send queue, then sockets. None is held while a command set runs another thread's work.
#include <mutex>

// One view drawn at a time, against changes of the shared scene state (colours, programs,
// languages, menus, command sets) from the timer and listener threads.
std::recursive_mutex& scene_lock();
// The glyph font: its faces, glyph map, atlas pages and page textures. Text measuring and drawing
// take it around whole passes; a language switch holds it while the fonts reload.
std::recursive_mutex& font_lock();
