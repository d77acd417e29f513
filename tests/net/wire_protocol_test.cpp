#include "net/wire_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "formats/little_endian.h"
#include "formats/locks.h"
#include "formats/send_queue.h"
#include "formats/server_list.h"
#include "net/display_connections.h"
#include "net/display_rejoin.h"
#include "net/network_flags.h"
#include "net/network_startup.h"
#include "support/machine_role.h"

namespace {

using bytes = std::vector<uint8_t>;

struct frame {
    int32_t length = 0;
    uint8_t type = 0;
    size_t data_size = 0;
    bool operator==(const frame&) const = default;
};

bool read_frame(socket_handle s, frame& f, bytes* data = nullptr) {
    uint8_t length[4];
    if (!receive_exactly(s, length, 4)) return false;
    f.length = int32_t(get_u32(length));
    bytes payload(size_t(f.length));
    if (!receive_exactly(s, payload.data(), payload.size())) return false;
    f.type = payload[0];
    f.data_size = payload.size() - 1;
    if (data) data->assign(payload.begin() + 1, payload.end());
    return true;
}

// A display machine of the server list listening on a free loopback port.
class ControllerLink : public testing::Test {
  protected:
    void SetUp() override {
        listener_ = create_listen_socket(0);
        ASSERT_NE(listener_, invalid_socket);
        saved_ = {server_list[0], server_count};
        server_list[0] = {"127.0.0.1", socket_port(listener_)};
        server_count = 1;
        ASSERT_TRUE(connect_to_display_machines());
        ipv4_address peer;
        display_ = accept_connection(listener_, peer);
        ASSERT_NE(display_, invalid_socket);
    }
    void TearDown() override {
        close_display_connections();
        close_socket(display_);
        close_socket(listener_);
        server_list[0] = saved_.first;
        server_count = saved_.second;
    }

    socket_handle listener_ = invalid_socket;
    socket_handle display_ = invalid_socket;
    std::pair<server_entry, int> saved_;
    scoped_machine_role controller_{machine_role::controller};
};

TEST_F(ControllerLink, TheQueueGoesOutWholeOrInChunksOf65535) {
    frame index;
    bytes index_data;
    ASSERT_TRUE(read_frame(display_, index, &index_data));
    EXPECT_EQ(index, (frame{9, MESSAGE_INDEXED_VALUE, 8}));
    EXPECT_EQ(index_data[0], INDEXED_VALUE_MACHINE_INDEX);
    EXPECT_EQ(get_u32(index_data.data() + 4), 0u);

    const struct {
        size_t size;
        std::vector<frame> frames;
    } cases[] = {
        {10, {{11, 1, 10}}},
        {65535, {{65536, 1, 65535}}},
        {65536, {{65536, 2, 65535}, {2, 4, 1}}},
        {2 * 65535, {{65536, 2, 65535}, {65536, 4, 65535}}},
        {2 * 65535 + 1, {{65536, 2, 65535}, {65536, 3, 65535}, {2, 4, 1}}},
    };
    for (const auto& c : cases) {
        bytes queued(c.size);
        for (size_t i = 0; i < queued.size(); ++i) queued[i] = uint8_t(i * 7);
        append_to_send_queue(queued);
        std::thread sender([] { flush_send_queue(); });
        std::vector<frame> got;
        bytes received;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            frame f;
            bytes data;
            ASSERT_TRUE(read_frame(display_, f, &data));
            got.push_back(f);
            received.insert(received.end(), data.begin(), data.end());
        }
        sender.join();
        EXPECT_EQ(got, c.frames) << c.size;
        EXPECT_EQ(received, queued) << c.size;
        EXPECT_TRUE(send_queue_empty());
    }
}

// The controller outlives a display machine that went away: the send fails, that machine is dropped
// and later sends skip it, without SIGPIPE.
TEST_F(ControllerLink, AVanishedDisplayMachineIsDroppedAndTheControllerGoesOn) {
    close_socket(display_);
    display_ = invalid_socket;
    bool failed = false;
    for (int i = 0; i < 50 && !failed; ++i) failed = !broadcast_payload(bytes(65536, 1));
    EXPECT_TRUE(failed);
    EXPECT_EQ(open_display_connection_count(), 0);
    EXPECT_FALSE(broadcast_control_message(CONTROL_READY));
}

// A reset connects the machines again and sends each, on its new connection, its index, the
// program's state and the ready message last.
TEST_F(ControllerLink, AResetConnectsAgainAndEndsWithTheReadyMessage) {
    std::thread reset([] { network_reset(); });
    ipv4_address peer;
    const socket_handle again = accept_connection(listener_, peer);
    ASSERT_NE(again, invalid_socket);
    std::vector<uint8_t> types;
    frame f;
    bytes data;
    while (read_frame(again, f, &data)) {
        types.push_back(f.type);
        if (f.type == MESSAGE_CONTROL) break;
    }
    reset.join();
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), MESSAGE_INDEXED_VALUE);
    EXPECT_EQ(types[1], MESSAGE_ARCHIVE);
    EXPECT_EQ(types.back(), MESSAGE_CONTROL);
    EXPECT_EQ(data, bytes{CONTROL_READY});
    EXPECT_EQ(open_display_connection_count(), 1);
    close_socket(again);
    clear_network_ready();
}

// What a display machine sends back decides what becomes of it: only the taken-over message lets it
// go for good, a close or a broken frame loses it (to be connected again), anything else is ignored.
TEST_F(ControllerLink, WhatADisplayMachineSendsBackDecidesItsLink) {
    auto framed = [](const bytes& payload) {
        bytes f(4);
        put_u32(f.data(), uint32_t(payload.size()));
        f.insert(f.end(), payload.begin(), payload.end());
        return f;
    };
    const bytes taken = framed(taken_over_payload("127.0.0.1:4000\x1b[2J"));
    const struct {
        const char* name;
        bytes sent;
        bool close;
        display_link link;
    } cases[] = {
        {"taken over", taken, false, display_link::taken_over},
        {"taken over, then closed", taken, true, display_link::taken_over},
        {"closed", {}, true, display_link::lost},
        {"a control message", framed({MESSAGE_CONTROL, CONTROL_READY}), false, display_link::open},
        {"half a taken-over message", bytes(taken.begin(), taken.begin() + 6), false, display_link::open},
        {"a zero length", bytes(4, 0), false, display_link::lost},
        {"a length above 65536", {0x01, 0x00, 0x02, 0x00, 7}, false, display_link::lost},
    };
    for (const auto& c : cases) {
        close_socket(display_);
        ASSERT_TRUE(connect_to_display_machines());
        ipv4_address peer;
        display_ = accept_connection(listener_, peer);
        const socket_handle socket = display_socket(0);
        ASSERT_TRUE(send_all(display_, c.sent.data(), c.sent.size()));
        if (c.close) shutdown_socket(display_);
        bool readable = false;
        ASSERT_TRUE(wait_readable(&socket, 1, &readable, 5000)) << c.name;
        read_from_display_machine(0, socket);
        EXPECT_EQ(display_link_of(0), c.link) << c.name;
        EXPECT_EQ(display_socket(0) != invalid_socket, c.link == display_link::open) << c.name;
    }
}

// A machine connected again takes no broadcast until it has had the whole opening: its index, the
// state archive, the ready message; then it is open and hears what follows.
TEST_F(ControllerLink, AMachineConnectedAgainGetsTheOpeningBeforeAnythingElse) {
    close_socket(display_);
    display_ = invalid_socket;
    read_from_display_machine(0, display_socket(0));
    ASSERT_EQ(display_link_of(0), display_link::lost);
    EXPECT_EQ(lost_display_machines(), std::vector<size_t>{0});

    hand_over_connection(0, connect_socket("127.0.0.1", socket_port(listener_)));
    ipv4_address peer;
    display_ = accept_connection(listener_, peer);
    ASSERT_EQ(display_link_of(0), display_link::joining);
    EXPECT_FALSE(broadcast_control_message(CONTROL_READY));  // the machine is not open yet
    {
        const std::lock_guard lock(send_queue_lock());
        append_to_send_queue(bytes{0x5b});
        welcome_returning_display_machines();
    }
    EXPECT_EQ(display_link_of(0), display_link::open);
    ASSERT_TRUE(broadcast_control_message(CONTROL_EXIT));
    std::vector<uint8_t> types;
    frame f;
    bytes data;
    while (read_frame(display_, f, &data)) {
        types.push_back(f.type);
        if (f.type == MESSAGE_CONTROL && data == bytes{CONTROL_EXIT}) break;
        if (f.type == MESSAGE_CONTROL) {
            EXPECT_EQ(data, bytes{CONTROL_READY});
        }
    }
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types.front(), MESSAGE_INDEXED_VALUE);
    EXPECT_EQ(types[1], MESSAGE_ARCHIVE);
    EXPECT_EQ(std::count(types.begin(), types.end(), MESSAGE_CONTROL), 2);
    EXPECT_EQ(types[types.size() - 2], MESSAGE_CONTROL);
}

// Machines told to exit close their connections: that is no loss, and none is connected again.
TEST_F(ControllerLink, AMachineThatClosesAfterTheExitIsNotConnectedAgain) {
    ASSERT_TRUE(broadcast_control_message(CONTROL_EXIT));
    close_socket(display_);
    display_ = invalid_socket;
    const socket_handle socket = display_socket(0);
    bool readable = false;
    ASSERT_TRUE(wait_readable(&socket, 1, &readable, 5000));
    read_from_display_machine(0, socket);
    EXPECT_EQ(display_link_of(0), display_link::lost);
    EXPECT_TRUE(lost_display_machines().empty());
}

// One machine under other names (a host name, short and numeric forms of its address, another
// loopback address) beside a second machine: each line that reaches the address and port of a line
// before it is named and left out, so that the first machine is connected once and never taken over
// by this controller itself; the start waits for none of them.
TEST(ServerListMachines, ALineThatReachesTheMachineOfALineBeforeItIsLeftOut) {
    const socket_handle first = create_listen_socket(0), second = create_listen_socket(0);
    ASSERT_NE(first, invalid_socket);
    ASSERT_NE(second, invalid_socket);
    const int port = socket_port(first), other = socket_port(second);
    const std::pair<std::array<server_entry, SERVER_LIST_SIZE>, int> saved{server_list, server_count};
    const std::vector<server_entry> lines = {{"127.0.0.1", port},  {"localhost", port},  {"127.1", port},
                                             {"2130706433", port}, {"127.0.0.1", other}, {"127.0.0.2", port}};
    std::copy(lines.begin(), lines.end(), server_list.begin());
    server_count = int(lines.size());
    const scoped_machine_role controller{machine_role::controller};
    testing::internal::CaptureStderr();
    ASSERT_TRUE(connect_to_display_machines());
    const std::string log = testing::internal::GetCapturedStderr();

    const display_link links[] = {display_link::open,     display_link::left_out, display_link::left_out,
                                  display_link::left_out, display_link::open,     display_link::left_out};
    const std::string p = std::to_string(port);
    for (int i = 0; i < int(lines.size()); ++i) {
        SCOPED_TRACE(lines[size_t(i)].host);
        EXPECT_EQ(display_link_of(i), links[i]);
        const std::string line =
            "Display machine " + std::to_string(i) + " (" + lines[size_t(i)].host + ":" +
            std::to_string(lines[size_t(i)].port) + ") is left out: it reaches 127.0.0." +
            (i == 5 ? "2:" : "1:") + p + ", as display machine 0 (127.0.0.1:" + p +
            ") does, and a second connection would take that machine over from the first\n";
        EXPECT_EQ(log.find(line) != std::string::npos, links[i] == display_link::left_out) << log;
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
    // Every connection made is waiting to be accepted by now: the first machine has one alone.
    for (const socket_handle listener : {first, second}) {
        ipv4_address peer;
        close_socket(accept_connection(listener, peer));
        bool readable = false;
        EXPECT_FALSE(wait_readable(&listener, 1, &readable, 0));
    }
    close_display_connections();
    close_socket(first);
    close_socket(second);
    server_list = saved.first;
    server_count = saved.second;
}

}  // namespace
