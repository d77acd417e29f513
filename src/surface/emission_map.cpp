/*
 * Loads, writes and evaluates a table of twice-scattered sky light: n radius shells by m Sun
 * angles of RGB cells, stored as two int32 counts, five doubles and 12 bytes per cell. Reading
 * validates the header and every cell, builds the evenly spaced radius axis and leaves the table
 * unloaded on any failure. calc_emmap_scattering walks a ray through the shells, and at each
 * crossing emmap_walk adds a segment of light interpolated between angle columns and dimmed by the
 * optical depth gathered so far. The three-argument form uses the global emission_map that
 * load_emmap fills.
 */
#include "surface/emission_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/approx_exp.h"
#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/file_replace.h"
#include "surface/atmospheric_scattering.h"

emmap_table emission_map;

namespace {

// acos is sampled at 500 even steps over 0 to 1.
constexpr int ACOS_ENTRIES = 500;
// Far beyond any table the data tool makes: a hostile header cannot ask for gigabytes.
constexpr int64_t MAX_CELLS = 1 << 22;

const std::array<double, ACOS_ENTRIES>& acos_table() {
    // Built once on first use, since a static local is initialised only once even with several
    // threads.
    static const std::array<double, ACOS_ENTRIES> table = [] {
        std::array<double, ACOS_ENTRIES> t{};
        for (int i = 0; i < ACOS_ENTRIES; ++i) t[size_t(i)] = std::acos(double(i) / (ACOS_ENTRIES - 1));
        return t;
    }();
    return table;
}

bool header_sound(const emmap_table& t) {
    const double values[] = {t.r_min, t.r_max, t.H_e, t.N_e, t.chi_max};
    for (double v : values)
        if (!std::isfinite(v)) return false;
    // n and m of at least 2 keep the divisions by n - 1 and m - 1 away from zero, and the product
    // is formed in 64 bits before it meets MAX_CELLS.
    return t.n >= 2 && t.m >= 2 && int64_t(t.n) * t.m <= MAX_CELLS && t.chi_max > 0 && t.chi_max <= M_PI &&
           t.H_e > 0 && t.N_e > 0 && t.r_min > 0 && t.r_max > t.r_min;
}

bool read_emmap(FILE* f, emmap_table& out, std::string& why) {
    out = emmap_table{};
    // The bytes left are measured before the header is read, so the size check counts the header
    // too.
    const int64_t length = stream_bytes_left(f);
    emmap_table t;
    int32_t counts[2];
    double header[5];
    if (std::fread(counts, 4, 2, f) != 2 || std::fread(header, 8, 5, f) != 5)
        return why = "shorter than its header", false;
    t.n = counts[0], t.m = counts[1];
    t.r_min = header[0], t.r_max = header[1], t.H_e = header[2], t.N_e = header[3], t.chi_max = header[4];
    if (!header_sound(t)) return why = "its header is out of range", false;
    // The file must be exactly the header plus 12 bytes per cell: 100 shells by 50 angles need
    // 60000 bytes after the header.
    if (length != int64_t(EMMAP_HEADER_BYTES + 12 * size_t(t.n) * size_t(t.m)))
        return why = "its size does not match the " + std::to_string(t.n) + " x " + std::to_string(t.m) +
                     " cells its header counts",
               false;
    t.S.resize(size_t(t.n) * size_t(t.m));
    for (size_t i = 0; i < t.S.size(); ++i) {
        float rgb[3];
        if (std::fread(rgb, 4, 3, f) != 3) return false;
        // Light, and far less of it than a whole sky of sunlight.
        for (float c : rgb)
            if (!(c >= 0 && c <= 1))
                return why = "cell " + std::to_string(i) + " holds " + std::to_string(c) + ", outside 0 to 1",
                       false;
        t.S[i] = {rgb[0], rgb[1], rgb[2]};
    }
    t.axis.resize(size_t(t.n));
    // Evenly spaced radii: r_min 1, r_max 2 and n 5 give 1, 1.25, 1.5, 1.75 and 2.
    for (int i = 0; i < t.n; ++i) t.axis[size_t(i)] = t.r_min + (t.r_max - t.r_min) * i / (t.n - 1);
    acos_table();  // built before any worker reads it
    t.loaded = true;
    // out is reset at the start and set only here, so any failed read leaves an unloaded table.
    out = std::move(t);
    return true;
}

// One shell crossing at distance s along the ray: adds its segment from the previous crossing.
struct emmap_walk {
    const emmap_table& t;
    const vector3<double>& pos;
    const vector3<double>& dir;
    const vector3<double>& sun;
    double E = 0;
    double tau[3] = {0, 0, 0};
    float sum[3] = {0, 0, 0};

    void cross(int i, double s) {
        const double rho = t.axis[size_t(i)];
        // chi is the angle between the crossing point's radial direction, the point divided by the
        // shell radius, and the Sun direction.
        const double chi = acos_lookup(dot((pos + dir * s) * (1 / rho), sun));
        // w is the exponential fall of density from the lowest shell with scale height H_e, and h
        // is half the segment's optical depth for each colour.
        const double w = approx_exp_neg((rho - t.r_min) / t.H_e), ds = s - E;
        double h[3];
        for (int c = 0; c < 3; ++c) {
            h[c] = scatter_sigma[c] * t.N_e * w * 0.5 * ds;
            // Half the segment's depth is added before its light and half after, so the light is
            // dimmed as at the segment's midpoint.
            tau[c] += h[c];
        }
        // The fractional column of chi: with chi_max π and m 5 a column is π/4 wide, so chi = π/8
        // gives 0.5 and equal weights on columns 0 and 1; angles past the range add no light but
        // still dim.
        const double column = chi / (t.chi_max / (t.m - 1));
        // Tested before the conversion: a tiny angle range puts the column past any int.
        if (column >= 0 && column < t.m - 1) {
            const int j = int(column);
            // f and g split the segment length ds between the two neighbouring columns.
            const float f = float((column - j) * ds), g = float(ds - f);
            const vector3<float>& a = t.S[size_t(i * t.m + j)];
            const vector3<float>& b = t.S[size_t(i * t.m + j + 1)];
            const float sa[3] = {a.x, a.y, a.z}, sb[3] = {b.x, b.y, b.z};
            for (int c = 0; c < 3; ++c)
                sum[c] = float(sum[c] + approx_exp_neg(tau[c]) * (sa[c] * g + sb[c] * f));
        }
        for (int c = 0; c < 3; ++c) tau[c] += h[c];
        E = s;
    }
    // Cells large enough to sum past the float limit give no light rather than an infinity.
    vector3<float> light() const {
        const vector3<float> v{sum[0], sum[1], sum[2]};
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : vector3<float>{};
    }
};

}  // namespace

double acos_lookup(double x) {
    const auto& table = acos_table();
    // No interpolation: |x| clamped to 1 picks the entry at or below it, and NaN maps to entry 0.
    // x = -0.5 takes entry 249, acos(249/499) ≈ 1.05, and returns π minus that, about 2.09.
    const double a = std::min(1.0, std::abs(x));
    const double v = table[size_t(std::isfinite(a) ? int(a * (ACOS_ENTRIES - 1)) : 0)];
    return x >= 0 ? v : M_PI - v;
}

bool read_emmap(const std::string& path, emmap_table& out, std::string* fault) {
    out = emmap_table{};
    std::string unused;
    // Without a fault string the reason goes to a local that is dropped.
    std::string& why = fault ? *fault : unused;
    const unique_file file(open_named_file(path, DATA_MAP_FILE, why));
    return file && read_emmap(file.get(), out, why);
}

bool write_emmap(const std::string& path, const emmap_table& t) {
    std::string failure;
    return replace_file(
        path,
        [&t](FILE* f) {
            const int32_t counts[2] = {t.n, t.m};
            const double header[5] = {t.r_min, t.r_max, t.H_e, t.N_e, t.chi_max};
            // The same layout as the reader; once a write fails, the && skips the remaining writes
            // and the lambda returns false.
            bool ok = std::fwrite(counts, 4, 2, f) == 2 && std::fwrite(header, 8, 5, f) == 5;
            for (const auto& cell : t.S) {
                const float rgb[3] = {cell.x, cell.y, cell.z};
                ok = ok && std::fwrite(rgb, 4, 3, f) == 3;
            }
            return ok;
        },
        failure);
}

void load_emmap(const std::string& path) {
    const char* lacking = "the Earth's sky lacks its twice-scattered light";
    // A missing file is reported by open_or_report; a malformed one is reported with the reader's
    // reason, and the table stays unloaded.
    const unique_file file = open_or_report(path, DATA_MAP_FILE, lacking);
    if (std::string fault; file && !read_emmap(file.get(), emission_map, fault))
        report_file_problem(path, "not an emission table (" + fault + "): " + lacking);
}

void free_emission_map() {
    emission_map = emmap_table{};
}

vector3<float> calc_emmap_scattering(const vector3<double>& pos, const vector3<double>& dir,
                                     const vector3<double>& sun) {
    return calc_emmap_scattering(emission_map, pos, dir, sun);
}

vector3<float> calc_emmap_scattering(const emmap_table& t, const vector3<double>& pos,
                                     const vector3<double>& dir, const vector3<double>& sun) {
    if (!t.loaded) return {};
    const double r = pos.norm();
    int last = -1;
    // last is the shell interval holding r, or -1 when r is at or above the top radius; an r below
    // r_min counts as interval 0.
    for (int i = 0; i + 1 < t.n; ++i)
        if (r < t.axis[size_t(i + 1)]) {
            last = i;
            break;
        }
    // With a unit dir, the ray meets the sphere of radius a at s = -D ± sqrt(a² + tt), which is
    // real only when a² + tt ≥ 0.
    const double D = dot(pos, dir), tt = D * D - r * r;
    emmap_walk walk{t, pos, dir, sun};
    if (last < 0) {
        const double top = t.axis[size_t(t.n - 1)];
        // Above the table: a ray that misses it, or leaves the planet, sees none of it.
        if (top * top + tt < 0 || D >= 0) return {};
        // The walk starts where the ray enters the top shell and goes on from the interval below
        // it.
        walk.E = -(std::sqrt(top * top + tt) + D);
        last = t.n - 2;
    }
    int outward = last + 1;
    // A ray heading inward crosses lower shells at their near roots until it passes above one,
    // then turns outward from the shell above that; reaching the lowest shell ends the walk there.
    if (r > 0 && D < 0) {
        for (int i = last; i >= 0; --i) {
            const double a = t.axis[size_t(i)];
            if (a * a + tt < 0) {
                outward = i + 1;
                break;
            }
            walk.cross(i, -(std::sqrt(a * a + tt) + D));
            if (i == 0) return walk.light();
        }
    }
    for (int i = outward; i < t.n; ++i) {
        const double a = t.axis[size_t(i)];
        // Outward crossings use the far roots up to the top shell, and max(0, ...) absorbs
        // rounding near a tangent.
        walk.cross(i, std::sqrt(std::max(0.0, a * a + tt)) - D);
    }
    return walk.light();
}
