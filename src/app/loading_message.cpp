#include "app/splash.h"
#include "gfx/ui_strings.h"

// Apart from the splash window, so that tests may record the messages in its place.
void show_loading_message(std::string_view key) {
    if (splash_window) set_loading_message(ui_text(key));
}
