/*
 * Checks the byte records that a controller machine queues when commands run: their exact bytes,
 * which ids and values are recorded, in what order, and what happens on failure or oversized
 * values. The fixture makes this machine a controller and empties the send queue before and after
 * each test. It also holds a seam_guard over command_handlers for the test's lifetime, and the
 * tests install their own handlers under it. recorded_cases pairs each command with the whole
 * queue content it should produce, and several tests reuse that table. Each take_send_queue
 * returns only the records written since the previous one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/seam.h"
#include "formats/command_ids.h"
#include "formats/send_queue.h"
#include "script/command.h"
#include "script/command_handlers.h"
#include "script/exec_calls.h"
#include "support/machine_role.h"

namespace {

using bytes = std::vector<uint8_t>;

// Appends b to a copy of a, so an expected record can be built from a head plus reusable value
// pieces.
bytes operator+(bytes a, const bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Value pieces reused inside expected records: eight bytes for each double and four for each
// float.
const bytes DOUBLE_ONE{0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
const bytes DOUBLE_ZERO(8, 0);
const bytes FLOAT_TWO{0x00, 0x00, 0x00, 0x40};
const bytes FLOAT_ONE{0x00, 0x00, 0x80, 0x3F};

class CommandRecords : public testing::Test {
  protected:
    // Emptying the queue on both sides keeps a record left by an earlier test out of this test's
    // first take.
    void SetUp() override { take_send_queue(); }
    void TearDown() override { take_send_queue(); }

    // Records are written only on a controller, as a later test checks, so every test starts in
    // that role.
    scoped_machine_role role{machine_role::controller};
    seam_guard<command_handler_tables> handlers{command_handlers};
};

// name labels failure messages, execute runs one command, and record is the whole queue content
// expected from it alone.
struct recorded_case {
    const char* name;
    std::function<void()> execute;
    bytes record;
};

// One command of every recorded kind, with the bytes a display machine must receive.
const std::vector<recorded_case>& recorded_cases() {
    // Built once. The order matters, because ThePlainCallsExecuteAndRecord picks entries by index.
    static const std::vector<recorded_case> cases = {
        {"int 21 with 4",
         [] { exec_command(COMMAND_ENTER_SUBMODE, 4); },
         {0x00, 0x06, 0x15, 0x00, 0x04, 0, 0, 0}},
        {"no parameter 91", [] { kvl_command_no_param(COMMAND_FRAME).exec(); }, {0x00, 0x00, 0x5B, 0x00}},
        {"quaternion 74",
         [] {
             // The expected doubles follow the constructor order, so the one comes first and three
             // zeros follow.
             exec_command(COMMAND_SET_ORIENTATION, quaternion<double>{1, 0, 0, 0});
         },
         bytes{0x00, 0x0F, 0x4A, 0x00} + DOUBLE_ONE + DOUBLE_ZERO + DOUBLE_ZERO + DOUBLE_ZERO},
        {"string 13",
         [] { exec_command(COMMAND_ADD_SELECTION, std::string("ab")); },
         {0x00, 0x01, 0x0D, 0x00, 0x02, 0x00, 'a', 'b'}},
        {"string list 3",
         [] {
             exec_command(COMMAND_SET_KEY_GROUP, std::vector<std::string>{"G", "a"});
         },
         {0x00, 0x02, 0x03, 0x00, 0x02, 0x00, 0x01, 0x00, 'G', 0x01, 0x00, 'a'}},
        {"byte vector 88",
         [] {
             exec_command(COMMAND_SET_SWITCH_BITS, std::vector<char>{1, 2});
         },
         {0x00, 0x05, 0x58, 0x00, 0x02, 0x00, 0x01, 0x02}},
        {"mode option 19",
         [] {
             exec_command(COMMAND_SET_MODE, mode_option{MODE_DISPMODE, 5});
         },
         {0x00, 0x10, 0x13, 0x00, 0x02, 0, 0, 0, 0x05, 0, 0, 0}},
        {"media item 87",
         [] {
             exec_command(COMMAND_SHOW_MEDIA_ITEM,
                          media_file_info{MEDIA_POPUP_IMAGE, "T", "here.png", {"p"}});
         },
         {0x00, 0x13, 0x57, 0x00, 0x01, 0x01, 0x00, 'T', 0x01, 0x00, 0x01, 0x00, 'p'}},
        {"float 51", [] { exec_command(COMMAND_SET_SPEED_FACTOR, 2.0f); },
         bytes{0x00, 0x08, 0x33, 0x00} + FLOAT_TWO},
        {"double 42", [] { exec_command(COMMAND_SET_SCALE, 1.0); },
         bytes{0x00, 0x0A, 0x2A, 0x00} + DOUBLE_ONE},
        {"char 101",
         [] { exec_command(COMMAND_SET_CONTROL_READOUT, char(2)); },
         {0x00, 0x04, 0x65, 0x00, 0x02}},
        {"int64 109",
         [] { exec_command(COMMAND_VIDEO_SEEK, int64_t(-2)); },
         {0x00, 0x07, 0x6D, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"vector2<float> 84",
         [] {
             // The same id 84 with a double vector has a different expected head below, so the
             // value type as well as the id decides the record.
             exec_command(COMMAND_SET_LON_LAT, vector2<float>{1, 2});
         },
         bytes{0x00, 0x0B, 0x54, 0x00} + FLOAT_ONE + FLOAT_TWO},
        {"vector2<double> 84",
         [] {
             exec_command(COMMAND_SET_LON_LAT, vector2<double>{1, 0});
         },
         bytes{0x00, 0x0C, 0x54, 0x00} + DOUBLE_ONE + DOUBLE_ZERO},
        {"vector3<float> 108",
         [] {
             exec_command(COMMAND_SET_POINTER_POSITION, vector3<float>{2, 1, 0});
         },
         bytes{0x00, 0x0D, 0x6C, 0x00} + FLOAT_TWO + FLOAT_ONE + bytes(4, 0)},
        {"vector3<double> 105",
         [] {
             exec_command(COMMAND_SET_FLOATING_POSITION, vector3<double>{0, 0, 1});
         },
         bytes{0x00, 0x0E, 0x69, 0x00} + DOUBLE_ZERO + DOUBLE_ZERO + DOUBLE_ONE},
    };
    return cases;
}

TEST_F(CommandRecords, EachKindWritesItsGoldenBytesOnAController) {
    // The queue is taken right after each execute, so each record must be written during the call
    // itself.
    for (const recorded_case& c : recorded_cases()) {
        c.execute();
        EXPECT_EQ(take_send_queue(), c.record) << c.name;
    }
}

TEST_F(CommandRecords, NothingIsWrittenStandAloneOrOnADisplayMachine) {
    for (const machine_role other : {machine_role::stand_alone, machine_role::display_machine}) {
        // Overrides the fixture's controller role only for this iteration.
        const scoped_machine_role as(other);
        for (const recorded_case& c : recorded_cases()) {
            c.execute();
            EXPECT_TRUE(send_queue_empty()) << c.name << " as role " << int(other);
        }
        // The archive call writes records without running the command, so it is checked on its own
        // here.
        archive_quaternion_command(COMMAND_BASE_ORIENTATION, {1, 0, 0, 0});
        EXPECT_TRUE(send_queue_empty());
    }
}

// Commands whose effect is made of other commands leave the recording to those; the switch
// commands send the whole switch array instead; the stereo display modes stay local.
TEST_F(CommandRecords, OnlyTheIdsThatCarryTheirOwnEffectAreRecorded) {
    const struct {
        const char* name;
        std::function<void()> execute;
        bool recorded;
    } cases[] = {
        {"no parameter 20 SetModesToDefault",
         [] { kvl_command_no_param(COMMAND_SET_MODES_TO_DEFAULT).exec(); }, false},
        {"no parameter 36 LandingTakeoff", [] { kvl_command_no_param(COMMAND_LANDING_TAKEOFF).exec(); },
         false},
        {"no parameter without a handler", [] { kvl_command_no_param(COMMAND_ENTER_SUBMODE).exec(); }, true},
        {"int 40 ChangeTarget", [] { exec_command(COMMAND_CHANGE_TARGET, 3); }, false},
        {"int 63 AdvanceTimeStep", [] { exec_command(COMMAND_ADVANCE_TIME_STEP, 1); }, false},
        {"int 48 without a handler", [] { exec_command(COMMAND_SET_EXTRA_ROTATIONS, 1); }, false},
        {"int 117 count-down step", [] { exec_command(COMMAND_COUNTDOWN_STEP, 1); }, true},
        {"string 1 ExecCommandSet", [] { exec_command(COMMAND_EXEC_COMMAND_SET, std::string("INIT")); },
         false},
        {"string 64 AdvanceTime", [] { exec_command(COMMAND_ADVANCE_TIME, std::string("1 d")); }, false},
        {"string 38 SetLandingSite", [] { exec_command(COMMAND_SET_LANDING_SITE, std::string("Tokyo")); },
         true},
        {"list 9 SwitchOn", [] { exec_command(COMMAND_SWITCH_ON, std::vector<std::string>{"SUN_DISP"}); },
         false},
        {"list 50 SetOutputFramesParams",
         [] { exec_command(COMMAND_SET_OUTPUT_FRAMES_PARAMS, std::vector<std::string>{}); }, false},
        {"list 78 SetPlanetariumView",
         [] { exec_command(COMMAND_SET_PLANETARIUM_VIEW, std::vector<std::string>{"Azimuth:1"}); }, true},
        {"float with an id nobody handles", [] { exec_command(57, 1.0f); }, true},
        {"display mode anaglyph",
         [] {
             exec_command(COMMAND_SET_MODE, mode_option{MODE_DISPMODE, 1});
         },
         false},
        {"display mode top and bottom",
         [] {
             exec_command(COMMAND_SET_MODE, mode_option{MODE_DISPMODE, 4});
         },
         false},
        {"display mode normal",
         [] {
             exec_command(COMMAND_SET_MODE, mode_option{MODE_DISPMODE, 0});
         },
         true},
        {"display mode equirectangular",
         [] {
             exec_command(COMMAND_SET_MODE, mode_option{MODE_DISPMODE, 6});
         },
         true},
        {"a mode value the check would refuse",
         [] {
             // Recording does not depend on whether the value would be accepted.
             exec_command(COMMAND_SET_MODE, mode_option{ZOOM, 99});
         },
         true},
        {"time of day",
         [] {
             exec_command(COMMAND_SET_TIME_OF_DAY, kvl_time_prm{1, 2, 3});
         },
         false},
        {"date",
         [] {
             exec_command(COMMAND_SET_DATE, kvl_date_prm{2000, 1, 1});
         },
         false},
        {"parameter list",
         [] {
             exec_command(3, std::vector<kvl_prm_pair>{{"k", "v"}});
         },
         false},
    };
    // Each take also empties the queue, so every case is judged only by its own record.
    for (const auto& c : cases) {
        c.execute();
        EXPECT_EQ(!take_send_queue().empty(), c.recorded) << c.name;
    }
}

// Records leave in the order commands finish, so those a handler issues come first; the menu back
// and a program change write theirs before their handler runs.
TEST_F(CommandRecords, IssuedCommandsAreRecordedAheadOfTheirIssuerUnlessItWritesFirst) {
    // This handler issues a second command, which finishes first and so is recorded first.
    set_command_handler<int>(COMMAND_OPEN_3D_CHART,
                             [](const int&) { exec_command(COMMAND_ENTER_SUBMODE, 6); });
    set_no_param_handler(COMMAND_LEAVE_SUBMODE, [] { kvl_command_no_param(COMMAND_FRAME).exec(); });
    set_no_param_handler(COMMAND_MENU_BACK, [] { kvl_command_no_param(COMMAND_LEAVE_SUBMODE).exec(); });
    set_command_handler<mode_option>(COMMAND_SET_MODE, [](const mode_option& o) {
        if (o.mode == PROGRAM) kvl_command_no_param(COMMAND_REFRESH).exec();
    });
    const bytes enter_chart{0x00, 0x06, 0x15, 0x00, 0x06, 0, 0, 0},
        chart{0x00, 0x06, 0x47, 0x00, 0x06, 0, 0, 0};
    const bytes frame{0x00, 0x00, 0x5B, 0x00}, leave{0x00, 0x00, 0x16, 0x00}, back{0x00, 0x00, 0x71, 0x00};
    const bytes program{0x00, 0x10, 0x13, 0x00, 0x11, 0, 0, 0, 0x01, 0, 0, 0},
        refresh{0x00, 0x00, 0x5C, 0x00};

    // Gives the submode record before the chart record.
    exec_command(COMMAND_OPEN_3D_CHART, 6);
    EXPECT_EQ(take_send_queue(), enter_chart + chart);
    kvl_command_no_param(COMMAND_LEAVE_SUBMODE).exec();
    EXPECT_EQ(take_send_queue(), frame + leave);
    // The menu back writes its own record first. Its handler then runs LEAVE_SUBMODE, whose
    // handler records frame before leave, giving back, frame, leave.
    kvl_command_no_param(COMMAND_MENU_BACK).exec();
    EXPECT_EQ(take_send_queue(), back + frame + leave);
    // The program mode change writes its record before its handler issues the refresh.
    exec_command(COMMAND_SET_MODE, mode_option{PROGRAM, 1});
    EXPECT_EQ(take_send_queue(), program + refresh);
}

// Counters at file scope because the handler lambdas capture nothing. Each test resets them, since
// they keep their values across tests.
int last_int = 0;
int int_calls = 0;

TEST_F(CommandRecords, TheHandlerOfTheIdRunsAndAnIdWithoutOneOnlyRecords) {
    last_int = int_calls = 0;
    set_command_handler<int>(COMMAND_SET_TITLE_PAGE, [](const int& v) {
        last_int = v;
        ++int_calls;
    });
    exec_command(COMMAND_SET_TITLE_PAGE, 3);
    // A directly built command reaches the same handler as exec_command. A last value of 2 shows
    // the calls ran in order.
    kvl_command<int>(COMMAND_SET_TITLE_PAGE, 2).exec();
    EXPECT_EQ(int_calls, 2);
    EXPECT_EQ(last_int, 2);
    // Discards the two records so that the next take shows only the unhandled id.
    take_send_queue();

    exec_command(COMMAND_SELECT_MENU_ITEM, 5);  // no handler installed
    EXPECT_EQ(int_calls, 2);
    EXPECT_EQ(take_send_queue(), (bytes{0x00, 0x06, 0x61, 0x00, 0x05, 0, 0, 0}));

    // Ids outside the tables find no handler; one that a record cannot carry is not sent.
    exec_command(500, 1.0f);
    EXPECT_EQ(take_send_queue(), (bytes{0x00, 0x08, 0xF4, 0x01} + FLOAT_ONE));
    // Neither of these two ids gets a record, as the check below requires.
    exec_command(-1, 1.0f);
    exec_command(70000, 1.0f);
    EXPECT_TRUE(send_queue_empty());
}

TEST_F(CommandRecords, AQuaternionIsArchivedWithoutBeingExecuted) {
    int_calls = 0;
    set_command_handler<quaternion<double>>(COMMAND_BASE_ORIENTATION,
                                            [](const quaternion<double>&) { ++int_calls; });
    // The handler count stays zero, yet a record is queued.
    archive_quaternion_command(COMMAND_BASE_ORIENTATION, {1, 0, 0, 0});
    EXPECT_EQ(int_calls, 0);
    EXPECT_EQ(take_send_queue(),
              (bytes{0x00, 0x0F, 0x6B, 0x00} + DOUBLE_ONE + DOUBLE_ZERO + DOUBLE_ZERO + DOUBLE_ZERO));
}

// The effect still happens; only the display machines are not told, rather than told a wrapped count.
TEST_F(CommandRecords, AValueTooLongForItsCountWritesNoRecord) {
    int_calls = 0;
    set_command_handler<std::string>(COMMAND_ADD_SELECTION, [](const std::string&) { ++int_calls; });
    // 65536 characters or elements is one past what is written. The 65535 case below is still sent
    // in full.
    exec_command(COMMAND_ADD_SELECTION, std::string(65536, 'k'));
    exec_command(COMMAND_ADD_SELECTIONS, std::vector<std::string>(65536, "k"));
    exec_command(COMMAND_SET_SWITCH_BITS, std::vector<char>(65536));
    exec_command(COMMAND_SHOW_MEDIA_ITEM, media_file_info{MEDIA_IMAGE, std::string(70000, 't'), "", {}});
    // Only the string handler is installed, so a count of one shows that the oversized string's
    // effect still ran.
    EXPECT_EQ(int_calls, 1);
    EXPECT_TRUE(send_queue_empty());

    exec_command(COMMAND_ADD_SELECTION, std::string(65535, 'k'));
    // A four-byte head, a two-byte length, then the 65535 characters.
    EXPECT_EQ(take_send_queue().size(), 4u + 2u + 65535u);
}

// A failing command issued from a key, a menu or the timer must not take its issuer down.
TEST_F(CommandRecords, CommandsIssuedOutsideASetAreGuarded) {
    set_command_handler<float>(COMMAND_SET_SPEED_FACTOR,
                               [](const float&) { throw std::runtime_error("boom"); });
    set_no_param_handler(COMMAND_CAPTURE_SCREEN, [] { throw 7; });
    // exec_command lets the exception through, while the plain exec_*_command calls and
    // exec_guarded catch it. The int thrown below checks that a non-standard exception is caught
    // as well.
    EXPECT_THROW(exec_command(COMMAND_SET_SPEED_FACTOR, 2.0f), std::runtime_error) << "unguarded in a set";
    EXPECT_NO_THROW(exec_float_command(COMMAND_SET_SPEED_FACTOR, 2.0f));
    EXPECT_NO_THROW(exec_command_no_param(COMMAND_CAPTURE_SCREEN));
    EXPECT_NO_THROW(exec_guarded(kvl_command<float>(COMMAND_SET_SPEED_FACTOR, 1.0f)));
    // None of the four calls finished, so none left a record, including the one that escaped
    // exec_command.
    EXPECT_TRUE(send_queue_empty()) << "a command that failed is not recorded";
}

// The plain calls of the shell and the readers are the same commands.
TEST_F(CommandRecords, ThePlainCallsExecuteAndRecord) {
    // The expected queue follows the call order: c[1] is the frame, c[0] the int, c[8] the float,
    // c[9] the double, c[3] the string and c[4] the list. The arguments 2 and 1 convert to the
    // values those cases use.
    exec_command_no_param(COMMAND_FRAME);
    exec_int_command(COMMAND_ENTER_SUBMODE, 4);
    exec_float_command(COMMAND_SET_SPEED_FACTOR, 2);
    exec_double_command(COMMAND_SET_SCALE, 1);
    exec_string_command(COMMAND_ADD_SELECTION, "ab");
    exec_string_list_command(COMMAND_SET_KEY_GROUP, {"G", "a"});
    const std::vector<recorded_case>& c = recorded_cases();
    EXPECT_EQ(take_send_queue(),
              c[1].record + c[0].record + c[8].record + c[9].record + c[3].record + c[4].record);
}

}  // namespace
