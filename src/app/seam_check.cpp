/*
 * Lists the function-pointer tables that must be fully bound, and reports each null entry on
 * stderr by table name and index. Each table is walked as raw bytes, one pointer-sized slot at a
 * time.
 */
#include "app/seam_check.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "core/body_services.h"
#include "core/current_time.h"
#include "display/video_player.h"
#include "script/platform_calls.h"
#include "script/selection.h"

namespace {

template <class Table>
seam_table_view view_of(const char* name, Table& table) {
    // The assertion lets the byte walk treat every slot as one function pointer; a table holding
    // other fields, or with a size that is not a multiple of a pointer, fails to compile.
    static_assert(std::is_trivially_copyable_v<Table> && sizeof(Table) % sizeof(void (*)()) == 0,
                  "a seam holds function pointers only");
    return {name, &table, sizeof table};
}

}  // namespace

std::vector<seam_table_view> checked_seam_tables() {
    return {
        view_of("solar_body_services", solar_body_services),
        view_of("time_change_calls", time_change_calls),
        view_of("video_player_calls", video_player_calls),
        view_of("platform_calls", platform_calls),
        view_of("selection_refresh_calls", selection_refresh_calls),
    };
}

std::vector<std::string> unbound_seam_entries() {
    using entry = void (*)();
    std::vector<std::string> found;
    for (const seam_table_view& t : checked_seam_tables())
        for (size_t i = 0; i < t.size / sizeof(entry); ++i) {
            entry e;
            // memcpy reads each slot without aliasing the table as an entry; a null slot is
            // reported as, for example, "platform_calls entry 3".
            std::memcpy(&e, static_cast<const char*>(t.table) + i * sizeof(entry), sizeof(entry));
            if (!e) found.push_back(t.name + " entry " + std::to_string(i));
        }
    return found;
}

bool report_unbound_seams() {
    const std::vector<std::string> unbound = unbound_seam_entries();
    for (const std::string& entry : unbound) std::fprintf(stderr, "unbound seam: %s\n", entry.c_str());
    return unbound.empty();
}
