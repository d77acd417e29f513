/*
 * Checks how command definition files are read into the two table slots, STATE_FILE_SLOT for a
 * state file and PROGRAM_SLOT for the program's files, and how the sets in them are found and run.
 * The fixture swaps the SetScale and SetStrings handlers for recorders that append to scales and
 * ui_strings, so what ran is read from those vectors. describe and describe_slot turn a slot into
 * text that is compared against expected listings. The cases cover headers, sequences, commands
 * over several lines, line endings, NUL bytes, long lines and languages, the messages printed for
 * bad files and which files may be read at all. They also cover the state file's fallback to the
 * program's STATE set, its refusal when cut short or looping, and failures and reloads while a set
 * runs.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "command_describe.h"
#include "core/seam.h"
#include "formats/command_ids.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/modes.h"
#include "gfx/languages.h"
#include "script/command_def_file.h"
#include "script/command_handlers.h"
#include "script/command_set_exec.h"
#include "script/command_set_tables.h"
#include "support/named_objects.h"
#include "support/scratch_directory.h"
#include "support/unusable_files.h"

namespace {

// Fixture files live in the script folder under KVL_FIXTURES_DIR.
std::string script_fixture(const char* name) {
    return std::string(KVL_FIXTURES_DIR) + "/script/" + name;
}

// What the commands run by the tables did.
std::vector<double> scales;
// Both vectors are filled by the recorders below, and SetUp clears them, so each test sees only
// its own commands.
std::vector<std::string> ui_strings;
void record_scale(const double& scale) {
    scales.push_back(scale);
}
void record_strings(const std::vector<std::string>& items) {
    for (const std::string& item : items) ui_strings.push_back(item);
}

// Both the sets and the sequences of each slot are emptied, since a later read would otherwise add
// to what an earlier one left.
void clear_tables() {
    for (int slot : {STATE_FILE_SLOT, PROGRAM_SLOT}) {
        clear_command_set_slot(slot);
        clear_sequence_slot(slot);
    }
}

class CommandDefFiles : public testing::Test {
  protected:
    void SetUp() override {
        // Registered for each test because several tests swap in their own handler for a command.
        set_command_handler<double>(COMMAND_SET_SCALE, record_scale);
        set_command_handler<std::vector<std::string>>(COMMAND_SET_STRINGS, record_strings);
        clear_tables();
        scales.clear();
        ui_strings.clear();
    }
    void TearDown() override { clear_tables(); }

    // EXPECT rather than ASSERT, so a failed read still returns the slot's listing for the
    // comparison that follows.
    static std::string read_into(int slot, const char* name) {
        EXPECT_TRUE(read_command_def_file(script_fixture(name), slot)) << name;
        return describe_slot(slot);
    }

    // Gives the object table the keys EARTH and MARS, which the fixture files name.
    named_scene_objects objects{{"", "", "", "EARTH", "MARS"}};
    seam_guard<command_handler_tables> handlers{command_handlers};
};

TEST_F(CommandDefFiles, CommandSetsWithTheirFlagsAndTheLinesThatConvert) {
    // The listing starts with the set names in the order read, then gives each set with its flag
    // and its commands as id, value type and value.
    EXPECT_EQ(read_into(PROGRAM_SLOT, "program.kvd"), "set name FIRST\n"
                                                      "set name TOUR\n"
                                                      "set name VIEW\n"
                                                      "set FIRST flag 0\n"
                                                      "  42 double 3\n"
                                                      "  19 mode 15=3\n"
                                                      "  19 mode 0=1\n"
                                                      "set TOUR flag 1\n"
                                                      "  40 int 4\n"
                                                      "  9 [SUN_DISP|PLANET_DISP, ORBIT]\n"
                                                      "  64 \"2 h\"\n"
                                                      "  42 double 4\n"
                                                      "set VIEW flag 2\n"
                                                      "  83 float 60\n");

    // A second program file redefines FIRST; its name is listed again.
    ASSERT_TRUE(read_command_def_file(script_fixture("program_more.kvd"), PROGRAM_SLOT));
    // FIRST, redefined by the second file, is found with the later definition and its one command,
    // 42 double 5.
    EXPECT_EQ(describe(command_set_in_slot(PROGRAM_SLOT, "FIRST").commands), "  42 double 5\n");
    std::vector<std::string> names;
    for (int i = 0; i < command_set_name_count(PROGRAM_SLOT); ++i)
        names.push_back(command_set_name_at(PROGRAM_SLOT, i));
    // The name list keeps both FIRST entries in reading order, and STATE from the second file
    // comes last.
    EXPECT_EQ(names, (std::vector<std::string>{"FIRST", "TOUR", "VIEW", "FIRST", "STATE"}));
    EXPECT_EQ(describe_slot(STATE_FILE_SLOT), "") << "the other slot is untouched";
}

TEST_F(CommandDefFiles, SequenceStepsAndTheAtExitList) {
    EXPECT_EQ(read_into(PROGRAM_SLOT, "sequence.kvd"), "set name SET\n"
                                                       "sequence name S\n"
                                                       "sequence name FRAMES\n"
                                                       "set SET flag 0\n"
                                                       "  40 int 4\n"
                                                       "sequence FRAMES flag 0\n"
                                                       " step kind 3 duration 0 frames 0..299\n"
                                                       "  42 double 8\n"
                                                       " step kind 2 duration 2.5 frames 0..0\n"
                                                       " step kind 0 duration 0 frames 0..0\n"
                                                       " step kind 0 duration 0 frames 0..0\n"
                                                       "  59 double 2451545\n"
                                                       " at exit\n"
                                                       "sequence S flag 1\n"
                                                       " step kind 1 duration 3 frames 0..0\n"
                                                       "  19 mode 15=3\n"
                                                       "  19 mode 15=4\n"
                                                       " step kind 0 duration 0 frames 0..0\n"
                                                       "  42 double 7\n"
                                                       " step kind 0 duration 0 frames 0..0\n"
                                                       " at exit\n"
                                                       "  19 mode 0=0\n");
    // A sequence taken from a slot starts at step 0 with no saved states.
    const kvl_sequence s = sequence_in_slot(PROGRAM_SLOT, "S");
    EXPECT_EQ(s.current_step, 0);
    EXPECT_TRUE(s.states.empty());
    // A name missing from slot 0 throws std::out_of_range, and so does slot 2, which is no slot.
    // The name and count lookups answer "" and 0 instead.
    EXPECT_THROW(sequence_in_slot(STATE_FILE_SLOT, "S"), std::out_of_range);
    EXPECT_THROW(sequence_in_slot(2, "S"), std::out_of_range);
    EXPECT_EQ(sequence_name_at(PROGRAM_SLOT, 2), "");
    EXPECT_EQ(sequence_name_count(-1), 0);
}

// The frame numbers of an output step are read whole: "1e3" is frame 1000, and a number with more
// after it is none, where its leading digits would have made frames the file never asked for.
TEST_F(CommandDefFiles, OutputFramesReadsItsFrameNumbersWhole) {
    const scratch_directory scratch("kvl_output_frames");
    const struct {
        const char* arguments;
        const char* step;  // "" when no step is made, the line is named and the empty sequence dropped
    } cases[] = {
        {"1e3, 2000", " step kind 3 duration 0 frames 1000..2000\n"},
        {"+0, 299.0 ", " step kind 3 duration 0 frames 0..299\n"},
        {"0x10, 20", ""},
        {"5abc, 9", ""},
        {"1, 2.5", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        clear_tables();
        // The OutputFrames call is the file's third line, which is why a refused call is named as
        // frames.kvd:3.
        std::ofstream("frames.kvd") << "DefSequence[F]\n\tSetScale(8)\n\tOutputFrames(" << c.arguments
                                    << ")\n";
        testing::internal::CaptureStderr();
        read_command_def_file("frames.kvd", PROGRAM_SLOT);
        const std::string slot = describe_slot(PROGRAM_SLOT);
        const std::string printed = testing::internal::GetCapturedStderr();
        // "1e3, 2000" and "+0, 299.0 " give whole frame numbers; "0x10", "5abc" and "2.5" are
        // refused and leave the sequence without a step.
        if (*c.step) {
            EXPECT_EQ(slot, std::string("sequence name F\nsequence F flag 0\n") + c.step +
                                "  42 double 8\n at exit\n");
            EXPECT_EQ(printed, "");
        } else {
            // With its only step refused, the sequence is dropped and the slot lists nothing.
            EXPECT_EQ(slot, "");
            EXPECT_NE(printed.find(std::string("frames.kvd:3: OutputFrames(") + c.arguments +
                                   "): two frame numbers first, last were expected"),
                      std::string::npos)
                << printed;
        }
    }
}

TEST_F(CommandDefFiles, CrlfAndAByteOrderMarkReadAsLf) {
    for (const auto& [lf, crlf] : {std::pair{"program.kvd", "program_bom_crlf.kvd"},
                                   std::pair{"sequence.kvd", "sequence_bom_crlf.kvd"}}) {
        // The LF file's listing is the reference, and the CRLF copy with a byte order mark must
        // give the same listing.
        const std::string expected = read_into(PROGRAM_SLOT, lf);
        clear_tables();
        EXPECT_EQ(read_into(PROGRAM_SLOT, crlf), expected) << crlf;
        clear_tables();
    }
}

// A saved state writes SwitchSet over several lines; an unclosed parenthesis costs only its lines.
TEST_F(CommandDefFiles, ACommandOverSeveralLinesIsOneCommand) {
    read_into(STATE_FILE_SLOT, "state_switches.kvd");
    const kvl_command_set state = command_set_in_slot(STATE_FILE_SLOT, "STATE");
    // The SwitchSet written over three lines counts as one command, the seventh, holding all five
    // switches.
    ASSERT_EQ(state.commands.size(), 8u);
    EXPECT_EQ(describe(*state.commands[6]), "12 [SUN_DISP|PLANET_DISP|ORBIT_DISP|LABEL_DISP|GRID_DISP]");
    EXPECT_EQ(describe(*state.commands[7]), "19 mode 15=3");

    // In unclosed.kvd the lines of the unclosed command are lost, yet sets A and B keep their
    // commands.
    EXPECT_EQ(read_into(PROGRAM_SLOT, "unclosed.kvd"), "set name A\n"
                                                       "set name B\n"
                                                       "set A flag 0\n"
                                                       "  42 double 1\n"
                                                       "set B flag 0\n"
                                                       "  42 double 2\n");
}

// A NUL byte would end the line for the number readers, which would take "1.0" of "1.0<NUL>e-30": the
// line, or the command written over several lines, is named and passed over; its neighbours stay.
TEST_F(CommandDefFiles, ALineWithANulByteIsNamedAndPassedOver) {
    using namespace std::string_literals;
    const scratch_directory scratch("kvl_nul_lines");
    // Each case names the line with its NUL shown as \x00. A command over several lines is named
    // at its first line, with its lines joined by single spaces.
    const struct {
        std::string bytes;
        std::string line;  // printed
        std::string set;   // what the set holds
    } cases[] = {
        {"DefCommandSet[N]\n\tSetScale(1.0\0e-30)\n\tSetScale(2)\n"s,
         "nul.kvd:2: SetScale(1.0\\x00e-30): a NUL byte stands in it: a line of text was expected; the line "
         "is "
         "passed over\n",
         "  42 double 2\n"},
        {"DefCommandSet[N]\n\tSetScale(3)\n\tSwitchSet(\n\t\tSUN_DISP,\0 ORBIT\n\t)\n"s,
         "nul.kvd:3: SwitchSet( SUN_DISP,\\x00 ORBIT ): a NUL byte stands in it: a line of text was "
         "expected; "
         "the line is passed over\n",
         "  42 double 3\n"},
    };
    for (const auto& c : cases) {
        clear_tables();
        // Binary mode, so the NUL byte and the newlines reach the file as they are.
        std::ofstream("nul.kvd", std::ios::binary) << c.bytes;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(read_command_def_file("nul.kvd", PROGRAM_SLOT));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        // The command next to the refused line is kept: the 2 after it in the first case and the 3
        // before it in the second.
        EXPECT_EQ(describe(command_set_in_slot(PROGRAM_SLOT, "N").commands), c.set);
    }
}

TEST_F(CommandDefFiles, ALongLineIsReadWhole) {
    {
        // Scoped so the fixture is closed again before the loader opens it; the check confirms
        // that its second line has 5000 bytes.
        std::string why;
        const unique_file file(open_named_file(script_fixture("long_line.kvd"), TEXT_FILE, why));
        ASSERT_TRUE(file);
        std::string header, line;
        ASSERT_TRUE(read_text_line(file.get(), header) && read_text_line(file.get(), line));
        ASSERT_EQ(line.size(), 5000u) << "the fixture";
    }
    read_into(PROGRAM_SLOT, "long_line.kvd");
    const kvl_command_set set = command_set_in_slot(PROGRAM_SLOT, "LONG");
    // Only two commands may result, so the 5000-byte line must not be split into parts that are
    // read as further commands.
    ASSERT_EQ(set.commands.size(), 2u) << "no fragment read as a command of its own";
    // dynamic_cast checks the value type of the first command, a vector of strings for
    // COMMAND_SET_KEY_GROUP.
    const auto* group = dynamic_cast<const kvl_command<std::vector<std::string>>*>(set.commands[0].get());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->id, COMMAND_SET_KEY_GROUP);
    EXPECT_EQ(group->value.front(), "LONG");
    // The key group holds SwitchOff(SUN_DISP) exactly once and runs to its last item, so no part
    // of the long line was lost or read twice.
    EXPECT_EQ(std::count(group->value.begin(), group->value.end(), "SwitchOff(SUN_DISP)"), 1);
    EXPECT_EQ(group->value.back(), "K0125XXX");
    EXPECT_EQ(describe(*set.commands[1]), "42 double 1");
}

// The current language picks the lines and KeyStrings meant for it; a block's KeyString labels it
// through SetStrings.
TEST_F(CommandDefFiles, LanguageFilterAndKeyStrings) {
    // The language list and the LANGUAGE mode are global; both are saved here and restored after
    // the cases.
    const std::vector<language> saved_languages = language_list();
    const int saved_language = get_mode(LANGUAGE);
    std::vector<language> languages(3);
    // LANGUAGE mode values 0, 1 and 2 pick EN, DE and FR, in this order.
    languages[0].lang_id = "EN";
    languages[1].lang_id = "DE";
    languages[2].lang_id = "FR";
    replace_language_list(languages);

    const struct {
        int language;
        const char* tour;
        std::vector<std::string> labels;
    } cases[] = {
        {0, "  19 mode 15=3\n  42 double 1\n  42 double 2\n", {"TOUR: Tour of the planets"}},
        {1, "  19 mode 15=4\n  42 double 1\n", {"TOUR: Planetenreise", "QUIET: Ruhig"}},
        {2, "  19 mode 15=3\n  42 double 1\n", {}},
    };
    // Each case rereads the file under another language; FR receives no KeyString, so SetStrings
    // records no label.
    for (const auto& c : cases) {
        mode_array[LANGUAGE] = c.language;
        clear_tables();
        ui_strings.clear();
        ASSERT_TRUE(read_command_def_file(script_fixture("languages.kvd"), PROGRAM_SLOT));
        EXPECT_EQ(describe(command_set_in_slot(PROGRAM_SLOT, "TOUR").commands), c.tour) << c.language;
        EXPECT_EQ(describe(command_set_in_slot(PROGRAM_SLOT, "QUIET").commands), "  42 double 3\n");
        EXPECT_EQ(ui_strings, c.labels) << c.language;
    }
    mode_array[LANGUAGE] = saved_language;
    replace_language_list(saved_languages);
}

// A program's file that gives it no command set, whatever the reason, is named with what is wrong,
// in one line, after the lines of it that could not be used; the others of the list are still read.
TEST_F(CommandDefFiles, AProgramFileThatDefinesNothingIsReported) {
    const scratch_directory scratch("kvl_program_files");
    // A blank line and a comment line, which define nothing.
    std::ofstream("empty.kvd") << "\n  // only a comment\n";
    std::ofstream("junk.kvd", std::ios::binary) << "\x7F"
                                                   "ELF\x01\x02\n\xFF\xFE garbage ((\nmore)\n"
                                                   "DefCommandSet[\x0FnKey_F11]\n";
    kvl_program program;
    // A missing file, an empty one and a junk one come before a sound fixture, which must still be
    // read.
    program.command_def_files = {"missing.kvd", "empty.kvd", "junk.kvd", script_fixture("program.kvd")};
    testing::internal::CaptureStderr();
    load_command_set_files(program);
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::string sound = script_fixture("program.kvd");
    // Each file's unusable lines come first, with file and line, then one summary line for a file
    // that defines nothing. The sound fixture shows three bad lines in full and counts three
    // further ones in a single line.
    EXPECT_EQ(
        printed,
        "missing.kvd: No such file or directory: the program's command sets in it are missing\n"
        "empty.kvd: the file is empty: it defines no command set\n"
        "junk.kvd:1: \\x7FELF\\x01\\x02: neither a header DefCommandSet[name] or DefSequence[name], a "
        "command Name(arguments) nor AtExit:\n"
        "junk.kvd:2: \\xFF\\xFE garbage (( more): no command is named \"\\xFF\\xFE garbage\"\n"
        "junk.kvd:4: DefCommandSet[\\x0FnKey_F11]: a block name of printable characters was expected; "
        "nothing can run the block\n"
        "junk.kvd: no line of it starts a command set or sequence that holds a command: it defines none\n" +
            sound + ":6: NoSuchCommand(1): no command is named \"NoSuchCommand\"\n" + sound +
            ":7: SetLonLat(135.0 , 35.0): two numbers separated by a comma were expected\n" + sound +
            ":14: defcommandset[LOWER]: neither a header DefCommandSet[name] or DefSequence[name], a "
            "command Name(arguments) nor AtExit:\n" +
            sound + ": 3 more lines like these passed over\n");
    EXPECT_GT(command_set_name_count(PROGRAM_SLOT), 0) << "the sound file after them is read";
}

TEST_F(CommandDefFiles, AFileThatDoesNotOpenChangesNothing) {
    read_into(PROGRAM_SLOT, "program.kvd");
    const std::string before = describe_slot(PROGRAM_SLOT);
    // A missing file, slot 2, which is no slot, and a directory each return false and leave
    // PROGRAM_SLOT as it was.
    EXPECT_FALSE(read_command_def_file(script_fixture("no_such_file.kvd"), PROGRAM_SLOT));
    EXPECT_FALSE(read_command_def_file(script_fixture("program.kvd"), 2));
    EXPECT_FALSE(read_command_def_file(KVL_FIXTURES_DIR, PROGRAM_SLOT)) << "a directory";
    EXPECT_EQ(describe_slot(PROGRAM_SLOT), before);
}

// Slot 0, the state file, comes before slot 1, the program's files.
TEST_F(CommandDefFiles, StateFilesAndTheSlotOrder) {
    kvl_program program;
    program.command_def_files = {script_fixture("program.kvd"), script_fixture("no_such_file.kvd"),
                                 script_fixture("program_more.kvd")};
    // The missing file in the list is skipped, and the two readable ones give five names.
    load_command_set_files(program);
    ASSERT_EQ(command_set_name_count(PROGRAM_SLOT), 5);

    // With no STATE of its own, the state file lets the program's STATE run and set the scale 6;
    // the file's own set OTHER is still stored in slot 0.
    load_state_file(script_fixture("state_without_state.kvd"));
    EXPECT_EQ(scales, std::vector<double>{6}) << "the program's STATE runs";
    EXPECT_EQ(command_set_name_at(STATE_FILE_SLOT, 0), "OTHER");

    scales.clear();
    // Only the file's STATE runs. Its FIRST shadows the program's, while TOUR, which the file does
    // not define, comes from the program.
    load_state_file(script_fixture("state_override.kvd"));
    EXPECT_EQ(scales, std::vector<double>{11}) << "the state file's own STATE, only";
    EXPECT_EQ(describe(find_command_set("FIRST").commands), "  42 double 12\n");
    EXPECT_EQ(describe(find_command_set("TOUR").commands).substr(0, 10), "  40 int 4");
    // Lookup is case-sensitive: "first" matches neither slot and throws std::invalid_argument.
    EXPECT_THROW(find_command_set("first"), std::invalid_argument);
    // calc_next_state follows the set FIRST of slot 0 and gives its scale of 12.
    EXPECT_EQ(kvl_command<std::string>(COMMAND_EXEC_COMMAND_SET, "FIRST").calc_next_state({}).scale, 12);

    scales.clear();
    EXPECT_TRUE(run_command_set("FIRST"));
    EXPECT_EQ(scales, std::vector<double>{12});

    scales.clear();
    // A state file that does not open still empties slot 0, so the program's STATE runs.
    load_state_file(script_fixture("no_such_file.kvd"));
    EXPECT_EQ(command_set_name_count(STATE_FILE_SLOT), 0) << "slot 0 is emptied all the same";
    EXPECT_EQ(scales, std::vector<double>{6});
}

// A state file cut short, inside a line or inside a command written over several, is named and
// nothing of it runs or stays: neither its STATE nor the program's.
TEST_F(CommandDefFiles, AStateFileCutShortIsNamedAndNotApplied) {
    const scratch_directory scratch("kvl_cut_state");
    // The program's own STATE sets 6. That value must not show up for a refused file, so refusal
    // does not fall back to it.
    kvl_command_set program;
    program.add_command(COMMAND_SET_SCALE, 6.0);
    store_command_set(PROGRAM_SLOT, "STATE", program);
    const std::string whole =
        "DefCommandSet[STATE]\n\tSetScale(1.000e+02)\n\tSwitchSet(\n\t\tSUN_DISP, PLANET_DISP\n"
        "\t)\n\tSetScale(2.000e+02)\n";
    // There are three cuts: the last line without its end, a SwitchSet opened and never closed,
    // and text that stops just before the newline ending SetScale(1.000e+02).
    const struct {
        const char* what;
        std::string bytes;
        std::vector<double> scales;  // run
    } cases[] = {
        {"whole", whole, {100, 200}},
        {"cut inside the last line", whole.substr(0, whole.size() - 4), {}},
        {"cut inside a command", whole.substr(0, whole.find("PLANET")) + "\n", {}},
        {"cut before a line end", whole.substr(0, whole.find("\tSwitchSet") - 1), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream("state.kvd", std::ios::binary) << c.bytes;
        // Loading old.kvd first puts a set in slot 0, so a count of 0 afterwards shows that a
        // refused file also empties the slot.
        std::ofstream("old.kvd") << "DefCommandSet[OLD]\n\tSetScale(9)\n";
        load_state_file("old.kvd");
        scales.clear();
        testing::internal::CaptureStderr();
        load_state_file("state.kvd");
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(scales, c.scales);
        // The whole file leaves its single set, STATE, in slot 0.
        EXPECT_EQ(command_set_name_count(STATE_FILE_SLOT), c.scales.empty() ? 0 : 1);
        if (c.scales.empty()) {
            EXPECT_NE(
                printed.find("state.kvd: cut short: nothing of it is applied; the view stays as it was\n"),
                std::string::npos)
                << printed;
        } else {
            EXPECT_EQ(printed, "");
        }
    }
}

// What is no regular file, or is larger than a command file may be, is named at once and never
// read: neither a FIFO without a writer nor an endless device holds the loader. The program's STATE
// runs in its place, as for a file that does not open.
TEST_F(CommandDefFiles, OnlyARegularFileOfBoundedSizeIsRead) {
    const scratch_directory scratch("kvl_command_file_kinds");
    kvl_command_set program;
    program.add_command(COMMAND_SET_SCALE, 6.0);
    store_command_set(PROGRAM_SLOT, "STATE", program);
    // A FIFO with no writer; opening it for reading would block until a writer appears.
    ASSERT_EQ(mkfifo("fifo.kvd", 0600), 0);
    std::filesystem::create_directory("folder.kvd");
    const std::string state = "DefCommandSet[STATE]\n\tSetScale(5)\n";
    // Comment lines up to the limit exactly, and one byte over it.
    std::string padding;
    // Adds 81-byte comment lines, "//" plus 78 dashes plus a newline, while one more line still
    // fits under TEXT_FILE.limit.
    while (state.size() + padding.size() + 81 <= TEXT_FILE.limit)
        padding += "//" + std::string(78, '-') + "\n";
    // A line of spaces fills the rest: limit - state - padding - 1 spaces and a final newline make
    // state plus padding exactly TEXT_FILE.limit bytes.
    padding += std::string(TEXT_FILE.limit - state.size() - padding.size() - 1, ' ') + "\n";
    std::ofstream("at_limit.kvd", std::ios::binary) << state << padding;
    // One extra newline makes limit + 1 bytes, the smallest size that is refused.
    std::ofstream("over_limit.kvd", std::ios::binary) << state << padding << "\n";
    const std::string over = std::to_string(TEXT_FILE.limit + 1);
    const struct {
        std::string path, line;
        std::vector<double> scales;
    } cases[] = {
        {"fifo.kvd",
         "fifo.kvd: it is a FIFO, not a file of text; it is not read; the program's STATE set is "
         "run instead\n",
         {6}},
        {"/dev/zero",
         "/dev/zero: it is a device, not a file of text; it is not read; the program's STATE set "
         "is run instead\n",
         {6}},
        {"folder.kvd",
         "folder.kvd: it is a folder, not a file of text; it is not read; the program's STATE "
         "set is run instead\n",
         {6}},
        {"over_limit.kvd",
         "over_limit.kvd: it holds " + over + " bytes, more than the " + std::to_string(TEXT_FILE.limit) +
             " a file of text may hold; it is not read; the program's STATE set is run "
             "instead\n",
         {6}},
        {"at_limit.kvd", "", {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        scales.clear();
        testing::internal::CaptureStderr();
        // The load must return without blocking, even on the FIFO or on /dev/zero, which never
        // ends.
        EXPECT_TRUE(done_without_waiting([&c] { load_state_file(c.path); }, "fifo.kvd")) << "the load waited";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(scales, c.scales);
    }
    kvl_program with_fifo;
    with_fifo.command_def_files = {"fifo.kvd"};
    testing::internal::CaptureStderr();
    EXPECT_TRUE(done_without_waiting([&with_fifo] { load_command_set_files(with_fifo); }, "fifo.kvd"))
        << "the load waited";
    // Through the program's list of files, the same FIFO is named with the program's wording and
    // passed over.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "fifo.kvd: it is a FIFO, not a file of text: the program's command sets in it are missing\n");
    // Reading /dev/zero directly into a slot is refused as well.
    EXPECT_FALSE(read_command_def_file("/dev/zero", PROGRAM_SLOT));
}

// A STATE that enters a loop of sets (itself run again, or a set it reaches run again), through sets
// of the file or the program, would run the loop over and over until the nesting guard stops it: the
// loop is named with the command that closes it, and nothing of the file runs. A set run twice
// without a loop is no loop.
TEST_F(CommandDefFiles, AStateThatEntersALoopOfSetsIsNamedAndNotApplied) {
    const scratch_directory scratch("kvl_state_loops");
    // The real exec_command_set handler is used, so ExecCommandSet runs the set it names and loops
    // can form.
    set_command_handler<std::string>(COMMAND_EXEC_COMMAND_SET, exec_command_set);
    // P sets the scale 7 and runs Q, and Q runs STATE, so a state file whose STATE runs P closes a
    // loop through the program's sets.
    std::ofstream("program.kvd") << "DefCommandSet[P]\n\tSetScale(7)\n\tExecCommandSet(Q)\n"
                                    "DefCommandSet[Q]\n\tExecCommandSet(STATE)\n";
    ASSERT_TRUE(read_command_def_file("program.kvd", PROGRAM_SLOT));
    // The message lists the sets of the loop up to where it closes, with the file and line of the
    // command that closes it; in the program case, that command lies in program.kvd.
    const struct {
        const char* what;
        std::string bytes;
        std::string line;  // "" for none
        std::vector<double> scales;
    } cases[] = {
        {"directly",
         "DefCommandSet[STATE]\n\tSetScale(1)\n\tExecCommandSet(STATE)\n",
         "loop.kvd: its STATE enters a loop of sets: STATE, STATE (loop.kvd:3: ExecCommandSet(STATE)): "
         "nothing of it is applied; the view stays as it was\n",
         {}},
        {"through a set of the file",
         "DefCommandSet[STATE]\n\tExecCommandSet(A)\nDefCommandSet[A]\n\tSetScale(2)\n\tExecCommandSet(B)\n"
         "DefCommandSet[B]\n\tExecCommandSet(A)\n",
         "loop.kvd: its STATE enters a loop of sets: A, B, A (loop.kvd:7: ExecCommandSet(A)): nothing of "
         "it is applied; the view stays as it was\n",
         {}},
        {"through the program's sets",
         "DefCommandSet[STATE]\n\tExecCommandSet(P)\n",
         "loop.kvd: its STATE enters a loop of sets: STATE, P, Q, STATE (program.kvd:5: "
         "ExecCommandSet(STATE)): nothing of it is applied; the view stays as it was\n",
         {}},
        {"a set run twice",
         "DefCommandSet[STATE]\n\tExecCommandSet(A)\n\tExecCommandSet(A)\nDefCommandSet[A]\n\tSetScale(3)\n",
         "",
         {3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream("loop.kvd") << c.bytes;
        scales.clear();
        testing::internal::CaptureStderr();
        load_state_file("loop.kvd");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(scales, c.scales);
        // A refused file leaves slot 0 empty; the accepted one holds STATE and A.
        EXPECT_EQ(command_set_name_count(STATE_FILE_SLOT), c.scales.empty() ? 0 : 2);
    }
}

// The thrown message "failed" is the reason printed in the reports below.
void failing_handler(const int&) {
    throw std::runtime_error("failed");
}

// A command of a file that fails names its file, line and text with the reason; the set it ends is
// named there too. Run by a set of another file, the command that failed is the one named.
TEST_F(CommandDefFiles, ACommandOfAFileThatFailsNamesItsPlace) {
    const scratch_directory scratch("kvl_failing_command");
    set_command_handler<int>(COMMAND_SET_EXTRA_ROTATIONS, failing_handler);
    set_command_handler<std::string>(COMMAND_EXEC_COMMAND_SET, exec_command_set);
    std::ofstream("inner.kvd")
        << "DefCommandSet[INNER]\n\tSetScale(1)\n\tSetNumOfExtraRotation(2)\n\tSetScale(3)\n";
    std::ofstream("outer.kvd") << "DefCommandSet[OUTER]\n\tExecCommandSet(INNER)\n\tSetScale(4)\n";
    ASSERT_TRUE(read_command_def_file("inner.kvd", PROGRAM_SLOT));
    ASSERT_TRUE(read_command_def_file("outer.kvd", PROGRAM_SLOT));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(run_command_set("INNER")) << "no set of that name ran to its end";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "inner.kvd:3: SetNumOfExtraRotation(2): failed; the command set INNER stops there\n");
    // INNER stops at its failing command, so its last SetScale(3) never runs.
    EXPECT_EQ(scales, (std::vector<double>{1}));

    scales.clear();
    testing::internal::CaptureStderr();
    // OUTER still returns true: the failure inside INNER is reported at INNER's place, and OUTER
    // runs on to SetScale(4).
    EXPECT_TRUE(run_command_set("OUTER"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "inner.kvd:3: SetNumOfExtraRotation(2): failed; the command set INNER stops there\n");
    EXPECT_EQ(scales, (std::vector<double>{1, 4})) << "the outer set goes on";

    // Issued by no file, the command gives the set's line alone.
    kvl_command_set issued;
    issued.add_command(COMMAND_SET_EXTRA_ROTATIONS, 2);
    store_command_set(PROGRAM_SLOT, "ISSUED", issued);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(run_command_set("ISSUED"));
    // A set stored from code has no file position, so only its name and the reason are printed.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Command set ISSUED stopped: failed\n");
}

// A set that fails in slot 0 is named with the reason and gives way to the set of that name in slot 1.
TEST_F(CommandDefFiles, RunningASetFallsBackToTheProgramsSet) {
    set_command_handler<int>(COMMAND_SET_EXTRA_ROTATIONS, failing_handler);
    kvl_command_set failing, program;
    failing.add_command(COMMAND_SET_SCALE, 20.0);
    failing.add_command(COMMAND_SET_EXTRA_ROTATIONS, 1);
    failing.add_command(COMMAND_SET_SCALE, 21.0);
    program.add_command(COMMAND_SET_SCALE, 22.0);
    store_command_set(STATE_FILE_SLOT, "X", failing);
    store_command_set(PROGRAM_SLOT, "X", program);

    testing::internal::CaptureStderr();
    // Slot 0's X runs SetScale(20) and fails; the program's X then runs and sets 22, and the call
    // counts as a success.
    EXPECT_TRUE(run_command_set("X"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Command set X stopped: failed\n");
    EXPECT_EQ(scales, (std::vector<double>{20, 22}));

    scales.clear();
    store_command_set(PROGRAM_SLOT, "X", failing);
    testing::internal::CaptureStderr();
    // With both slots failing, each one reports and 20 is set twice, and the call returns false.
    EXPECT_FALSE(run_command_set("X"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Command set X stopped: failed\nCommand set X stopped: failed\n");
    EXPECT_EQ(scales, (std::vector<double>{20, 20}));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(run_command_set("NONE"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a set that is not there is no failure";
}

// A command of a running set reloads the tables under it: the set runs on to its end.
void reload_program(const double& scale) {
    scales.push_back(scale);
    // Empties the program slot and refills it from program_more.kvd, which defines no RELOAD,
    // while RELOAD is still running.
    clear_command_set_slot(PROGRAM_SLOT);
    read_command_def_file(script_fixture("program_more.kvd"), PROGRAM_SLOT);
}

TEST_F(CommandDefFiles, TablesRefilledUnderARunningSet) {
    set_command_handler<double>(COMMAND_SET_SCALE, reload_program);
    kvl_command_set set;
    for (double s : {1.0, 2.0, 3.0}) set.add_command(COMMAND_SET_SCALE, s);
    store_command_set(PROGRAM_SLOT, "RELOAD", set);
    // All three commands run, although the set is gone from the table after the first.
    EXPECT_TRUE(run_command_set("RELOAD"));
    EXPECT_EQ(scales, (std::vector<double>{1, 2, 3}));
    EXPECT_THROW(command_set_in_slot(PROGRAM_SLOT, "RELOAD"), std::out_of_range);

    // Two threads: one refills the slot, the other runs and follows sets of it.
    set_command_handler<double>(COMMAND_SET_SCALE, nullptr);
    // One thread empties and refills the slot 200 times while the main thread runs FIRST and
    // follows TOUR by name.
    std::thread reader([] {
        for (int i = 0; i < 200; ++i) {
            clear_command_set_slot(PROGRAM_SLOT);
            read_command_def_file(script_fixture("program.kvd"), PROGRAM_SLOT);
        }
    });
    for (int i = 0; i < 200; ++i) {
        run_command_set("FIRST");
        kvl_command<std::string>(COMMAND_EXEC_COMMAND_SET, "TOUR").calc_next_state({});
    }
    reader.join();
    // After the last refill, the slot holds the three names of program.kvd: FIRST, TOUR and VIEW.
    EXPECT_EQ(command_set_name_count(PROGRAM_SLOT), 3);
}

TEST(CommandDefLines, HeadersAndBodyLines) {
    std::string name, languages, arguments;
    // The return value tells the kind of block: 2 for DefSequence and 1 for DefCommandSet. The
    // name keeps everything between the brackets, commas included.
    EXPECT_EQ(parse_block_header("DefSequence[Tour, MENU_BAR]", name), 2);
    EXPECT_EQ(name, "Tour, MENU_BAR");
    // Spaces around the name are trimmed.
    EXPECT_EQ(parse_block_header("DefCommandSet[ A ]", name), 1);
    EXPECT_EQ(name, "A");
    // The keyword is case-sensitive and needs square brackets.
    EXPECT_THROW(parse_block_header("defcommandset[A]", name), std::invalid_argument);
    EXPECT_THROW(parse_block_header("DefCommandSet(A)", name), std::invalid_argument);

    // A line splits into the name, the language list in square brackets and the arguments; empty
    // brackets and an empty argument list give empty strings.
    split_def_line("SetTarget[EN, FR](EARTH)", name, languages, arguments);
    EXPECT_EQ(name + "|" + languages + "|" + arguments, "SetTarget|EN, FR|EARTH");
    split_def_line("SetTarget[](EARTH)", name, languages, arguments);
    EXPECT_EQ(name + "|" + languages + "|" + arguments, "SetTarget||EARTH");
    split_def_line("SwitchOn()", name, languages, arguments);
    EXPECT_EQ(name + "|" + languages + "|" + arguments, "SwitchOn||");
    // "AtExit:" is not a command line and throws std::invalid_argument.
    EXPECT_THROW(split_def_line("AtExit:", name, languages, arguments), std::invalid_argument);
}

}  // namespace
