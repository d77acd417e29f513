#pragma once
// What the value of a command can mean. A command whose value lies outside is refused whole, with one
// line, wherever it comes from: a command file names it with its file and line when the line is read,
// and any other issuer (a key, a peer, a sequence) when it is executed; the state stays as it was.
#include <string>
#include <vector>

#include "core/quaternion.h"
#include "core/vector.h"
#include "script/command_types.h"

// The widest view the navigation allows, in the scene's distance unit (parsecs): a scale beyond it
// would put everything past the far plane.
inline constexpr double MAX_VIEW_SCALE = 2e13;
// Whole turns a transition may add to its blend.
inline constexpr int MAX_EXTRA_ROTATIONS = 1000;
// Time-zone offsets, in hours east of UT, that a zone can have.
inline constexpr double MIN_TIME_ZONE_HOURS = -14, MAX_TIME_ZONE_HOURS = 14;

// "" when `value` is one that command `id` can take; else what was expected ("a scale above 0 and
// at most 2e+13 was expected"). Only what the value itself shows: names that depend on what is
// loaded are checked when the command runs (command_state_problem).
std::string command_value_problem(int id, int value);
std::string command_value_problem(int id, float value);
std::string command_value_problem(int id, double value);
std::string command_value_problem(int id, const quaternion<double>& value);
std::string command_value_problem(int id, const vector2<float>& value);
std::string command_value_problem(int id, const kvl_time_prm& value);
std::string command_value_problem(int id, const kvl_date_prm& value);
// The items of SetPlanetariumView and SetTransitionParams ("Key: number"), of SetOrientationFrom, the
// numbers, words and colours among the items of SetSubtitle, SetPlace, SetAllPlaces and
// SetOutputFramesParams, the colours of SetColors, and the two groups of CopyKeyGroup.
std::string command_value_problem(int id, const std::vector<std::string>& value);
template <class T>
std::string command_value_problem(int, const T&) {
    return {};
}
// The same for what the value names in the tables of this moment: the switches and key groups of a
// switch command.
std::string command_state_problem(int id, const std::vector<std::string>& value);
template <class T>
std::string command_state_problem(int, const T&) {
    return {};
}

// Time-of-day and date fields a calendar can hold (hours 0 to 23, minutes 0 to 59, seconds from 0 to
// below 60; months 1 to 12, the days of that month); "" or what was expected.
std::string time_of_day_problem(const kvl_time_prm& time);
std::string date_problem(const kvl_date_prm& date);
