// A display machine on the default data set held by a real controller, whose connection runs through
// the test: what another peer sends cannot take the machine, and what cannot be applied whole among
// the controller's archives changes nothing, while the show runs to its end in step.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "formats/command_ids.h"
#include "formats/modes.h"
#include "net/snapshot_io.h"
#include "net/state_archive.h"
#include "net/wire_protocol.h"
#include "platform/socket.h"
#include "script/command_records.h"
#include "support/controller_opening.h"
#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/scratch_directory.h"
#include "support/show_machines.h"

namespace {

using namespace show_machines;
using controller_opening::command_record_bytes;
using controller_opening::operator+;

// Stands between a controller and its display machine: passes every message on whole, keeps the
// opening (all before the ready message) and lets the test put messages of its own between the
// controller's.
class relay {
  public:
    explicit relay(int display_port) : display_port_(display_port) {
        listener_ = create_listen_socket(0);
        port_ = socket_port(listener_);
        thread_ = std::thread([this] { run(); });
    }
    ~relay() {
        shutdown_socket(listener_);
        shutdown_socket(from_);
        thread_.join();
        close_socket(listener_);
        close_socket(from_);
        close_socket(to_);
    }
    relay(const relay&) = delete;
    relay& operator=(const relay&) = delete;

    int port() const { return port_; }
    // The archive bytes of the opening, all archives one after the other, once it has gone through.
    std::optional<bytes> opening(int seconds) {
        std::unique_lock lock(mutex_);
        if (!opened_.wait_for(lock, std::chrono::seconds(seconds), [this] { return whole_; })) return {};
        return opening_archives_;
    }
    bool inject(const bytes& frame) {
        const std::lock_guard lock(mutex_);
        return send_all(to_, frame.data(), frame.size());
    }

  private:
    void run() {
        ipv4_address peer;
        from_ = accept_connection(listener_, peer);
        if (from_ == invalid_socket) return;
        {
            const std::lock_guard lock(mutex_);
            to_ = connect_socket("127.0.0.1", display_port_);
        }
        bytes frame(4);
        while (receive_exactly(from_, frame.data(), 4)) {
            const uint32_t length = get_u32(frame.data());
            frame.resize(4 + length);
            if (length > MESSAGE_BUFFER_SIZE || !receive_exactly(from_, frame.data() + 4, length)) break;
            const std::lock_guard lock(mutex_);
            if (!whole_) keep(frame);
            send_all(to_, frame.data(), frame.size());
            frame.resize(4);
        }
        shutdown_socket(to_);
    }
    void keep(const bytes& frame) {
        const uint8_t type = frame[4];
        if (type >= MESSAGE_ARCHIVE && type <= MESSAGE_LAST_CHUNK)
            opening_archives_.insert(opening_archives_.end(), frame.begin() + 5, frame.end());
        if (type == MESSAGE_CONTROL && frame.size() > 5 && frame[5] == CONTROL_READY) {
            whole_ = true;
            opened_.notify_all();
        }
    }

    int display_port_;
    int port_ = 0;
    socket_handle listener_ = invalid_socket, to_ = invalid_socket;
    std::atomic<socket_handle> from_{invalid_socket};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool whole_ = false;
    bytes opening_archives_;
};

// Where each record of `archive` ends, read as the display machine reads it.
std::vector<size_t> record_ends(const bytes& archive) {
    const controller_opening::every_command_known commands;
    const archive_reading reading = read_state_archive(archive_from_bytes(archive.data(), archive.size()));
    EXPECT_EQ(reading.problem, "");
    std::vector<size_t> ends;
    for (const archive_record& record : reading.records) ends.push_back(record.end);
    return ends;
}

class HeldDisplay : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/xvfb.sh)";
        KVL_NEED(default_data_built(), "the default data set");
    }
    scratch_directory scratch_{"kvl_held_display"};
};

// While the controller's show pauses, other connections send openings that lack what a controller's
// opening carries: the 27 bytes of a bare one, an empty archive, the controller's own opening cut at
// record ends, and the whole of it followed by an archive with an empty languages or programs record.
// Each is closed at its ready message with what it lacks. Then archives that cannot
// be applied whole, and a message of a type no controller sends, go to the display machine among the
// controller's: each is named and none changes anything. No connection took the machine, and it
// ends the show in the controller's state.
TEST_F(HeldDisplay, BareOpeningsAndArchivesThatCannotBeAppliedWholeChangeNothing) {
    display_machine display(scratch_.path(), "display", 0, machine_data::default_set);
    ASSERT_GT(display.port, 0) << display.process->log();
    relay between(display.port);
    const std::unique_ptr<kovalu_process> controller =
        start_controller(scratch_.path(), {between.port()}, 25, "controller", machine_data::default_set);
    ASSERT_TRUE(display.process->wait_for_line("Controller connected from ", START_SECONDS))
        << controller->log();
    const std::optional<bytes> real = between.opening(10);
    ASSERT_TRUE(real) << controller->log();
    const std::vector<size_t> ends = record_ends(*real);
    ASSERT_GT(ends.size(), 20u);

    const bytes index = message(MESSAGE_INDEXED_VALUE, {INDEXED_VALUE_MACHINE_INDEX, 0, 0, 0, 0, 0, 0, 0});
    const bytes ready = message(MESSAGE_CONTROL, {CONTROL_READY});
    const bytes bare = index + message(MESSAGE_ARCHIVE, {SNAPSHOT_UI_STRINGS, 0, 0}) + ready;
    ASSERT_EQ(bare.size(), 27u);
    const auto archives_of = [](const bytes& archive) {
        bytes frames;
        for_each_archive_payload(archive, [&](const bytes& payload) {
            frames = frames + framed(int32_t(payload.size()), payload);
        });
        return frames;
    };
    // What it lacks, or only how the reason begins when that depends on the controller's data.
    struct refused_opening {
        std::string what;
        bytes sent;
        std::string reason;
        bool whole_reason = false;
    };
    std::vector<refused_opening> openings = {
        {"the bare opening", bare, "an opening without "},
        {"an empty archive", index + message(MESSAGE_ARCHIVE, {}) + ready, "an opening without "}};
    for (const size_t k : {size_t(1), ends.size() / 4, ends.size() / 2, ends.size() * 3 / 4, ends.size() - 1})
        openings.push_back(
            {"the opening cut after record " + std::to_string(k),
             index + archives_of(bytes(real->begin(), real->begin() + std::ptrdiff_t(ends[k - 1]))) + ready,
             "an opening without "});
    // The controller's whole opening with one more archive that empties a table it always fills.
    openings.push_back(
        {"the opening, then an empty languages record",
         index + archives_of(*real) + message(MESSAGE_ARCHIVE, {SNAPSHOT_LANGUAGES, 0, 0, 0, 0}) + ready,
         "an opening without the languages record with a language", true});
    openings.push_back(
        {"the opening, then an empty programs record",
         index + archives_of(*real) + message(MESSAGE_ARCHIVE, {SNAPSHOT_PROGRAMS, 0, 0}) + ready,
         "an opening without the programs record with a program", true});
    // The display machine names five a second and only counts the rest: each waits its turn.
    const auto pace = [] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); };
    for (const refused_opening& o : openings) {
        pace();
        const std::optional<std::string> closed = closed_for(*display.process, display.port, o.sent);
        ASSERT_TRUE(closed) << o.what << "\n" << display.process->log();
        if (o.whole_reason)
            EXPECT_EQ(*closed, o.reason) << o.what;
        else
            EXPECT_EQ(closed->find(o.reason), 0u) << o.what << ": " << *closed;
    }

    // Each archive selects a body the show never selects before it fails.
    const bytes venus{SNAPSHOT_SELECTION, 1, 0, 10, 0, 'P', 'L', 'N', 'T', '_', 'V', 'E', 'N', 'U', 'S'};
    const bytes orientation = command_record_bytes(COMMAND_SET_ORIENTATION, quaternion<double>{1, 0, 0, 0});
    const std::vector<std::pair<bytes, std::string>> archives = {
        {venus + command_record_bytes(COMMAND_SET_MODE, mode_option{MODE_MAIN, MODE_MAIN_SPACE}) +
             command_record_bytes(COMMAND_SET_SCALE, 7.0) +
             bytes(orientation.begin(), orientation.begin() + 10),
         "the record of kind 0 at byte 39 runs past the archive's end at byte 49"},
        {bytes{0xF0} + venus, "byte 0 (240) begins no known kind of record"},
        {venus + bytes{0, PARAM_FLOAT, 0x2C, 0x01, 0, 0, 0, 0}, "with the id 300, which no command"},
        {venus + command_record_bytes(COMMAND_SET_MODE, mode_option{999, 0}), "no mode has the index 999"},
        {venus + command_record_bytes(COMMAND_SET_MODE, mode_option{MODE_MAIN, 77}),
         "mode 0 takes 0..1, not 77"},
    };
    for (const auto& [archive, reason] : archives) {
        pace();
        ASSERT_TRUE(between.inject(message(MESSAGE_ARCHIVE, archive)));
        const std::optional<std::string> named =
            display.process->wait_for_line("Archive from the controller at 127.0.0.1:", 30);
        ASSERT_TRUE(named) << reason << "\n" << display.process->log();
        EXPECT_NE(named->find(" not applied: "), std::string::npos) << *named;
        EXPECT_NE(named->find(reason), std::string::npos) << *named;
    }
    pace();
    ASSERT_TRUE(between.inject(message(9, venus)));
    const std::optional<std::string> message_named =
        display.process->wait_for_line("Message from the controller at 127.0.0.1:", 30);
    ASSERT_TRUE(message_named) << display.process->log();
    EXPECT_NE(message_named->find("a message of type 9, which no controller sends"), std::string::npos)
        << *message_named;

    expect_held_to_the_end(*controller, *display.process, scratch_.path());
}

}  // namespace
