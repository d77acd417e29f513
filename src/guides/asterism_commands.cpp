// The LoadAsterismFile and DefAsterismCollection commands, and what the label drawers read of the
// asterisms.
#include "guides/asterism_commands.h"

#include <mutex>
#include <optional>
#include <stdexcept>

#include "formats/key_data.h"
#include "formats/locks.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "guides/asterisms.h"
#include "script/text_helpers.h"

namespace {

struct key_value_item {
    std::string key, value;
};

// "Key:Value": the second piece alone; fewer than two pieces or an empty key give nothing.
std::optional<key_value_item> split_item(const std::string& item) {
    const std::vector<std::string> pieces = split_key_value(item, ":", TRIM_SET);
    if (pieces.size() < 2 || pieces[0].empty()) return std::nullopt;
    return key_value_item{pieces[0], pieces[1]};
}

// Keys match without regard to case, and unknown keys are ignored; a FadeSpaceMode value that
// parse_true_false rejects leaves the earlier value.
void apply_item(asterism_collection& c, const key_value_item& item) {
    if (stricmp(item.key, "AstrGroupKey") == 0) {
        c.astr_group_key = item.value;
    } else if (stricmp(item.key, "KeyGroup") == 0) {
        c.key_group = item.value;
    } else if (stricmp(item.key, "ColorKey") == 0) {
        c.color_key = item.value;
    } else if (stricmp(item.key, "FadeSpaceMode") == 0) {
        try {
            c.fade_space_mode = parse_true_false(item.value);
        } catch (const std::invalid_argument&) {
        }
    }
}

}  // namespace

bool cmd_load_asterism_file(const std::string& name) {
    // Only the file's own name and extension count, so the file stays in the data directory.
    if (!stays_inside_directory(name)) return false;
    const split_path parts = split_file_path(name);
    // load_asterisms_json reports its own failures, so true means only that the name was accepted.
    load_asterisms_json(
        make_path(directories[DIR_DATA], std::string(parts.name) + std::string(parts.extension)));
    return true;
}

void cmd_def_asterism_collection(const std::vector<std::string>& items) {
    // The count is checked before any item is parsed, so three items of which some are malformed
    // still go on.
    if (items.size() < 3) return;
    std::vector<key_value_item> parsed;
    std::string name;
    for (const std::string& item : items)
        if (std::optional<key_value_item> kv = split_item(item)) {
            // When AstrCollectKey is given more than once, the last one names the collection.
            if (stricmp(kv->key, "AstrCollectKey") == 0) name = kv->value;
            parsed.push_back(std::move(*kv));
        }
    if (name.empty()) return;
    const std::lock_guard lock(scene_lock());
    const auto existing = asterism_collection_map.find(name);
    // The items are applied to a copy of the existing collection or to a default one, and the
    // result is stored only if all three keys are non-empty: a new collection given only KeyGroup
    // and ColorKey is dropped, and a redefinition that would leave a key empty leaves the old
    // collection as it was.
    asterism_collection c =
        existing != asterism_collection_map.end() ? existing->second : asterism_collection{};
    for (const key_value_item& item : parsed) apply_item(c, item);
    if (c.astr_group_key.empty() || c.key_group.empty() || c.color_key.empty()) return;
    asterism_collection_map[name] = std::move(c);
}

bool find_asterism_label(const std::string& group, const std::string& entry, asterism_label& label) {
    const std::lock_guard lock(scene_lock());
    // The fields are copied out while the scene lock is held, since the pointer from find_asterism
    // holds only under that lock.
    const asterism* a = find_asterism(group, entry);
    if (!a) return false;
    label.key = a->label_key;
    label.position = a->label_position;
    label.in_space = a->label_at_distance;
    label.fade_near = a->label_fade_in_from;
    label.fade_far = a->label_fade_in_to;
    label.line_width_factor = a->line_width;
    return true;
}

bool find_asterism_collection(const std::string& selection_key, std::string& group, std::string& key_group) {
    const std::lock_guard lock(scene_lock());
    // As above, the two names are copied before the lock is released.
    const asterism_collection* c = find_collection(selection_key);
    if (!c) return false;
    group = c->astr_group_key;
    key_group = c->key_group;
    return true;
}
