// The frame a user sees after start-up: the whole program on the default data set (every switch its
// INIT turns on, the menu bar, the head-up read-outs), in a window of 1280 x 720, the view turning
// by half a degree a frame as with an arrow key held, at a fixed night-time date so that the night
// sky is drawn. Each case runs in a fresh process. Reported per frame: wall time (the benchmark's
// time, the median), the process's CPU time (the GL driver's threads included) and the main thread's.
// The "day" case turns the same view at noon, the daylight sky drawn behind the Sun, the planets and
// the satellites, each of them dimmed by the sky in its direction. The "stars" and "labels" cases sweep the
// star catalogue and the labelled stars. The "take_off" cases take off from points of the Earth (above
// Sydney's harbour, a few km west of it, above Tokyo, and 3 km above corners of the globe's grid) and
// turn the space view there. Where a frame's time goes is for a profiler to say (the README tells how).
// Needs a display.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "app/frame.h"
#include "app/full_screen.h"
#include "app/loading_sequence.h"
#include "app/main_window.h"
#include "app/window_messages.h"
#include "app/window_settings.h"
#include "bodies/planetarium_objects.h"
#include "core/quaternion.h"
#include "deepsky/draw_list_planetarium.h"
#include "deepsky/star_catalogue.h"
#include "deepsky/star_names.h"
#include "display/planetarium_composition.h"
#include "display/scene_rendering.h"
#include "display/space_view.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "gfx/gl_context_setup.h"
#include "gfx/image.h"
#include "gfx/image_files.h"
#include "gfx/read_frame_buffer.h"
#include "net/program_load.h"
#include "platform/gl_context.h"
#include "platform/window_ui.h"
#include "process_bench_support.h"
#include "scene/base_orientation.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/scene_state.h"
#include "script/animations.h"
#include "script/command.h"
#include "script/command_set_tables.h"
#include "script/exec_calls.h"
#include "script/switches.h"
#include "script/time_commands.h"
#include "ui/landing_sites.h"
#include "ui/menu_bar.h"
#include "ui/menu_bar_window.h"

namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;
// 2026 Dec 13, 15:20 UT: past midnight at the landing site, the Moon down.
constexpr double NIGHT_JD_TT = 2461388.1397;
// 2026 Dec 13, 3:00 UT: noon at the landing site.
constexpr double DAY_JD_TT = 2461387.6258;
constexpr int WARM_UP_FRAMES = 10, FRAMES = 60;
constexpr float TURN_DEGREES = 0.5f;

struct frame_figures {
    bool ok = false;
    char error[96] = {};
    double wall_median = 0, wall_mean = 0, process_cpu = 0, main_cpu = 0;
    double stars = 0, labels = 0;
};

// Set in the child before the program starts.
struct run_options {
    bool space_view = false;
    std::optional<vector2<float>> take_off_from;  // longitude, latitude in degrees
    double scale_after_take_off = 0;              // parsecs; 0 keeps the take-off's own
    // The space view turns about the camera's y axis; above a planet that fills the view the
    // arrow keys turn it about the z axis, so the camera stays above its point.
    vector3<double> space_turn_axis{0, 1, 0};
    double jd_tt = NIGHT_JD_TT;
    std::vector<std::string> label_switches_on, label_switches_off;  // switch names

    std::string name;  // of the picture kept with KOVALU_BENCH_PICTURES

    static run_options of(bool space_view) {
        run_options o;
        o.space_view = space_view;
        return o;
    }
};

void fail(frame_figures& f, const char* what) {
    std::snprintf(f.error, sizeof f.error, "%s", what);
}

// What run_main_window does before its loop, the splash left out, with the window's size set.
bool start_default_program() {
    const char* arguments[] = {"kovalu"};
    if (!start_up(kvl_command_line_params(1, arguments))) return false;
    global_settings.window.width = WIDTH;
    global_settings.window.height = HEIGHT;
    load_data_and_set_time();
    start_program();
    read_and_post_base_orientation();
    set_current_location();
    const window_handle window = create_main_window(window_kind::framed, get_window_settings(), main_wndproc);
    if (!window) return false;
    build_menu_bar();
    attach_menu_bar(window);
    show_and_paint(window);
    show_window(window, show_command::show);
    return true;
}

// The main loop's work without its frames, for about this long: animations stepped, messages
// (the paints of its own redraws among them) handled.
void run_loop_for(double seconds) {
    const double end = seconds_of(CLOCK_MONOTONIC) + seconds;
    while (seconds_of(CLOCK_MONOTONIC) < end) {
        step_animations();
        while (pump_one_message() == pump_result::dispatched) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void turn_view(const run_options& options) {
    if (!options.space_view) {
        float azimuth = planetarium_azimuth + TURN_DEGREES;
        if (azimuth >= 360) azimuth -= 360;
        exec_command(COMMAND_SET_PLANETARIUM_AZIMUTH, azimuth);
        return;
    }
    const double half = 0.5 * TURN_DEGREES * M_PI / 180;
    const vector3<double> axis = options.space_turn_axis * std::sin(half);
    const quaternion<double> step{std::cos(half), axis.x, axis.y, axis.z};
    exec_command(COMMAND_SET_ORIENTATION, get_scene_camera().orientation * step);
}

// The frame once more, as the window would show it, into DIRECTORY/NAME.png when KOVALU_BENCH_PICTURES names
// a directory: to see that the benchmark draws what a user sees.
void keep_picture(const std::string& name) {
    const char* directory = std::getenv("KOVALU_BENCH_PICTURES");
    if (!directory || !*directory || name.empty() || !make_gl_current(main_window, main_gl_context)) return;
    const frame_parameters* frame = update_scene_state();
    {
        const std::lock_guard lock(scene_lock());
        draw_frame_contents(frame);
        draw_window_ui(main_window);
    }
    image picture;
    picture.resize(window_size.width, window_size.height, 3);
    glReadBuffer(GL_BACK);
    read_frame_buffer(picture, 0, 0, picture.width, picture.height);
    save_image_file(picture, std::string(directory) + "/" + name + ".png");
    release_gl_current();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

frame_figures run_frames(const run_options& options) {
    frame_figures f;
    if (!start_default_program())
        return fail(f, "the program did not start (a display? another instance?)"), f;
    set_time_jd_command(options.jd_tt);
    if (!options.label_switches_on.empty()) exec_command(COMMAND_SWITCH_ON, options.label_switches_on);
    if (!options.label_switches_off.empty()) exec_command(COMMAND_SWITCH_OFF, options.label_switches_off);
    if (options.take_off_from) {
        run_loop_for(1);  // the date made current first, so the Earth turns no more under the camera
        exec_command(COMMAND_SET_LON_LAT, *options.take_off_from);
        exec_command_no_param(COMMAND_TAKE_OFF);
        if (options.scale_after_take_off > 0)
            exec_double_command(COMMAND_SET_SCALE, options.scale_after_take_off);
    } else if (options.space_view && !run_command_set("OnKey_F3")) {
        return fail(f, "no F3 command set"), f;
    }
    // Turned from a little east of south to a little west of it, the default view in the middle.
    if (!options.space_view)
        exec_command(COMMAND_SET_PLANETARIUM_AZIMUTH, 180 - 0.5f * TURN_DEGREES * (WARM_UP_FRAMES + FRAMES));
    run_loop_for(options.space_view ? 6 : 2);
    std::vector<double> walls;
    for (int frame = 0; frame < WARM_UP_FRAMES + FRAMES; ++frame) {
        turn_view(options);
        const double wall = seconds_of(CLOCK_MONOTONIC), process = seconds_of(CLOCK_PROCESS_CPUTIME_ID);
        const double main_thread = seconds_of(CLOCK_THREAD_CPUTIME_ID);
        render_frame_on_paint();
        if (frame < WARM_UP_FRAMES) continue;
        walls.push_back(seconds_of(CLOCK_MONOTONIC) - wall);
        f.process_cpu += seconds_of(CLOCK_PROCESS_CPUTIME_ID) - process;
        f.main_cpu += seconds_of(CLOCK_THREAD_CPUTIME_ID) - main_thread;
        run_loop_for(0.005);
    }
    f.wall_median = median(walls);
    for (double w : walls) f.wall_mean += w / FRAMES;
    f.process_cpu /= FRAMES;
    f.main_cpu /= FRAMES;
    f.stars = double(planetarium_visible_stars.size());
    f.labels = double(planetarium_star_labels(scene_view_context(current_display_mode())).size());
    keep_picture(options.name);
    f.ok = true;
    return f;
}

void report(benchmark::State& state, const frame_figures& f) {
    state.SetIterationTime(f.wall_median);
    state.counters["mean_ms"] = 1e3 * f.wall_mean;
    state.counters["cpu_ms"] = 1e3 * f.process_cpu;
    state.counters["main_cpu_ms"] = 1e3 * f.main_cpu;
    if (f.stars > 0) state.counters["stars_listed"] = f.stars;
    if (f.labels > 0) state.counters["star_labels"] = f.labels;
}

bool run_once(benchmark::State& state, const std::filesystem::path& directory, const run_options& options,
              frame_figures& f) {
    const in_data_directory in_data(directory);
    if (!in_data.ok()) return state.SkipWithError(no_data_set), false;
    f = in_fresh_process([&] { return run_frames(options); });
    if (!f.ok) return state.SkipWithError(f.error[0] ? f.error : "the run stopped"), false;
    return true;
}

void run_case(benchmark::State& state, const std::filesystem::path& directory, const run_options& options) {
    for (auto _ : state) {
        frame_figures f;
        if (!run_once(state, directory, options, f)) return;
        report(state, f);
    }
}

void BM_default_frame(benchmark::State& state) {
    run_options options = run_options::of(state.range(0) != 0);
    options.name = state.range(0) ? "space" : "planetarium";
    run_case(state, bench_data_directory(), options);
}

void BM_default_frame_day(benchmark::State& state) {
    run_options options = run_options::of(false);
    options.jd_tt = DAY_JD_TT;
    options.name = "planetarium_day";
    run_case(state, bench_data_directory(), options);
}

// A data set like the default one whose main star catalogue has `count` records: every n-th record
// of the default one, or all of them and copies turned by a few degrees in right ascension.
std::filesystem::path data_set_with_stars(int count) {
    namespace fs = std::filesystem;
    const fs::path source = fs::absolute(bench_data_directory());
    const fs::path directory = fs::temp_directory_path() / ("kovalu_bench_stars_" + std::to_string(count));
    fs::remove_all(directory);
    fs::create_directories(directory);
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "hip.dat")
            fs::create_symlink(entry.path(), directory / entry.path().filename());
    std::ifstream in(source / "hip.dat", std::ios::binary);
    std::vector<char> records((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t have = records.size() / HIP_RECORD_SIZE;
    std::ofstream out(directory / "hip.dat", std::ios::binary);
    for (size_t i = 0; have > 0 && i < size_t(count); ++i) {
        char record[HIP_RECORD_SIZE];
        const size_t from = count <= int(have) ? i * have / size_t(count) : i % have;
        std::memcpy(record, &records[from * HIP_RECORD_SIZE], HIP_RECORD_SIZE);
        if (i >= have) {
            const int32_t hip = int32_t(3000000 + i);
            float ra = 0;
            std::memcpy(&ra, record + 4, 4);
            ra = std::fmod(ra + 7.5f * float(i / have), 360.0f);
            std::memcpy(record, &hip, 4);
            std::memcpy(record + 4, &ra, 4);
        }
        out.write(record, HIP_RECORD_SIZE);
    }
    return directory;
}

void BM_default_frame_stars(benchmark::State& state) {
    const std::filesystem::path directory = data_set_with_stars(int(state.range(0)));
    run_options options = run_options::of(false);
    options.name = "stars_" + std::to_string(state.range(0));
    run_case(state, directory, options);
    std::filesystem::remove_all(directory);
}

// More and more labelled stars: the selected names, every name, with Bayer letters and Flamsteed
// numbers, with catalogue numbers.
void BM_default_frame_labels(benchmark::State& state) {
    run_options options = run_options::of(false);
    const int level = int(state.range(0));
    if (level >= 1) options.label_switches_off = {"STAR_SELECT"};
    if (level >= 2) options.label_switches_on = {"STAR_BAYER", "STAR_FRAMSTEED"};
    if (level >= 3) options.label_switches_on.push_back("STAR_HIP");
    options.name = "labels_" + std::to_string(level);
    run_case(state, bench_data_directory(), options);
}

struct take_off_point {
    const char* name;
    vector2<float> lon_lat;
    double scale = 0;  // parsecs after the take-off; 0 keeps its own
};
// The globe's quads lie 3 degrees apart: the points "corner", "pole" and "date_line" lie on their
// corners, and at 1e-13 pc (3 km) the eye is within a kilometre of the plane of the quads around it.
constexpr take_off_point TAKE_OFF_POINTS[] = {
    {"sydney", {151.209f, -33.857f}},       {"near_sydney", {151.10f, -33.80f}},
    {"tokyo", {139.6917f, 35.6895f}},       {"corner", {-90.0f, 0.0f}, 1e-13},
    {"pole", {3.0f, 87.0f}, 1e-13},         {"date_line", {180.0f, -60.0f}, 1e-13},
    {"near_corner", {-88.5f, 1.5f}, 1e-13},
};

void BM_default_frame_take_off(benchmark::State& state) {
    const take_off_point& point = TAKE_OFF_POINTS[state.range(0)];
    run_options options = run_options::of(true);
    options.take_off_from = point.lon_lat;
    options.scale_after_take_off = point.scale;
    options.space_turn_axis = {0, 0, 1};
    options.name = std::string("take_off_") + point.name;
    state.SetLabel(point.name);
    run_case(state, bench_data_directory(), options);
}

}  // namespace

BENCHMARK(BM_default_frame)
    ->ArgName("space")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_default_frame_day)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_default_frame_stars)
    ->ArgName("stars")
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(120000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_default_frame_labels)
    ->ArgName("labels")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_default_frame_take_off)
    ->ArgName("point")
    ->DenseRange(0, int(std::size(TAKE_OFF_POINTS)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
