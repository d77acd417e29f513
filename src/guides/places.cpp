/*
 * Keeps the single place table in a function-local static, and every function here except
 * places_under_lock takes the scene lock to read or change it. A pointer from
 * find_places_of_object points into the map, so it stops being valid once clear_places or
 * replace_place_table removes that entry.
 */
#include "guides/places.h"

#include <mutex>
#include <stdexcept>

#include "formats/locks.h"

namespace {

std::map<std::string, Places>& place_table() {
    static std::map<std::string, Places> table;
    return table;
}

}  // namespace

const PlaceItem& Places::get_place(const std::string& key) const {
    return items.at(key);
}

Places* find_places_of_object(const std::string& key) {
    const std::lock_guard lock(scene_lock());
    auto& table = place_table();
    const auto found = table.find(key);
    return found == table.end() ? nullptr : &found->second;
}

std::map<std::string, Places> place_table_copy() {
    const std::lock_guard lock(scene_lock());
    return place_table();
}

void replace_place_table(std::map<std::string, Places> table) {
    const std::lock_guard lock(scene_lock());
    place_table() = std::move(table);
}

void clear_places() {
    const std::lock_guard lock(scene_lock());
    place_table().clear();
}

// The table itself, for the readers and commands of this folder; they hold the scene lock.
std::map<std::string, Places>& places_under_lock() {
    return place_table();
}
