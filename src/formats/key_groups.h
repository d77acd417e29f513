#pragma once
// Key groups: named sets of object keys ("PLNT_MARS", "CNST_Ori") that scripts and menus act on as
// a whole. System groups are rebuilt at each program start from the built-in table and the loaded
// spacecraft; user groups are made and changed by the key-group commands. Both maps are changed and
// read under the scene lock.
//
// Groups are byte-ordered sets in byte-ordered maps, so the member that decides a toggle and the
// order of a record sent to the display machines are the same on every machine.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using key_group = std::set<std::string, std::less<>>;
using key_group_map = std::map<std::string, key_group, std::less<>>;

enum class key_group_kind { user, system };

// Archive record tags of the two maps.
constexpr uint8_t KEY_GROUPS_USER_TAG = 3;
constexpr uint8_t KEY_GROUPS_SYSTEM_TAG = 4;

// "PLANET_ALL" and "CNST_ALL".
const key_group_map& builtin_key_groups();

// The system group of that name, else the user group; std::out_of_range when neither exists. The
// reference holds while the caller keeps the scene lock.
const key_group& get_key_group(std::string_view name);
bool key_group_exists(std::string_view name);
bool key_group_contains(std::string_view group, std::string_view key);

// Membership of user group G. An item that names a user group stands for its members; system
// groups are not expanded. Adding and toggling create G.
void key_group_add(std::string_view group, std::string_view item);
void key_group_remove(std::string_view group, std::string_view item);
// A group item is switched as a whole, decided by its first member.
void key_group_toggle(std::string_view group, std::string_view item);
void clear_key_group(std::string_view group);
// D becomes a user group with the members of S (added as items); D = S changes nothing. Throws
// std::out_of_range, before D is touched, when S exists in neither map.
void copy_key_group(std::string_view source, std::string_view destination);

// The system map from the built-in table, plus "SCF_ALL" of the loaded spacecraft's keys when there
// are any, then sent.
void rebuild_system_key_groups(const std::vector<std::string>& spacecraft_keys);

// The commands' list forms: items[0] names the group, the rest are the items.
void set_key_group_items(const std::vector<std::string>& items);
void add_key_group_items(const std::vector<std::string>& items);
void remove_key_group_items(const std::vector<std::string>& items);
void toggle_key_group_items(const std::vector<std::string>& items);
// Only with exactly two items, source and destination.
void copy_key_group_items(const std::vector<std::string>& items);

// Tag, u16 group count, then per group a u16-length name, a u16 member count and u16-length
// members, little-endian. Empty for an empty map. A group that does not fit the 16-bit fields is
// left out with a note on stderr, rather than sent with a wrapped count.
std::vector<uint8_t> write_key_groups_record(key_group_kind kind);
void broadcast_key_groups(key_group_kind kind);
void broadcast_system_key_groups();
// The groups of a record body (after its tag), read whole before anything changes. False when the
// body runs past `end`; on success `cursor` is left after the body.
using key_group_list = std::vector<std::pair<std::string, key_group>>;
bool read_key_groups_body(const uint8_t*& cursor, const uint8_t* end, key_group_list& groups);
// Each group replaces the group of that name, the others stay.
void merge_key_groups(key_group_kind kind, key_group_list groups);
// The two above: a body that runs past `end` changes nothing and gives false.
bool read_key_groups_archive(key_group_kind kind, const uint8_t*& cursor, const uint8_t* end);
