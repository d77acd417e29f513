/*
 * Checks the time dialog model: time_dialog_at opens it at a TT Julian date in a zone offset in
 * hours, giving local date fields, time fields and their texts; typing, spinning, picking a date
 * and "tonight" change them; applied_jd_tt turns them back into a TT date. Fields left as opened
 * give back the exact opened date, to the bit, even after repeated opens and OKs, while any
 * changed field gives the fields' time plus half a second. Typed values outside a field's limits
 * are refused and the old value and text come back. It also checks integer parsing of field text,
 * and that the set-time command is recorded only on a controller.
 */
#include "ui/time_dialog_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/time_scales.h"
#include "formats/command_ids.h"
#include "script/time_commands.h"
#include "support/machine_role.h"
#include "support/state_engine.h"

namespace {

// One second as a fraction of a day, the unit of a Julian date.
constexpr double second = 1.0 / 86400;
constexpr double j2000_noon_ut = 2451545.0;  // 2000-01-01 12:00:00 UT

TEST(TimeDialogModel, ShowsLocalTimeAndAppliesAnEditedTimeHalfASecondLater) {
    time_dialog_model m = time_dialog_at(jd_ut_to_tt(j2000_noon_ut), 9);
    EXPECT_EQ(m.date.year, 2000);
    EXPECT_EQ(m.date.month, 1);
    EXPECT_EQ(m.date.day, 1);
    // Noon UT in zone 9 shows as 21:00.
    EXPECT_EQ(m.time[HOUR_FIELD], 21);
    EXPECT_EQ(m.time[MINUTE_FIELD], 0);
    EXPECT_EQ(m.time[SECOND_FIELD], 0);
    EXPECT_EQ(m.time_text[HOUR_FIELD], "21");
    edit_time_field(m, SECOND_FIELD, "10");
    // 21:00:10 in zone 9 is 12:00:10 UT, plus the half second.
    EXPECT_NEAR(jd_tt_to_ut(applied_jd_tt(m, 9)), j2000_noon_ut + 10.5 * second, 1e-4 * second);
}

// The time as the dialog opens at it again after each OK with nothing changed: the seconds shown
// stay, and so does the time applied, to the last bit. A whole second, as floating point leaves it a
// hair below (two steps of the double, some 80 microseconds), shows that second.
TEST(TimeDialogModel, ConfirmedUnchangedLeavesTheTimeAsItWas) {
    // Both times are in zone 0, so the fields show 21:00:31 and 21:01:00.
    const double at_21_00_31 = jd_ut_to_tt(j2000_noon_ut + (9 * 3600 + 31) * second);
    const double at_21_01 = jd_ut_to_tt(j2000_noon_ut + (9 * 3600 + 60) * second);
    const struct {
        const char* what;
        double jd_tt;
        int minute, seconds;
    } cases[] = {
        {"half a second past", at_21_00_31 + 0.5 * second, 0, 31},
        {"on the second", at_21_00_31, 0, 31},
        {"a hair below the second", std::nextafter(std::nextafter(at_21_00_31, 0.0), 0.0), 0, 31},
        {"a hair below the minute", std::nextafter(std::nextafter(at_21_01, 0.0), 0.0), 1, 0},
    };
    for (const auto& c : cases) {
        double jd_tt = c.jd_tt;
        // Five rounds of open and OK, each opening at the date the last OK gave, must neither
        // drift nor change what is shown.
        for (int ok = 1; ok <= 5; ++ok) {
            const time_dialog_model m = time_dialog_at(jd_tt, 0);
            EXPECT_EQ(m.time[HOUR_FIELD], 21) << c.what << ", open " << ok;
            EXPECT_EQ(m.time[MINUTE_FIELD], c.minute) << c.what << ", open " << ok;
            EXPECT_EQ(m.time[SECOND_FIELD], c.seconds) << c.what << ", open " << ok;
            jd_tt = applied_jd_tt(m, 0);
            EXPECT_EQ(jd_tt, c.jd_tt) << c.what << ", OK " << ok;
        }
    }
}

// Fields changed and put back give the opened time itself; a zone changed while the dialog is open,
// or another date, the fields' own time and half a second.
TEST(TimeDialogModel, OnlyTheOpenedFieldsGiveTheOpenedTimeBack) {
    const double at_noon_and_a_quarter = jd_ut_to_tt(j2000_noon_ut + 0.25 * second);
    time_dialog_model m = time_dialog_at(at_noon_and_a_quarter, 0);
    edit_time_field(m, SECOND_FIELD, "7");
    // Seconds put back to the opened 0 count as unchanged, so the opened quarter-second comes back
    // exactly.
    edit_time_field(m, SECOND_FIELD, "0");
    EXPECT_EQ(applied_jd_tt(m, 0), at_noon_and_a_quarter);
    // Zone 1 reads the shown 12:00:00 as 11:00 UT, then adds the half second.
    EXPECT_NEAR(jd_tt_to_ut(applied_jd_tt(m, 1)), j2000_noon_ut - 3600 * second + 0.5 * second,
                1e-4 * second);
    pick_date(m, {2000, 1, 2});
    // The next day's noon plus half a second is 86400.5 seconds after the opened noon.
    EXPECT_NEAR(jd_tt_to_ut(applied_jd_tt(m, 0)), j2000_noon_ut + 86400.5 * second, 1e-4 * second);
}

TEST(TimeDialogModel, TypedFieldsWithinTheirLimits) {
    time_dialog_model m = time_dialog_at(jd_ut_to_tt(j2000_noon_ut), 0);
    // 24 is past the hour limit, so the hour stays 12 and its text goes back to "12".
    edit_time_field(m, HOUR_FIELD, "24");
    EXPECT_EQ(m.time[HOUR_FIELD], 12);
    EXPECT_EQ(m.time_text[HOUR_FIELD], "12");
    edit_time_field(m, MINUTE_FIELD, "59");
    EXPECT_EQ(m.time[MINUTE_FIELD], 59);
    edit_time_field(m, SECOND_FIELD, "-1");  // negative counts as above the limit
    EXPECT_EQ(m.time_text[SECOND_FIELD], "0");
    // An empty text keeps the value but leaves the text as typed.
    edit_time_field(m, MINUTE_FIELD, "");  // being typed: nothing changes
    EXPECT_EQ(m.time[MINUTE_FIELD], 59);
    EXPECT_EQ(m.time_text[MINUTE_FIELD], "");

    // 3000 is refused and the year text returns to "2000"; 1500 is taken.
    edit_year_field(m, "3000");
    EXPECT_EQ(m.date.year, 2000);
    EXPECT_EQ(m.year_text, "2000");
    edit_year_field(m, "1500");
    EXPECT_EQ(m.date.year, 1500);
}

// Dates before the reform are Julian-calendar dates: 1500 March 1 is JD 2268992.5 at 0 h.
TEST(TimeDialogModel, AnEarlyYearAppliesInTheJulianCalendar) {
    time_dialog_model m = time_dialog_at(jd_ut_to_tt(j2000_noon_ut), 0);
    // The date is picked before the year is typed, and all time fields are typed as zero.
    pick_date(m, {2000, 3, 1});
    edit_year_field(m, "1500");
    for (const time_field f : {HOUR_FIELD, MINUTE_FIELD, SECOND_FIELD}) edit_time_field(m, f, "0");
    EXPECT_NEAR(jd_tt_to_ut(applied_jd_tt(m, 0)), 2268992.5 + 0.5 * second, 1e-3 * second);
}

TEST(TimeDialogModel, TheSpinnerWraps) {
    time_dialog_model m;
    struct step_case {
        time_field field;
        int from, step, to;
    } cases[] = {{HOUR_FIELD, 23, 1, 0},
                 {HOUR_FIELD, 0, -1, 23},
                 {HOUR_FIELD, 5, 1, 6},
                 {MINUTE_FIELD, 59, 1, 0},
                 {SECOND_FIELD, 0, -1, 59}};
    for (const step_case& c : cases) {
        // Sets the value directly, with no text, so only spin_time_field writes the text checked
        // below.
        m.time[c.field] = c.from;
        spin_time_field(m, c.field, c.step);
        EXPECT_EQ(m.time[c.field], c.to) << c.from << " " << c.step;
        EXPECT_EQ(m.time_text[c.field], std::to_string(c.to));
    }
}

// Each field, typed or stepped, sets only itself: seconds typed before the minute stay.
TEST(TimeDialogModel, ATypedFieldChangesOnlyItself) {
    // Noon plus 11 h 31 s UT, shown in zone 0 as 23:00:31.
    const double at_23_00_31 = j2000_noon_ut + (11 * 3600 + 31) * second;
    const struct {
        const char* what;
        std::function<void(time_dialog_model&)> change;
        int hour, minute, seconds;
    } cases[] = {
        {"hour typed as it was", [](auto& m) { edit_time_field(m, HOUR_FIELD, "23"); }, 23, 0, 31},
        {"minute typed", [](auto& m) { edit_time_field(m, MINUTE_FIELD, "5"); }, 23, 5, 31},
        {"two hour steps",
         [](auto& m) {
             // 23 steps to 0 and then 1; the expected time below keeps the same date, so the wrap
             // does not carry into the day.
             spin_time_field(m, HOUR_FIELD, 1);
             spin_time_field(m, HOUR_FIELD, 1);
         },
         1, 0, 31},
        {"minute stepped down", [](auto& m) { spin_time_field(m, MINUTE_FIELD, -1); }, 23, 59, 31},
        {"refused hour", [](auto& m) { edit_time_field(m, HOUR_FIELD, "25"); }, 23, 0, 31},
        {"seconds typed, then the minute and the hour",
         [](auto& m) {
             edit_time_field(m, SECOND_FIELD, "12");
             edit_time_field(m, MINUTE_FIELD, "5");
             edit_time_field(m, HOUR_FIELD, "22");
         },
         22, 5, 12},
    };
    for (const auto& c : cases) {
        time_dialog_model m = time_dialog_at(jd_ut_to_tt(at_23_00_31), 0);
        ASSERT_EQ(m.time[SECOND_FIELD], 31);
        c.change(m);
        EXPECT_EQ(m.time[HOUR_FIELD], c.hour) << c.what;
        EXPECT_EQ(m.time[MINUTE_FIELD], c.minute) << c.what;
        EXPECT_EQ(m.time[SECOND_FIELD], c.seconds) << c.what;
        EXPECT_EQ(m.time_text[SECOND_FIELD], std::to_string(c.seconds)) << c.what;
        // Fields as they opened give that time back; others their own time and half a second.
        const double shown = j2000_noon_ut + ((c.hour - 12) * 3600 + c.minute * 60 + c.seconds) * second;
        // Only the case whose fields end as opened gets the opened time back without the half
        // second.
        const bool as_opened = c.hour == 23 && c.minute == 0 && c.seconds == 31;
        EXPECT_NEAR(jd_tt_to_ut(applied_jd_tt(m, 0)), shown + (as_opened ? 0 : 0.5) * second, 1e-4 * second)
            << c.what;
    }
}

TEST(TimeDialogModel, TonightKeepsTheDate) {
    time_dialog_model m = time_dialog_at(jd_ut_to_tt(j2000_noon_ut), 0);
    // From noon on January 1 it moves to 20:00 and leaves the day at 1.
    set_tonight(m);
    EXPECT_EQ(m.date.day, 1);
    EXPECT_EQ(m.time[HOUR_FIELD], 20);
    EXPECT_EQ(m.time[MINUTE_FIELD], 0);
}

TEST(TimeDialogModel, IntegerFieldsParseWithoutFixedBuffers) {
    struct parse_case {
        std::string text;
        std::optional<int> value;
    } cases[] = {{"12", 12},
                 {" 7 ", 7},
                 {"-3", -3},
                 {"12a", std::nullopt},
                 {"", std::nullopt},
                 {"99999999999", std::nullopt},
                 {std::string(5000, '1'), std::nullopt},
                 {"1" + std::string(2000, ' '), 1}};
    // Surrounding spaces are accepted; trailing letters, empty text and values beyond int are
    // refused, however long the text.
    for (const parse_case& c : cases) EXPECT_EQ(parse_int_field(c.text), c.value) << c.text.substr(0, 20);
}

class TimeDialogApply : public state_engine_test {};

// The dialog's time goes through COMMAND_SET_TIME, whose record only a controller queues.
TEST_F(TimeDialogApply, RecordedOnlyOnAController) {
    const time_dialog_model m = time_dialog_at(jd_ut_to_tt(j2000_noon_ut), 0);
    // The base fixture's default role records nothing; the same call under the controller role
    // queues one set-time record.
    set_time_jd_command(applied_jd_tt(m, 0));
    EXPECT_TRUE(take_records().empty());
    scoped_machine_role role(machine_role::controller);
    set_time_jd_command(applied_jd_tt(m, 0));
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{COMMAND_SET_TIME}));
}

}  // namespace
