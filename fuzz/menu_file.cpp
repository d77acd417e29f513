#include "display/menu_keyword_tables.h"
#include "display/onscreen_menus.h"
#include "formats/programs.h"
#include "fuzz_input.h"
#include "script/menu_command_sets.h"

// A menu file built into the on-screen menus, as a program load builds it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvl_program program;
    program.menu_files = {write_scratch_file("input.menu", data, size)};
    program.root_menu = "ROOT";
    build_onscreen_menus(program, "en");
    for (const menu2& menu : menu_list)
        for (const menu_item2& item : menu.items)
            // Every child item left names an existing menu of its key.
            if (item.kind == CHILD_MENU &&
                (item.id < 0 || item.id >= int(menu_list.size()) || menu_list[item.id].key != item.text_key))
                __builtin_trap();
    menu_list.clear();
    menu_command_sets.clear();
    return 0;
}
