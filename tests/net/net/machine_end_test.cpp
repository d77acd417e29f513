// How a Kovalu on the default data set ends when it cannot go on or is told to stop: a display
// machine that cannot listen fails at once, and SIGTERM ends every role at every stage.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/first_frame_stop.h"
#include "platform/socket.h"
#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/scratch_directory.h"
#include "support/show_machines.h"

namespace {

using namespace show_machines;

// How long a test waits for an end it expects: the program ends at once, but a sanitised build on a
// busy machine may take a while to be scheduled at all.
constexpr int END_SECONDS = 30;

class MachineEnd : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/xvfb.sh)";
        KVL_NEED(default_data_built(), "the default data set");
    }
    // `network` holds the [Network] keys; a controller's server list is `servers`.
    std::unique_ptr<kovalu_process> start(const std::string& name, const std::string& network,
                                          const std::string& servers = "") {
        const std::filesystem::path directory =
            machine_directory(scratch_.path(), name, network, machine_data::default_set);
        if (!servers.empty()) write_text(directory / "servers.dat", servers);
        return std::make_unique<kovalu_process>(directory);
    }
    std::unique_ptr<kovalu_process> start_stand_alone(const std::string& name) {
        const std::filesystem::path directory =
            machine_directory(scratch_.path(), name, "", machine_data::default_set);
        std::string ini = file_bytes(directory / "kovalu.ini");
        ini.replace(ini.find("NetworkMode=1"), 13, "NetworkMode=0");
        write_text(directory / "kovalu.ini", ini);
        return std::make_unique<kovalu_process>(directory);
    }
    void expect_ended_by_sigterm(kovalu_process& process, const std::string& stage) {
        process.signal(SIGTERM);
        EXPECT_EQ(process.ending_signal(END_SECONDS), SIGTERM) << stage << "\n" << process.log();
    }
    scratch_directory scratch_{"kvl_machine_end"};
};

int port_nobody_listens_on() {
    const socket_handle probe = create_listen_socket(0);
    const int port = socket_port(probe);
    close_socket(probe);
    return port;
}

// The splash window is up: the data are loading, which takes a while on the default data set.
bool shows_its_splash(kovalu_process& process) {
    const std::string command = "xdotool search --pid " + std::to_string(process.pid()) + " 2>/dev/null";
    for (int tries = 0; tries < START_SECONDS * 20 && process.running(); ++tries) {
        FILE* out = popen(command.c_str(), "r");
        char id[64] = {};
        const bool found = out && std::fgets(id, sizeof id, out);
        if (out) pclose(out);
        if (found) return true;
        usleep(50000);
    }
    return false;
}

// The port is held by a listener of the test's own, so that the display machine's listen fails.
TEST_F(MachineEnd, ADisplayMachineThatCannotListenSaysSoAndFails) {
    const socket_handle holder = create_listen_socket(0);
    const std::string port = std::to_string(socket_port(holder));
    const std::unique_ptr<kovalu_process> display = start("display", "Port=" + port + "\n");
    EXPECT_TRUE(display->wait_for_line(
        "Cannot listen on port " + port + " ([Network] Port): no controller can connect", START_SECONDS))
        << display->log();
    EXPECT_EQ(display->exit_code(END_SECONDS), 1) << display->log();
    close_socket(holder);
}

// Before its loop runs (loading, waiting for the network) nothing would read a close request: the
// signal itself ends the program, in every role.
TEST_F(MachineEnd, SigtermEndsEveryRoleBeforeItsLoop) {
    const auto line = [](const char* start) {
        return [start](kovalu_process& process) { return bool(process.wait_for_line(start, START_SECONDS)); };
    };
    struct waiting {
        const char* stage;
        std::unique_ptr<kovalu_process> process;
        std::function<bool(kovalu_process&)> reached;
    };
    const std::string nobody = "127.0.0.1 " + std::to_string(port_nobody_listens_on()) + "\n";
    waiting cases[] = {
        {"a stand-alone machine loading", start_stand_alone("alone"), shows_its_splash},
        {"a display machine waiting for its controller", start("display", "Port=0\n"),
         line("Display machine listening on port ")},
        {"a controller waiting for a display machine", start("controller", "Controler=1\n", nobody),
         line("No display machine of servers.dat can be reached")},
    };
    for (waiting& c : cases) {
        ASSERT_TRUE(c.reached(*c.process)) << c.stage << "\n" << c.process->log();
        expect_ended_by_sigterm(*c.process, c.stage);
    }
}

// Once the loop runs: a stand-alone machine after its first frame, and a display machine and its
// controller in the show.
TEST_F(MachineEnd, SigtermEndsEveryRoleInItsLoop) {
    setenv(STOP_AFTER_FIRST_FRAME_VARIABLE, "1", 1);
    const std::unique_ptr<kovalu_process> alone = start_stand_alone("alone");
    unsetenv(STOP_AFTER_FIRST_FRAME_VARIABLE);
    ASSERT_TRUE(alone->wait_stopped(START_SECONDS)) << alone->log();
    alone->signal(SIGCONT);
    expect_ended_by_sigterm(*alone, "a stand-alone machine");

    display_machine display(scratch_.path(), "display", 0, machine_data::default_set);
    ASSERT_GT(display.port, 0) << display.process->log();
    const std::unique_ptr<kovalu_process> controller =
        start_controller(scratch_.path(), {display.port}, 60, "controller", machine_data::default_set);
    ASSERT_TRUE(display.process->wait_for_line("Controller connected", START_SECONDS)) << controller->log();
    expect_ended_by_sigterm(*display.process, "a display machine in the show");
    expect_ended_by_sigterm(*controller, "a controller in the show");
}

}  // namespace
