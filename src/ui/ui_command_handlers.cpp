/*
 * Fills the command engine's tables with ui's handlers for menu, landing-site, media and sub-mode
 * commands, and adds those registered by register_head_commands and register_landing_commands.
 */
#include "ui/ui_command_handlers.h"

#include "formats/command_ids.h"
#include "script/command_handlers.h"
#include "ui/head_commands.h"
#include "ui/landing_commands.h"
#include "ui/landing_sites.h"
#include "ui/menu_runtime.h"
#include "ui/submode_effects.h"

void register_ui_command_handlers() {
    set_no_param_handler(COMMAND_OPEN_CHILD_MENU, open_child_menu);
    // The int commands pass their const reference parameter on through lambdas; the sub-mode
    // functions are registered directly.
    set_command_handler<int>(COMMAND_SELECT_MENU_ITEM, [](const int& item) { select_menu_item(item); });
    set_no_param_handler(COMMAND_SET_LANDING_SITE_TO_DEFAULT, set_landing_site_to_default);
    set_command_handler<int>(COMMAND_OPEN_MEDIA_ITEM, [](const int& index) { open_media_item(index); });
    set_no_param_handler(COMMAND_MENU_BACK, menu_back);
    register_head_commands();
    register_landing_commands();
    set_command_handler<int>(COMMAND_ENTER_SUBMODE, enter_submode_with_effects);
    set_command_handler<int>(COMMAND_RETURN_TO_SUBMODE, return_to_submode_with_effects);
}
