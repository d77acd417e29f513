// Whole machines on the default data set, on an X server of the test's own: a display machine and
// its controller, then a second controller that takes the display machine over, or a display machine
// started again. After each opening the display machine's window, read from the screen, shows what
// the controller's does: the view the opening left, then Saturn (F6) and the Moon (F10).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "gfx/image_files.h"
#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/ring_tau_file.h"
#include "support/scratch_directory.h"
#include "support/screen_picture.h"

namespace {

using namespace std::chrono_literals;

// Sanitised builds load the whole data set slowly, the more so three at a time.
constexpr int START_SECONDS = 300;
constexpr int WIDTH = 480, HEIGHT = 300;

// F12 fixes the date, with the Moon some days past new and Saturn clear of the Sun; End shows the
// Moon as F10 does but without a switch command (each of which sends every switch again); Insert
// switches the shaders off; Home lands and turns the planetarium view, with a mode and view values
// that no program start sets.
constexpr const char* TEST_SETS =
    "\nDefCommandSet[OnKey_F12, MENU_BAR]\n\tSetDateTime(2026/6/21 15:00:0.0 0)\n"
    "\nDefCommandSet[OnKey_End, MENU_BAR]\n\tSetMainMode(MODE_MAIN_SPACE)\n\tSetTarget(SAT_E_MOON)\n"
    "\tSetViewTarget(SAT_E_MOON)\n\tSetOrientationFrom(PLNT_EARTH, 60, 0)\n\tSetHeadOrientation(1, 0, 0, 0)\n"
    "\tSetScale(0.0000000004)\n"
    "\nDefCommandSet[OnKey_Insert, MENU_BAR]\n\tSwitchOff(ENABLE_SHADER)\n"
    "\nDefCommandSet[OnKey_Home, MENU_BAR]\n\tLandingInit()\n\tSetPlanetariumAzimuth(90)\n"
    "\tSetPlanetariumLatitude(40)\n\tSetPlanetariumAngle(70)\n\tSetFontSize(FONT_SIZE_LARGEST)\n"
    "\tSetMWBrightness(4)\n";

class OpeningPicturesRun : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(own_x_display().ready()) << "no Xvfb of its own";
        KVL_NEED(xdotool_installed(), "xdotool");
        KVL_NEED(default_data_built(), "the default data set");
        std::filesystem::copy(std::string(KVL_SOURCE_DIR) + "/data", data_set(),
                              std::filesystem::copy_options::recursive);
        ensure_ring_tau_file(data_set());
        std::ofstream(data_set() / "program/universe.kvd", std::ios::app) << TEST_SETS;
    }

    std::filesystem::path data_set() const { return scratch_.path() / "data-set"; }

    // A machine's directory: the data set's files, with settings of its own for its window at `x`
    // and its part in the network.
    std::filesystem::path machine(const std::string& name, int x, const std::string& network) const {
        const std::filesystem::path directory = scratch_.path() / name;
        if (!std::filesystem::exists(directory)) {
            std::filesystem::create_directories(directory);
            for (const auto& entry : std::filesystem::directory_iterator(data_set()))
                if (entry.path().filename() != "kovalu.ini")
                    std::filesystem::create_symlink(entry.path(), directory / entry.path().filename());
        }
        std::ifstream in(data_set() / "kovalu.ini");
        std::stringstream settings;
        settings << in.rdbuf();
        std::string text = settings.str();
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"MultipleLaunch", "1"},
                                         {"NetworkMode", "1\n" + network},
                                         {"WinX", std::to_string(x)},
                                         {"WinY", "0"},
                                         {"WinW", std::to_string(WIDTH)},
                                         {"WinH", std::to_string(HEIGHT)}})
            text = std::regex_replace(text, std::regex("\n" + key + "=[^\n]*"), "\n" + key + "=" + value);
        write_text(directory / "kovalu.ini", text);
        return directory;
    }

    // A display machine on `port` (0: any); its port as it reports it, 0 when it did not start.
    int start_display(std::unique_ptr<kovalu_process>& process, int port = 0) const {
        process = std::make_unique<kovalu_process>(machine("display", 0, "Port=" + std::to_string(port)));
        const std::optional<std::string> line =
            process->wait_for_line("Display machine listening on port ", START_SECONDS);
        return line ? std::atoi(line->c_str()) : 0;
    }

    std::unique_ptr<kovalu_process> start_controller(const std::string& name, int x, int port) const {
        const std::filesystem::path directory = machine(name, x, "Controler=1");
        write_text(directory / "servers.dat", "127.0.0.1 " + std::to_string(port) + "\n");
        return std::make_unique<kovalu_process>(directory);
    }

    scratch_directory scratch_{"kvl_opening_pictures"};
};

// The process's main window once it has its size (the splash window goes before it); "" when it
// never came.
std::string main_window_of(kovalu_process& process) {
    std::string found;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(START_SECONDS);
    while (found.empty() && std::chrono::steady_clock::now() < end && process.running()) {
        FILE* out = popen(("xdotool search --all --onlyvisible --pid " + std::to_string(process.pid()) +
                           " --name Kovalu 2>/dev/null")
                              .c_str(),
                          "r");
        std::array<char, 64> line{};
        while (out && std::fgets(line.data(), int(line.size()), out)) {
            std::string id = line.data();
            while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
            const window_geometry g = geometry_of(id);
            if (g.width == WIDTH && g.height == HEIGHT) found = id;
        }
        if (out) pclose(out);
        if (found.empty()) std::this_thread::sleep_for(500ms);
    }
    return found;
}

picture window_picture(const std::string& window) {
    picture p;
    if (!read_screen(geometry_of(window), p)) {
        // A window gone shows as black.
        p.im.resize(WIDTH, HEIGHT, 3);
        std::fill_n(p.im.data, size_t(WIDTH) * HEIGHT * 3, 0);
    }
    return p;
}

// The mean difference of the two pictures' levels, 0 to 255.
double difference(const picture& a, const picture& b) {
    double sum = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) sum += std::abs(a.level(x, y) - b.level(x, y));
    return sum / (WIDTH * HEIGHT);
}

// The pixels whose levels differ by more than 40: machines in step draw the same pixels, and a
// caption or a label apart is too small a share of the picture for the mean to show it.
int pixels_apart(const picture& a, const picture& b) {
    int apart = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) apart += std::abs(a.level(x, y) - b.level(x, y)) > 40;
    return apart;
}

// The target of a preset, in the middle of the view, lit.
bool middle_lit(const picture& p) {
    double brightest = 0;
    for (int y = HEIGHT * 3 / 8; y < HEIGHT * 5 / 8; ++y)
        for (int x = WIDTH * 3 / 8; x < WIDTH * 5 / 8; ++x) brightest = std::max(brightest, p.level(x, y));
    return brightest > 80;
}

void keep(const picture& p, const std::string& name) {
    if (const char* directory = std::getenv("KVL_KEEP_CAPTURES"))
        save_image_file(p.im, std::string(directory) + "/" + name + ".png");
}

void press(const std::string& window, const std::string& key) {
    ASSERT_TRUE(xdotool("windowfocus --sync " + window)) << window;
    xdotool("keydown " + key);
    std::this_thread::sleep_for(200ms);
    xdotool("keyup " + key);
}

// Once the display machine shows the controller's picture `shown`, or a minute has gone.
void expect_display_shows(const picture& shown, const std::string& display, const std::string& name) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    constexpr int SAME = 20;
    picture seen;
    int apart = 0;
    do {
        seen = window_picture(display);
        apart = pixels_apart(seen, shown);
        if (apart > SAME) std::this_thread::sleep_for(500ms);
    } while (apart > SAME && std::chrono::steady_clock::now() < end);
    keep(shown, name + "_controller");
    keep(seen, name + "_display");
    EXPECT_LE(apart, SAME) << name << ": the display machine's picture differs from the controller's in "
                           << apart << " pixels";
}

// The controller's picture once two in a row agree and `wanted` holds for it; nullopt after two
// minutes.
template <class Wanted>
std::optional<picture> controller_at_rest(const std::string& controller, Wanted wanted) {
    picture shown = window_picture(controller), previous;
    const auto end = std::chrono::steady_clock::now() + 120s;
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(500ms);
        previous = std::move(shown);
        shown = window_picture(controller);
        if (wanted(shown) && difference(shown, previous) < 0.5) return shown;
    }
    return std::nullopt;
}

// A frame drawn: the date and the labels at least.
bool drawn(const picture& p) {
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (p.level(x, y) > 80) return true;
    return false;
}

// The view an opening left on the controller, once drawn and at rest, shown alike on the display
// machine.
void expect_same_view(const std::string& controller, const std::string& display, const std::string& opening) {
    const std::optional<picture> shown = controller_at_rest(controller, drawn);
    ASSERT_TRUE(shown) << opening << ": the controller's view did not come to rest";
    expect_display_shows(*shown, display, opening + "_view");
}

// A key's command set run on the controller: once its view has changed and come to rest (on a lit
// body for a preset), the display machine shows the same picture.
void expect_same_after(const std::string& controller, const std::string& display, const std::string& key,
                       const std::string& opening, bool preset = true) {
    const picture before = window_picture(controller);
    press(controller, key);
    const std::optional<picture> shown = controller_at_rest(controller, [&](const picture& p) {
        return difference(p, before) > 2 && (!preset || middle_lit(p));
    });
    ASSERT_TRUE(shown) << opening << ", " << key << ": the controller's view did not come to rest";
    expect_display_shows(*shown, display, opening + "_" + key);
}

void expect_same_presets(const std::string& controller, const std::string& display,
                         const std::string& opening) {
    ASSERT_NO_FATAL_FAILURE(expect_same_view(controller, display, opening));
    press(controller, "F12");
    for (const char* key : {"End", "F6", "F10"}) expect_same_after(controller, display, key, opening);
}

// The first opening, a second controller's, and that controller's once killed and started again.
TEST_F(OpeningPicturesRun, ATakenOverOrRestartedControllerKeepsTheDisplayMachineDrawingAsItDoes) {
    std::unique_ptr<kovalu_process> display;
    const int port = start_display(display);
    ASSERT_GT(port, 0) << display->log();

    const std::unique_ptr<kovalu_process> first = start_controller("controller", 500, port);
    ASSERT_TRUE(display->wait_for_line("Controller connected", START_SECONDS))
        << first->log() << display->log();
    const std::string display_window = main_window_of(*display);
    std::string controller_window = main_window_of(*first);
    ASSERT_FALSE(display_window.empty()) << display->log();
    ASSERT_FALSE(controller_window.empty()) << first->log();
    expect_same_presets(controller_window, display_window, "first");
    // What the second controller's start does not set is left as the first one set it.
    expect_same_after(controller_window, display_window, "Home", "first", false);

    std::unique_ptr<kovalu_process> second = start_controller("controller2", 1000, port);
    ASSERT_TRUE(first->wait_for_line("Display machine 0 taken over by ", START_SECONDS))
        << second->log() << display->log();
    ASSERT_TRUE(display->wait_for_line("Controller connected", START_SECONDS)) << second->log();
    first->signal(SIGKILL);
    controller_window = main_window_of(*second);
    ASSERT_FALSE(controller_window.empty()) << second->log();
    expect_same_presets(controller_window, display_window, "taken_over");

    expect_same_after(controller_window, display_window, "Home", "taken_over", false);
    second->signal(SIGKILL);
    ASSERT_TRUE(display->wait_for_line("Connection from 127.0.0.1:", 60)) << display->log();
    second = start_controller("controller2", 1000, port);
    ASSERT_TRUE(display->wait_for_line("Controller connected", START_SECONDS))
        << second->log() << display->log();
    controller_window = main_window_of(*second);
    ASSERT_FALSE(controller_window.empty()) << second->log();
    expect_same_presets(controller_window, display_window, "restarted_controller");
}

// The controller's shaders switched off and its planetarium view turned, then a display machine
// started again: it keeps the switch it is sent over the one its own GL set-up would give it, and
// takes the view.
TEST_F(OpeningPicturesRun, ADisplayMachineStartedAgainDrawsWithoutShadersLikeItsController) {
    std::unique_ptr<kovalu_process> display;
    const int port = start_display(display);
    ASSERT_GT(port, 0) << display->log();
    const std::unique_ptr<kovalu_process> controller = start_controller("controller", 500, port);
    ASSERT_TRUE(display->wait_for_line("Controller connected", START_SECONDS))
        << controller->log() << display->log();
    const std::string controller_window = main_window_of(*controller);
    ASSERT_FALSE(controller_window.empty()) << controller->log();
    press(controller_window, "F12");
    ASSERT_NO_FATAL_FAILURE(expect_same_after(controller_window, main_window_of(*display), "F10", "first"));

    // The Moon drawn without shaders looks otherwise.
    const picture shaded = window_picture(controller_window);
    press(controller_window, "Insert");
    const auto end = std::chrono::steady_clock::now() + 120s;
    while (difference(window_picture(controller_window), shaded) < 2 &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(500ms);
    ASSERT_GE(difference(window_picture(controller_window), shaded), 2)
        << "the shaders were not switched off";
    press(controller_window, "Home");

    display->signal(SIGKILL);
    const std::string machine = "Display machine 0 (127.0.0.1:" + std::to_string(port) + ") ";
    ASSERT_TRUE(controller->wait_for_line(machine + "lost: ", 60)) << controller->log();
    ASSERT_EQ(start_display(display, port), port) << display->log();
    ASSERT_TRUE(controller->wait_for_line(machine + "is back", START_SECONDS))
        << controller->log() << display->log();
    const std::string display_window = main_window_of(*display);
    ASSERT_FALSE(display_window.empty()) << display->log();
    expect_same_presets(controller_window, display_window, "display_restarted_without_shaders");
}

}  // namespace
