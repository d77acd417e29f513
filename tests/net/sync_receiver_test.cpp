#include <gtest/gtest.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "formats/command_ids.h"
#include "formats/display_index.h"
#include "formats/little_endian.h"
#include "formats/modes.h"
#include "formats/server_list.h"
#include "formats/settings.h"
#include "net/connection_log.h"
#include "net/display_connections.h"
#include "net/network_flags.h"
#include "net/snapshot_io.h"
#include "net/sync_listener.h"
#include "net/wire_protocol.h"
#include "platform/task_queue.h"
#include "script/command_records.h"
#include "script/selection.h"
#include "support/controller_opening.h"
#include "support/machine_role.h"
#include "support/stderr_pipe.h"
#include "support/text_counts.h"

namespace {

using controller_opening::bytes;
using controller_opening::command_record_bytes;
using controller_opening::operator+;

// A selection snapshot of one key: its effect shows whether the archive was applied.
bytes selection_record(const std::string& key) {
    bytes record{SNAPSHOT_SELECTION, 1, 0, uint8_t(key.size()), 0};
    record.insert(record.end(), key.begin(), key.end());
    return record;
}

bytes frame_of(int32_t length, const bytes& payload) {
    bytes f(4);
    put_u32(f.data(), uint32_t(length));
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

bytes message(uint8_t type, const bytes& data) {
    bytes payload{type};
    payload.insert(payload.end(), data.begin(), data.end());
    return frame_of(int32_t(payload.size()), payload);
}

bytes index_message(uint8_t index) {
    return message(MESSAGE_INDEXED_VALUE, {INDEXED_VALUE_MACHINE_INDEX, 9, 9, 9, index, 0, 0, 0});
}

// What a controller sends before anything else: the machine index, an archive with what every
// opening carries and `archive` after it, the ready message.
bytes opening(const bytes& archive = {}, uint8_t index = 0) {
    return index_message(index) + message(MESSAGE_ARCHIVE, controller_opening::archive() + archive) +
           message(MESSAGE_CONTROL, {CONTROL_READY});
}

// Short limits, so that the tests of silence need not wait the real ones.
constexpr sync_limits SHORT_LIMITS{1000, 1000, 3000};

// A controller on one end of a socket pair; the display machine serves the other end on this
// thread, where received archives are applied at once.
class Receiver : public testing::Test {
  protected:
    void SetUp() override {
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        controller_ = ends[0];
        display_ = ends[1];
        clear_selection();
        set_own_display_index(0);
        set_receiving_archive(false);
        clear_network_stop();
    }
    void TearDown() override {
        close_socket(controller_);
        close_socket(display_);
        clear_selection();
        set_own_display_index(0);
        clear_network_stop();
        clear_network_ready();
    }
    void send(const bytes& b) { ASSERT_TRUE(send_all(controller_, b.data(), b.size())); }
    // On a connection of its own, `sent` is served until it ends: it ends for `reason` (for one that
    // holds it unless `whole_reason`), and it is announced as the controller with machine index 2 and
    // its opening applied (Mars selected) only when `taken`.
    void expect_opening(const bytes& sent, bool taken, const std::string& reason, bool whole_reason = false) {
        TearDown();
        SetUp();
        int announced = 0;
        std::string ended;
        send(sent);
        shutdown(controller_, SHUT_WR);
        EXPECT_EQ(serve_sync_connection(
                      display_, [&] { ++announced; }, {}, &ended),
                  serve_result::lost);
        if (whole_reason)
            EXPECT_EQ(ended, reason);
        else
            EXPECT_NE(ended.find(reason), std::string::npos) << ended;
        EXPECT_EQ(announced, taken ? 1 : 0);
        EXPECT_EQ(is_selected("PLNT_MARS"), taken);
        EXPECT_EQ(own_display_index(), taken ? 2 : 0);
        EXPECT_EQ(network_ready(), taken);
    }
    // Sends everything, closes the controller's end and serves until the connection ends.
    serve_result serve(const bytes& b) {
        send(b);
        shutdown(controller_, SHUT_WR);
        return serve_sync_connection(display_);
    }

    socket_handle controller_ = invalid_socket;
    socket_handle display_ = invalid_socket;
    scoped_machine_role role_{machine_role::display_machine};
    controller_opening::every_command_known commands_;
};

TEST_F(Receiver, AChunkedArchiveIsAppliedOnlyWithItsLastChunkAndKeepsFramesOffUntilThen) {
    const bytes record = selection_record("PLNT_MARS");
    const bytes first(record.begin(), record.begin() + 3), last(record.begin() + 3, record.end());
    std::atomic<bool> seen_between{false};
    std::atomic<bool> receiving{false};
    std::thread controller([&] {
        send(opening());
        send(message(MESSAGE_FIRST_CHUNK, first));
        for (int i = 0; i < 500 && !receiving_archive(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        receiving = receiving_archive();
        seen_between = is_selected("PLNT_MARS");
        send(message(MESSAGE_LAST_CHUNK, last));
        shutdown(controller_, SHUT_WR);
    });
    EXPECT_EQ(serve_sync_connection(display_), serve_result::lost);
    controller.join();
    EXPECT_TRUE(receiving);
    EXPECT_FALSE(seen_between);
    EXPECT_TRUE(is_selected("PLNT_MARS"));
    EXPECT_FALSE(receiving_archive());
}

TEST_F(Receiver, ControlAndIndexMessages) {
    EXPECT_EQ(serve(message(MESSAGE_INDEXED_VALUE, {0, 9, 9, 9, 3, 0, 0, 0}) +
                    message(MESSAGE_INDEXED_VALUE, {1, 0, 0, 0, 7, 0, 0, 0}) +
                    message(MESSAGE_ARCHIVE, controller_opening::archive()) +
                    message(MESSAGE_CONTROL, {CONTROL_READY}) + message(MESSAGE_CONTROL, {9}) +
                    message(9, {1, 2, 3})),
              serve_result::lost);
    EXPECT_EQ(own_display_index(), 3);
    EXPECT_TRUE(network_ready());
    EXPECT_FALSE(network_stop_requested());
}

TEST_F(Receiver, TheExitMessageEndsTheServingAndWhatFollowsIsNotRead) {
    EXPECT_EQ(serve(opening() + message(MESSAGE_CONTROL, {CONTROL_EXIT}) +
                    message(MESSAGE_ARCHIVE, selection_record("PLNT_MARS"))),
              serve_result::exit);
    EXPECT_TRUE(network_stop_requested());
    EXPECT_FALSE(is_selected("PLNT_MARS"));
}

// A length the controller never sends ends the connection before anything is read into the buffer;
// the valid message behind it is never applied.
TEST_F(Receiver, ALengthOutside1To65536EndsTheConnection) {
    for (int32_t length : {0, -1, -65536, 65537, 0x7fffffff}) {
        SCOPED_TRACE(length);
        TearDown();
        SetUp();
        EXPECT_EQ(serve(opening() + frame_of(length, bytes(16, MESSAGE_ARCHIVE)) +
                        message(MESSAGE_ARCHIVE, selection_record("PLNT_MARS"))),
                  serve_result::lost);
        EXPECT_FALSE(is_selected("PLNT_MARS"));
    }
}

// A connection lost inside a chunked archive leaves no flag set and no partial bytes: the next
// controller's last chunk alone belongs to no archive.
TEST_F(Receiver, ALossInsideAChunkedArchiveDropsItAndClearsTheFlag) {
    const bytes record = selection_record("PLNT_MARS");
    EXPECT_EQ(serve(opening() + message(MESSAGE_FIRST_CHUNK, bytes(record.begin(), record.begin() + 3))),
              serve_result::lost);
    EXPECT_FALSE(receiving_archive());
    TearDown();
    SetUp();
    EXPECT_EQ(serve(opening() + message(MESSAGE_LAST_CHUNK, bytes(record.begin() + 3, record.end()))),
              serve_result::lost);
    EXPECT_FALSE(is_selected("PLNT_MARS"));
    EXPECT_FALSE(receiving_archive());
}

TEST_F(Receiver, AnArchiveAboveTheSizeLimitIsDroppedWithTheConnection) {
    const int saved = global_settings.network.max_archive_size;
    global_settings.network.max_archive_size = 100000;
    std::thread controller([&] {
        const bytes start = opening();
        send_all(controller_, start.data(), start.size());
        for (int i = 0; i < 3; ++i)
            if (!send_all(
                    controller_,
                    message(i == 0 ? MESSAGE_FIRST_CHUNK : MESSAGE_MIDDLE_CHUNK, bytes(65535, 0xEE)).data(),
                    65540))
                break;
        shutdown(controller_, SHUT_WR);
    });
    EXPECT_EQ(serve_sync_connection(display_), serve_result::lost);
    shutdown(display_, SHUT_RDWR);
    controller.join();
    global_settings.network.max_archive_size = saved;
    EXPECT_FALSE(receiving_archive());
}

bytes random_bytes(std::mt19937& random, size_t n) {
    bytes b(n);
    for (uint8_t& x : b) x = uint8_t(random());
    return b;
}

// A peer is announced as the controller once its whole opening has come, and only then is anything
// of it applied; a peer that leaves out a part, sends what no controller sends, or an archive that
// does not read through record by record, is never announced, changes nothing, and is let go at once
// with the reason.
TEST_F(Receiver, AConnectionBecomesTheControllerOnlyWithItsWholeOpening) {
    const bytes mars = selection_record("PLNT_MARS");
    const bytes cut(mars.begin(), mars.begin() + 7);
    const bytes ready = message(MESSAGE_CONTROL, {CONTROL_READY});
    const bytes whole = controller_opening::archive();
    std::mt19937 random(7);
    const bytes junk = index_message(0) + message(MESSAGE_ARCHIVE, random_bytes(random, 300)) +
                       message(MESSAGE_ARCHIVE, random_bytes(random, 300)) +
                       message(MESSAGE_ARCHIVE, random_bytes(random, 300)) + ready;
    const struct {
        const char* what;
        bytes sent;
        int announced;
        const char* reason;
    } cases[] = {
        {"the opening, then the close",
         index_message(2) + message(MESSAGE_ARCHIVE, whole + mars) + ready + ready, 1,
         "the controller closed it"},
        {"an unknown type among the opening",
         index_message(2) + message(9, {1}) + message(MESSAGE_ARCHIVE, mars) + ready, 0,
         "a message of type 9, which no controller sends"},
        {"no ready message", index_message(2) + message(MESSAGE_ARCHIVE, mars), 0,
         "closed before its opening was whole"},
        {"ready without an archive", index_message(2) + ready + message(MESSAGE_ARCHIVE, mars), 0,
         "a ready message before its machine index and a whole archive"},
        {"ready without the index", message(MESSAGE_ARCHIVE, mars) + ready, 0,
         "a ready message before its machine index and a whole archive"},
        {"ready inside a chunked archive", index_message(2) + message(MESSAGE_FIRST_CHUNK, mars) + ready, 0,
         "a ready message before its machine index and a whole archive"},
        {"junk that ends the connection", frame_of(0x474554, bytes(8, 'x')), 0,
         "a message length of 4670804, outside 1..65536"},
        {"a message cut short by the close", frame_of(40, bytes(10, MESSAGE_ARCHIVE)), 0,
         "closed inside a message"},
        {"archives of random bytes", junk, 0, "archive 1 of its opening cannot be read: "},
        {"a record cut short", index_message(2) + message(MESSAGE_ARCHIVE, mars + cut) + ready, 0,
         "archive 1 of its opening cannot be read: the record of kind 2 at byte 14 runs past the "
         "archive's end at byte 21"},
        {"a whole archive, then one cut short",
         index_message(2) + message(MESSAGE_ARCHIVE, mars) + message(MESSAGE_ARCHIVE, cut) + ready, 0,
         "archive 2 of its opening cannot be read: the record of kind 2 at byte 0 runs past"},
        {"a byte of no record kind", index_message(2) + message(MESSAGE_ARCHIVE, mars + bytes{0xF0}) + ready,
         0, "archive 1 of its opening cannot be read: byte 14 (240) begins no known kind of record"},
        {"a command of no known kind", index_message(2) + message(MESSAGE_ARCHIVE, {0, 3, 91, 0}) + ready, 0,
         "the record of kind 0 at byte 0 cannot be applied: a command record of kind 3, which no record "
         "carries"},
        {"a machine index past the last machine", index_message(SERVER_LIST_SIZE), 0,
         "the machine index 50, outside 0..49"},
        {"a negative machine index",
         message(MESSAGE_INDEXED_VALUE, {INDEXED_VALUE_MACHINE_INDEX, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), 0,
         "the machine index -1, outside 0..49"},
        {"an indexed value cut short", message(MESSAGE_INDEXED_VALUE, {INDEXED_VALUE_MACHINE_INDEX, 0, 0}), 0,
         "an indexed value of 4 bytes, not 9"},
        {"an unknown control value", message(MESSAGE_CONTROL, {9}), 0,
         "the control value 9, which no controller sends"},
        {"a last chunk without its first", index_message(2) + message(MESSAGE_LAST_CHUNK, mars) + ready, 0,
         "a last chunk (type 4) of an archive whose first chunk never came"},
        {"an archive inside a chunked one",
         index_message(2) + message(MESSAGE_FIRST_CHUNK, mars) + message(MESSAGE_ARCHIVE, whole) + ready, 0,
         "an archive cut after 14 bytes by an archive (type 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_opening(c.sent, c.announced == 1, c.reason);
    }
}

// An opening takes the display machine only with everything a controller's opening carries, in
// whatever order and however many archives: one that lacks a part, a table its writer never sends
// empty sent empty, or is cut at any record's end, is closed at its ready message with the parts it
// lacks, and nothing of it is applied.
TEST_F(Receiver, AnOpeningTakesTheDisplayMachineOnlyWithEverythingAControllerSends) {
    using controller_opening::records;
    const bytes ready = message(MESSAGE_CONTROL, {CONTROL_READY});
    const bytes mars = selection_record("PLNT_MARS");
    const auto sent = [&](const bytes& archive) {
        return index_message(2) + message(MESSAGE_ARCHIVE, archive) + ready;
    };
    const char* const parts[] = {
        "the programs record with a program",     "the landing sites record",
        "the base orientation command 107",       "the languages record with a language",
        "the interface texts record with a text", "the asterisms record",
        "the asterism collections record",        "the refresh command 92"};
    ASSERT_EQ(std::size(parts), records().size());
    struct opening_case {
        std::string what;
        bytes sent;
        std::string reason;
    };
    // A connection that took the machine ends when the test closes it.
    const std::string taken = "the controller closed it";
    const bytes bare = index_message(0) + message(MESSAGE_ARCHIVE, {SNAPSHOT_UI_STRINGS, 0, 0}) + ready;
    ASSERT_EQ(bare.size(), 27u);
    std::vector<opening_case> cases = {
        {"a bare opening of 27 bytes", bare, "an opening without the programs record with a program, "},
        {"an empty archive", sent({}), "an opening without the programs record with a program, "},
        {"the whole opening", sent(controller_opening::archive() + mars), taken},
        {"its records in another order, over two archives, one in chunks", {}, taken},
    };
    std::vector<bytes> reversed = records();
    std::reverse(reversed.begin(), reversed.end());
    bytes first, second;
    for (size_t k = 0; k < reversed.size(); ++k)
        (k < 3 ? first : second) = (k < 3 ? first : second) + reversed[k];
    second = second + mars;
    cases[3].sent = index_message(2) + message(MESSAGE_ARCHIVE, first) +
                    message(MESSAGE_FIRST_CHUNK, bytes(second.begin(), second.begin() + 5)) +
                    message(MESSAGE_LAST_CHUNK, bytes(second.begin() + 5, second.end())) + ready;
    bytes prefix;
    for (size_t k = 0; k < records().size(); ++k) {
        bytes without;
        for (size_t j = 0; j < records().size(); ++j)
            if (j != k) without = without + records()[j];
        cases.push_back({std::string("without ") + parts[k], sent(without + mars),
                         std::string("an opening without ") + parts[k]});
        cases.push_back({"cut before " + std::string(parts[k]), sent(prefix), "an opening without "});
        prefix = prefix + records()[k];
    }
    for (const uint8_t tag : {SNAPSHOT_PROGRAMS, SNAPSHOT_LANGUAGES, SNAPSHOT_UI_STRINGS}) {
        bytes emptied;
        for (const bytes& record : records())
            // The languages record ends with the current language after its list.
            emptied = emptied + (record[0] != tag            ? record
                                 : tag == SNAPSHOT_LANGUAGES ? bytes{tag, 0, 0, 0, 0}
                                                             : bytes{tag, 0, 0});
        cases.push_back(
            {"table " + std::to_string(tag) + " sent empty", sent(emptied + mars), " record with a "});
    }
    for (const opening_case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_opening(c.sent, c.reason == taken, c.reason);
    }
}

// An opening complete in form takes the display machine only when it can run a show: the program it
// chooses (any, when it chooses none, as an older controller's) starts from the landing site it names
// among those it brings, each language has its name, and the interface texts, of its record or its
// commands, hold each language's name as the language menus show it. One short of that, the empty one
// of 116 bytes among them, is closed at its ready message with what it lacks, and nothing of it is
// applied.
TEST_F(Receiver, AnOpeningTakesTheDisplayMachineOnlyWhenItCanRunAShow) {
    using namespace controller_opening;
    const bytes ready = message(MESSAGE_CONTROL, {CONTROL_READY});
    const bytes empty_text{0, 0};
    bytes program{SNAPSHOT_PROGRAMS, 1, 0, 1, 0, 'X'}, language{SNAPSHOT_LANGUAGES, 1, 0};
    for (int i = 0; i < 4; ++i) program = program + empty_text;
    for (int i = 0; i < 7; ++i) language = language + empty_text;
    language = language + bytes{0, 0, 0, 0};  // no fonts; the current language 0
    const bytes empty =
        index_message(0) +
        message(MESSAGE_ARCHIVE, program + bytes{SNAPSHOT_LOCATIONS, 0, 0} + base_orientation_record() +
                                     language + bytes{SNAPSHOT_UI_STRINGS, 1, 0, 3, 0, 'K', ':', 'V'} +
                                     bytes{SNAPSHOT_ASTERISMS, 0, 0} +
                                     bytes{SNAPSHOT_ASTERISM_COLLECTIONS, 0, 0} + refresh_record()) +
        ready;
    ASSERT_EQ(empty.size(), 116u);
    // The least opening with record k in place of its own, and what follows it.
    const auto with = [&](size_t k, const bytes& record, const bytes& after = {}) {
        std::vector<bytes> parts = records();
        parts[k] = record;
        bytes archive;
        for (const bytes& part : parts) archive = archive + part;
        return index_message(2) + message(MESSAGE_ARCHIVE, archive + after + selection_record("PLNT_MARS")) +
               ready;
    };
    const bytes choose_1 = command_record_bytes(COMMAND_SET_MODE, mode_option{PROGRAM, 1});
    const std::string taken = "the controller closed it";
    const struct {
        const char* what;
        bytes sent;
        std::string reason;
    } cases[] = {
        {"the empty opening of 116 bytes", empty, "an opening without the name of language 0"},
        {"no site of its program", with(1, locations_record({"T"})),
         "an opening without a program whose initial landing site is among its landing sites"},
        {"a program that names no site, without sites", with(0, programs_record({""}), locations_record({})),
         taken},
        {"the program chosen without its site", with(0, programs_record({"S", "T"}), choose_1),
         "an opening without the initial landing site \"T\" of its program 1 among its landing sites"},
        {"the program chosen with its site", with(0, programs_record({"T", "S"}), choose_1), taken},
        {"no program chosen, the second with its site", with(0, programs_record({"T", "S"})), taken},
        {"a language without its name", with(3, languages_record({"L", ""})),
         "an opening without the name of language 1"},
        {"texts without a language's name", with(4, ui_strings_record({"K:V"})),
         "an opening without the interface texts of the language names LANG_L"},
        {"the name's text set by a command",
         with(4, ui_strings_record({"K:V"}),
              command_record_bytes(COMMAND_SET_STRINGS, std::vector<std::string>{"LANG_L: L"})),
         taken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_opening(c.sent, c.reason == taken, c.reason);
    }
}

// The opening is judged on the tables as its records leave them: a later record of a kind replaces
// what an earlier one brought, so the whole opening followed by an archive with an empty table that
// its writer never sends empty is closed with what it lacks, and an empty one followed by the whole
// opening is taken. The interface texts are those the record's items and the commands after it set,
// as this machine's readers of them take them.
TEST_F(Receiver, AnOpeningIsJudgedOnTheTablesAsItsLastRecordsLeaveThem) {
    using namespace controller_opening;
    const bytes ready = message(MESSAGE_CONTROL, {CONTROL_READY});
    const bytes mars = selection_record("PLNT_MARS");
    const auto sent = [&](const std::vector<bytes>& archives) {
        bytes all = index_message(2);
        for (const bytes& a : archives) all = all + message(MESSAGE_ARCHIVE, a);
        return all + ready;
    };
    // The least opening with the texts record in place of its own, `before` ahead of it and `after`
    // behind the rest.
    const auto with_texts = [&](const std::vector<std::string>& items, const bytes& before,
                                const bytes& after) {
        std::vector<bytes> parts = records();
        parts[4] = before + ui_strings_record(items);
        bytes archive;
        for (const bytes& part : parts) archive = archive + part;
        return sent({archive + after + mars});
    };
    const auto set_strings = [](int id, const std::vector<std::string>& items) {
        return command_record_bytes(id, items);
    };
    const bytes empty_languages{SNAPSHOT_LANGUAGES, 0, 0, 0, 0};
    const std::string taken = "the controller closed it";
    const std::string without = "an opening without ";
    const struct {
        const char* what;
        bytes sent;
        std::string reason;
    } cases[] = {
        {"an empty languages record after the whole opening", sent({archive() + mars, empty_languages}),
         without + "the languages record with a language"},
        {"an empty programs record after the whole opening",
         sent({archive() + mars, {SNAPSHOT_PROGRAMS, 0, 0}}), without + "the programs record with a program"},
        {"an empty texts record after the whole opening",
         sent({archive() + mars, {SNAPSHOT_UI_STRINGS, 0, 0}}),
         without + "the interface texts record with a text"},
        {"no landing site after the whole opening", sent({archive() + mars, {SNAPSHOT_LOCATIONS, 0, 0}}),
         without + "a program whose initial landing site is among its landing sites"},
        {"an empty languages record, then the whole opening", sent({empty_languages, archive() + mars}),
         taken},
        {"a text whose key begins with a blank", with_texts({"K:V", " LANG_L:L"}, {}, {}),
         without + "the interface texts of the language names LANG_L"},
        {"a SetStrings item without a colon",
         with_texts({"K:V"}, {}, set_strings(COMMAND_SET_STRINGS, {"LANG_L"})),
         without + "the interface texts of the language names LANG_L"},
        {"a SetStrings item before the texts record",
         with_texts({"K:V"}, set_strings(COMMAND_SET_STRINGS, {"LANG_L: L"}), {}),
         without + "the interface texts of the language names LANG_L"},
        {"a SetStrings key ending in a line end",
         with_texts({"K:V"}, {}, set_strings(COMMAND_SET_STRINGS, {"LANG_L\n: L"})), taken},
        {"a CopyStrings item", with_texts({"K:V"}, {}, set_strings(COMMAND_COPY_STRINGS, {"LANG_L : K"})),
         taken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_opening(c.sent, c.reason == taken, c.reason, true);
    }
}

// Once a connection is the controller, each archive it sends is read through before any of it is
// applied: one that cannot be applied whole is named with where its trouble lies and changes
// nothing, a message no controller sends is named, and the connection goes on to the next archive.
TEST_F(Receiver, AnArchiveOfTheControllerIsAppliedWholeOrNotAtAll) {
    const bytes venus = selection_record("PLNT_VENUS");
    const auto record = [](auto value, int id = COMMAND_SET_MODE) { return command_record_bytes(id, value); };
    const bytes main_mode = record(mode_option{MODE_MAIN, MODE_MAIN_SPACE});
    const bytes scale = record(7.0, COMMAND_SET_SCALE);
    const bytes orientation = record(quaternion<double>{1, 0, 0, 0}, COMMAND_SET_ORIENTATION);
    const struct {
        const char* what;
        bytes sent;
        const char* named;
    } cases[] = {
        {"a mode, a scale and an orientation cut after 10 bytes",
         message(MESSAGE_ARCHIVE,
                 venus + main_mode + scale + bytes(orientation.begin(), orientation.begin() + 10)),
         "Archive from the controller at  not applied: the record of kind 0 at byte 39 runs past the "
         "archive's end at byte 49"},
        {"a stray byte ahead of a good record", message(MESSAGE_ARCHIVE, bytes{0xF0} + venus),
         "not applied: byte 0 (240) begins no known kind of record"},
        {"a command id no command has", message(MESSAGE_ARCHIVE, venus + bytes{0, PARAM_NONE, 0x2C, 0x01}),
         "not applied: the record of kind 0 at byte 15 cannot be applied: a command record of kind 0 with "
         "the "
         "id 300, which no command of this machine has"},
        {"a mode of 999", message(MESSAGE_ARCHIVE, venus + record(mode_option{999, 0})),
         "cannot be applied: SetMode"},
        {"a main mode of 77", message(MESSAGE_ARCHIVE, venus + record(mode_option{MODE_MAIN, 77})),
         ": mode 0 takes 0..1, not 77"},
        {"a scale of -1", message(MESSAGE_ARCHIVE, venus + record(-1.0, COMMAND_SET_SCALE)), ": a scale "},
        {"the space view, then a target of 9999999",
         message(MESSAGE_ARCHIVE, venus + main_mode + record(mode_option{TARGET, 9999999})),
         "cannot be applied: SetMode(15, 9999999): mode 15 takes an index of its table, "},
        {"a program of 9999999", message(MESSAGE_ARCHIVE, venus + record(mode_option{PROGRAM, 9999999})),
         ": mode 17 takes an index of its table, 0..0 here, not 9999999"},
        {"a language of 9999999", message(MESSAGE_ARCHIVE, venus + record(mode_option{LANGUAGE, 9999999})),
         ": mode 18 takes an index of its table, 0..0 here, not 9999999"},
        {"a middle chunk of no archive", message(MESSAGE_MIDDLE_CHUNK, venus),
         "Message from the controller at  not applied: a middle chunk (type 3) of an archive whose first "
         "chunk never came"},
        {"a chunked archive cut by the next archive", message(MESSAGE_FIRST_CHUNK, venus),
         "Archive from the controller at  not applied: an archive cut after 15 bytes by an archive (type 1)"},
        {"key groups cut inside a member",
         message(MESSAGE_ARCHIVE, venus + bytes{SNAPSHOT_USER_KEY_GROUPS, 1, 0, 1, 0, 'g', 1, 0, 5, 0, 'a'}),
         "the record of kind 3 at byte 15 runs past the archive's end at byte 26"},
        {"a message of type 9", message(9, venus),
         "Message from the controller at  not applied: a message of type 9, which no controller sends"},
        {"a control value of 9", message(MESSAGE_CONTROL, {9}),
         "the control value 9, which no controller sends"},
        {"a machine index of 77",
         message(MESSAGE_INDEXED_VALUE, {INDEXED_VALUE_MACHINE_INDEX, 0, 0, 0, 77, 0, 0, 0}),
         "the machine index 77, outside 0..49"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        testing::internal::CaptureStderr();
        EXPECT_EQ(serve(opening({}, 2) + c.sent + message(MESSAGE_ARCHIVE, selection_record("PLNT_MARS"))),
                  serve_result::lost);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.named), std::string::npos) << log;
        EXPECT_FALSE(is_selected("PLNT_VENUS"));
        EXPECT_TRUE(is_selected("PLNT_MARS")) << "the next archive is applied";
        EXPECT_EQ(own_display_index(), 2);
        EXPECT_FALSE(receiving_archive());
    }
}

// A controller that sends what cannot be applied in a loop gets a few lines a second; the rest are
// counted once the second is over.
TEST_F(Receiver, WhatIsNotAppliedIsNamedAFewTimesASecondAndTheRestCounted) {
    std::thread controller([&] {
        bytes burst = opening();
        for (int i = 0; i < 20; ++i) burst = burst + message(9, {});
        send(burst);
        std::this_thread::sleep_for(std::chrono::milliseconds(1300));
        shutdown(controller_, SHUT_WR);
    });
    std::string log;
    {
        stderr_pipe printed;
        EXPECT_EQ(serve_sync_connection(display_), serve_result::lost);
        controller.join();
        log = printed.text();
    }
    EXPECT_EQ(count_of(log, "a message of type 9, which no controller sends"),
              size_t(CONNECTION_LINES_PER_SECOND))
        << log;
    EXPECT_NE(
        log.find(std::to_string(20 - CONNECTION_LINES_PER_SECOND) +
                 " more archives or messages from the controller not applied in that second (not listed)"),
        std::string::npos)
        << log;
}

// A peer that says nothing, stops inside a message, or sends one valid message and falls silent, is
// let go while its end stays open, and nothing it sent is applied.
TEST_F(Receiver, ASilentOrStallingConnectionIsLetGo) {
    const struct {
        const char* what;
        bytes sent;
    } cases[] = {
        {"nothing at all", {}},
        {"a message without its end", frame_of(100, bytes(10, MESSAGE_ARCHIVE))},
        {"one valid message, then silence", index_message(2)},
        {"all but the ready message",
         index_message(2) + message(MESSAGE_ARCHIVE, selection_record("PLNT_MARS"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        int announced = 0;
        if (!c.sent.empty()) send(c.sent);
        EXPECT_EQ(serve_sync_connection(
                      display_, [&] { ++announced; }, SHORT_LIMITS),
                  serve_result::stalled);
        EXPECT_EQ(announced, 0);
        EXPECT_FALSE(receiving_archive());
        EXPECT_EQ(own_display_index(), 0);
        EXPECT_FALSE(is_selected("PLNT_MARS"));
    }
    // The controller, once it is one, may be silent as long as it likes; it too is let go when it
    // stops inside a message.
    TearDown();
    SetUp();
    send(opening({}, 2) + bytes{7, 0, 0});
    EXPECT_EQ(serve_sync_connection(display_, {}, SHORT_LIMITS), serve_result::stalled);
    EXPECT_EQ(own_display_index(), 2);
}

// A peer that keeps sending valid messages but never completes its opening is let go all the same.
TEST_F(Receiver, AnOpeningThatNeverEndsIsLetGo) {
    std::atomic<bool> stop{false};
    std::thread dribble([&] {
        const bytes index = index_message(1);
        while (!stop && send_all(controller_, index.data(), index.size()))
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    EXPECT_EQ(serve_sync_connection(display_, {}, SHORT_LIMITS), serve_result::stalled);
    stop = true;
    shutdown(display_, SHUT_RDWR);
    dribble.join();
    EXPECT_EQ(own_display_index(), 0);
}

TEST(AllowedPeers, OnlyTheNamedHostsOrElseTheLoopbackAddress) {
    const allowed_peers loopback_only = resolve_allowed_peers("");
    EXPECT_TRUE(loopback_only.allows({0x7f000001, 1}));
    EXPECT_FALSE(loopback_only.allows({0x0a000001, 1}));
    const allowed_peers named = resolve_allowed_peers("10.0.0.1, 192.168.1.2");
    EXPECT_TRUE(named.allows({0x0a000001, 5}));
    EXPECT_TRUE(named.allows({0xc0a80102, 5}));
    EXPECT_FALSE(named.allows({0x7f000001, 5}));
}

// A connection from a host that is not allowed is closed before anything is read from it.
TEST(AllowedPeers, ALoopbackPeerIsClosedAtOnceWhenOnlyAnotherHostIsNamed) {
    const scoped_machine_role role(machine_role::display_machine);
    clear_network_stop();
    const socket_handle listener = create_listen_socket(0);
    ASSERT_NE(listener, invalid_socket);
    std::thread thread(network_listen_thread, listener, resolve_allowed_peers("10.9.9.9"), sync_limits{});
    const socket_handle peer = connect_socket("127.0.0.1", socket_port(listener));
    ASSERT_NE(peer, invalid_socket);
    const bytes ready = message(MESSAGE_CONTROL, {CONTROL_READY});
    send_all(peer, ready.data(), ready.size());
    uint8_t byte;
    EXPECT_FALSE(receive_exactly(peer, &byte, 1));
    EXPECT_FALSE(controller_connected());
    EXPECT_FALSE(network_ready());
    request_network_stop();
    shutdown_socket(listener);
    thread.join();
    close_socket(peer);
    close_socket(listener);
    clear_network_stop();
    clear_network_ready();
}

// The connections the log lists as closed, and those it counts without listing them.
size_t closed_connections_in(const std::string& log) {
    size_t n = count_of(log, " closed: ") + count_of(log, " refused: ");
    const std::regex left_out("([0-9]+) more connections? closed or refused");
    for (std::sregex_iterator it(log.begin(), log.end(), left_out), end; it != end; ++it)
        n += size_t(std::stoi((*it)[1]));
    return n;
}

// Twenty idle peers and one that sends a valid message and falls silent, all waiting before the
// controller comes: the controller is served at once, the others are closed in their time, and every
// closed connection is in the log, listed or counted.
TEST(Listener, IdleAndSilentPeersKeepNoControllerWaiting) {
    using namespace std::chrono_literals;
    const scoped_machine_role role(machine_role::display_machine);
    const controller_opening::every_command_known commands;
    clear_network_stop();
    clear_network_ready();
    clear_selection();
    set_own_display_index(0);
    std::string log;
    {
        stderr_pipe printed;
        const socket_handle listener = create_listen_socket(0);
        ASSERT_NE(listener, invalid_socket);
        std::thread thread(network_listen_thread, listener, resolve_allowed_peers(""), SHORT_LIMITS);
        const int port = socket_port(listener);
        std::vector<socket_handle> waiting;
        for (int i = 0; i < 20; ++i) waiting.push_back(connect_socket("127.0.0.1", port));
        waiting.push_back(connect_socket("127.0.0.1", port));
        const bytes index = index_message(5);
        EXPECT_TRUE(send_all(waiting.back(), index.data(), index.size()));
        std::this_thread::sleep_for(300ms);

        const auto began = std::chrono::steady_clock::now();
        const socket_handle controller = connect_socket("127.0.0.1", port);
        const bytes start = opening(selection_record("PLNT_MARS"), 1);
        EXPECT_TRUE(send_all(controller, start.data(), start.size()));
        // The archive is decoded on the main thread: this one.
        bool served = false;
        while (!served && std::chrono::steady_clock::now() - began < 20s) {
            run_main_thread_tasks();
            served = controller_connected() && is_selected("PLNT_MARS");
            std::this_thread::sleep_for(5ms);
        }
        const auto took = std::chrono::steady_clock::now() - began;
        EXPECT_TRUE(served);
        EXPECT_LT(took, 5s);
        EXPECT_EQ(own_display_index(), 1);
        for (socket_handle peer : waiting) {
            uint8_t byte;
            EXPECT_EQ(receive_exactly_within(peer, &byte, 1, 10000), receive_status::closed);
        }
        EXPECT_TRUE(controller_connected()) << "the controller stays";
        request_network_stop();
        shutdown_socket(listener);
        thread.join();
        for (socket_handle peer : waiting) close_socket(peer);
        close_socket(controller);
        close_socket(listener);
        // The pipe is drained by a thread of its own: the last line may still be on its way.
        printed.wait_for(" closed or refused in that second", 10s);
        log = printed.text();
    }
    EXPECT_EQ(count_of(log, "Controller connected from 127.0.0.1:"), 1u) << log;
    // Each listed waiting peer for its silence.
    EXPECT_EQ(count_of(log, " closed: silent for 1 s before its opening was whole"),
              count_of(log, " closed: ") - count_of(log, " closed: the display machine is closing"))
        << log;
    // The twenty-one waiting peers and the controller, closed at the stop.
    EXPECT_EQ(closed_connections_in(log), 22u) << log;
    clear_network_stop();
    clear_network_ready();
    clear_selection();
    set_own_display_index(0);
}

// A controller that waits for a second display machine keeps the first one's connection alive
// meanwhile, however long the wait against the display machine's limit for silence; once both are
// there, its opening makes it the first one's controller.
TEST(Listener, AControllerWaitingForAnotherMachineIsNotClosedForSilence) {
    using namespace std::chrono_literals;
    const scoped_machine_role role(machine_role::display_machine);
    const controller_opening::every_command_known commands;
    clear_network_stop();
    clear_network_ready();
    clear_selection();
    const socket_handle first = create_listen_socket(0);
    ASSERT_NE(first, invalid_socket);
    socket_handle second = create_listen_socket(0);
    const int second_port = socket_port(second);
    close_socket(second);  // nobody there yet
    const std::pair<server_entry, server_entry> saved_entries{server_list[0], server_list[1]};
    const int saved_count = server_count;
    server_list[0] = {"127.0.0.1", socket_port(first)};
    server_list[1] = {"127.0.0.1", second_port};
    server_count = 2;
    std::string log;
    {
        stderr_pipe printed;
        constexpr sync_limits limits{3000, 2500, 60000};
        std::thread display(network_listen_thread, first, resolve_allowed_peers(""), limits);
        std::atomic<bool> connected{false};
        std::thread controller([&] { connected = connect_to_display_machines(); });
        std::this_thread::sleep_for(6s);  // more than twice the silence the first one allows
        second = create_listen_socket(second_port);
        EXPECT_NE(second, invalid_socket);
        controller.join();
        EXPECT_TRUE(connected);
        broadcast_payload(bytes{MESSAGE_ARCHIVE} + controller_opening::archive() +
                          selection_record("PLNT_MARS"));
        broadcast_control_message(CONTROL_READY);
        const auto began = std::chrono::steady_clock::now();
        while (!(controller_connected() && is_selected("PLNT_MARS")) &&
               std::chrono::steady_clock::now() - began < 20s) {
            run_main_thread_tasks();
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_TRUE(controller_connected());
        EXPECT_TRUE(is_selected("PLNT_MARS"));
        request_network_stop();
        shutdown_socket(first);
        display.join();
        close_display_connections();
        close_socket(first);
        close_socket(second);
        printed.wait_for(" closed: the display machine is closing", 10s);
        log = printed.text();
    }
    EXPECT_EQ(count_of(log, "silent for"), 0u) << log;
    EXPECT_EQ(count_of(log, "Controller connected from 127.0.0.1:"), 1u) << log;
    server_list[0] = saved_entries.first;
    server_list[1] = saved_entries.second;
    server_count = saved_count;
    clear_network_stop();
    clear_network_ready();
    clear_selection();
}

}  // namespace
