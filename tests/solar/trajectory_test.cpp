// Trajectory files read into trajectories, their coarse index and their interpolation, over the
// fixtures of tools/make_solar_fixtures.py, whose records sample a known cubic track.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <random>
#include <string>

#include "core/constants.h"
#include "solar/ppi_file.h"
#include "solar/trajectory.h"
#include "support/scratch_directory.h"
#include "support/text_stream.h"

namespace {

constexpr double J2000 = 2451545.0;

std::string fixture(const char* name) {
    return std::string(KVL_FIXTURES_DIR) + "/solar/" + name;
}

// The generator's track, km from the barycentre.
vector3<double> track_km(double t) {
    const double u = t - J2000;
    return {1.5e8 + 2.0e5 * u - 3.0 * u * u + 0.002 * u * u * u,
            -4.0e7 + 1.0e5 * u + 1.5 * u * u - 0.001 * u * u * u, 2.0e6 - 50.0 * u + 0.25 * u * u};
}

void expect_on_track(const vector3<double>& p, double t) {
    const vector3<double> expected = track_km(t) * KM_IN_PC_EXACT;
    EXPECT_LT((p - expected).norm(), 1e-6 * KM_IN_PC_EXACT) << "at " << t;  // a millimetre
}

// One record: times from `t0` a day apart, every coordinate `km`.
std::string record_bytes(double t0, double km) {
    trajectory_segment s;
    for (int i = 0; i < 4; ++i) {
        s.t[i] = t0 + i * (t0 > 1e100 ? 1e285 : 1.0);
        s.x[i] = s.y[i] = s.z[i] = km;
    }
    return std::string(reinterpret_cast<const char*>(&s), sizeof s);
}

// Whole records only, coordinates in parsecs and times as they are; the 40 bytes after them are no record.
TEST(PpiFile, LoadsWholeRecordsInSceneUnits) {
    kvl_trajectory trajectory;
    ASSERT_TRUE(load_ppi_file(fixture("three_records_and_junk.ppi"), trajectory));
    ASSERT_EQ(trajectory.segments.size(), 3u);
    EXPECT_TRUE(trajectory.loaded);
    EXPECT_EQ(trajectory.first_time, J2000);
    EXPECT_EQ(trajectory.last_time, J2000 + 9);
    EXPECT_EQ(trajectory.segments[1].t[3], J2000 + 6);
    EXPECT_EQ(trajectory.coarse_index.size(), 101u);
    for (int k = 0; k < 4; ++k)
        expect_on_track(
            {trajectory.segments[2].x[k], trajectory.segments[2].y[k], trajectory.segments[2].z[k]},
            trajectory.segments[2].t[k]);
    for (double t = J2000; t <= J2000 + 9; t += 0.37)
        expect_on_track(interp_trajectory_point(trajectory, t), t);
}

// Records out of time order, with equal sample times or a NaN are dropped, counted in one line on
// stderr that names the first; the good records between them load.
TEST(PpiFile, DropsBadRecordsAndKeepsTheRest) {
    kvl_trajectory trajectory;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load_ppi_file(fixture("bad_records.ppi"), trajectory));
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages, fixture("bad_records.ppi") +
                            ": 4 records dropped of 8; the first: record 1, its sample "
                            "times do not increase\n");
    ASSERT_EQ(trajectory.segments.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(trajectory.segments[k].t[0], J2000 + 3 * k);
    for (double t = J2000; t <= J2000 + 12; t += 0.5)
        expect_on_track(interp_trajectory_point(trajectory, t), t);
}

// A missing file changes nothing; a file without a whole record leaves the trajectory empty, and
// nothing searched in it indexes a segment.
TEST(PpiFile, WithoutARecordNothingIsLoaded) {
    kvl_trajectory trajectory;
    ASSERT_TRUE(load_ppi_file(fixture("three_records_and_junk.ppi"), trajectory));
    EXPECT_FALSE(load_ppi_file(fixture("no_such_file.ppi"), trajectory));
    EXPECT_TRUE(trajectory.loaded) << "a missing file leaves the trajectory as it was";
    EXPECT_EQ(trajectory.segments.size(), 3u);

    EXPECT_FALSE(load_ppi_file(fixture("cut_record.ppi"), trajectory));
    EXPECT_FALSE(trajectory.loaded);
    EXPECT_TRUE(trajectory.segments.empty());
    EXPECT_TRUE(trajectory.coarse_index.empty());
    for (double t : {J2000 - 1, J2000, J2000 + 1, double(NAN)}) {
        EXPECT_EQ(trajectory_segment_index(trajectory, t), -1);
        EXPECT_EQ(interp_trajectory_point(trajectory, t), vector3<double>{});
        vector3<double> point;
        EXPECT_FALSE(trajectory_point_at(trajectory, t, point));
    }
}

// A damaged file gets one line, whatever is wrong with it and however many records it loses.
TEST(PpiFile, ADamagedFileGetsOneLine) {
    const std::string whole = file_bytes(fixture("three_records_and_junk.ppi")).substr(0, 3 * 128);
    const struct {
        const char* what;
        std::string bytes;
        std::string line;
    } cases[] = {
        {"empty", "", "the file is empty: there is no trajectory"},
        {"five bytes", "12345",
         "cut short: the last 5 bytes are no whole record (128 bytes each) and are left out"},
        {"cut inside its last record", whole.substr(0, 2 * 128 + 77),
         "cut short: the last 77 bytes are no whole record (128 bytes each) and are left out"},
        {"junk", std::string(128 * 2000, '\xAB'),
         "2000 records dropped of 2000; the first: record 0, its sample times do not increase"},
        {"zeros", std::string(128 * 50, '\0'),
         "50 records dropped of 50; the first: record 0, its sample times do not increase"},
        {"a position far outside the solar system", whole + record_bytes(J2000, 1e200),
         "1 record dropped of 4; the first: record 3, a position lies beyond 1e11 km"},
        {"a fuzzer's records of denormal times and far positions", file_bytes(fixture("denormal_times.ppi")),
         "2 records dropped of 2; the first: record 0, its sample times do not increase"},
        {"times that are no date", record_bytes(1e300, 0),
         "1 record dropped of 1; the first: record 0, its sample times are no date"},
    };
    const scratch_directory scratch("kvl_ppi_damaged");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream("damaged.ppi", std::ios::binary) << c.bytes;
        kvl_trajectory trajectory;
        testing::internal::CaptureStderr();
        load_ppi_file("damaged.ppi", trajectory);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "damaged.ppi: " + c.line + "\n");
    }
}

// The segment that holds a date, or the later one in a gap, by looking at every segment.
int brute_force_segment(const kvl_trajectory& trajectory, double t) {
    if (!(trajectory.first_time <= t && t <= trajectory.last_time)) return -1;
    for (size_t j = 0; j < trajectory.segments.size(); ++j)
        if (t <= trajectory.segments[j].t[3]) return int(j);
    return -1;
}

TEST(TrajectoryIndex, AgreesWithASearchOfEverySegment) {
    kvl_trajectory trajectory;
    ASSERT_TRUE(load_ppi_file(fixture("irregular.ppi"), trajectory));
    ASSERT_EQ(trajectory.segments.size(), 300u);
    const double first = trajectory.first_time, last = trajectory.last_time;
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> date(first - 20, last + 20);
    std::vector<double> dates;
    for (int i = 0; i < 10000; ++i) dates.push_back(date(random));
    // The dates the index was built at, where rounding meets the bucket edges.
    for (int k = 0; k <= 100; ++k) dates.push_back(first + (last - first) / 100 * k);
    for (double t : {first, last, std::nextafter(first, 0.0), std::nextafter(last, 1e9)}) dates.push_back(t);

    for (double t : dates) {
        const int expected = brute_force_segment(trajectory, t);
        const int found = trajectory_segment_index(trajectory, t);
        if (expected >= 0 && found >= 0 && found != expected) {
            // A date on the shared end of two segments belongs to both.
            const trajectory_segment& s = trajectory.segments[size_t(found)];
            EXPECT_TRUE(s.t[0] <= t && t <= s.t[3]) << t;
            EXPECT_EQ(std::abs(found - expected), 1) << t;
        } else {
            EXPECT_EQ(found, expected) << std::setprecision(17) << t;
        }
    }
}

TEST(TrajectoryIndex, EndsGapsAndNonFiniteDates) {
    kvl_trajectory trajectory;
    ASSERT_TRUE(load_ppi_file(fixture("three_records_and_junk.ppi"), trajectory));
    const vector3<double> start = track_km(J2000) * KM_IN_PC_EXACT,
                          end = track_km(J2000 + 9) * KM_IN_PC_EXACT;
    EXPECT_EQ(trajectory_segment_index(trajectory, J2000), 0) << "the first time is inside";
    EXPECT_EQ(trajectory_segment_index(trajectory, J2000 + 9), 2);
    EXPECT_EQ(trajectory_segment_index(trajectory, J2000 - 1e-6), -1);
    EXPECT_EQ(trajectory_segment_index(trajectory, 1e300), -1) << "no overflow into a bucket";
    EXPECT_EQ(trajectory_segment_index(trajectory, -HUGE_VAL), -1);
    EXPECT_EQ(trajectory_segment_index(trajectory, NAN), -1);
    expect_on_track(interp_trajectory_point(trajectory, J2000 - 100), J2000);
    expect_on_track(interp_trajectory_point(trajectory, J2000 + 100), J2000 + 9);
    EXPECT_LT((interp_trajectory_point(trajectory, J2000 - 100) - start).norm(), 1e-12);
    EXPECT_LT((interp_trajectory_point(trajectory, J2000 + 100) - end).norm(), 1e-12);
    EXPECT_EQ(interp_trajectory_point(trajectory, NAN), vector3<double>{});
    vector3<double> point;
    EXPECT_FALSE(trajectory_point_at(trajectory, J2000 + 9.5, point)) << "after the span";
    EXPECT_TRUE(trajectory_point_at(trajectory, J2000 + 4.5, point));
    expect_on_track(point, J2000 + 4.5);

    // A segment evaluated outside its own times gives the origin.
    EXPECT_EQ(interp_trajectory_segment(trajectory.segments[0], J2000 + 3.5), vector3<double>{});

    // A gap between records: the date belongs to no segment.
    kvl_trajectory gapped = trajectory;
    gapped.segments.erase(gapped.segments.begin() + 1);
    resample_trajectory(gapped, 100);
    EXPECT_EQ(trajectory_segment_index(gapped, J2000 + 4.5), 1) << "the later segment";
    EXPECT_EQ(interp_trajectory_point(gapped, J2000 + 4.5), vector3<double>{});
    EXPECT_FALSE(trajectory_point_at(gapped, J2000 + 4.5, point));
}

// A file the fuzzer made: one usable record whose times lie a few denormals apart and whose
// coordinates reach 1e250 km; every point of it stays finite.
TEST(PpiFile, DenormalTimesGiveFinitePoints) {
    trajectory_segment denormal;
    for (int i = 0; i < 4; ++i) {
        denormal.t[i] = 1.384826373313e-312 + i * 6.3e-322;
        denormal.x[i] = 1.5e8 * (i + 1);
        denormal.y[i] = -4.0e7 * i;
        denormal.z[i] = 2.0e6;
    }
    const scratch_directory scratch("kvl_ppi_denormal");
    std::ofstream("denormal.ppi", std::ios::binary)
        .write(reinterpret_cast<const char*>(&denormal), sizeof denormal);
    kvl_trajectory trajectory;
    ASSERT_TRUE(load_ppi_file("denormal.ppi", trajectory));
    const trajectory_segment& s = trajectory.segments.front();
    for (double jd : {s.t[0], s.t[1], 0.5 * (s.t[1] + s.t[2]), s.t[3], trajectory.last_time + 1}) {
        const vector3<double> p = interp_trajectory_point(trajectory, jd);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << jd;
    }
}

// Trajectories built in code rather than read: one instant, or an index asked for no buckets.
TEST(TrajectoryIndex, ZeroSpanAndDegenerateIndexStayFinite) {
    trajectory_segment instant;
    for (int k = 0; k < 4; ++k) {
        instant.t[k] = 100;
        instant.x[k] = 7;
    }
    kvl_trajectory trajectory;
    trajectory.segments = {instant};
    trajectory.loaded = true;
    resample_trajectory(trajectory, 0);
    EXPECT_EQ(trajectory.coarse_index.size(), 2u);
    EXPECT_EQ(trajectory_segment_index(trajectory, 100), 0);
    EXPECT_EQ(trajectory_segment_index(trajectory, 100.5), -1);
    const vector3<double> p = interp_trajectory_point(trajectory, 100);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));

    kvl_trajectory unindexed = trajectory;
    unindexed.coarse_index.clear();
    EXPECT_EQ(trajectory_segment_index(unindexed, 100), -1);
}

}  // namespace
