#include "scene/landing_site.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "core/current_time.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/programs.h"
#include "formats/settings.h"
#include "gfx/ui_format.h"
#include "gfx/ui_strings.h"

namespace {

struct current_site {
    std::string key = DEFAULT_LOCATION_KEY;
    location record = default_location();
    location here = default_location();
};

current_site site;

void choose_skyline(float longitude, float latitude) {
    if (landing_site_calls.set_skyline) landing_site_calls.set_skyline(longitude, latitude);
}

void name_site(const std::string& label) {
    set_ui_text("LANDING_POS_NAME", label);
    set_ui_text("MENU_CMD_LANDING_INIT", format_ui_text(ui_text("MENU_LANDING_POS_NAME_FMT"), {label}));
    if (current_machine_role() == machine_role::stand_alone && landing_site_calls.update_landing_menu_item)
        landing_site_calls.update_landing_menu_item(label);
}

void show_skylines(const location& s) {
    if (!landing_site_calls.set_skylines) return;
    landing_site_calls.set_skylines(s.day_skyline, s.night_skyline, s.day_skyline_height,
                                    s.night_skyline_height, s.day_skyline_azimuth, s.night_skyline_azimuth);
}

}  // namespace

void set_landing_site(const std::string& key) {
    const std::lock_guard lock(scene_lock());
    const int found = location_list.find(key);
    if (found < 0) throw std::out_of_range("unknown landing site " + key);
    site.record = location_list[found];
    site.key = key;
    site.here = site.record;
    if (site.record.has_time_delta) set_time_zone(site.record.time_delta);
    name_site(current_landing_site_label());
    show_skylines(site.record);
}

void set_initial_landing_site(const std::string& key) {
    try {
        set_landing_site(key);
    } catch (const std::out_of_range&) {
        std::fprintf(stderr,
                     "The initial landing site \"%s\" is not in the program's locations; the landing site "
                     "stays \"%s\".\n",
                     key.c_str(), current_landing_site_key().c_str());
    }
}

void set_landing_site_to_default() {
    set_landing_site(get_program(get_mode(PROGRAM)).initial_landing_site);
}

void move_current_location(float longitude, float latitude) {
    {
        const std::lock_guard lock(scene_lock());
        site.here.longitude = longitude;
        site.here.latitude = latitude;
    }
    choose_skyline(longitude, latitude);
}

void set_current_location() {
    const location here = current_location();
    choose_skyline(here.longitude, here.latitude);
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
