#include "ui/ui_command_handlers.h"

#include "formats/command_ids.h"
#include "script/command_handlers.h"
#include "ui/menu_runtime.h"
#include "ui/submode_effects.h"

void register_ui_command_handlers() {
    set_no_param_handler(COMMAND_OPEN_CHILD_MENU, open_child_menu);
    set_command_handler<int>(COMMAND_SELECT_MENU_ITEM, [](const int& item) { select_menu_item(item); });
    set_command_handler<int>(COMMAND_ENTER_SUBMODE, enter_submode_with_effects);
    set_command_handler<int>(COMMAND_RETURN_TO_SUBMODE, return_to_submode_with_effects);
}
