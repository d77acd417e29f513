// The menu build and a whole program reload, for the default program and for a generated one of 50
// menu files of 100 lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data_set.h"
#include "display/onscreen_menus.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/programs.h"
#include "gfx/languages.h"
#include "net/program_load.h"

namespace {

constexpr int GENERATED_FILES = 50;
constexpr int LINES_PER_FILE = 100;

// 50 menu files of 100 lines: switch and option items, commands and child menus between the files,
// and a command-set group each.
std::string write_generated_program() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kvl_bench_menus";
    std::filesystem::create_directories(dir);
    const char* lines[] = {"ITEM_SWITCH: MENU_SW_SUN_DISP", "ITEM_OPTION: MENU_ZOOM_2",
                           "ITEM_COMMAND: MENU_CMD_EXIT_ALL", "START_SEQUENCE: TOUR",
                           "TOGGLE_KEY: TEXT, GROUP, PLANET_ALL"};
    std::string def = "[default]\nTITLE: Generated\nROOT_MENU: M0_0\n";
    for (int f = 0; f < GENERATED_FILES; ++f) {
        const std::string name = "menu_" + std::to_string(f) + ".menu";
        FILE* file = std::fopen((dir / name).c_str(), "w");
        for (int l = 0; l < LINES_PER_FILE; ++l) {
            if (l % 20 == 0) std::fprintf(file, "[M%d_%d]\n", f, l / 20);
            if (l % 20 == 19)
                std::fprintf(file, "CHILD_MENU: M%d_0\n", (f + 1) % GENERATED_FILES);
            else
                std::fprintf(file, "%s\n", lines[l % 5]);
        }
        std::fprintf(file, "<SET_%d>\nSwitchOn(SUN_DISP)\nSetMode(ZOOM, 2)\n", f);
        std::fclose(file);
        def += "MENU_FILE: " + name + "\n";
    }
    FILE* file = std::fopen((dir / "generated.def").c_str(), "w");
    std::fputs(def.c_str(), file);
    std::fclose(file);
    file = std::fopen((dir / "programs.dat").c_str(), "w");
    std::fputs("generated.def\n", file);
    std::fclose(file);
    return dir.string();
}

// The programs of `dir` read in the default data set's first language.
void use_programs(const std::string& dir) {
    directory_slot locale;
    set_directory(locale, (bench_data_directory() / "locale").string());
    load_languages(locale);
    set_directory(directories[DIR_PROGRAMS], dir);
    read_programs_dat(directories[DIR_PROGRAMS], "en");
    mode_array[PROGRAM] = 0;
}

std::string program_directory_of(int generated) {
    return generated ? write_generated_program() : (bench_data_directory() / "program").string();
}

// One build of the on-screen menus: range 0 the default program, 1 the generated one.
void BM_menu_build(benchmark::State& state) {
    use_programs(program_directory_of(int(state.range(0))));
    const kvl_program program = get_program(0);
    for (auto _ : state) build_onscreen_menus(program, "en");
    size_t items = 0;
    for (const menu2& menu : menu_list) items += menu.items.size();
    state.SetLabel(std::to_string(menu_list.size()) + " menus, " + std::to_string(items) + " items");
    menu_list.clear();
}
BENCHMARK(BM_menu_build)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A change of program: definitions read again, command sets, selection, landing sites, INIT, menus.
void BM_program_reload(benchmark::State& state) {
    use_programs(program_directory_of(int(state.range(0))));
    for (auto _ : state) change_program();
    state.SetLabel(std::to_string(menu_list.size()) + " menus");
    menu_list.clear();
}
BENCHMARK(BM_program_reload)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
