/*
 * Holds the current landing site as a private key, list record and current location, read and
 * changed under the scene lock. make_landing_site_current copies a list entry into both record and
 * location, applies its time zone if it has one and names it in the UI strings; move_location_to
 * changes only the location.
 */
#include "scene/landing_site.h"

#include <mutex>
#include <stdexcept>

#include "core/current_time.h"
#include "formats/locks.h"
#include "gfx/ui_format.h"
#include "gfx/ui_strings.h"

namespace {

struct current_site {
    // Until a site is made current, the default key and location stand.
    std::string key = DEFAULT_LOCATION_KEY;
    location record = default_location();
    location here = default_location();
};

current_site site;

void name_site(const std::string& label) {
    set_ui_text("LANDING_POS_NAME", label);
    // The menu item's text is the label put through the format text MENU_LANDING_POS_NAME_FMT.
    set_ui_text("MENU_CMD_LANDING_INIT", format_ui_text(ui_text("MENU_LANDING_POS_NAME_FMT"), {label}));
}

}  // namespace

std::string make_landing_site_current(const std::string& key) {
    const std::lock_guard lock(scene_lock());
    const int found = location_list.find(key);
    if (found < 0) throw std::out_of_range("unknown landing site " + key);
    site.record = location_list[found];
    site.key = key;
    site.here = site.record;
    if (site.record.has_time_delta) set_time_zone(site.record.time_delta);
    return rename_landing_site();
}

std::string rename_landing_site() {
    // current_landing_site_label locks the scene lock again while it is held here, so that lock
    // must be recursive.
    const std::lock_guard lock(scene_lock());
    const std::string label = current_landing_site_label();
    name_site(label);
    return label;
}

void move_location_to(float longitude, float latitude) {
    const std::lock_guard lock(scene_lock());
    site.here.longitude = longitude;
    site.here.latitude = latitude;
}

std::string current_landing_site_key() {
    const std::lock_guard lock(scene_lock());
    return site.key;
}

std::string current_landing_site_label() {
    const std::lock_guard lock(scene_lock());
    // The built-in site has no label key: its own key names it.
    return site.record.label_key.empty() ? site.key : ui_text(site.record.label_key);
}

location landing_site_record() {
    const std::lock_guard lock(scene_lock());
    return site.record;
}

location current_location() {
    const std::lock_guard lock(scene_lock());
    return site.here;
}

bool landing_site_to_save(std::string& key, vector2<double>& site, vector2<double>& current) {
    const std::lock_guard lock(scene_lock());
    // The getters lock again under this lock, so key, record and location come from one site
    // state.
    key = current_landing_site_key();
    const location record = landing_site_record(), here = current_location();
    site = {record.longitude, record.latitude};
    current = {here.longitude, here.latitude};
    // A site the list no longer holds would stop the saved state when it is loaded again.
    return location_list.find(key) >= 0;
}
