#pragma once
// The landing commands: a new site or location made current in scene/landing_site.h, with what it
// brings above the scene, the stand-alone menu bar's landing item and the skylines of surface.
#include <string>

// "SetLandingSite": the site of `key` made current with its time zone, its UI strings, menu item and
// skylines, and a followed body's stored direction turned onto it from there. An unknown key throws
// std::out_of_range before anything changes, so that a command set stops there.
void set_landing_site(const std::string& key);
// The program start's INITIAL_LANDING_SITE: as set_landing_site, but an unknown key keeps the
// current site and says so on stderr.
void set_initial_landing_site(const std::string& key);
// After the program's sites were read again in another language: the current site and location, the
// time zone, the skylines and the view stay; only the site's name (UI strings, menu item) changes.
void keep_landing_site();
// "SetLandingSiteToDefault": the current program's INITIAL_LANDING_SITE.
void set_landing_site_to_default();
// "SetLonLat" and the landings: the current location moved to the point (degrees) with the skylines
// chosen for it and a followed body's stored direction turned onto it from there; the site's own
// record stays.
void move_current_location(float longitude, float latitude);
// At start-up: the skylines chosen for the current location.
void set_current_location();
