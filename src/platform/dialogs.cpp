/*
 * Keeps one registry of dialogs that any thread may open, raise or close under a single mutex, and
 * draws those dialogs each frame with Dear ImGui. draw_dialogs takes a snapshot of the entries and
 * marks which ones lie under a later modal. It then draws the modeless ones as plain windows and
 * nests the modals one inside the other, and last it drops the entries marked closing. While a
 * dialog's draw function runs, `drawing` points at its entry, so the field widgets can ask for the
 * keyboard and track it during the dialog's first frames. Esc and Enter presses latched between
 * frames go to the window that has the keyboard, and any left over are cleared at the end of the
 * frame.
 */
#include "platform/dialogs.h"

#include <imgui.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/dialogs_internal.h"
#include "platform/ui_glyphs.h"

namespace {

// One per opened dialog, held by shared pointer so that flags set on the frame's snapshot are the
// registry's own.
struct dialog_entry {
    dialog_id id = 0;
    dialog_spec spec;
    bool opened = false;  // the modal popup has been opened
    // Set by raise_dialog; only draw_modeless reads it, focusing the window once and clearing the
    // flag.
    bool raise = false;
    // Once set, the dialog is skipped by drawing and counts as closed to every query;
    // forget_closed erases it at the end of the frame.
    bool closing = false;
    // Counts only the frames in which the draw function ran; settling measures from it.
    int frames_drawn = 0;
    bool field_wants_keys = false;  // it has a field that takes what is typed as it opens
    // Set once the field that asked for the keyboard is active; cleared again when Enter lets the
    // field go.
    bool field_has_keys = false;
    int keys_asked_at = 0;  // the frame from which its field asks for the keyboard
    bool covered = false;   // a modal dialog opened after it is open: the keyboard is that one's
};

struct dialog_registry {
    std::mutex lock;
    std::vector<std::shared_ptr<dialog_entry>> dialogs;
    // Ids count up from 1, so 0 never names a dialog.
    dialog_id next = 1;
    std::vector<std::function<void()>> after_frame;
    // Set by opening, raising and closing, and by forget_closed when it removes something;
    // take_dialogs_changed reads it and clears it.
    bool changed = false;
};

dialog_registry& registry() {
    // Allocated on first use and never deleted, so the registry stays valid through program exit.
    static dialog_registry* r = new dialog_registry;
    return *r;
}

// Copies the pointers under the lock so that drawing runs the callbacks without holding it; a
// dialog opened during drawing waits for the next frame.
std::vector<std::shared_ptr<dialog_entry>> open_entries() {
    std::lock_guard guard(registry().lock);
    return registry().dialogs;
}

void forget_closed() {
    std::lock_guard guard(registry().lock);
    if (std::any_of(registry().dialogs.begin(), registry().dialogs.end(),
                    [](const auto& d) { return d->closing; }))
        registry().changed = true;
    std::erase_if(registry().dialogs, [](const auto& d) { return d->closing; });
}

constexpr const char* DIALOG_ID_MARK = "###dialog";

std::string shown_title(const dialog_spec& spec) {
    return spec.current_title ? spec.current_title() : spec.title;
}

// The mark keeps the window one and the same when its title changes.
std::string window_name(const dialog_entry& d) {
    // Title "Save" with id 3 gives "Save###dialog3"; ImGui builds the window id only from the part
    // after ###, so the same window survives a title change.
    return shown_title(d.spec) + DIALOG_ID_MARK + std::to_string(d.id);
}

// An Esc or Enter press waiting for the dialog that has the keyboard. Latched by the event
// handling, since a key pressed and let go between two UI frames never shows as down to the UI.
bool escape_pending = false;
bool enter_pending = false;

// The dialog whose contents are being drawn, for the widgets that act for it.
dialog_entry* drawing = nullptr;

// A dialog takes its first frames to size itself and to give its field the keyboard.
constexpr int SETTLING_FRAMES = 2;
constexpr int MOST_FRAMES_TO_FOCUS = 30;

// A closing dialog never settles. Otherwise the first two frames always settle, and after that the
// dialog settles while an asking field lacks the keyboard, is not covered and is fewer than 30
// frames past keys_asked_at: asked at 0, it still settles at frame 29 and stops at 30.
bool settling(const dialog_entry& d) {
    if (d.closing) return false;
    if (d.frames_drawn < SETTLING_FRAMES) return true;
    return d.field_wants_keys && !d.field_has_keys && !d.covered &&
           d.frames_drawn - d.keys_asked_at < MOST_FRAMES_TO_FOCUS;
}

// Esc and Enter belong to the window that has the keyboard: a list or combo popped up over a dialog
// takes them first, and a modal opened over another is its own root, not a part of the one below.
bool has_keyboard() {
    // The window or its child windows count as having the keyboard, but a popup opened from it
    // does not.
    return ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows | ImGuiFocusedFlags_NoPopupHierarchy);
}

bool escape_for_current_window() {
    // The latched press is used only by a window that has the keyboard and is then cleared, so one
    // press cancels at most one dialog.
    if (!escape_pending || !has_keyboard()) return false;
    escape_pending = false;
    return true;
}

constexpr float CORNER_MARGIN = 8;

void place_next_window(const dialog_spec& spec) {
    const ImGuiViewport* view = ImGui::GetMainViewport();
    // ImGuiCond_Appearing sets the position only as the window appears, so the user may move it
    // afterwards; the 0.5 pivot puts the window's middle on the view's centre.
    if (spec.at_corner)
        ImGui::SetNextWindowPos(ImVec2(view->WorkPos.x + CORNER_MARGIN, view->WorkPos.y + CORNER_MARGIN),
                                ImGuiCond_Appearing);
    else
        ImGui::SetNextWindowPos(view->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
}

// Draws the contents; false when the dialog closes now.
bool draw_contents(dialog_entry& d) {
    if (d.closing) return false;
    // Esc is checked before drawing, so a cancelled dialog's draw function does not run that frame
    // and cancel runs before it is marked closing.
    if (escape_for_current_window()) {
        if (d.spec.cancel) d.spec.cancel();
        d.closing = true;
        return false;
    }
    // Set only around draw, so a widget called anywhere else sees null and never asks for the
    // keyboard.
    drawing = &d;
    // A dialog without a draw function closes on its first frame.
    if (!d.spec.draw || !d.spec.draw()) d.closing = true;
    drawing = nullptr;
    ++d.frames_drawn;
    return !d.closing;
}

void draw_modeless(dialog_entry& d) {
    if (d.raise) {
        ImGui::SetNextWindowFocus();
        d.raise = false;
    }
    // Height 0 leaves the height to AlwaysAutoResize; only the width is fixed, and only as the
    // window appears.
    if (d.spec.width > 0) ImGui::SetNextWindowSize(ImVec2(d.spec.width, 0), ImGuiCond_Appearing);
    place_next_window(d.spec);
    bool open = true;
    // When Begin returns false the contents are skipped, but End is still needed, as ImGui
    // requires; the title-bar close button clears `open`.
    if (ImGui::Begin(window_name(d).c_str(), &open,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse))
        draw_contents(d);
    ImGui::End();
    if (!open) d.closing = true;
}

// Modal dialogs stack: each one opened later is drawn inside the one before, as the UI wants.
void draw_modals(const std::vector<std::shared_ptr<dialog_entry>>& entries, size_t from) {
    // The loop takes the first open modal from `from`. Any later modals are drawn inside its popup
    // by the recursion, and then the loop returns, so each modal is begun at most once per frame.
    for (size_t i = from; i < entries.size(); ++i) {
        dialog_entry& d = *entries[i];
        if (!d.spec.modal || d.closing) continue;
        const std::string name = window_name(d);
        // Latched so that OpenPopup is issued only on the dialog's first frame.
        if (!d.opened) {
            ImGui::OpenPopup(name.c_str());
            d.opened = true;
        }
        place_next_window(d.spec);
        if (d.spec.width > 0) ImGui::SetNextWindowSize(ImVec2(d.spec.width, 0), ImGuiCond_Appearing);
        // A false return means the popup is no longer open, so the dialog is marked closing; the
        // modals nested after it are not drawn this frame.
        if (!ImGui::BeginPopupModal(name.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            d.closing = true;
            return;
        }
        // A modal closed now closes its popup, and those after it are skipped for this frame.
        if (!draw_contents(d))
            ImGui::CloseCurrentPopup();
        else
            draw_modals(entries, i + 1);
        ImGui::EndPopup();
        return;
    }
}

const ImGuiID no_field = 0;
// Holds the id of the digit field drawn last while that field is active, else no_field.
ImGuiID last_field = no_field;

ImU32 to_colour(unsigned rgb) {
    // 0x336699 gives red 0x33, green 0x66, blue 0x99, opaque.
    return IM_COL32((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, 255);
}

// Called for two events. The character filter returns 1 to drop anything but 0 to 9; an edit hands
// the whole text to `edited` and rewrites the buffer when its answer differs. For example, if
// typing gives "1234" and the answer is "123", the field shows "123". An empty `edited` keeps the
// text.
int digit_field_callback(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) {
        const ImWchar c = data->EventChar;
        return c >= '0' && c <= '9' ? 0 : 1;
    }
    const auto* edited = static_cast<const field_edit*>(data->UserData);
    const std::string now(data->Buf, size_t(data->BufTextLen));
    const std::string shown = *edited ? (*edited)(now) : now;
    if (shown != now) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, shown.c_str(), shown.c_str() + shown.size());
    }
    return 0;
}

}  // namespace

bool is_dialog_window(std::string_view window_name) {
    return window_name.find(DIALOG_ID_MARK) != std::string_view::npos;
}

// The new entry is drawn from the next draw_dialogs.
dialog_id open_dialog(dialog_spec spec) {
    std::lock_guard guard(registry().lock);
    auto entry = std::make_shared<dialog_entry>();
    entry->id = registry().next++;
    entry->spec = std::move(spec);
    registry().dialogs.push_back(entry);
    registry().changed = true;
    return entry->id;
}

bool dialog_is_open(dialog_id dialog) {
    std::lock_guard guard(registry().lock);
    return std::any_of(registry().dialogs.begin(), registry().dialogs.end(),
                       [dialog](const auto& d) { return d->id == dialog && !d->closing; });
}

// Modal dialogs never read `raise`; changed is set even when no entry matches.
void raise_dialog(dialog_id dialog) {
    std::lock_guard guard(registry().lock);
    for (auto& d : registry().dialogs)
        if (d->id == dialog) d->raise = true;
    registry().changed = true;
}

// Only marks the entry: cancel is not called, and the entry stays until the next draw_dialogs
// ends.
void close_dialog(dialog_id dialog) {
    std::lock_guard guard(registry().lock);
    for (auto& d : registry().dialogs)
        if (d->id == dialog) d->closing = true;
    registry().changed = true;
}

bool dialogs_open() {
    std::lock_guard guard(registry().lock);
    return std::any_of(registry().dialogs.begin(), registry().dialogs.end(),
                       [](const auto& d) { return !d->closing; });
}

void run_after_ui_frame(std::function<void()> task) {
    std::lock_guard guard(registry().lock);
    registry().after_frame.push_back(std::move(task));
}

void run_after_ui_frame_tasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard guard(registry().lock);
        // The swap empties the queue under the lock, so tasks run without it and may queue or open
        // dialogs without blocking on the non-recursive mutex; tasks queued now wait for the next
        // call.
        tasks.swap(registry().after_frame);
    }
    for (auto& task : tasks) task();
}

bool take_dialogs_changed() {
    std::lock_guard guard(registry().lock);
    return std::exchange(registry().changed, false);
}

int open_dialog_count() {
    std::lock_guard guard(registry().lock);
    return int(std::count_if(registry().dialogs.begin(), registry().dialogs.end(),
                             [](const auto& d) { return !d->closing; }));
}

std::vector<std::string> open_dialog_titles() {
    std::vector<std::shared_ptr<dialog_entry>> open;
    {
        std::lock_guard guard(registry().lock);
        std::copy_if(registry().dialogs.begin(), registry().dialogs.end(), std::back_inserter(open),
                     [](const auto& d) { return !d->closing; });
    }
    // Asked outside the lock: a title may take the language's own lock.
    std::vector<std::string> titles;
    for (const auto& d : open) titles.push_back(shown_title(d->spec));
    return titles;
}

// Removes the entries outright, without calling cancel or setting changed.
void close_all_dialogs() {
    std::lock_guard guard(registry().lock);
    registry().dialogs.clear();
}

namespace {

// Whether a modal dialog opened later stands above each one.
void note_covered(const std::vector<std::shared_ptr<dialog_entry>>& entries) {
    // Walks from newest to oldest: for [A modal, B modeless, C modal], C is not covered, and B and
    // A are.
    bool modal_above = false;
    for (auto d = entries.rbegin(); d != entries.rend(); ++d) {
        (*d)->covered = modal_above;
        modal_above = modal_above || ((*d)->spec.modal && !(*d)->closing);
    }
}

}  // namespace

void draw_dialogs() {
    const std::vector<std::shared_ptr<dialog_entry>> entries = open_entries();
    note_covered(entries);
    // Titles are noted for every entry in the snapshot, closing ones included.
    for (const auto& d : entries) note_ui_text(shown_title(d->spec));
    for (const auto& d : entries)
        if (!d->spec.modal && !d->closing) draw_modeless(*d);
    // Modeless windows are submitted before the modals, which nest from the oldest one.
    draw_modals(entries, 0);
    // No dialog had the keyboard: the press was another window's.
    escape_pending = false;
    enter_pending = false;
    // Removes the entries that closed during this frame as well.
    forget_closed();
}

void note_escape_press() {
    escape_pending = true;
}

void note_enter_press() {
    enter_pending = true;
}

bool settling_dialog_drops_early_keys() {
    std::lock_guard guard(registry().lock);
    // True when a dialog that must be seen before it is answered is still in its settling frames.
    return std::any_of(registry().dialogs.begin(), registry().dialogs.end(),
                       [](const auto& d) { return !d->spec.takes_early_keys && settling(*d); });
}

bool dialog_keyboard_settling() {
    std::lock_guard guard(registry().lock);
    return std::any_of(registry().dialogs.begin(), registry().dialogs.end(),
                       [](const auto& d) { return settling(*d); });
}

bool dialog_enter_pressed() {
    if (!enter_pending || !has_keyboard()) return false;
    enter_pending = false;
    return true;
}

void dialog_text(std::string_view text) {
    note_ui_text(text);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void dialog_label(std::string_view text) {
    ImGui::AlignTextToFramePadding();
    dialog_text(text);
}

void dialog_same_line(float offset) {
    ImGui::SameLine(offset);
}

void dialog_separator() {
    ImGui::Separator();
}

bool dialog_button(std::string_view label, float width) {
    note_ui_text(label);
    return ImGui::Button(std::string(label).c_str(), ImVec2(width, 0));
}

// Each button takes the widest label's text plus frame padding, at least min_width. For two
// buttons of width 80 with spacing 8, the row is 168 pixels and is centred when the room is wider;
// the default one gets a one-pixel frame border.
int dialog_button_row(const std::vector<std::string>& labels, int default_index, float min_width) {
    const ImGuiStyle& style = ImGui::GetStyle();
    float width = min_width;
    for (const std::string& label : labels) {
        note_ui_text(label);
        width = std::max(width, ImGui::CalcTextSize(label.c_str()).x + 2 * style.FramePadding.x);
    }
    const float row = width * float(labels.size()) + style.ItemSpacing.x * float(labels.size() - 1);
    const float room = ImGui::GetContentRegionAvail().x;
    if (room > row) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (room - row) / 2);
    int pressed = -1;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i) ImGui::SameLine();
        // The index is pushed so that two equal labels still make separate buttons.
        ImGui::PushID(int(i));
        const bool framed = int(i) == default_index;
        if (framed) ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
        if (ImGui::Button(labels[i].c_str(), ImVec2(width, 0))) pressed = int(i);
        if (framed) ImGui::PopStyleVar();
        ImGui::PopID();
    }
    return pressed;
}

namespace {

// With repeat off, this is true only on the frame the key went down.
bool enter_went_down() {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false);
}

// Before a field that takes what is typed as its dialog opens: true when it asks for the keyboard.
bool ask_keyboard_for(bool takes_typing) {
    // Asks only inside a dialog's draw, for a field that has not yet got the keyboard and is not
    // under a later modal; it asks again on each frame until the field is active.
    if (!takes_typing || !drawing || drawing->field_has_keys || drawing->covered) return false;
    drawing->field_wants_keys = true;
    ImGui::SetKeyboardFocusHere();
    return true;
}

// After that field.
void note_field_keyboard(bool asked, bool takes_typing) {
    // The field's activation ends the dialog's settling.
    if (asked && ImGui::IsItemActive()) drawing->field_has_keys = true;
    // Enter lets go of a one-line field; a dialog that stays open (a name refused) keeps it typing.
    if (takes_typing && drawing && ImGui::IsItemDeactivated() && enter_went_down()) {
        // What is typed next (after a box that refused the name, say) waits until it has it again.
        drawing->field_has_keys = false;
        // Restarts the 30-frame count from now, so the dialog settles again until the field is
        // active once more.
        drawing->keys_asked_at = drawing->frames_drawn;
    }
}

}  // namespace

void dialog_digit_field(std::string_view id, std::string& text, float width, const field_edit& edited,
                        bool takes_typing) {
    char buffer[32] = {};
    // The zeroed 32-byte buffer keeps at most 31 characters of the text, still terminated.
    text.copy(buffer, sizeof buffer - 1);
    ImGui::SetNextItemWidth(width);
    const std::string label(id);
    const bool asked = ask_keyboard_for(takes_typing);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    ImGui::InputText(label.c_str(), buffer, sizeof buffer,
                     ImGuiInputTextFlags_CallbackCharFilter | ImGuiInputTextFlags_CallbackEdit,
                     digit_field_callback, const_cast<field_edit*>(&edited));
    ImGui::PopStyleVar();
    note_field_keyboard(asked, takes_typing);
    // GetID on the same label in the same ID stack gives the id InputText used.
    last_field = ImGui::IsItemActive() ? ImGui::GetID(label.c_str()) : no_field;
    // The text is always taken back from the buffer, whether or not it changed.
    text = buffer;
}

bool dialog_last_field_focused() {
    return last_field != no_field;
}

int dialog_spin_buttons(std::string_view id) {
    ImGui::PushID(std::string(id).c_str());
    ImGui::PushButtonRepeat(true);
    int step = 0;
    if (ImGui::ArrowButton("##up", ImGuiDir_Up)) step = 1;
    ImGui::SameLine(0, 2);
    if (ImGui::ArrowButton("##down", ImGuiDir_Down)) step = -1;
    ImGui::PopButtonRepeat();
    ImGui::PopID();
    return step;
}

bool dialog_text_field(std::string_view id, std::string& text, float width, bool takes_typing) {
    note_ui_text(text);
    // At least 1024 bytes and 512 more than the text, so up to 511 characters can be added in one
    // frame.
    std::vector<char> buffer(std::max<size_t>(text.size() + 512, 1024), '\0');
    text.copy(buffer.data(), buffer.size() - 1);
    ImGui::SetNextItemWidth(width);
    const bool asked = ask_keyboard_for(takes_typing);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    const bool changed = ImGui::InputText(std::string(id).c_str(), buffer.data(), buffer.size());
    ImGui::PopStyleVar();
    note_field_keyboard(asked, takes_typing);
    // On no change the caller's text is left as it was, even past the buffer's length.
    if (changed) text = buffer.data();
    return changed;
}

bool dialog_combo(std::string_view id, const std::vector<std::string>& items, int& index, float width) {
    for (const std::string& item : items) note_ui_text(item);
    ImGui::SetNextItemWidth(width);
    // An index out of range shows an empty preview.
    const char* preview = index >= 0 && size_t(index) < items.size() ? items[size_t(index)].c_str() : "";
    bool changed = false;
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    const bool open = ImGui::BeginCombo(std::string(id).c_str(), preview);
    ImGui::PopStyleVar();
    if (open) {
        for (size_t i = 0; i < items.size(); ++i)
            if (ImGui::Selectable((items[i] + "##" + std::to_string(i)).c_str(), int(i) == index)) {
                // Picking the item already chosen returns false.
                changed = int(i) != index;
                index = int(i);
            }
        ImGui::EndCombo();
    }
    return changed;
}

void dialog_begin_list(std::string_view id, float height) {
    ImGui::BeginChild(std::string(id).c_str(), ImVec2(0, height), true);
}

void dialog_end_list() {
    ImGui::EndChild();
}

bool dialog_list_row(std::string_view text, bool selected, bool& activated) {
    note_ui_text(text);
    const bool clicked =
        ImGui::Selectable(std::string(text).c_str(), selected, ImGuiSelectableFlags_AllowDoubleClick);
    // Activated only for a row clicked on the frame of a double click.
    activated = clicked && ImGui::IsMouseDoubleClicked(0);
    return clicked;
}

int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 gives 30. 2000 and 2024 are leap years; 1900 is not.
    if (month < 1 || month > 12) return 30;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Sakamoto's method, proleptic Gregorian.
int weekday_of(int year, int month, int day) {
    static constexpr int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 1 || month > 12) return 0;
    // For 1 January 2024 the year becomes 2023: 2023 + 505 - 20 + 5 + 0 + 1 = 2514, and 2514 % 7 =
    // 1, a Monday.
    if (month < 3) year -= 1;
    const int w = (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
    // For negative years, / and % truncate toward zero, so a negative remainder is moved up by 7.
    return w < 0 ? w + 7 : w;
}

calendar_date add_months(calendar_date date, int months) {
    // The date as a month count from year 0: for 31 January 2024 plus one month, the index is
    // 24289, which gives February 2024 with the day held at 29.
    const int index = date.year * 12 + (date.month - 1) + months;
    // Floor division for negative indices: -1 gives year -1 and month 12.
    date.year = index >= 0 ? index / 12 : (index - 11) / 12;
    date.month = index - date.year * 12 + 1;
    date.day = std::min(date.day, days_in_month(date.year, date.month));
    return date;
}

bool dialog_month_calendar(std::string_view id, calendar_date& date, unsigned background_rgb,
                           unsigned month_background_rgb, const calendar_words& words) {
    bool changed = false;
    ImGui::PushID(std::string(id).c_str());
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_colour(background_rgb));
    const float cell = ImGui::GetFrameHeight() * 1.4f;
    ImGui::BeginChild("##calendar", ImVec2(cell * 7 + 16, cell * 6.5f + 16), true,
                      ImGuiWindowFlags_NoScrollbar);
    if (ImGui::ArrowButton("##previous", ImGuiDir_Left)) {
        date = add_months(date, -1);
        changed = true;
    }
    ImGui::SameLine();
    dialog_text(words.heading ? words.heading(date.year, std::clamp(date.month, 1, 12)) : std::string());
    // Puts the next-month arrow at the grid's right edge.
    ImGui::SameLine(cell * 7 - ImGui::GetFrameHeight() + 8);
    if (ImGui::ArrowButton("##next", ImGuiDir_Right)) {
        date = add_months(date, 1);
        changed = true;
    }
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_colour(month_background_rgb));
    ImGui::BeginChild("##month", ImVec2(0, 0), false, ImGuiWindowFlags_NoScrollbar);
    for (int w = 0; w < 7; ++w) {
        if (w) ImGui::SameLine(cell * float(w));
        dialog_text(words.weekdays[size_t(w)]);
    }
    const int first = weekday_of(date.year, date.month, 1);
    const int count = days_in_month(date.year, date.month);
    for (int day = 1; day <= count; ++day) {
        // With the 1st on a Monday (first = 1), the 6th falls in column 6 and the 7th in column 0,
        // which starts a new row.
        const int column = (first + day - 1) % 7;
        // A week's first day starts a row; the others follow on it.
        if (column != 0 && day != 1)
            ImGui::SameLine(cell * float(column));
        else
            ImGui::SetCursorPosX(cell * float(column));
        const std::string text = std::to_string(day);
        // Clicking the day already chosen does not count as a change.
        if (ImGui::Selectable(text.c_str(), day == date.day, 0, ImVec2(cell - 6, 0)) && day != date.day) {
            date.day = day;
            changed = true;
        }
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopID();
    return changed;
}
