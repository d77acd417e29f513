#include "gfx/map_poles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// A map of spokes: every row the same, columns alternately dark and bright in bands of 8, as a map
// stretched toward its poles from a coarser source lays them round the pole. The alpha channel is
// the band number.
image spoke_map(int width, int height) {
    image map;
    map.resize(width, height, 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = map.data + (size_t(y) * width + x) * 4;
            p[0] = p[1] = p[2] = (x / 8) % 2 ? 200 : 40;
            p[3] = static_cast<unsigned char>(x / 8);
        }
    return map;
}

struct row_range {
    int low = 255, high = 0;
    double mean = 0;
};

row_range red_of_row(const image& map, int y) {
    row_range r;
    for (int x = 0; x < map.width; ++x) {
        const int v = map.data[(size_t(y) * map.width + x) * 4];
        r.low = std::min(r.low, v);
        r.high = std::max(r.high, v);
        r.mean += v;
    }
    r.mean /= map.width;
    return r;
}

double colatitude_of_row(int y, int height) {
    return 180.0 * (y + 0.5) / height;
}

TEST(MapPoles, SpokesRoundThePolesAreAveragedAwayAndTheTropicsKeepTheirTexels) {
    const int width = 512, height = 256;
    image map = spoke_map(width, height);
    const image before = spoke_map(width, height);
    soften_map_poles(map);
    for (int y = 0; y < height; ++y) {
        const double colatitude = colatitude_of_row(y, height);
        const double from_pole = std::min(colatitude, 180 - colatitude);
        const row_range r = red_of_row(map, y);
        SCOPED_TRACE("row " + std::to_string(y) + ", " + std::to_string(from_pole) + " degrees from a pole");
        EXPECT_NEAR(r.mean, 120, 1.5) << "a row keeps its mean";
        if (from_pole < 8) {
            EXPECT_LT(r.high - r.low, 64) << "spokes of 160 levels left near the pole";
        }
        if (from_pole > 45) {
            EXPECT_EQ(0, std::memcmp(map.data + size_t(y) * width * 4, before.data + size_t(y) * width * 4,
                                     size_t(width) * 4))
                << "a row away from the poles changed";
        }
    }
    // The first row (the north pole) and the last are averaged the same way.
    EXPECT_EQ(0, std::memcmp(map.data, map.data + size_t(height - 1) * width * 4, size_t(width) * 4));
}

// A row is averaged over the wider span the nearer it lies to the pole: the bands lose more of
// their contrast at every step toward it.
TEST(MapPoles, TheAveragedSpanWidensTowardThePole) {
    const int width = 512, height = 256;
    image map = spoke_map(width, height);
    const image before = spoke_map(width, height);
    soften_map_poles(map);
    const auto change_at = [&](double from_pole) {
        const int y = int(from_pole / 180 * height);
        double sum = 0;
        for (int x = 0; x < width; ++x) {
            const size_t i = (size_t(y) * width + x) * 4;
            sum += std::abs(int(map.data[i]) - int(before.data[i]));
        }
        return sum / width;
    };
    double last = 0;
    for (const double from_pole : {60, 40, 20, 10, 5}) {
        const double change = change_at(from_pole);
        EXPECT_GT(change, from_pole > 45 ? -1 : last) << from_pole << " degrees from the pole";
        last = change;
    }
}

TEST(MapPoles, MapsTooSmallOrEmptyAreLeftAlone) {
    image empty;
    soften_map_poles(empty);
    EXPECT_EQ(empty.data, nullptr);
    image narrow = spoke_map(2, 8);
    const image before = spoke_map(2, 8);
    soften_map_poles(narrow);
    EXPECT_EQ(0, std::memcmp(narrow.data, before.data, size_t(before.byte_size)));
}

}  // namespace
