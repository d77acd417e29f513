#include "net/command_replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/seam.h"
#include "formats/command_ids.h"
#include "formats/display_index.h"
#include "formats/modes.h"
#include "formats/programs.h"
#include "formats/send_queue.h"
#include "gfx/languages.h"
#include "net/state_archive.h"
#include "script/command_handlers.h"
#include "script/command_records.h"
#include "support/controller_opening.h"
#include "support/machine_role.h"
#include "support/two_objects.h"

namespace {

using bytes = std::vector<uint8_t>;

bytes operator+(bytes a, const bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An id that no command type handles in the program, so each test gives it a handler of its own.
constexpr int ID = 57;

// The kinds of the commands that ran, in order.
std::vector<int> applied;

template <class T>
std::optional<T> received;

template <class T>
void install_receiver() {
    set_command_handler<T>(ID, [](const T& value) {
        received<T> = value;
        applied.push_back(command_kind<T>);
    });
}

class CommandReplay : public testing::Test {
  protected:
    void SetUp() override {
        command_handlers = {};
        set_no_param_handler(ID, [] { applied.push_back(PARAM_NONE); });
        install_receivers();
        applied.clear();
        take_send_queue();
    }
    void TearDown() override {
        EXPECT_TRUE(send_queue_empty()) << "a display machine never queues what it replays";
        set_own_display_index(0);
    }

    static void install_receivers() {
        install_receiver<std::string>();
        install_receiver<std::vector<std::string>>();
        install_receiver<char>();
        install_receiver<std::vector<char>>();
        install_receiver<int>();
        install_receiver<int64_t>();
        install_receiver<float>();
        install_receiver<double>();
        install_receiver<vector2<float>>();
        install_receiver<vector2<double>>();
        install_receiver<vector3<float>>();
        install_receiver<vector3<double>>();
        install_receiver<quaternion<double>>();
        install_receiver<mode_option>();
        install_receiver<media_file_info>();
    }

    seam_guard<command_handler_tables> handlers{command_handlers};
    scoped_machine_role role{machine_role::display_machine};
};

template <class T>
bytes record_of(const T& value) {
    kvl_archive record;
    EXPECT_TRUE(build_command_record(record, ID, value));
    return archive_copy_bytes(record);
}

bytes no_param_record() {
    kvl_archive record;
    EXPECT_TRUE(build_no_param_record(record, ID));
    return archive_copy_bytes(record);
}

void decode(const bytes& content) {
    kvl_archive archive = archive_from_bytes(content.data(), content.size());
    decode_state_archive(archive);
    EXPECT_TRUE(archive.bytes.empty());
}

template <class T>
void expect_round_trip(const T& value) {
    received<T>.reset();
    decode(record_of(value));
    EXPECT_EQ(received<T>, value) << "kind " << command_kind<T>;
}

// One record of every kind a record can carry, with the kind of each, in that order.
struct record_stream {
    bytes content;
    std::vector<int> kinds;
    std::vector<size_t> ends;  // where each record ends
};

record_stream every_kind() {
    record_stream stream;
    const auto add = [&](const bytes& record, int kind) {
        stream.content.insert(stream.content.end(), record.begin(), record.end());
        stream.kinds.push_back(kind);
        stream.ends.push_back(stream.content.size());
    };
    add(no_param_record(), PARAM_NONE);
    add(record_of(std::string("Mars")), PARAM_STRING);
    add(record_of(std::vector<std::string>{"a", "", "bc"}), PARAM_STRING_LIST);
    add(record_of(char(-3)), PARAM_CHAR);
    add(record_of(std::vector<char>(12, '\x5A')), PARAM_BYTE_VECTOR);
    add(record_of(-123456), PARAM_INT);
    add(record_of(int64_t(-1) << 40), PARAM_INT64);
    add(record_of(0.25f), PARAM_FLOAT);
    add(record_of(2460371.25), PARAM_DOUBLE);
    add(record_of(vector2<float>{1.5f, -2}), PARAM_VECTOR2F);
    add(record_of(vector2<double>{1e300, -0.0}), PARAM_VECTOR2D);
    add(record_of(vector3<float>{1, 2, 3}), PARAM_VECTOR3F);
    add(record_of(vector3<double>{-1, 1e-300, 7}), PARAM_VECTOR3D);
    add(record_of(quaternion<double>{0.5, -0.5, 0.5, -0.5}), PARAM_QUATERNION);
    add(record_of(mode_option{ZOOM, 2}), PARAM_MODE_OPTION);
    add(record_of(media_file_info{MEDIA_MOVIE, "Sky", "here.mp4", {"m0.mp4", "m1.mp4"}}), PARAM_MEDIA_FILE);
    return stream;
}

TEST_F(CommandReplay, ARecordOfEveryKindRunsItsCommandWithTheSameValue) {
    set_own_display_index(1);
    expect_round_trip(std::string("Mars"));
    expect_round_trip(std::vector<std::string>{"a", "", "bc"});
    expect_round_trip(char(-3));
    expect_round_trip(std::vector<char>{1, 0, -1});
    expect_round_trip(-123456);
    expect_round_trip(int64_t(-1) << 40);
    expect_round_trip(0.25f);
    expect_round_trip(2460371.25);
    expect_round_trip(vector2<float>{1.5f, -2});
    expect_round_trip(vector2<double>{1e300, -0.0});
    expect_round_trip(vector3<float>{1, 2, 3});
    expect_round_trip(vector3<double>{-1, 1e-300, 7});
    expect_round_trip(quaternion<double>{0.5, -0.5, 0.5, -0.5});
    expect_round_trip(mode_option{ZOOM, 2});
    // The sender's own path stays behind: this machine's path is its entry of the list.
    expect_round_trip(media_file_info{MEDIA_MOVIE, "Sky", "m1.mp4", {"m0.mp4", "m1.mp4"}});

    const record_stream stream = every_kind();
    applied.clear();
    decode(stream.content);
    EXPECT_EQ(applied, stream.kinds) << "one archive, every record in order";
}

// An archive cut at the end of a record runs every record it holds; one cut inside a record runs
// none, the whole records before the cut neither.
TEST_F(CommandReplay, AnArchiveCutInsideARecordRunsNothing) {
    const record_stream stream = every_kind();
    testing::internal::CaptureStderr();
    for (size_t length = 0; length <= stream.content.size(); ++length) {
        applied.clear();
        decode(bytes(stream.content.begin(), stream.content.begin() + long(length)));
        std::vector<int> whole;
        for (size_t i = 0; i < stream.ends.size() && stream.ends[i] <= length; ++i)
            whole.push_back(stream.kinds[i]);
        const bool at_an_end = length == 0 || std::ranges::find(stream.ends, length) != stream.ends.end();
        EXPECT_EQ(applied, at_an_end ? whole : std::vector<int>{}) << length << " bytes";
    }
    testing::internal::GetCapturedStderr();
}

// What a controller never sends keeps the whole archive out, with a line that names it: a kind no
// record is written with (its size is unknown), a byte that is no tag, an id this machine has no
// command of that kind for, a mode or mode value that does not exist, a value the command refuses.
TEST_F(CommandReplay, WhatNoControllerSendsKeepsTheWholeArchiveOut) {
    kvl_archive scale, mode_999, main_77;
    build_command_record(scale, COMMAND_SET_SCALE, -1.0);
    build_command_record(mode_999, ID, mode_option{999, 0});
    build_command_record(main_77, ID, mode_option{MODE_MAIN, 77});
    set_command_handler<double>(COMMAND_SET_SCALE, [](const double&) { applied.push_back(PARAM_DOUBLE); });
    const struct {
        bytes archive;
        const char* named;
    } cases[] = {
        {{0x00, 3, ID, 0x00, 0x00, 0x00, ID, 0x00}, "a command record of kind 3, which no record carries"},
        {{0x00, 9, ID, 0x00}, "a command record of kind 9"},
        {{0x00, 17, ID, 0x00}, "a command record of kind 17"},
        {{0x00, 18, ID, 0x00}, "a command record of kind 18"},
        {{0x00, 20, ID, 0x00}, "a command record of kind 20"},
        {{0x00, 255, ID, 0x00}, "a command record of kind 255"},
        {{0xF0, 0x0F}, "byte 4 (240) begins no known kind of record"},
        {{0x00, PARAM_NONE, 58, 0x00}, "a command record of kind 0 with the id 58, which no command"},
        {{0x00, PARAM_FLOAT, ID, 0x01, 0, 0, 0, 0}, "kind 8 with the id 313, which no command"},
        {archive_copy_bytes(mode_999), "no mode has the index 999"},
        {archive_copy_bytes(main_77), "mode 0 takes 0..1, not 77"},
        {archive_copy_bytes(scale), ": a scale "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        applied.clear();
        testing::internal::CaptureStderr();
        decode(no_param_record() + c.archive + no_param_record());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("A received archive is not applied: "), std::string::npos) << log;
        EXPECT_NE(log.find(c.named), std::string::npos) << log;
        EXPECT_EQ(applied, std::vector<int>{});
    }
}

// A mode that indexes a table takes an index of that table as the records before it leave it: the
// objects of this machine (any, after a command that may add objects), its programs and languages or
// those of a record that replaces them. An index outside keeps the whole archive out, with a line.
TEST_F(CommandReplay, AModeIndexOutsideItsTableKeepsTheWholeArchiveOut) {
    const two_scene_objects objects;  // 5 entries
    const std::vector<kvl_program> programs = program_list();
    const std::vector<language> languages = language_list();
    replace_program_list(std::vector<kvl_program>(2));
    replace_language_list(std::vector<language>(2));
    set_command_handler<mode_option>(COMMAND_SET_MODE,
                                     [](const mode_option&) { applied.push_back(PARAM_MODE_OPTION); });
    set_command_handler<std::vector<std::string>>(
        COMMAND_SET_SUBTITLE, [](const std::vector<std::string>&) { applied.push_back(PARAM_STRING_LIST); });
    const auto mode = [](int mode, int value) {
        kvl_archive record;
        build_command_record(record, COMMAND_SET_MODE, mode_option{mode, value});
        return archive_copy_bytes(record);
    };
    kvl_archive subtitle;
    build_command_record(subtitle, COMMAND_SET_SUBTITLE, std::vector<std::string>{"WindowKey:W"});
    using controller_opening::languages_record, controller_opening::programs_record;
    const struct {
        bytes archive;
        const char* named;  // "" when applied
    } cases[] = {
        {mode(MODE_MAIN, MODE_MAIN_SPACE) + mode(TARGET, 9999999),
         "SetMode(15, 9999999): mode 15 takes an index of its table, 0..4 here, not 9999999"},
        {mode(TARGET, 4), ""},
        {mode(VIEW_TARGET, 5), "mode 16 takes an index of its table, 0..4 here, not 5"},
        {mode(TARGET, -1), "mode 15 takes an index of its table, none below 0, not -1"},
        {archive_copy_bytes(subtitle) + mode(TARGET, 9), ""},
        {mode(PROGRAM, 2), "mode 17 takes an index of its table, 0..1 here, not 2"},
        {programs_record({"a", "b", "c"}) + mode(PROGRAM, 2), ""},
        {programs_record({"a"}) + mode(PROGRAM, 1), "mode 17 takes an index of its table, 0..0 here, not 1"},
        {mode(LANGUAGE, 2), "mode 18 takes an index of its table, 0..1 here, not 2"},
        {languages_record({"A", "B", "C"}) + mode(LANGUAGE, 2), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        replace_program_list(std::vector<kvl_program>(2));
        replace_language_list(std::vector<language>(2));
        applied.clear();
        testing::internal::CaptureStderr();
        decode(c.archive + no_param_record());
        const std::string log = testing::internal::GetCapturedStderr();
        if (*c.named) {
            EXPECT_NE(log.find("A received archive is not applied: "), std::string::npos) << log;
            EXPECT_NE(log.find(c.named), std::string::npos) << log;
            EXPECT_EQ(applied, std::vector<int>{});
        } else {
            EXPECT_EQ(log, "");
            EXPECT_FALSE(applied.empty());
            EXPECT_EQ(applied.back(), PARAM_NONE);
        }
    }
    replace_program_list(programs);
    replace_language_list(languages);
}

TEST_F(CommandReplay, AFailingCommandIsReportedAndTheNextRecordRuns) {
    set_command_handler<float>(ID, [](const float&) { throw std::runtime_error("no such view"); });
    testing::internal::CaptureStderr();
    decode(record_of(1.0f) + no_param_record());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no such view"), std::string::npos);
    EXPECT_EQ(applied, std::vector<int>{PARAM_NONE});
}

// Random bytes and valid streams with one byte changed: the decoder neither crashes nor reads past
// the end (the sanitizers watch), and always leaves the archive empty.
TEST_F(CommandReplay, RandomBytesDecodeSafely) {
    const record_stream stream = every_kind();
    std::mt19937 random(61);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 10000; ++i) {
        bytes content;
        if (i % 2 == 0) {
            content.resize(random() % 64);
            for (uint8_t& b : content) b = uint8_t(random() % 4 == 0 ? random() % 20 : random());
        } else {
            content = stream.content;
            content[random() % content.size()] = uint8_t(random());
            content.resize(random() % (content.size() + 1));
        }
        decode(content);
    }
    testing::internal::GetCapturedStderr();
}

}  // namespace
