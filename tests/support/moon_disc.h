#pragma once
// The Moon of the last frame a whole-program run drew: where the program put it on the picture, where
// ERFA puts the Sun seen from it, and how its disc is lit as read back from the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "bodies/planetarium_objects.h"
#include "core/constants.h"
#include "core/satellite_records.h"
#include "display/scene_rendering.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "gfx/kvl_draw_struct.h"
#include "support/erfa_horizon.h"
#include "support/frame_picture.h"

// Four phases of the Moon in December 2026: the command set that sets the date (moon_phase_sets),
// that date as SetDateTime takes it and as a Julian date, both UT, and a name for the pictures.
struct moon_phase {
    const char* date_set;
    const char* date_time;
    double jd_ut;
    const char* name;
};

inline constexpr moon_phase MOON_PHASES[] = {
    {"TEST_TWILIGHT_CRESCENT", "2026/12/12 7:40:0.0 0", 2461386.8194444, "twilight_crescent"},
    {"TEST_FIRST_QUARTER", "2026/12/17 10:00:0.0 0", 2461391.9166667, "first_quarter"},
    {"TEST_FULL", "2026/12/24 14:00:0.0 0", 2461399.0833333, "full"},
    {"TEST_LAST_QUARTER", "2026/12/30 19:00:0.0 0", 2461405.2916667, "last_quarter"},
};

// The phases' command sets, for a program's command file.
inline std::string moon_phase_sets() {
    std::string sets;
    for (const moon_phase& phase : MOON_PHASES)
        sets +=
            std::string("\nDefCommandSet[") + phase.date_set + "]\n\tSetDateTime(" + phase.date_time + ")\n";
    return sets;
}

// Where the last drawn frame puts a direction of the scene: pixels from the picture's centre,
// right and up, with the view angle taken vertically over `height` pixels.
struct seen_direction {
    double x = 0, y = 0;
    bool in_front = false;
};

inline seen_direction project(const kvl_draw_struct& view, const vector3<double>& d, int height) {
    const camera_state& c = view.camera;
    const vector3<double> u = d.normalized();
    const double z = dot(u, c.view_dir);
    const double f = height / 2.0 / std::tan(view.view_angle / 2 * M_PI / 180);
    if (!(z > 0)) return {};
    return {f * dot(u, c.right) / z, f * dot(u, c.up) / z, true};
}

struct moon_view {
    seen_direction centre;
    double radius_px = 0;
    double sun_x = 0, sun_y = 0;  // the Sun's direction on the picture from the Moon, unit (ERFA)
    double lit_fraction = 0;      // (1 + cos phase angle) / 2 (ERFA)
    bool valid = false;
};

// Where the last frame drew the Moon (the program's camera and Moon), and where ERFA puts the Sun
// seen from it at the UT date `jd_ut`.
inline moon_view moon_in_view(int height, double jd_ut) {
    const std::lock_guard lock(scene_lock());
    const kvl_draw_struct& view = scene_view_context(current_display_mode());
    moon_view m;
    const int moon = moon_satellite_index();
    if (!satellites.contains(moon)) return m;
    const vector3<double> to_moon = satellites[moon].current_position - view.camera.position;
    m.centre = project(view, to_moon, height);
    const double f = height / 2.0 / std::tan(view.view_angle / 2 * M_PI / 180);
    m.radius_px = f * 1737.4 * KM_IN_PC_EXACT / to_moon.norm();
    vector3<double> erfa_moon, erfa_sun;
    erfa_moon_and_sun(jd_ut, erfa_moon, erfa_sun);
    const vector3<double> u = erfa_moon.normalized(), s = erfa_sun.normalized();
    const vector3<double> along = s - u * dot(s, u);
    const double sx = dot(along, view.camera.right), sy = dot(along, view.camera.up), n = std::hypot(sx, sy);
    m.sun_x = sx / n;
    m.sun_y = sy / n;
    m.lit_fraction = (1 + dot((erfa_sun - erfa_moon).normalized(), -u)) / 2;
    m.valid = m.centre.in_front && n > 0;
    return m;
}

struct lit_disc {
    double lit_share = 0;               // of the disc's area, lit pixels
    double offset_x = 0, offset_y = 0;  // the lit pixels' centroid from the disc's centre, pixels
    double dark_side = 0, sky_beyond = 0, brightest = 0;
};

inline lit_disc measure_disc(const picture& p, const moon_view& m) {
    lit_disc d;
    const double cx = p.width() / 2.0 + m.centre.x, cy = p.height() / 2.0 - m.centre.y, r = m.radius_px;
    // Near the limb away from the Sun, and beyond that limb.
    const auto sample = [&](double k) {
        return p.level(int(cx - m.sun_x * k * r), int(cy + m.sun_y * k * r));
    };
    d.dark_side = sample(0.85);
    d.sky_beyond = sample(1.6);
    for (int y = int(cy - r) - 2; y <= int(cy + r) + 2; ++y)
        for (int x = int(cx - r) - 2; x <= int(cx + r) + 2; ++x)
            // A limb thinner than a pixel lights the pixels it crosses.
            if (std::hypot(x + 0.5 - cx, cy - (y + 0.5)) < r + 1.5)
                d.brightest = std::max(d.brightest, double(p.brightest(x, y)));
    // Lit: brighter than the dark side's brightest (a twentieth of it left out for the limb's and
    // the texture's strays), or than the sky where the Moon is full. The dark side is the part of the
    // disc more than 0.3 radii beyond where ERFA's phase puts the terminator.
    std::vector<double> dark;
    const double terminator = 1 - 2 * m.lit_fraction;  // radii towards the Sun
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x) {
            const double dx = x + 0.5 - cx, dy = cy - (y + 0.5);
            if (dx * dx + dy * dy > r * r || (dx * m.sun_x + dy * m.sun_y) / r > terminator - 0.3) continue;
            dark.push_back(p.level(x, y));
        }
    std::sort(dark.begin(), dark.end());
    const double dark_level = dark.size() > 20 ? dark[dark.size() * 19 / 20] : d.sky_beyond;
    const double threshold = std::max(dark_level, d.sky_beyond) + 4;
    double sx = 0, sy = 0, lit = 0, all = 0;
    for (int y = int(cy - r) - 2; y <= int(cy + r) + 2; ++y)
        for (int x = int(cx - r) - 2; x <= int(cx + r) + 2; ++x) {
            const double dx = x + 0.5 - cx, dy = cy - (y + 0.5);
            if (dx * dx + dy * dy > r * r) continue;
            ++all;
            if (p.level(x, y) < threshold) continue;
            ++lit;
            sx += dx;
            sy += dy;
        }
    if (lit > 0) {
        d.offset_x = sx / lit;
        d.offset_y = sy / lit;
    }
    d.lit_share = all > 0 ? lit / all : 0;
    return d;
}

// The bright limb lies on the Sun's side of the disc: the lit pixels' centroid within 15 degrees
// of the Sun's direction.
inline void expect_lit_towards_sun(const lit_disc& d, const moon_view& m) {
    const double offset = std::hypot(d.offset_x, d.offset_y);
    const double cosine = (d.offset_x * m.sun_x + d.offset_y * m.sun_y) / offset;
    EXPECT_GT(cosine, std::cos(15 * M_PI / 180)) << "lit centroid " << d.offset_x << ", " << d.offset_y
                                                 << " px; Sun towards " << m.sun_x << ", " << m.sun_y;
}
