/*
 * Turns camera-file text into a render_camera. The text is split on whitespace and walked keyword
 * by keyword: Translate replaces the position, Rotate composes onto the running orientation, and
 * Frustum replaces both frusta when its values are valid. read_glrc_file expands the name, reads
 * the file and reports failures other than a missing file before parsing.
 */
#include "display/camera_file.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <vector>

#include "display/display_layout.h"
#include "display/window_config.h"
#include "formats/file_open.h"
#include "formats/settings_file.h"

namespace {

// The next `count` tokens as numbers; false at the first that is not one (it is then read again as
// a keyword).
bool read_numbers(const std::vector<std::string>& tokens, size_t& i, float* out, int count) {
    for (int k = 0; k < count; ++k) {
        // Each token is parsed by set_prm_val with an empty key. On failure `i` stays on that
        // token, so the outer loop reads it next as a keyword, but tokens already taken stay
        // consumed.
        if (i >= tokens.size() || !set_prm_val(key_value{"", tokens[i]}, "", out[k])) return false;
        ++i;
    }
    return true;
}

}  // namespace

bool set_camera_frusta(render_camera& camera, const float* v) {
    // Written as !(v[4] > 0) so that a NaN near distance is also rejected.
    if (!(v[4] > 0)) return false;
    // The frusta are built in a scratch camera, so a non-finite result leaves `camera` unchanged.
    render_camera c;
    set_frustum_pair(c.near_frustum, c.far_frustum, v[0], v[1], v[2], v[3], v[4]);
    const frustum& n = c.near_frustum;
    const frustum& f = c.far_frustum;
    for (const float x : {n.left, n.right, n.bottom, n.top, f.left, f.right, f.bottom, f.top})
        if (!std::isfinite(x)) return false;
    camera.near_frustum = n;
    camera.far_frustum = f;
    return true;
}

void parse_glrc_file(const std::string& text, render_camera& camera, bool& has_frustum) {
    std::vector<std::string> tokens;
    std::istringstream in(text);
    for (std::string t; in >> t;) tokens.push_back(t);
    // Position and orientation always start from the origin and identity, whatever the camera
    // held; only the frusta carry over when no valid Frustum entry is met.
    has_frustum = false;
    camera.position = {0, 0, 0};
    quaternion<double> q{1, 0, 0, 0};
    for (size_t i = 0; i < tokens.size();) {
        const std::string& word = tokens[i++];
        float v[6];
        if (word == "Translate" && read_numbers(tokens, i, v, 3)) {
            camera.position = {100.0 * v[0], 100.0 * v[1], 100.0 * v[2]};
        } else if (word == "Rotate" && read_numbers(tokens, i, v, 4)) {
            // The half angle in radians is degrees * pi / 360. For example, "Rotate 90 0 0 1"
            // gives h = pi/4 and q about (0.707, 0, 0, 0.707). Left-multiplying makes each new
            // turn apply after the earlier ones.
            const double h = v[0] * std::numbers::pi / 360, s = std::sin(h);
            q = quaternion<double>{std::cos(h), s * v[1], s * v[2], s * v[3]} * q;
            // Scaling does not change the final direction; it keeps long chains of turns finite.
            if (const double n = std::sqrt(q.norm2()); n > 0) q = {q.w / n, q.x / n, q.y / n, q.z / n};
        } else if (word == "Frustum" && read_numbers(tokens, i, v, 6)) {
            // set_camera_frusta is evaluated first, so every Frustum entry is applied. The ||
            // keeps has_frustum true once any entry succeeded.
            has_frustum = set_camera_frusta(camera, v) || has_frustum;
        }
    }
    // A zero-length result falls back to the default quaternion rather than dividing by zero.
    const double n = std::sqrt(q.norm2());
    camera.orientation =
        n > 0 ? quaternion<double>{q.w / n, q.x / n, q.y / n, q.z / n} : quaternion<double>{};
}

bool read_glrc_file(const std::string& file_name, render_camera& camera, bool& has_frustum) {
    open_failure failure;
    const std::string path = expand_percent_m(file_name);
    const std::optional<std::string> text = read_named_file(path, TEXT_FILE, failure);
    // A missing file returns false silently. Any other open failure is reported first and then
    // also returns false.
    if (!text && !failure.missing) report_unopened(path, failure.why, "the scene keeps its own camera");
    if (!text) return false;
    parse_glrc_file(*text, camera, has_frustum);
    return true;
}
