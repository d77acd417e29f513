#include "ui/ui_command_handlers.h"

#include "formats/command_ids.h"
#include "script/command_handlers.h"
#include "ui/head_commands.h"
#include "ui/menu_runtime.h"

void register_ui_command_handlers() {
    set_no_param_handler(COMMAND_OPEN_CHILD_MENU, open_child_menu);
    set_command_handler<int>(COMMAND_SELECT_MENU_ITEM, [](const int& item) { select_menu_item(item); });
    register_head_commands();
}
