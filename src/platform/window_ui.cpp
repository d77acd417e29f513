#include "platform/window_ui.h"

#include <imgui.h>
#include <imgui_impl_opengl2.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "platform/dialogs_internal.h"
#include "platform/main_thread_wake.h"
#include "platform/menu_bar_internal.h"
#include "platform/messages.h"
#include "platform/ui_glyphs.h"
#include "platform/window_internal.h"

namespace {

struct ui_rect {
    float left, top, right, bottom;
    bool holds(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Main thread only.
window_handle ui_window = nullptr;
bool ui_ready = false;
// The mouse as the events told it, so that pushed events work without a real pointer.
ImVec2 mouse_position{-FLT_MAX, -FLT_MAX};
bool mouse_held[3] = {};
bool mouse_pressed[3] = {};
bool mouse_taken = false;         // a press went to the UI: its release goes there too
int frames_wanted = 0;            // the UI settles over a few frames after an event
std::vector<ui_rect> ui_windows;  // drawn in the last UI frame
bool popup_open = false;
bool modal_open = false;
bool dialog_has_keyboard = false;  // a dialog is the UI's focused window: Enter and Esc are its
bool close_menus = false;          // Esc went to an open drop-down or pop-up menu
// After Esc closed a menu the pointer may still rest on its title, which would stay lit as if the
// menu were open: the UI is not shown the pointer until it moves or presses.
bool pointer_hidden_from_ui = false;
std::set<menu_handle> menus_open;  // in the last frame, to see which ones open now
std::set<menu_handle> menus_open_now;
SDL_Cursor* wait_cursor = nullptr;

// Set by any thread that asks for frames, taken by the main thread's UI pass; atomics.
std::atomic<bool> ui_repaint{false};
std::atomic<bool> scene_repaint{false};

// Main thread only.
struct ui_font_state {
    std::pair<void*, size_t> file{};  // the bytes of set_ui_font_file: the atlas reads them
    bool built = false;
    bool built_in = false;  // no font file: the built-in font has Latin only, whatever is asked
    uint64_t menu_version = 0;
    std::vector<ImWchar> ranges;  // the atlas points at them
};
ui_font_state ui_font;

void load_ui_font(ImGuiIO& io, const ImWchar* ranges) {
    io.Fonts->Clear();
    if (const auto [data, size] = ui_font.file; data) {
        ImFontConfig config;
        config.OversampleH = 1;
        config.OversampleV = 1;
        // Given as the atlas's own so that it is not copied (twenty megabytes), then taken back, so
        // that clearing the atlas never frees the bytes.
        config.FontDataOwnedByAtlas = true;
        if (io.Fonts->AddFontFromMemoryTTF(data, int(size), menu_ui_font_pixels, &config, ranges)) {
            io.Fonts->ConfigData.back().FontDataOwnedByAtlas = false;
            return;
        }
        ui_font.file = {};
    }
    ImFontConfig config;
    config.SizePixels = menu_ui_font_pixels;
    io.Fonts->AddFontDefault(&config);
    ui_font.built_in = true;
}

// Before a UI frame: a new atlas when characters came that the present one lacks. The GL texture
// goes with the old atlas; the frame's start makes the new one.
void refresh_ui_font() {
    if (ui_font.built_in) return;
    if (const uint64_t version = menu_text_version(); !ui_font.built || version != ui_font.menu_version) {
        ui_font.menu_version = version;
        for (const std::string& text : all_menu_texts()) note_ui_text(text);
    }
    if (ui_font.built && !ui_glyphs_grown()) return;
    ui_font.ranges = take_ui_glyph_ranges();
    if (ui_font.built) ImGui_ImplOpenGL2_DestroyFontsTexture();
    load_ui_font(ImGui::GetIO(), ui_font.ranges.data());
    ui_font.built = true;
}

bool init_ui(window_handle window) {
    if (ui_ready) return ui_window == window;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    // The window's own cursor rules (hidden after a while, the wait cursor) stay in force.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    io.LogFilename = nullptr;
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    // Modal dialogs and menus are popups: a see-through ground lets the view, and whatever the
    // retained frame kept of an earlier dialog, show through them.
    style.Colors[ImGuiCol_PopupBg].w = 1.0f;
    // The view behind a modal dialog stays as it is, not greyed.
    style.Colors[ImGuiCol_ModalWindowDimBg].w = 0.0f;
    style.FramePadding.y = float(menu_ui_frame_padding_y);
    style.DisplaySafeAreaPadding = ImVec2(0, 0);
    ImGui_ImplSDL2_InitForOpenGL(window->sdl, nullptr);
    ImGui_ImplOpenGL2_Init();
    ui_window = window;
    ui_ready = true;
    return true;
}

void ask_frames(int count) {
    frames_wanted = std::max(frames_wanted, count);
    if (window_exists(ui_window)) {
        ui_repaint = true;
        mark_paint_pending(ui_window);
    }
}

float strip_height() {
    return window_menu(ui_window) != no_menu ? float(menu_strip_height()) : 0.0f;
}

bool over_ui(float x, float y) {
    if (popup_open || modal_open || mouse_taken) return true;
    if (y >= 0 && y < strip_height()) return true;
    for (const ui_rect& r : ui_windows)
        if (r.holds(x, y)) return true;
    return false;
}

int button_index(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

bool take_mouse_button(const SDL_MouseButtonEvent& e) {
    const int i = button_index(e.button);
    mouse_position = ImVec2(float(e.x), float(e.y));
    pointer_hidden_from_ui = false;
    if (i < 0) return over_ui(float(e.x), float(e.y));
    const bool down = e.state == SDL_PRESSED;
    if (down) {
        if (!over_ui(float(e.x), float(e.y))) return false;
        mouse_taken = true;
        mouse_pressed[i] = true;
        mouse_held[i] = true;
        return true;
    }
    if (!mouse_taken) return false;
    mouse_held[i] = false;
    if (!mouse_held[0] && !mouse_held[1] && !mouse_held[2]) mouse_taken = false;
    return true;
}

// The UI reads keys as states held at each frame, and SDL's modifier state is already that of the
// last event polled: a key pressed and let go between two frames, or a Ctrl let go before the
// frame, would never be seen on a slow frame. So each key changes at most once a frame, nothing is
// let go in the frame something was pressed, modifiers come from the event itself, and what must
// wait keeps its order, text among it.
std::vector<SDL_Event> waiting_keys;
std::bitset<512> keys_changed;  // the UI's key table is indexed by scancode
bool key_pressed_in_frame = false;

bool is_enter(const SDL_Event& e) {
    return e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER;
}

bool feed_key_now(const SDL_Event& e) {
    ImGuiIO& io = ImGui::GetIO();
    if (e.type == SDL_TEXTINPUT) {
        io.AddInputCharactersUTF8(e.text.text);
        return true;
    }
    const int key = e.key.keysym.scancode;
    if (key < 0 || key >= IM_ARRAYSIZE(io.KeysDown)) return true;
    const bool down = e.type == SDL_KEYDOWN;
    if (keys_changed[size_t(key)] || (!down && key_pressed_in_frame)) return false;
    keys_changed[size_t(key)] = true;
    key_pressed_in_frame = key_pressed_in_frame || down;
    io.KeysDown[key] = down;
    // Enter answers a dialog only after the letters typed before it have reached its field.
    if (down && !e.key.repeat && is_enter(e) && (modal_open || dialog_has_keyboard)) note_enter_press();
    const unsigned mod = e.key.keysym.mod;
    io.KeyShift = (mod & KMOD_SHIFT) != 0;
    io.KeyCtrl = (mod & KMOD_CTRL) != 0;
    io.KeyAlt = (mod & KMOD_ALT) != 0;
    io.KeySuper = (mod & KMOD_GUI) != 0;
    return true;
}

void feed_key(const SDL_Event& e) {
    if (waiting_keys.empty() && feed_key_now(e)) return;
    if (waiting_keys.size() >= 256) return;  // no UI frame comes to read them
    waiting_keys.push_back(e);
    ask_frames(2);
}

// Before a frame, which reads them.
void feed_waiting_keys() {
    const auto first_left = std::find_if_not(waiting_keys.begin(), waiting_keys.end(), feed_key_now);
    waiting_keys.erase(waiting_keys.begin(), first_left);
    if (!waiting_keys.empty()) ask_frames(2);
}

// Once a frame has read the keys.
void start_key_frame() {
    keys_changed.reset();
    key_pressed_in_frame = false;
}

// A key or text event, given to the UI; false when it is the view's.
bool give_key_to_ui(const SDL_Event& e) {
    const ImGuiIO& io = ImGui::GetIO();
    feed_key(e);
    // Every key is a dialog's while one is open, a non-modal one too.
    if (!(io.WantCaptureKeyboard || io.WantTextInput || popup_open || modal_open || dialog_has_keyboard ||
          dialogs_open()))
        return false;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        // A menu left open over a dialog goes first; the next Esc is the dialog's.
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
            if (popup_open && !modal_open)
                close_menus = pointer_hidden_from_ui = true;
            else
                note_escape_press();
        }
    }
    ask_frames(2);
    return true;
}

// Keys and text typed while a modal dialog opens, in order, kept for it until it can take them.
std::vector<SDL_Event> held_keys;

void give_held_keys_to_ui() {
    if (held_keys.empty() || dialog_keyboard_settling()) return;
    std::vector<SDL_Event> keys;
    keys.swap(held_keys);
    for (const SDL_Event& e : keys) give_key_to_ui(e);
}

bool take_event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        mouse_position = ImVec2(float(e.motion.x), float(e.motion.y));
        pointer_hidden_from_ui = false;
        if (!over_ui(mouse_position.x, mouse_position.y)) {
            if (!ui_windows.empty()) ask_frames(1);  // hover highlights go away
            return false;
        }
        ask_frames(2);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!take_mouse_button(e.button)) return false;
        ask_frames(3);
        return true;
    case SDL_MOUSEWHEEL: {
        if (!over_ui(mouse_position.x, mouse_position.y)) return false;
        ImGui_ImplSDL2_ProcessEvent(&e);
        ask_frames(2);
        return true;
    }
    case SDL_TEXTINPUT:
        // Into the atlas before the frame that draws it, whether it is taken now or waits.
        note_ui_text(e.text.text);
        [[fallthrough]];
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (dialog_keyboard_settling()) {
            // A key let go still reaches the UI that may have seen it go down.
            if (e.type != SDL_KEYUP && settling_dialog_drops_early_keys()) return true;
            held_keys.push_back(e);
            ask_frames(2);
            return true;
        }
        // The keys held for the dialog go before this one, or "st" typed would read "ts".
        give_held_keys_to_ui();
        return give_key_to_ui(e);
    default:
        return false;
    }
}

void feed_mouse(ImGuiIO& io) {
    io.MousePos = pointer_hidden_from_ui ? ImVec2(-FLT_MAX, -FLT_MAX) : mouse_position;
    for (int i = 0; i < 3; ++i) {
        io.MouseDown[i] = mouse_held[i] || mouse_pressed[i];
        mouse_pressed[i] = false;
    }
}

void draw_menu_items(menu_handle menu, int depth);

// Before a menu shows, its owner sets its checks and greys, as Win32 sends WM_INITMENUPOPUP.
void open_menu_contents(menu_handle menu, int depth) {
    menus_open_now.insert(menu);
    if (!menus_open.contains(menu))
        if (const menu_opening_handler on_opening = menu_opening(menu)) on_opening(menu);
    draw_menu_items(menu, depth + 1);
}

void choose(int id) {
    message m;
    m.window = ui_window;
    m.kind = message_kind::command;
    m.wparam = uintptr_t(id);
    post_message(m);
}

std::string label(const menu_entry& e, int index) {
    return e.text + "##" + std::to_string(index);
}

// A menu with nothing in it is shown greyed rather than opened as an empty box.
bool has_items(menu_handle menu) {
    return !menu_entries(menu).empty();
}

void draw_menu_items(menu_handle menu, int depth) {
    if (depth > 32) return;
    const std::vector<menu_entry> entries = menu_entries(menu);
    for (size_t i = 0; i < entries.size(); ++i) {
        const menu_entry& e = entries[i];
        switch (e.kind) {
        case menu_entry_kind::separator:
            ImGui::Separator();
            break;
        case menu_entry_kind::command:
            if (ImGui::MenuItem(label(e, int(i)).c_str(), nullptr, e.checked, !e.greyed)) choose(e.id);
            break;
        case menu_entry_kind::submenu:
            if (ImGui::BeginMenu(label(e, int(i)).c_str(), has_items(e.child))) {
                open_menu_contents(e.child, depth);
                ImGui::EndMenu();
            }
            break;
        }
    }
}

void draw_bar(menu_handle bar) {
    if (bar == no_menu || !ImGui::BeginMainMenuBar()) return;
    const std::vector<menu_entry> entries = menu_entries(bar);
    for (size_t i = 0; i < entries.size(); ++i) {
        const menu_entry& e = entries[i];
        if (e.kind != menu_entry_kind::submenu) continue;
        if (e.right_justified) {
            const float width = ImGui::CalcTextSize(e.text.c_str()).x + 2 * ImGui::GetStyle().ItemSpacing.x;
            ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowWidth() - width));
        }
        if (ImGui::BeginMenu(label(e, int(i)).c_str(), has_items(e.child))) {
            open_menu_contents(e.child, 0);
            ImGui::EndMenu();
        }
    }
    ImGui::EndMainMenuBar();
}

menu_handle popup_menu = no_menu;

void draw_popup() {
    if (std::optional<pending_popup> asked = take_pending_popup(ui_window)) {
        popup_menu = asked->menu;
        ImGui::SetNextWindowPos(ImVec2(float(asked->x), float(asked->y)));
        ImGui::OpenPopup("##popup_menu");
        ask_frames(2);
    }
    if (popup_menu == no_menu) return;
    if (ImGui::BeginPopup("##popup_menu")) {
        open_menu_contents(popup_menu, 0);
        ImGui::EndPopup();
    } else {
        popup_menu = no_menu;
    }
}

void note_open_state() {
    ImGuiContext& g = *GImGui;
    ui_windows.clear();
    for (ImGuiWindow* w : g.Windows)
        if (w->Active && !w->Hidden && !(w->Flags & ImGuiWindowFlags_MenuBar && w->Name[0] == '#'))
            ui_windows.push_back({w->Pos.x, w->Pos.y, w->Pos.x + w->Size.x, w->Pos.y + w->Size.y});
    popup_open = !g.OpenPopupStack.empty();
    dialog_has_keyboard = g.NavWindow && is_dialog_window(g.NavWindow->RootWindow->Name);
    modal_open = ImGui::GetTopMostPopupModal() != nullptr;
    menus_open = menus_open_now;
    menus_open_now.clear();
}

}  // namespace

bool window_ui_takes_event(const SDL_Event& e) {
    if (!ui_ready) return false;
    return take_event(e);
}

void draw_window_ui(window_handle window) {
    if (!window_exists(window) || !init_ui(window)) return;
    refresh_ui_font();
    give_held_keys_to_ui();
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    feed_mouse(ImGui::GetIO());
    feed_waiting_keys();
    ImGui::NewFrame();
    start_key_frame();
    if (close_menus) {
        close_menus = false;
        ImGui::ClosePopupsExceptModals();
        popup_menu = no_menu;
    }
    draw_bar(window_menu(window));
    draw_popup();
    draw_dialogs();
    ImGui::Render();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    note_open_state();
    run_after_ui_frame_tasks();
    if (take_dialogs_changed()) frames_wanted = std::max(frames_wanted, 3);
    if (ui_glyphs_grown()) frames_wanted = std::max(frames_wanted, 2);
    if (popup_open || modal_open) frames_wanted = std::max(frames_wanted, 1);
    if (frames_wanted > 0) {
        --frames_wanted;
        if (frames_wanted > 0) ask_frames(frames_wanted);
    }
}

void set_ui_font_file(const void* data, size_t size) {
    ui_font.file = {const_cast<void*>(data), size};
}

bool window_ui_open() {
    return popup_open || modal_open || dialogs_open();
}

bool window_ui_shown() {
    return ui_ready && window_exists(ui_window);
}

void ask_window_ui_frames() {
    ask_frames(3);
    wake_main_thread();
}

bool take_ui_only_repaint() {
    const bool ui = ui_repaint.exchange(false);
    const bool scene = scene_repaint.exchange(false);
    return ui && !scene;
}

void note_scene_repaint() {
    scene_repaint = true;
}

void shutdown_window_ui() {
    if (!ui_ready) return;
    // The font texture goes with the context when none is current.
    if (SDL_GL_GetCurrentContext()) ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    waiting_keys.clear();
    ImGui::DestroyContext();
    ui_font.built = ui_font.built_in = false;
    reset_ui_glyphs();
    close_all_dialogs();
    ui_ready = false;
    ui_window = nullptr;
    ui_windows.clear();
    held_keys.clear();
    popup_open = modal_open = false;
}

void show_wait_cursor(bool waiting) {
    if (!video_ready()) return;
    if (!wait_cursor) wait_cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    if (waiting && wait_cursor)
        SDL_SetCursor(wait_cursor);
    else
        SDL_SetCursor(SDL_GetDefaultCursor());
}
