#include "platform/window_ui.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gfx/font_file.h"
#include "gfx/gl_context_setup.h"
#include "gfx/ui_strings.h"
#include "platform/dialogs.h"
#include "platform/file_browser.h"
#include "platform/gl_context.h"
#include "platform/keycodes.h"
#include "platform/menu_bar.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "platform/ui_glyphs.h"
#include "platform/window.h"
#include "support/private_x_display.h"
#include "support/scoped_env.h"
#include "support/scratch_directory.h"
#include "support/ui_language.h"

namespace {

constexpr int width = 480, height = 320;

intptr_t quiet_procedure(window_handle window, const message& m) {
    return default_window_procedure(window, m);
}

// A window with a bar (File: Open 101, Exit 102), its GL context current; the UI drawn on request.
// On an X server of its own: a window that another test opens or closes over this one on a shared
// display brings a real pointer crossing, which moves the UI's mouse between a press and its release.
class WindowUi : public testing::Test {
  protected:
    window_handle window = nullptr;
    gl_context_handle context = nullptr;
    menu_handle bar = no_menu;
    menu_handle file = no_menu;
    std::vector<message> seen;  // messages that reached the window

    void SetUp() override {
        static private_x_display display;
        ASSERT_TRUE(display.ready()) << "no Xvfb of its own";
        // The interface font the program gives, as it gives it.
        static const font_file font = find_font_file(fonts_folders(), fallback_font_file(), "");
        ASSERT_TRUE(font) << "the fonts of scripts/install-deps are missing";
        set_ui_font_file(font.data, font.size);
        window_params params;
        params.title = "kovalu UI test";
        params.rect = {0, 0, width, height};
        window = create_window(params, quiet_procedure);
        ASSERT_NE(window, nullptr) << platform_error();
        context = create_gl_context(window);
        ASSERT_NE(context, nullptr) << platform_error();
        ASSERT_TRUE(init_gl_extensions());
        bar = create_menu();
        file = create_menu();
        insert_menu_command(file, 0, 101, "Open");
        insert_menu_command(file, 1, 102, "Exit");
        insert_submenu(bar, 0, file, "File");
        set_window_menu(window, bar);
        frame();
    }

    void TearDown() override {
        shutdown_window_ui();
        destroy_menu(bar);
        release_gl_current();
        delete_gl_context(context);
        destroy_window(window);
    }

    // The view cleared to blue, then the UI over it.
    void frame() {
        make_gl_current(window, context);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        draw_window_ui(window);
        glFinish();
    }

    void pump() {
        message m;
        while (peek_message(m)) seen.push_back(m);
    }

    void push_mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
        pump();
        for (int i = 0; i < 3; ++i) frame();
    }

    void click(int x, int y) {
        push_mouse(SDL_MOUSEMOTION, x, y);
        push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
        push_mouse(SDL_MOUSEBUTTONUP, x, y);
        pump();
    }

    // Down and up between two UI frames, as a quick key press arrives.
    void press_escape() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            e.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&e);
        }
        pump();
        for (int i = 0; i < 3; ++i) frame();
    }

    static void push_key(Uint32 type, SDL_Scancode key, Uint16 mod) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = key;
        e.key.keysym.sym = SDL_GetKeyFromScancode(key);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    static void push_text(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        SDL_PushEvent(&e);
    }

    // Letters typed quickly: each key down, its text and the key up.
    static void push_typing(const std::string& letters) {
        for (char c : letters) {
            const auto scancode = SDL_Scancode(SDL_SCANCODE_A + (c - 'a'));
            push_key(SDL_KEYDOWN, scancode, 0);
            push_text(std::string(1, c).c_str());
            push_key(SDL_KEYUP, scancode, 0);
        }
    }

    bool saw(message_kind kind, uintptr_t wparam = 0) const {
        for (const message& m : seen)
            if (m.kind == kind && (kind != message_kind::command || m.wparam == wparam)) return true;
        return false;
    }

    // The bar replaced by one whose single menu has this title, as a change of language does.
    void show_bar(const char* title) {
        destroy_menu(bar);
        bar = create_menu();
        file = create_menu();
        insert_menu_command(file, 0, 101, "Open");
        insert_submenu(bar, 0, file, title);
        set_window_menu(window, bar);
        frame();
    }

    // The strip's left part, where the first title stands, as RGB rows from the top.
    std::vector<unsigned char> strip_pixels() {
        const int w = 120, h = menu_strip_height();
        std::vector<unsigned char> rgb(size_t(w) * size_t(h) * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, height - h, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    static std::string code_point_name(unsigned c) {
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", c);
        return name;
    }

    static const ImFont& ui_font() { return *ImGui::GetIO().Fonts->Fonts[0]; }

    // How many times the last UI frame drew the glyph.
    static int times_drawn(const ImFontGlyph& glyph) {
        const ImDrawData* drawn = ImGui::GetDrawData();
        int count = 0;
        for (int i = 0; drawn && i < drawn->CmdListsCount; ++i)
            for (const ImDrawVert& v : drawn->CmdLists[i]->VtxBuffer)
                if (v.uv.x == glyph.U0 && v.uv.y == glyph.V0) ++count;  // a glyph's first corner
        return count;
    }

    // The letters of the last UI frame drawn with the fallback glyph, which stands for what the UI
    // font's atlas lacks.
    static int fallback_glyphs_drawn() { return times_drawn(*ui_font().FallbackGlyph); }

    // The characters of the text that the last UI frame did not draw with a glyph of their own.
    static std::string not_drawn(const std::string& text) {
        glyph_set characters;
        add_text_glyphs(characters, text);
        std::string missing;
        for (unsigned c = 0; c < characters.characters.size(); ++c)
            if (characters.characters.test(c))
                if (const ImFontGlyph* glyph = ui_font().FindGlyphNoFallback(ImWchar(c));
                    !glyph || !times_drawn(*glyph))
                    missing += " " + code_point_name(c);
        return missing;
    }

    // The characters of the texts, Latin aside, that the UI font's atlas lacks.
    static std::string missing_from_atlas(const std::string& texts) {
        const glyph_set latin = base_glyph_set();
        glyph_set wanted = latin;
        add_text_glyphs(wanted, texts);
        std::string missing;
        for (unsigned c = 0; c < wanted.characters.size(); ++c)
            if (wanted.characters.test(c) && !latin.characters.test(c) &&
                !ui_font().FindGlyphNoFallback(ImWchar(c)))
                missing += " " + code_point_name(c);
        return missing;
    }

    // Red, green and blue of a pixel counted from the window's top edge.
    std::vector<int> pixel_from_top(int x, int y) {
        unsigned char rgb[3] = {};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, height - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }
};

TEST_F(WindowUi, TheBarStandsInTheStripAboveTheView) {
    const std::vector<int> in_strip = pixel_from_top(width - 5, menu_strip_height() / 2);
    EXPECT_GT(in_strip[0], 128) << "a light bar, not the blue view";
    EXPECT_EQ(pixel_from_top(width - 5, menu_strip_height() + 4), (std::vector<int>{0, 0, 255}));
}

TEST_F(WindowUi, AClickOnAnItemPostsItsIdAndNeverReachesTheView) {
    click(15, menu_strip_height() / 2);  // opens File
    EXPECT_TRUE(window_ui_open());
    EXPECT_FALSE(saw(message_kind::left_button_down));
    click(30, menu_strip_height() + 12);  // the first item of the open menu
    EXPECT_TRUE(saw(message_kind::command, 101)) << "Open chosen";
    EXPECT_FALSE(saw(message_kind::left_button_down));
    EXPECT_FALSE(saw(message_kind::left_button_up));
    // Below the bar with no menu open the view gets the click.
    seen.clear();
    for (int i = 0; i < 3; ++i) frame();
    click(200, 200);
    EXPECT_TRUE(saw(message_kind::left_button_down));
}

TEST_F(WindowUi, AModalDialogTakesEveryClick) {
    bool drawn = false;
    open_dialog({.title = "Modal",
                 .modal = true,
                 .width = 200,
                 .draw =
                     [&] {
                         drawn = true;
                         return true;
                     },
                 .cancel = {}});
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(window_ui_open());
    click(5, height - 5);
    EXPECT_FALSE(saw(message_kind::left_button_down));
    close_all_dialogs();
}

// A menu with nothing in it is greyed: a click on its title opens no empty box.
TEST_F(WindowUi, AMenuWithoutItemsDoesNotOpen) {
    insert_submenu(bar, 1, create_menu(), "Empty");
    frame();
    click(60, menu_strip_height() / 2);
    EXPECT_FALSE(window_ui_open());
    click(15, menu_strip_height() / 2);
    EXPECT_TRUE(window_ui_open()) << "File, with its items, still opens";
}

std::vector<menu_handle> menus_opened;
void grey_open_item(menu_handle menu) {
    menus_opened.push_back(menu);
    enable_menu_item(menu, 101, false);
}

// The handler a menu was made with runs as it opens, once while it stays open, and the item it greys
// there cannot be chosen in the menu it opened.
TEST_F(WindowUi, AMenuOpeningRunsItsHandlerFirst) {
    menus_opened.clear();
    destroy_menu(bar);
    bar = create_menu();
    file = create_menu(grey_open_item);
    insert_menu_command(file, 0, 101, "Open");
    insert_menu_command(file, 1, 102, "Exit");
    insert_submenu(bar, 0, file, "File");
    set_window_menu(window, bar);
    frame();
    EXPECT_TRUE(menus_opened.empty());
    click(15, menu_strip_height() / 2);  // opens File
    EXPECT_EQ(menus_opened, std::vector<menu_handle>{file});
    click(30, menu_strip_height() + 12);  // Open, greyed
    EXPECT_FALSE(saw(message_kind::command, 101));
    EXPECT_EQ(menus_opened.size(), 1u);
}

// Esc, however quickly pressed, cancels the dialog that has the keyboard: a modal one first, then
// a non-modal one, and never reaches the view.
TEST_F(WindowUi, EscCancelsTheDialogThatHasTheKeyboard) {
    int cancelled = 0;
    const auto keep_open = [] { return true; };
    open_dialog({.title = "Non-modal", .modal = false, .width = 200, .draw = keep_open, .cancel = [&] {
                     cancelled += 10;
                 }});
    for (int i = 0; i < 3; ++i) frame();
    open_dialog(
        {.title = "Modal", .modal = true, .width = 200, .draw = keep_open, .cancel = [&] { ++cancelled; }});
    for (int i = 0; i < 3; ++i) frame();
    press_escape();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(open_dialog_count(), 1);
    press_escape();
    EXPECT_EQ(cancelled, 11);
    EXPECT_EQ(open_dialog_count(), 0);
    EXPECT_FALSE(saw(message_kind::key_down)) << "the view saw the Esc";
}

// Ctrl+A and the text after it, all between two slow frames, as a quick typist on a loaded machine
// sends them: the whole field is replaced.
TEST_F(WindowUi, KeysTypedBetweenTwoFramesAreTakenInOrderWithTheirModifiers) {
    std::string text = "2300";
    bool focus = true;
    open_dialog({.title = "Field",
                 .modal = true,
                 .width = 200,
                 .draw =
                     [&] {
                         if (std::exchange(focus, false)) ImGui::SetKeyboardFocusHere();
                         dialog_text_field("##field", text, 120);
                         return true;
                     },
                 .cancel = {}});
    for (int i = 0; i < 3; ++i) frame();
    // Focus selects the whole text; End, a frame apart, leaves the caret after it.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        push_key(type, SDL_SCANCODE_END, KMOD_NONE);
        pump();
        frame();
    }
    push_key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LCTRL);
    push_key(SDL_KEYUP, SDL_SCANCODE_A, KMOD_LCTRL);
    push_key(SDL_KEYUP, SDL_SCANCODE_LCTRL, KMOD_NONE);
    push_text("1");
    push_text("7");
    pump();
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(text, "17");
    EXPECT_FALSE(saw(message_kind::key_down)) << "the view saw the dialog's keys";
}

// A Japanese title that comes after the first frame draws with its own glyphs, not the fallback's,
// and exactly so once a dialog's title has grown the UI font's atlas.
TEST_F(WindowUi, AJapaneseTitleDrawsItsOwnGlyphs) {
    show_bar("\u65E5\u672C\u8A9E");
    const std::vector<unsigned char> japanese = strip_pixels();
    show_bar("\uFFFD\uFFFD\uFFFD");
    EXPECT_TRUE(strip_pixels() != japanese) << "not the fallback glyph";
    open_dialog(
        {.title = "\u03A9\u0101", .modal = false, .width = 200, .draw = [] { return true; }, .cancel = {}});
    for (int i = 0; i < 3; ++i) frame();
    close_all_dialogs();
    for (int i = 0; i < 3; ++i) frame();
    show_bar("\u65E5\u672C\u8A9E");
    EXPECT_TRUE(strip_pixels() == japanese) << "as before the atlas grew";
}

// The atlas built for the Japanese menus holds every character of their texts, the alpha (U+03B1) of
// Target > Stars > Alpha Centauri and of View > Milky Way > H-alpha brightness among them, and those
// two items draw no letter with the fallback glyph.
TEST_F(WindowUi, TheJapaneseMenusDrawEveryCharacterOfTheirTexts) {
    use_language("ja");
    destroy_menu(bar);
    bar = create_menu();
    file = create_menu();
    insert_menu_command(file, 0, 101, ui_text("MENUB_TARGET_ALPHA_CEN"));
    insert_menu_command(file, 1, 102, ui_text("MENUB_VIEW_H_ALPHA_BRIGHTNESS"));
    insert_submenu(bar, 0, file, "File");
    const menu_handle others = create_menu();
    std::string texts;
    for (int i = 0; i < ui_string_count(); ++i)
        if (ui_key_at(i).starts_with("MENU")) {
            insert_menu_command(others, i, 200 + i, ui_text_at(i));
            texts += ui_text_at(i);
        }
    insert_submenu(bar, 1, others, "Others");
    set_window_menu(window, bar);
    clear_ui_strings();
    frame();
    ASSERT_NE(texts.find("\u03B1"), std::string::npos) << "the Japanese menus hold an alpha";
    EXPECT_EQ(missing_from_atlas(texts), "");
    click(15, menu_strip_height() / 2);  // opens File
    ASSERT_TRUE(window_ui_open());
    EXPECT_EQ(fallback_glyphs_drawn(), 0);
}

// A file dialog draws the Greek letters and the Latin letters with macrons of the names it lists and
// of the name typed with their own glyphs, never the fallback, in every frame from its first: in the
// folder it opens in, in a folder entered from it and as the letters are typed.
TEST_F(WindowUi, AFileDialogDrawsEveryLetterOfTheNamesItShows) {
    const scratch_directory scratch("kvl_glyphs");
    const std::filesystem::path& folder = scratch.path();
    std::filesystem::create_directory(folder / "inner");
    std::ofstream(folder / "\u03A9mega_\u0101.kvd").put('\n');
    std::ofstream(folder / "inner" / "\u03A8_\u0113ta.kvd").put('\n');
    show_file_dialog({.title = "Open",
                      .filter_text = R"(Commands (*.kvd)\0*.kvd\0)",
                      .words = {.ok = "OK",
                                .cancel = "Cancel",
                                .name_label = "Name",
                                .type_label = "Type",
                                .box = {},
                                .replace_question = {},
                                .not_found = {}},
                      .save = false,
                      .directory = folder,
                      .done = {}});
    int fallbacks = 0;
    // Frames, each after the events before it, until the letters show; false when they never do.
    const auto frames_until_drawn = [&](const std::string& letters) {
        for (int i = 0; i < 60; ++i) {
            frame();
            pump();
            fallbacks += fallback_glyphs_drawn();
            if (not_drawn(letters).empty()) return true;
        }
        return false;
    };
    EXPECT_TRUE(frames_until_drawn("\u03A9\u0101"))
        << "the name listed as it opens:" << not_drawn("\u03A9\u0101");
    push_typing("inner");
    push_key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 0);
    push_key(SDL_KEYUP, SDL_SCANCODE_RETURN, 0);
    pump();
    EXPECT_TRUE(frames_until_drawn("\u03A8\u0113"))
        << "the name of the folder entered:" << not_drawn("\u03A8\u0113");
    push_text("\u039B\u012B");
    pump();
    EXPECT_TRUE(frames_until_drawn("\u039B\u012B")) << "the letters typed:" << not_drawn("\u039B\u012B");
    EXPECT_EQ(fallbacks, 0) << "letters drawn with the fallback glyph";
    close_all_dialogs();
}

// A modal dialog has the keys from the moment it is opened: what is typed before its first frame
// goes into its field, Enter then answers it once, and the view hears none of it, only the release
// of the Shift it saw go down before the dialog opened.
TEST_F(WindowUi, KeysTypedAsAModalDialogOpensGoToItsField) {
    push_key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, 0);
    pump();
    ASSERT_TRUE(saw(message_kind::key_down));
    seen.clear();
    std::string name;
    int enters = 0;
    open_dialog({.title = "Save",
                 .modal = true,
                 .width = 300,
                 .draw =
                     [&] {
                         dialog_text_field("##name", name, 200, true);
                         if (dialog_enter_pressed()) ++enters;
                         return true;
                     },
                 .cancel = {}});
    push_typing("ab");
    push_key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 0);
    push_key(SDL_KEYUP, SDL_SCANCODE_RETURN, 0);
    push_key(SDL_KEYUP, SDL_SCANCODE_LSHIFT, 0);
    pump();
    for (int i = 0; i < 6; ++i) {
        frame();
        pump();
    }
    EXPECT_EQ(name, "ab");
    EXPECT_EQ(enters, 1);
    EXPECT_FALSE(saw(message_kind::key_down)) << "a key reached the view";
    EXPECT_FALSE(saw(message_kind::char_input)) << "a letter reached the view";
    EXPECT_TRUE(saw(message_kind::key_up)) << "the view never heard the Shift go up";
    push_typing("c");
    pump();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(name, "abc") << "the field lost the keyboard";
    close_all_dialogs();
}

// A box asked from a dialog's drawing, as the file dialog asks before it writes over a file: it
// shows over the dialog, answers through its callback, and leaves the dialog open. An Esc typed
// before it showed does not answer it; one typed at it gives No, and Enter its default button.
TEST_F(WindowUi, ABoxAskedFromADialogAnswersLaterAndOnlyWhatIsTypedAtIt) {
    const scoped_env shown("KOVALU_NO_DIALOGS", "0");
    std::optional<message_box_answer> answer;
    int default_button = 1;
    open_dialog({.title = "Save",
                 .modal = true,
                 .width = 300,
                 .draw =
                     [&] {
                         if (dialog_enter_pressed())
                             open_message_box({.text = "Replace it?",
                                               .caption = "Save",
                                               .words = {"OK", "Cancel", "Yes", "No"},
                                               .buttons = message_box_buttons::yes_no,
                                               .default_button = default_button},
                                              [&](message_box_answer a) { answer = a; });
                         return true;
                     },
                 .cancel = {}});
    for (int i = 0; i < 3; ++i) frame();
    const auto press = [](SDL_Scancode key) {
        push_key(SDL_KEYDOWN, key, 0);
        push_key(SDL_KEYUP, key, 0);
    };
    press(SDL_SCANCODE_RETURN);
    pump();
    frame();  // the box is asked for
    ASSERT_EQ(open_dialog_count(), 2);
    press(SDL_SCANCODE_ESCAPE);
    pump();
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_FALSE(answer.has_value()) << "an Esc typed before the box showed answered it";
    EXPECT_EQ(open_dialog_count(), 2);
    press_escape();
    EXPECT_EQ(answer, message_box_answer::no);
    EXPECT_EQ(open_dialog_count(), 1) << "the dialog went with the box, or the box stayed";

    answer.reset();
    default_button = 0;
    press(SDL_SCANCODE_RETURN);
    pump();
    for (int i = 0; i < 4; ++i) frame();
    press(SDL_SCANCODE_RETURN);
    pump();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(answer, message_box_answer::yes);
    EXPECT_EQ(open_dialog_count(), 1);
    EXPECT_FALSE(saw(message_kind::key_down)) << "a key reached the view";
    close_all_dialogs();
}

// Letters typed one by one as the field comes to have the keyboard, some held for it and some not,
// go into it in the order typed.
TEST_F(WindowUi, LettersTypedAsTheFieldTakesTheKeyboardKeepTheirOrder) {
    std::string name;
    open_dialog({.title = "Save",
                 .modal = true,
                 .width = 300,
                 .draw =
                     [&] {
                         dialog_text_field("##name", name, 200, true);
                         return true;
                     },
                 .cancel = {}});
    const std::string letters = "statement";
    for (char c : letters) {
        push_typing(std::string(1, c));
        pump();
        frame();
    }
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(name, letters);
    close_all_dialogs();
}

// A non-modal dialog keeps every key from the moment it is opened, as a modal one does: its first
// field has the keyboard, digits typed before its first frame go there, and neither the letter the
// field refuses nor any other key reaches the view.
TEST_F(WindowUi, ANonModalDialogKeepsEveryKeyInItsFirstField) {
    std::string year = "2026", hour = "12";
    open_dialog({.title = "Time",
                 .modal = false,
                 .width = 300,
                 .draw =
                     [&] {
                         const field_edit keep = [](const std::string& text) { return text; };
                         dialog_digit_field("##year", year, 80, keep, true);
                         dialog_digit_field("##hour", hour, 80, keep);
                         return true;
                     },
                 .cancel = {}});
    for (const auto& [scancode, text] :
         {std::pair{SDL_SCANCODE_F, "f"}, std::pair{SDL_SCANCODE_2, "2"}, std::pair{SDL_SCANCODE_0, "0"}}) {
        push_key(SDL_KEYDOWN, scancode, 0);
        push_text(text);
        push_key(SDL_KEYUP, scancode, 0);
    }
    pump();
    for (int i = 0; i < 6; ++i) {
        frame();
        pump();
    }
    EXPECT_EQ(year, "20") << "the first field did not have the keyboard";
    EXPECT_EQ(hour, "12");
    push_key(SDL_KEYDOWN, SDL_SCANCODE_T, 0);
    push_key(SDL_KEYUP, SDL_SCANCODE_T, 0);
    pump();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(saw(message_kind::key_down)) << "a key reached the view";
    EXPECT_FALSE(saw(message_kind::char_input)) << "a letter reached the view";
    close_all_dialogs();
}

// Keys sent as one chord arrive together: each key's message finds the keys held as they were when
// it went down, not as the releases after it leave them.
TEST_F(WindowUi, AChordsKeyFindsItsModifiersHeld) {
    push_key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LCTRL | KMOD_LSHIFT);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_S, KMOD_LCTRL | KMOD_LSHIFT);
    push_key(SDL_KEYUP, SDL_SCANCODE_S, KMOD_LCTRL | KMOD_LSHIFT);
    push_key(SDL_KEYUP, SDL_SCANCODE_LSHIFT, KMOD_LCTRL);
    push_key(SDL_KEYUP, SDL_SCANCODE_LCTRL, KMOD_NONE);
    bool s_seen = false, ctrl_held = false, shift_held = false;
    message m;
    while (peek_message(m))
        if (m.kind == message_kind::key_down && m.wparam == uintptr_t('S')) {
            s_seen = true;
            ctrl_held = key_is_down(vk_control);
            shift_held = key_is_down(vk_shift);
        }
    ASSERT_TRUE(s_seen);
    EXPECT_TRUE(ctrl_held);
    EXPECT_TRUE(shift_held);
    EXPECT_FALSE(key_is_down(vk_control)) << "all let go in the end";
}

// Grey pixels inside the dialog's white ground, below its title bar: the lines around a field.
int grey_inside_dialog(const std::vector<unsigned char>& rgb, int w, int h) {
    int top = -1, bottom = -1, left = w, right = -1;
    const auto at = [&](int x, int y) { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (const unsigned char* p = at(x, y); p[0] > 240 && p[1] > 240 && p[2] > 240) {
                top = top < 0 ? y : top, bottom = y;
                left = std::min(left, x), right = std::max(right, x);
            }
    int grey = 0;
    for (int y = top + 2; y < bottom - 1; ++y)
        for (int x = left + 2; x < right - 1; ++x)
            if (const unsigned char* p = at(x, y); p[0] < 225 && p[0] > 60 && p[0] == p[1] && p[1] == p[2])
                ++grey;
    return grey;
}

TEST_F(WindowUi, AnEmptyFieldShowsItsBorder) {
    std::string name;
    open_dialog({.title = "Save",
                 .modal = true,
                 .width = 300,
                 .at_corner = true,
                 .draw =
                     [&] {
                         dialog_text_field("##name", name, 200);
                         return true;
                     },
                 .cancel = {}});
    for (int i = 0; i < 4; ++i) frame();
    std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    EXPECT_GT(grey_inside_dialog(rgb, width, height), 2 * 200) << "no lines around the field";
    close_all_dialogs();
}

}  // namespace
