#include "app/seam_check.h"

#include <cstdio>

#include "core/body_services.h"
#include "core/current_time.h"
#include "core/seam.h"
#include "display/video_player.h"
#include "formats/formats_services.h"
#include "gfx/gfx_services.h"
#include "net/program_load.h"
#include "scene/camera_bodies.h"
#include "scene/draw_list_services.h"
#include "scene/object_positions.h"
#include "script/platform_calls.h"
#include "script/sequence_view.h"
#include "solar/earth_detail_textures.h"
#include "solar/orbit_curves.h"

namespace {

template <class Table>
void note_unbound(const char* name, const Table& table, std::vector<std::string>& found) {
    for (const size_t entry : unbound_entries(table))
        found.push_back(std::string(name) + " entry " + std::to_string(entry));
}

}  // namespace

std::vector<std::string> unbound_seam_entries() {
    std::vector<std::string> found;
    note_unbound("solar_body_services", solar_body_services, found);
    note_unbound("time_change_calls", time_change_calls, found);
    note_unbound("gfx_calls", gfx_calls, found);
    note_unbound("formats_calls", formats_calls, found);
    note_unbound("draw_list_calls", draw_list_calls, found);
    note_unbound("object_position_calls", object_position_calls, found);
    note_unbound("camera_body_calls", camera_body_calls, found);
    note_unbound("video_player_calls", video_player_calls, found);
    note_unbound("platform_calls", platform_calls, found);
    note_unbound("sequence_view_calls", sequence_view_calls, found);
    return found;
}

bool report_unbound_seams() {
    const std::vector<std::string> unbound = unbound_seam_entries();
    for (const std::string& entry : unbound) std::fprintf(stderr, "unbound seam: %s\n", entry.c_str());
    return unbound.empty();
}
