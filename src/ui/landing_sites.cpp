/*
 * Makes a landing site or a bare location current and carries the change into what depends on it:
 * the menu bar's landing item on a stand-alone machine, the skylines, and the followed view
 * target.
 */
#include "ui/landing_sites.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/programs.h"
#include "formats/settings.h"
#include "scene/landing_site.h"
#include "solar/view_target_tracking.h"
#include "surface/skylines.h"
#include "ui/menu_bar.h"

void set_landing_site(const std::string& key) {
    {
        // Holding the scene lock while update_landing_menu_item takes the bar lock keeps the
        // scene-before-bar order that build_menu_bar also uses.
        const std::lock_guard lock(scene_lock());
        const std::string label = make_landing_site_current(key);
        if (current_machine_role() == machine_role::stand_alone) update_landing_menu_item(label);
        const location s = landing_site_record();
        set_skylines(s.day_skyline, s.night_skyline, s.day_skyline_height, s.night_skyline_height,
                     s.day_skyline_azimuth, s.night_skyline_azimuth);
    }
    // Runs only after the scene lock is released.
    track_view_target_now();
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

void keep_landing_site() {
    const std::lock_guard lock(scene_lock());
    const std::string label = rename_landing_site();
    if (current_machine_role() == machine_role::stand_alone) update_landing_menu_item(label);
}

void set_landing_site_to_default() {
    set_landing_site(get_program(get_mode(PROGRAM)).initial_landing_site);
}

void move_current_location(float longitude, float latitude) {
    // Unlike set_landing_site, this takes no scene lock itself and leaves the menu item untouched.
    move_location_to(longitude, latitude);
    set_skyline(longitude, latitude);
    track_view_target_now();
}

void set_current_location() {
    const location here = current_location();
    // Only the skylines change here; no view-target tracking is done.
    set_skyline(here.longitude, here.latitude);
}
