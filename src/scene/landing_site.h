#pragma once
// The current landing site: the key last set, that site's record, and the current location, which
// starts as a copy of the record and moves when the observer lands elsewhere on the target. Read by
// the camera, the planetarium view and the state file; changed by the landing commands
// (ui/landing_sites.h) under the scene lock.
#include <string>

#include "core/vector.h"

#include "scene/locations.h"

// The site of `key` made current with its time zone and its UI strings ("LANDING_POS_NAME",
// "MENU_CMD_LANDING_INIT"); the label it was named with. An unknown key throws std::out_of_range
// before anything changes. What else a new site brings (menu item, skylines) is ui/landing_sites.h.
std::string make_landing_site_current(const std::string& key);
// The current site named again in the UI strings of the language in force, its record, location and
// the time zone kept; the label it was named with.
std::string rename_landing_site();
// The current location moved to the point (degrees); the site's own record stays.
void move_location_to(float longitude, float latitude);

std::string current_landing_site_key();
// The UI text of the site's label key, or the key itself when it has none.
std::string current_landing_site_label();
location landing_site_record();
location current_location();
// The current site's key, its own longitude and latitude and the current ones (degrees), for a saved
// state; false when the site list no longer holds the key.
bool landing_site_to_save(std::string& key, vector2<double>& site, vector2<double>& current);
