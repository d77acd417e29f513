#pragma once
// The current landing site: the key last set, that site's record, and the current location, which
// starts as a copy of the record and moves when the observer lands elsewhere on the target. Read by
// the camera, the planetarium view and the state file; changed by the landing commands under the
// scene lock.
#include <string>

#include "scene/locations.h"

// What a new site asks of the interaction and surface subsystems. Bound at start-up
// (app/joints.cpp); a test replaces entries for its own duration with seam_guard (core/seam.h). A
// null entry is skipped.
struct landing_site_services {
    // Stand-alone: the menu bar's landing-position item named after the site.
    void (*update_landing_menu_item)(const std::string& label) = nullptr;
    // Both skyline slots (day, night): file names, heights and azimuths in degrees.
    void (*set_skylines)(const std::string& day, const std::string& night, float day_height,
                         float night_height, float day_azimuth, float night_azimuth) = nullptr;
    // The skylines of the nearest site whose area holds the point (degrees).
    void (*set_skyline)(float longitude, float latitude) = nullptr;
};
extern landing_site_services landing_site_calls;

// "SetLandingSite": the site of `key` made current with its time zone, its UI strings
// ("LANDING_POS_NAME", "MENU_CMD_LANDING_INIT"), menu item and skylines. An unknown key throws
// std::out_of_range before anything changes, so that a command set stops there.
void set_landing_site(const std::string& key);
// The program start's INITIAL_LANDING_SITE: as set_landing_site, but an unknown key keeps the
// current site and says so on stderr.
void set_initial_landing_site(const std::string& key);
// "SetLandingSiteToDefault": the current program's INITIAL_LANDING_SITE.
void set_landing_site_to_default();
// "SetLonLat" and the landings: the current location moved to the point (degrees) with the skylines
// chosen for it; the site's own record stays.
void move_current_location(float longitude, float latitude);
// At start-up: the skylines chosen for the current location.
void set_current_location();

std::string current_landing_site_key();
// The UI text of the site's label key, or the key itself when it has none.
std::string current_landing_site_label();
location landing_site_record();
location current_location();
