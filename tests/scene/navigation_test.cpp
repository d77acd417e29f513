// The navigation animations driven tick by tick on the real command engine: the flight to a new
// target, the turn to a new view target, the shared progress, and the records a controller sends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/angle_units.h"
#include "core/constants.h"
#include "core/nearby_galaxy_records.h"
#include "core/small_body_records.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "scene/camera_orientations.h"
#include "scene/head_reset.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/reset_view_target.h"
#include "scene/scale_commands.h"
#include "scene/scene_state.h"
#include "scene/target_change.h"
#include "scene/view_commands.h"
#include "script/command.h"
#include "script/no_param_commands.h"
#include "script/object_table.h"
#include "script/value_commands.h"
#include "script/view_params.h"
#include "solar/view_target_change.h"
#include "support/machine_role.h"
#include "support/planet_records.h"
#include "support/record_table_guard.h"
#include "support/state_engine.h"

namespace {

// Multiplies kilometre lengths, as in planet_radius_km * km, into the units of the scale and the
// planet positions.
constexpr double km = KM_IN_PC_EXACT;
// set_plain_planets gives every planet this radius. At scale 1e-3 the camera is expected one
// radius back from a planet along the view direction, and the second flight row starts at thirty
// radii.
constexpr double planet_radius_km = 6000;
// Radius of the one galaxy record; the flight to it is expected to end at thirty times this.
constexpr double galaxy_size = 1000;  // parsecs

// Shorthand for the planet position table, so tests can move planets between the set-up and the
// checks.
vector3<double>* const planet_at = planet_positions;

// Runs each test on the state engine with three planets, one small body and one galaxy registered.
// The guards and saved copies capture the globals when the fixture is built, before SetUp changes
// them, and put them back afterwards.
class Navigation : public state_engine_test {
  protected:
    // At this tick a transition of d seconds takes about d / 0.005 ticks, for example 100 ticks
    // for 0.5 s.
    static constexpr double tick = 0.005;  // an input-timer tick on time, in seconds
    // Each guard holds a record table for the length of the test; saved_settings and saved_scale
    // are copied back in TearDown.
    planet_records_guard planet_records;
    const kvl_settings saved_settings = global_settings;
    record_table_guard<vector_map<small_object>> small_body_records{small_objects};
    record_table_guard<std::vector<nearby_galaxy2>> galaxy_records{nearby_galaxies};
    const double saved_scale = view_scale;

    // Planets 0 and 2 share a point and planet 1 sits 0.5 from them along x. The floating object
    // is created before the planets are registered, and TARGET starts at planet 0 with no view
    // target (-1).
    void SetUp() override {
        state_engine_test::SetUp();
        register_value_commands();
        register_no_param_commands();
        register_view_commands();
        small_object body;
        body.orbit.position = {1, 0, 0};
        small_objects.append(body, "SMALL");
        nearby_galaxy2& galaxy_record = nearby_galaxies.emplace_back();
        galaxy_record.radius = float(galaxy_size);
        galaxy_record.position = {1e5f, 0, 0};
        set_plain_planets(3, planet_radius_km);
        planet_at[0] = {1, 2, 3};
        planet_at[1] = {1.5, 2, 3};
        planet_at[2] = {1, 2, 3};
        clear_scene_objects();
        init_floating_object();
        for (int i = 0; i < 3; ++i)
            planet[i] = register_object(kvl_object(OBJECT_PLANET, i, 0, 0), "P" + std::to_string(i));
        small_body = register_object(kvl_object(OBJECT_SMALL_BODY, 0, 0, 0), "SMALL");
        galaxy = register_object(kvl_object(OBJECT_NEARBY_GALAXY, 0, 0, 0), "GALAXY");
        mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
        mode_array[TARGET] = planet[0];
        mode_array[VIEW_TARGET] = -1;
        scale_transition = {};
        view_turn = {};
        speed_factor = 1;
        set_observer_orientation(quaternion<double>{1, 0, 0, 0});
        set_head_orientation({1, 0, 0, 0});
        set_scale(1);
        // The scene is built once and the records from the set-up are dropped, so each test's
        // take_records sees only its own.
        update_scene_state();
        take_records();
    }
    // Restores the globals that no guard covers, such as the planetarium angles 180 and 18, and
    // clears the object table before the base class tears down.
    void TearDown() override {
        scale_transition = {};
        view_turn = {};
        floating_position = {};
        pointed_object = -1;
        planetarium_azimuth = 180;
        planetarium_latitude = 18;
        global_settings = saved_settings;
        view_scale = saved_scale;
        set_head_orientation({1, 0, 0, 0});
        set_view_change_orientation({1, 0, 0, 0});
        clear_scene_objects();
        state_engine_test::TearDown();
    }

    // Ticks until the animation has ended, the ending tick included.
    static int ticks_until_done(bool (*advance)(double)) {
        // The call that reports the end returns false and is not counted. The cap of 100000 ends a
        // loop that would never stop, so the check fails instead of hanging.
        int ticks = 0;
        while (advance(tick) && ticks < 100000) ++ticks;
        return ticks;
    }

    // Object-table indices of the registered objects, filled in SetUp; each is -1 until then.
    int planet[3] = {-1, -1, -1};
    int small_body = -1, galaxy = -1;
};

// The flight takes the larger of the current scale and the new object's viewing distance.
TEST_F(Navigation, ATargetChangeNeverZoomsIn) {
    const struct {
        const char* what;
        double start_scale;
        int to;
        double end_scale;
    } rows[] = {
        {"far view to a small body", 1e3, small_body, 1e3},
        {"planet to a galaxy", 30 * planet_radius_km * km, galaxy, 30 * galaxy_size},
    };
    // Each row starts again at planet 0, because the previous row left TARGET at its destination.
    for (const auto& r : rows) {
        mode_array[TARGET] = planet[0];
        set_scale(r.start_scale);
        change_target(r.to);
        // While flying, TARGET names the floating object, not the destination.
        EXPECT_EQ(get_mode(TARGET), floating_object_index()) << r.what;
        // The duration checked is |ln(end/start)| / 4.6 seconds, never under 0.5. The first row
        // keeps its scale, so ln 1 = 0 and the flight takes the 0.5-second floor, which is 100
        // ticks.
        const double expected_seconds = std::max(0.5, std::abs(std::log(r.end_scale / r.start_scale)) / 4.6);
        EXPECT_NEAR(scale_transition.transition_duration, expected_seconds, 1e-6) << r.what;
        ticks_until_done(advance_target_change);
        EXPECT_EQ(get_mode(TARGET), r.to) << r.what;
        // The tolerance is 1e-7 of the expected scale, since the two rows differ by orders of
        // magnitude.
        EXPECT_NEAR(current_scale(), r.end_scale, r.end_scale * 1e-7) << r.what;
    }
}

TEST_F(Navigation, EqualScalesMoveTheFloatingPointInStraightProportionToTheProgress) {
    set_scale(1e-3);
    mode_array[TARGET] = planet[0];
    // At this scale both planets are framed at the current distance, so the flight changes no
    // scale and only the 0.5 s floor applies.
    start_target_transition(planet[0], planet[1]);
    EXPECT_EQ(scale_transition.log_scale_to, scale_transition.log_scale_from) << "a planet is framed nearer";
    EXPECT_EQ(scale_transition.transition_duration, 0.5);
    const vector3<double> v = get_scene_camera().view_dir;
    // The camera spot for each planet lies one planet radius back along the view direction, the
    // same offset for both.
    const vector3<double> a = planet_at[0] - v * (planet_radius_km * km);
    const vector3<double> b = planet_at[1] - v * (planet_radius_km * km);
    // Progress values go straight to step_target_change. At x = 0.25 the point should be 0.75 a +
    // 0.25 b; with the planets 0.5 apart in x, that is 0.125 along x from a.
    for (const float x : {0.0f, 0.25f, 0.5f, 1.0f}) {
        step_target_change(x);
        const vector3<double> expected = a * (1 - double(x)) + b * double(x);
        EXPECT_NEAR((floating_position - expected).norm(), 0, 1e-15) << x;
        EXPECT_DOUBLE_EQ(scale_transition.current_scale, 1e-3) << x;
    }
}

// Where the camera stood, and where the new target puts it: the floating point has no radius.
TEST_F(Navigation, TheFlightStartsAtTheCameraAndLandsExactlyAtTheNewTargetsCameraSpot) {
    set_scale(2e-3);
    // The floating point that change_target creates must put the camera exactly here, so the
    // flight starts without a jump.
    const vector3<double> before = update_scene_state()->camera.position;
    change_target(planet[1]);
    EXPECT_NEAR((update_scene_state()->camera.position - before).norm(), 0, 1e-15);

    const double seconds = scale_transition.transition_duration;
    int ticks = 0;
    // Each tick up to progress 1 must report the flight as still running. The tick count is
    // checked against duration / tick, within one tick.
    while (scale_transition.transition_progress < 1 && ticks < 10000) {
        ASSERT_TRUE(advance_target_change(tick));
        ++ticks;
    }
    EXPECT_NEAR(ticks, seconds / 0.005, 1);
    EXPECT_EQ(get_mode(TARGET), floating_object_index()) << "the end comes one tick after the progress is 1";
    // The camera over the floating point at progress 1 must agree to 1e-12 with the camera over
    // the planet after the swap, so the landing does not jump.
    const vector3<double> flown = update_scene_state()->camera.position;
    ASSERT_TRUE(advance_target_change(tick));
    EXPECT_FALSE(scale_transition.target_change_running);
    EXPECT_EQ(get_mode(TARGET), planet[1]);
    const vector3<double> landed = update_scene_state()->camera.position;
    EXPECT_NEAR((flown - landed).norm(), 0, 1e-12);
    // Once the flight has ended, further ticks report that nothing is running.
    EXPECT_FALSE(advance_target_change(tick));
}

TEST_F(Navigation, ChangeTargetInThePlanetariumChangesNothing) {
    // In the planetarium, change_target must leave the transition, the target and the record list
    // untouched.
    mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
    change_target(planet[1]);
    EXPECT_FALSE(scale_transition.target_change_running);
    EXPECT_EQ(get_mode(TARGET), planet[0]);
    EXPECT_TRUE(take_records().empty());
}

// Moves planet 1 off the line of sight, so turning the view to it is a 90-degree turn.
class ViewTurn : public Navigation {
  protected:
    // Planet 1 placed square to the line of sight, 90 degrees from the target seen from the camera.
    void SetUp() override {
        Navigation::SetUp();
        const camera_state c = update_scene_state()->camera;
        // Only the direction matters for the turn angle, not the distance of ten.
        planet_at[1] = c.position + c.right * 10.0;
    }
};

TEST_F(ViewTurn, NinetyDegreesLastNineTenthsOfASecondAtFactorsOneAndATenthOfThatAtSpeedTen) {
    // Speed divides the duration: 0.9 s at speed 1 and 0.09 s at speed 10, which is 181 and 19
    // counted ticks with the ending tick included.
    for (const float speed : {1.0f, 10.0f}) {
        global_settings.performance.change_view_animation_speed = speed;
        // The turn state and the modes are reset for each speed, since the first pass leaves
        // VIEW_TARGET at planet 1.
        view_turn = {};
        mode_array[VIEW_TARGET] = -1;
        mode_array[VIEW_TARGET_MODE] = 0;
        start_view_target_change(planet[1]);
        EXPECT_NEAR(view_turn.view_turn_duration, 0.9 / speed, 1e-5) << speed;
        // During the turn VIEW_TARGET names the floating object, and the mode is already 1.
        EXPECT_EQ(get_mode(VIEW_TARGET), floating_object_index());
        EXPECT_EQ(get_mode(VIEW_TARGET_MODE), 1);
        const int ticks = ticks_until_done(advance_view_target_change);
        EXPECT_NEAR(ticks, 0.9 / speed / 0.005 + 1, 1) << speed;
        EXPECT_EQ(get_mode(VIEW_TARGET), planet[1]);
        EXPECT_EQ(get_mode(VIEW_TARGET_MODE), 1);
        const quaternion<double> end = get_view_change_orientation();
        // The absolute value accepts both q and -q, which give the same rotation; only the w and y
        // components enter this product.
        EXPECT_NEAR(std::abs(end.w * view_turn.view_turn_end.w + end.y * view_turn.view_turn_end.y), 1,
                    1e-12);
    }
}

TEST_F(ViewTurn, AChangeViewTargetDuringATurnIsIgnored) {
    // One tick into the turn, a second start with another planet must change neither the
    // destination nor the progress.
    start_view_target_change(planet[1]);
    advance_view_target_change(tick);
    const float progress = view_turn.view_turn_progress;
    start_view_target_change(planet[2]);
    EXPECT_EQ(view_turn.view_turn_to, planet[1]);
    EXPECT_EQ(view_turn.view_turn_progress, progress);
}

TEST_F(ViewTurn, WithTheAnimationOffTheViewTargetIsSetAtOnce) {
    // With the animation off nothing runs and VIEW_TARGET is set in one call. Choosing the current
    // TARGET, planet 0, sets the mode back to 0.
    global_settings.performance.enable_change_view_animation = false;
    start_view_target_change(planet[1]);
    EXPECT_FALSE(view_turn.view_turn_running);
    EXPECT_EQ(get_mode(VIEW_TARGET), planet[1]);
    EXPECT_EQ(get_mode(VIEW_TARGET_MODE), 1);
    start_view_target_change(planet[0]);
    EXPECT_EQ(get_mode(VIEW_TARGET), planet[0]);
    EXPECT_EQ(get_mode(VIEW_TARGET_MODE), 0) << "the target itself is no view target";
}

// A rotation angle that rounds past |w| = 1, or a duration that is not a number, must not leave a
// turn running for ever and so block every later turn.
TEST_F(ViewTurn, NoTurnOfAnUndefinedAngleOrDurationKeepsRunning) {
    // The angle from q to each of these must be finite and near zero: to q itself, to -q (the same
    // rotation), to q nudged by 1e-16 so that rounding can carry |w| past 1, and to a zero
    // quaternion.
    const quaternion<double> q{0.5, 0.5, 0.5, 0.5};
    for (const quaternion<double>& to :
         {q, quaternion<double>{-0.5, -0.5, -0.5, -0.5}, quaternion<double>{0.5 + 1e-16, 0.5, 0.5, 0.5},
          quaternion<double>{0, 0, 0, 0}}) {
        const float angle = turn_angle_degrees(q, to);
        EXPECT_TRUE(std::isfinite(angle));
        EXPECT_LT(angle, 1e-3f);
    }
    // A zero starting quaternion yields exactly 0.
    EXPECT_EQ(turn_angle_degrees(quaternion<double>{0, 0, 0, 0}, q), 0.0f);

    // A running turn is forced with a NaN, zero or negative duration. It must end within two
    // counted ticks, and a new turn must start after it.
    for (const double duration : {std::numeric_limits<double>::quiet_NaN(), 0.0, -1.0}) {
        view_turn = {};
        view_turn.view_turn_to = planet[1];
        view_turn.view_turn_duration = duration;
        view_turn.view_turn_running = true;
        EXPECT_EQ(ticks_until_done(advance_view_target_change), 2) << duration;
        start_view_target_change(planet[2]);
        EXPECT_TRUE(view_turn.view_turn_running) << "a later turn starts, after " << duration;
    }
}

// The target has no rotation entry here, so the site's horizon lies in the scene axes.
TEST_F(ViewTurn, TheEndOfATurnInThePlanetariumFacesTheNewViewTargetOnEveryMachine) {
    // The controller role makes the end of the turn go out as records.
    const scoped_machine_role controller{machine_role::controller};
    mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
    start_view_target_change(planet[1]);
    ticks_until_done(advance_view_target_change);
    // The last two records of the turn set the planetarium azimuth and then the latitude.
    const std::vector<int> sent = record_ids(take_records());
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(std::vector<int>(sent.end() - 2, sent.end()),
              (std::vector<int>{COMMAND_SET_PLANETARIUM_AZIMUTH, COMMAND_SET_PLANETARIUM_LATITUDE}));

    // This builds the horizon frame of the site in scene axes. At longitude 0 and latitude 0 it
    // gives zenith (1,0,0), north (0,0,1) and east (0,1,0).
    const location site = current_location();
    const double lon = site.longitude * DEG_TO_RAD, lat = site.latitude * DEG_TO_RAD;
    const vector3<double> zenith{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
    const vector3<double> north{-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon),
                                std::cos(lat)};
    const vector3<double> east{-std::sin(lon), std::cos(lon), 0};
    // Seen from where the next frame puts the planetarium's camera, not from the space view's camera
    // that the last frame left.
    const vector3<double> d = (planet_at[1] - update_scene_state()->camera.position).normalized();
    // Azimuth runs from north towards east and is wrapped into [0, 360), so a due-west direction
    // gives -90, stored as 270.
    double azimuth = std::atan2(dot(d, east), dot(d, north)) * RAD_TO_DEG;
    if (azimuth < 0) azimuth += 360;
    EXPECT_NEAR(planetarium_azimuth, azimuth, 1e-3);
    // The expected latitude is the altitude above the horizon: the arcsine of the zenith
    // component.
    EXPECT_NEAR(planetarium_latitude, std::asin(dot(d, zenith)) * RAD_TO_DEG, 1e-3);
}

// What the display machines replay: the floating point (105) and the scale (42) per flight tick,
// the mode options around it, the view-change orientation (106) per turn tick.
TEST_F(Navigation, AControllerSendsEveryStepAsACommandRecord) {
    // The records from set_scale are dropped, so each block below sees only its own.
    const scoped_machine_role controller{machine_role::controller};
    set_scale(1e-3);
    take_records();
    // Starting the flight records the floating position and then a SetMode.
    exec_command(COMMAND_CHANGE_TARGET, planet[1]);
    EXPECT_EQ(record_ids(take_records()),
              (std::vector<int>{COMMAND_SET_FLOATING_POSITION, COMMAND_SET_MODE}));
    // Every flight tick records the floating position and the scale.
    advance_target_change(tick);
    EXPECT_EQ(record_ids(take_records()),
              (std::vector<int>{COMMAND_SET_FLOATING_POSITION, COMMAND_SET_SCALE}));
    while (scale_transition.transition_progress < 1) advance_target_change(tick);
    take_records();
    // The ending tick, which comes after progress 1, records only a SetMode.
    advance_target_change(tick);
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{COMMAND_SET_MODE}));

    // Planet 2 goes five units above the camera, so the view turn has a nonzero angle. The start's
    // records end with the view-change orientation, and each turn tick records only that.
    planet_at[2] = update_scene_state()->camera.position + get_scene_camera().up * 5.0;
    start_view_target_change(planet[2]);
    const std::vector<int> started = record_ids(take_records());
    EXPECT_EQ(started.back(), COMMAND_SET_VIEW_CHANGE_ORIENTATION);
    advance_view_target_change(tick);
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{COMMAND_SET_VIEW_CHANGE_ORIENTATION}));

    // The planetarium angle commands are recorded in order and also applied locally.
    exec_command(COMMAND_SET_PLANETARIUM_AZIMUTH, 90.0f);
    exec_command(COMMAND_SET_PLANETARIUM_LATITUDE, 30.0f);
    EXPECT_EQ(record_ids(take_records()),
              (std::vector<int>{COMMAND_SET_PLANETARIUM_AZIMUTH, COMMAND_SET_PLANETARIUM_LATITUDE}));
    EXPECT_EQ(planetarium_azimuth, 90);
    EXPECT_EQ(planetarium_latitude, 30);
}

// A turned head comes back first (animated or at once); a head at the front stops following the
// view target, and in the planetarium the target becomes the view target again.
TEST_F(Navigation, ResetViewTargetTurnsTheHeadBackBeforeItDropsTheViewTarget) {
    const scoped_machine_role controller{machine_role::controller};
    // A unit quaternion (cos θ/2, 0, 0, sin θ/2) turns by θ about z, so half-angles of 1.5 degrees
    // give the 3-degree head turn in the rows.
    const double s3 = std::sin(1.5 * DEG_TO_RAD), c3 = std::cos(1.5 * DEG_TO_RAD);  // a 3-degree turn
    // In space a turned head gives one record (77 animated, 76 not) and keeps the view target. The
    // two planetarium rows differ only in view_angle: at 90 the view target goes back to planet 0
    // with two SetMode records, and at 45 the outcome matches the animated space row.
    const struct {
        const char* what;
        int main_mode;
        quaternion<double> head;
        bool animated;
        float angle;
        std::vector<int> records;
        int view_target_mode;
        int view_target;
    } rows[] = {
        {"head turned 3 degrees in space", MODE_MAIN_SPACE, {c3, 0, 0, s3}, true, 45, {77}, 1, planet[1]},
        {"the same without animation", MODE_MAIN_SPACE, {c3, 0, 0, s3}, false, 45, {76}, 1, planet[1]},
        // Display machines must leave the view-target mode too: a SetMode record.
        {"head at the front in space", MODE_MAIN_SPACE, {1, 0, 0, 0}, true, 45, {19}, 0, planet[1]},
        {"3 degrees under a 90-degree sky",
         MODE_MAIN_PLANETARIUM,
         {c3, 0, 0, s3},
         true,
         90,
         {19, 19},
         0,
         planet[0]},
        {"3 degrees under a 45-degree sky",
         MODE_MAIN_PLANETARIUM,
         {c3, 0, 0, s3},
         true,
         45,
         {77},
         1,
         planet[1]},
    };
    // Every row starts from the same state: no head reset under way, planet 1 as view target in
    // mode 1, and the row's animation flag, view angle and head. Records are dropped just before
    // reset_view_target, so only its own are compared.
    for (const auto& r : rows) {
        head_reset = {};
        mode_array[MODE_MAIN] = r.main_mode;
        mode_array[VIEW_TARGET] = planet[1];
        mode_array[VIEW_TARGET_MODE] = 1;
        global_settings.performance.enable_change_view_animation = r.animated;
        view_angle = r.angle;
        set_head_orientation(r.head);
        take_records();
        reset_view_target();
        EXPECT_EQ(record_ids(take_records()), r.records) << r.what;
        EXPECT_EQ(get_mode(VIEW_TARGET_MODE), r.view_target_mode) << r.what;
        EXPECT_EQ(get_mode(VIEW_TARGET), r.view_target) << r.what;
    }
    // TearDown does not restore head_reset or view_angle, so the test puts them back itself.
    head_reset = {};
    view_angle = 45;
}

}  // namespace
