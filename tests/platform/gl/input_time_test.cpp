#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/messages.h"
#include "platform/window.h"
#include "support/private_x_display.h"

namespace {

std::vector<message> taken;
std::vector<uint32_t> taken_times;

intptr_t recording_procedure(window_handle window, const message& m) {
    if (m.kind == message_kind::mouse_move || m.kind == message_kind::left_button_down ||
        m.kind == message_kind::left_button_up) {
        taken.push_back(m);
        taken_times.push_back(message_time_ms());
    }
    return default_window_procedure(window, m);
}

bool xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

void pump() {
    message m;
    while (peek_message(m)) dispatch_message(m);
}

template <typename Predicate>
bool pump_until(Predicate done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

const message* first(message_kind kind) {
    for (const message& m : taken)
        if (m.kind == kind) return &m;
    return nullptr;
}

}  // namespace

// A program busy with a long frame takes a whole burst of input at once: the messages still carry
// how far apart the inputs came, which is what a quick release is judged by.
TEST(InputTime, MessagesCarryWhenTheirInputCameNotWhenTheyWereTaken) {
    static private_x_display display;
    ASSERT_TRUE(display.ready()) << "no Xvfb of its own";
    window_params params;
    params.title = "kovalu input time";
    params.rect = {0, 0, 400, 300};
    params.opengl = false;
    window_handle window = create_window(params, &recording_procedure);
    ASSERT_NE(window, nullptr) << platform_error();
    ASSERT_TRUE(xdotool("mousemove 100 100"));
    ASSERT_TRUE(pump_until([] { return first(message_kind::mouse_move) != nullptr; }));
    taken.clear();
    taken_times.clear();

    // All of it sent while nothing is taken, then taken in one go.
    ASSERT_TRUE(xdotool("mousemove 150 120 sleep 0.4 mousedown 1 mouseup 1"));
    EXPECT_TRUE(pump_until([] { return first(message_kind::left_button_up) != nullptr; }));
    const message* move = first(message_kind::mouse_move);
    const message* press = first(message_kind::left_button_down);
    const message* release = first(message_kind::left_button_up);
    ASSERT_TRUE(move && press && release);
    EXPECT_GE(press->time_ms - move->time_ms, 300u) << "the press came 400 ms after the move";
    EXPECT_LT(release->time_ms - press->time_ms, 300u);
    // What the handler asks for is the time of the message it handles.
    for (size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken_times[i], taken[i].time_ms);
    destroy_window(window);
    pump();
}
