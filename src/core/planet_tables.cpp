/*
 * Defines the built-in tables for the nine bodies, indexed 0 to 8: each body's key, equatorial
 * radius in km, flattening, ring row and texture names; the two ring systems; the mean orbital
 * elements; and the trajectory file names.
 */
#include "core/planet_tables.h"

// The ring column is 0 for Saturn and 1 for Uranus, pointing into ring_rows; all other bodies have
// -1. An empty normal-map name means the body has none.
const planet_row planet_rows[PLANET_COUNT] = {
    {"PLNT_MERCURY", 2439.7, 0, -1, "mercury.jpg", "mercury_normal.png"},
    {"PLNT_VENUS", 6051.8, 0, -1, "venus.jpg", ""},
    {"PLNT_EARTH", 6378.1366, 0.0033528, -1, "earth.jpg", ""},
    {"PLNT_MARS", 3396.19, 0.005886, -1, "mars.jpg", "mars_normal.png"},
    {"PLNT_JUPITER", 71492, 0.064874, -1, "jupiter.jpg", ""},
    {"PLNT_SATURN", 60268, 0.097962, 0, "saturn.jpg", ""},
    {"PLNT_URANUS", 25559, 0.022927, 1, "uranus.jpg", ""},
    {"PLNT_NEPTUNE", 24764, 0.017081, -1, "neptune.jpg", ""},
    {"PLNT_PLUTO", 1185, 0, -1, "pluto.jpg", ""},
};

// Inner and outer ring radii are in planet radii; for example, Saturn's rings span 1.23631 to
// 2.32943.
const ring_row ring_rows[2] = {
    {1.23631f, 2.32943f, 1.0f, "saturn_rings.png"},
    {1.487f, 2.001f, 0.2f, "uranus_rings.png"},
};

// The period column follows a^1.5: for Mars, 1.52368^1.5 is about 1.8808, matching 1.880866. The
// Earth row has zero inclination and node.
const mean_element_row mean_element_rows[PLANET_COUNT] = {
    {0.3871, 0.20563, 0.240852, 7.005, 48.3665, 77.5028, 55.45},
    {0.72333, 0.00677, 0.615207, 3.3947, 76.7069, 131.6058, 137.1556},
    {1.0, 0.01671, 1.00004, 0, 0, 102.9889, 100.2431},
    {1.52368, 0.0934, 1.880866, 1.8497, 49.5812, 336.1155, 209.5529},
    {5.2026, 0.0485, 11.86155, 1.3031, 100.495, 14.3796, 125.4198},
    {9.55491, 0.05554, 29.53216, 2.4888, 113.6918, 93.1161, 86.7744},
    {19.21845, 0.04638, 84.253, 0.7732, 74.0216, 173.0499, 326.948},
    {30.11039, 0.00946, 165.2269, 1.7697, 131.8171, 48.1631, 310.9437},
    {39.54044, 0.24901, 248.6449, 17.1449, 110.3587, 224.1833, 242.8665},
};

// File names follow body index order 0 to 8.
const char* const planet_trajectory_files[PLANET_COUNT] = {
    "Mercury.ppi", "Venus.ppi",  "Earth_Moon_BC.ppi", "Mars.ppi",     "Jupiter.ppi",
    "Saturn.ppi",  "Uranus.ppi", "Neptune.ppi",       "Pluto_BC.ppi",
};
