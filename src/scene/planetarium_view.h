#pragma once
// The planetarium view's parameters set together from "Key:Value" items ("SetPlanetariumView",
// COMMAND_SET_PLANETARIUM_VIEW): Azimuth, Latitude, AzimuthLanding, LatitudeLanding and ViewAngle, keys in
// any letter case. The values themselves: planetarium_azimuth, planetarium_latitude and view_angle
// (scene/navigation.h), landing_azimuth and landing_latitude (script/view_params.h).
#include <string>
#include <vector>

// Items in order; an item without a key and value, or with an unknown key, is skipped. A value that
// does not convert throws std::invalid_argument, the items before it applied and those after not.
void cmd_set_planetarium_view(const std::vector<std::string>& items);
