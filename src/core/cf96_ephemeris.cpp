/*
 * Reads the binary ephemeris into cf96_ephemeris and evaluates it. read walks the file through
 * bounded_reader, which checks every count against the bytes left before allocating anything. It
 * validates each body's header, frequency table and blocks, and stores the bodies only after every
 * one of them has been read. position and velocity locate the block for a JD and map the date to x
 * in -1..1 and tau in days from the block's middle. They then sum the polynomial and the Poisson
 * terms x^k (C cos f tau + S sin f tau); velocity is the time derivative of that sum.
 */
#include "core/cf96_ephemeris.h"

#include <cmath>
#include <cstring>

cf96_ephemeris cf96;

namespace {

constexpr double UNIT = 1e-10;  // AU per file unit

// Reads from a file whose size bounds every count before anything is allocated for it.
class bounded_reader {
  public:
    bounded_reader(FILE* file, int64_t size) : file_(file), remaining_(size) {}

    bool bytes(void* out, long size) {
        // A request larger than what is left fails before reading, and a short read fails too.
        // remaining_ drops only on success.
        if (size > remaining_ || std::fread(out, 1, size_t(size), file_) != size_t(size)) return false;
        remaining_ -= size;
        return true;
    }
    bool int32(int32_t& value) { return bytes(&value, sizeof value); }
    // Rejects non-finite values as they are read, so no NaN or infinity enters a series.
    bool real(double& value) { return bytes(&value, sizeof value) && std::isfinite(value); }
    // A count of 32-bit or 64-bit items that fits in what is left of the file.
    bool fits(int64_t count, int item_size) const { return count >= 0 && count * item_size <= remaining_; }
    bool reals(std::vector<double>& values, int64_t count) {
        if (!fits(count, sizeof(double))) return false;
        values.resize(size_t(count));
        for (double& v : values)
            if (!real(v)) return false;
        return true;
    }

  private:
    FILE* file_;
    int64_t remaining_;
};

bool read_coordinate(bounded_reader& in, const CF96_planet& body, CF96_block& block, int c) {
    int32_t p = 0, q = 0;
    // p is the polynomial length of this coordinate, and q is the number of Poisson powers it
    // holds.
    if (!in.int32(p) || !in.reals(block.polynomial[c], p) || !in.int32(q)) return false;
    // counts and frequencies hold n + 1 powers, so q may not exceed that.
    if (q < 0 || q > body.n + 1) return false;
    // The evaluators loop over coordinate 0's sizes for all three coordinates, so y and z must
    // match x.
    if (c > 0 && (p != int32_t(block.polynomial[0].size()) || q != int32_t(block.cosines[0].size())))
        return false;
    block.cosines[c].resize(q);
    block.sines[c].resize(q);
    for (int k = 0; k < q; ++k) {
        int32_t count = 0;
        // Each power's amplitude count must equal the body's frequency count for that power, so
        // frequencies[k][l] pairs with cosines[c][k][l].
        if (!in.int32(count) || count != body.counts[k]) return false;
        if (!in.reals(block.cosines[c][k], count) || !in.reals(block.sines[c][k], count)) return false;
    }
    return true;
}

// Inside its span |x| <= 1 and |tau| <= dt / 2, so the sums of magnitudes bound the position and the
// velocity: a block whose bounds stay far from overflow can never give an infinity or a NaN there.
bool block_is_bounded(const CF96_planet& body, const CF96_block& block) {
    constexpr double LIMIT = 1e300;
    const double dx = 2 / body.dt;
    double position = 0, velocity = 0;
    for (int c = 0; c < 3; ++c) {
        const std::vector<double>& a = block.polynomial[c];
        for (size_t i = 0; i < a.size(); ++i) {
            position += std::abs(a[i]);
            // d x^i / dJD = i x^(i-1) dx, and with |x| <= 1 that is bounded by dx i |a[i]|.
            velocity += dx * double(i) * std::abs(a[i]);
        }
        for (size_t k = 0; k < block.cosines[c].size(); ++k)
            for (size_t l = 0; l < block.cosines[c][k].size(); ++l) {
                const double f = std::abs(body.frequencies[k][l]);
                const double amplitude = std::abs(block.cosines[c][k][l]) + std::abs(block.sines[c][k][l]);
                // With |tau| <= dt / 2, this bounds the trigonometric argument. The negated test
                // also rejects NaN.
                if (!(f * body.dt < LIMIT)) return false;
                position += amplitude;
                // The derivative of a term is bounded by f times its amplitude, from the
                // trigonometric factor, plus dx k times the amplitude, from x^k.
                velocity += (f + dx * double(k)) * amplitude;
            }
    }
    return position < LIMIT && velocity < LIMIT;
}

bool read_body(bounded_reader& in, CF96_planet& body) {
    // A subnormal block length makes 2 / dt, the scale of every velocity, overflow.
    if (!in.real(body.t0) || !in.real(body.dt) || !(body.dt > 0) || !std::isnormal(body.dt)) return false;
    if (!in.int32(body.n) || !in.int32(body.m) || !in.int32(body.block_count)) return false;
    // The n + 1 counts must fit in what is left, which bounds the resize below.
    if (body.block_count < 1 || !in.fits(int64_t(body.n) + 1, sizeof(int32_t))) return false;
    body.two_m_minus_1 = int32_t(2 * int64_t(body.m) - 1);
    body.counts.resize(size_t(body.n) + 1);
    // A negative count is rejected here; reals later checks each count against the bytes left.
    for (int& count : body.counts)
        if (!in.int32(count) || count < 0) return false;
    body.frequencies.resize(body.counts.size());
    for (size_t k = 0; k < body.counts.size(); ++k)
        if (!in.reals(body.frequencies[k], body.counts[k])) return false;
    for (int32_t j = 0; j < body.block_count; ++j) {
        // Each block holds at least its six 32-bit sizes: a block count the file cannot hold fails here.
        if (!in.fits(int64_t(body.block_count - j) * 6, sizeof(int32_t))) return false;
        // The block is appended before it is filled. Any failure fails the whole read, and
        // read_bodies is discarded.
        CF96_block& block = body.blocks.emplace_back();
        for (int c = 0; c < 3; ++c)
            if (!read_coordinate(in, body, block, c)) return false;
        if (!block_is_bounded(body, block)) return false;
    }
    return true;
}

struct block_time {
    const CF96_block* block;
    double x;    // -1 .. 1 across the block, beyond it outside the covered span
    double tau;  // days from the middle of the block
};

block_time locate(const CF96_planet& body, double jd) {
    if (body.blocks.empty()) return {nullptr, 0, 0};
    // Example: t0 = 0, dt = 32, jd = 40 gives k = 1, x = 2 * 8 / 32 - 1 = -0.5 and tau = -8. A
    // date before block 1, or NaN, uses block 0 (x may fall below -1). A date past the end uses
    // the last block, with x above 1.
    double k = std::trunc((jd - body.t0) / body.dt);
    if (!(k >= 1)) k = 0;
    if (k > double(body.blocks.size()) - 1) k = double(body.blocks.size()) - 1;
    const double x = 2 * (jd - (body.t0 + k * body.dt)) / body.dt - 1;
    return {&body.blocks[size_t(k)], x, x * body.dt / 2};
}

}  // namespace

int cf96_ephemeris::read(FILE* file, int64_t size) {
    // Cleared first, so every failure path returns with the ephemeris empty and unloaded.
    bodies.clear();
    loaded = false;
    bounded_reader in(file, size);
    char magic[4];
    int32_t count = 0;
    // A large body count cannot allocate unchecked, because every body must consume bytes of the
    // bounded file.
    if (!in.bytes(magic, 4) || std::memcmp(magic, "CF96", 4) != 0 || !in.int32(count) || count < 0) return 0;
    std::vector<CF96_planet> read_bodies;
    for (int32_t i = 0; i < count; ++i)
        if (!read_body(in, read_bodies.emplace_back())) return 0;
    // The bodies are moved in only after all of them have been read.
    bodies = std::move(read_bodies);
    loaded = true;
    return 1;
}

vector3<double> CF96_planet::position(double jd) const {
    const block_time b = locate(*this, jd);
    if (!b.block) return {};
    double value[3] = {};
    for (int c = 0; c < 3; ++c) {
        const std::vector<double>& a = b.block->polynomial[c];
        // Horner's rule from the highest coefficient down.
        for (size_t i = a.size(); i-- > 0;) value[c] = value[c] * b.x + a[i];
    }
    double power = 1;
    // power holds x^k: it starts at 1 and is multiplied by x after each power. The power count
    // comes from coordinate 0, which read makes y and z match.
    for (size_t k = 0; k < b.block->cosines[0].size(); ++k, power *= b.x) {
        for (size_t l = 0; l < frequencies[k].size(); ++l) {
            const double angle = frequencies[k][l] * b.tau;
            const double cs = std::cos(angle), sn = std::sin(angle);
            for (int c = 0; c < 3; ++c)
                value[c] += power * (b.block->cosines[c][k][l] * cs + b.block->sines[c][k][l] * sn);
        }
    }
    // File units of 1e-10 AU become AU.
    return vector3<double>{value[0], value[1], value[2]} * UNIT;
}

vector3<double> CF96_planet::velocity(double jd) const {
    const block_time b = locate(*this, jd);
    if (!b.block) return {};
    const double dx = 2 / dt;  // dx/dJD; dtau/dJD is 1
    double rate[3] = {};
    for (int c = 0; c < 3; ++c) {
        const std::vector<double>& a = b.block->polynomial[c];
        // Horner's rule on i * a[i], stopping at i = 1 because the constant term has no
        // derivative. dx then converts d/dx into d/dJD.
        for (size_t i = a.size(); i-- > 1;) rate[c] = rate[c] * b.x + double(i) * a[i];
        rate[c] *= dx;
    }
    double power = 1, lower_power = 0;  // x^k and x^(k-1)
    for (size_t k = 0; k < b.block->cosines[0].size(); ++k) {
        for (size_t l = 0; l < frequencies[k].size(); ++l) {
            const double f = frequencies[k][l];
            const double cs = std::cos(f * b.tau), sn = std::sin(f * b.tau);
            for (int c = 0; c < 3; ++c) {
                const double C = b.block->cosines[c][k][l], S = b.block->sines[c][k][l];
                // Product rule: x^k times the derivative of the trigonometric part, plus k x^(k-1)
                // dx times the trigonometric part.
                rate[c] += power * f * (S * cs - C * sn) + dx * double(k) * lower_power * (C * cs + S * sn);
            }
        }
        // lower_power lags one power behind. At k = 0 it is 0, and the factor k is 0 as well.
        lower_power = power;
        power *= b.x;
    }
    return vector3<double>{rate[0], rate[1], rate[2]} * UNIT;
}

bool ephemeris_has_body(const cf96_ephemeris& ephemeris, int i) {
    return ephemeris.loaded && i >= 0 && i < int(ephemeris.bodies.size());
}

vector3<double> ephemeris_body_position(const cf96_ephemeris& ephemeris, int i, double jd) {
    // The zero vector when the ephemeris is unloaded or i is out of range.
    return ephemeris_has_body(ephemeris, i) ? ephemeris.bodies[i].position(jd) : vector3<double>{};
}

vector3<double> ephemeris_body_velocity(const cf96_ephemeris& ephemeris, int i, double jd) {
    return ephemeris_has_body(ephemeris, i) ? ephemeris.bodies[i].velocity(jd) : vector3<double>{};
}

void dump_cf96_test(double jd) {
    // Writes into the working directory. Bodies the ephemeris does not hold print as zeros.
    FILE* out = std::fopen("CF96_test.txt", "w");
    if (!out) return;
    for (int i = 0; i < 9; ++i) {
        const vector3<double> p = ephemeris_body_position(cf96, i, jd),
                              v = ephemeris_body_velocity(cf96, i, jd);
        std::fprintf(out, "%d\n%.12f %.12f %.12f\n%.12f %.12f %.12f\n\n", i, p.x, p.y, p.z, v.x, v.y, v.z);
    }
    std::fclose(out);
}
