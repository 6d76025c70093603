/*
 * Turns one shared Mersenne Twister state, Rnd, into uniform draws and then into samples of
 * several distributions. Control runs from a sampler to Uniform_Rnd, then to the tempering step,
 * which rebuilds the state block once its words are used up. Seeding replaces the words but not
 * the Gaussian value kept in Rnd, so repeating a sequence exactly needs the same cache state as
 * well as the same seed. Adding, dropping or reordering a draw shifts the stream for all later
 * samples.
 */
#include "support/random.h"

#include <cmath>
#include <cstring>

#include "platform/clock.h"
#include "support/numerics.h"
#include "support/portable_math.h"

namespace zov::support {

namespace {

constexpr int MT_M = 397;
constexpr uint32_t MT_MATRIX_A = 0x9908b0dfu;
constexpr uint32_t MT_UPPER = 0x80000000u;
constexpr uint32_t MT_LOWER = 0x7fffffffu;

// Regenerates all 624 words (the standard MT19937 recurrence, in three runs so that no
// index needs a modulo).
inline uint32_t MT_Twist(uint32_t upper, uint32_t lower, uint32_t far) {
    const uint32_t y = (upper & MT_UPPER) | (lower & MT_LOWER);
    return far ^ (y >> 1) ^ ((y & 1u) ? MT_MATRIX_A : 0u);
}

void MT_Regenerate(std::array<uint32_t, MT_N>& mt) {
    int i = 0;
    // The update is in place and must run upward: for i below 227 the far word i + 397 is still an
    // old one.
    for (; i < MT_N - MT_M; ++i) mt[i] = MT_Twist(mt[i], mt[i + 1], mt[i + MT_M]);
    // From i = 227 the far index wraps to i - 227, a word already rewritten in this pass, as the
    // recurrence requires.
    for (; i < MT_N - 1; ++i) mt[i] = MT_Twist(mt[i], mt[i + 1], mt[i + MT_M - MT_N]);
    mt[MT_N - 1] = MT_Twist(mt[MT_N - 1], mt[0], mt[MT_M - 1]);
}

uint32_t MT_Next() {
    if (Rnd.pos >= MT_N) {
        MT_Regenerate(Rnd.mt);
        Rnd.pos = 0;
    }
    uint32_t y = Rnd.mt[Rnd.pos++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= (y >> 18);
    return y;
}

}  // namespace

double Uniform_Rnd() {
    // All 32 bits fit a double exactly, so the largest result is 1 - 2^-32 and never rounds up to
    // 1.
    return static_cast<double>(MT_Next()) * (1.0 / 4294967296.0);
}

void Seed_Rnd(uint32_t word0) {
    Rnd.mt = MT_Fill(word0);
    // Marks the block as used up, so the first draw regenerates instead of tempering the raw fill.
    Rnd.pos = MT_N;
}

uint32_t Seed_Rnd_From_Clock() {
    uint32_t seed = Rnd.cycle_seed;
    if (!Rnd.fixed_cycle_seed) {
        const double t = platform::Clock_Seconds();
        uint64_t bits = 0;
        std::memcpy(&bits, &t, sizeof bits);
        seed = static_cast<uint32_t>(bits >> 32) ^ static_cast<uint32_t>(bits);
    }
    Seed_Rnd(seed);
    return seed;
}

void Fix_Cycle_Seed(uint32_t word0) {
    Rnd.fixed_cycle_seed = true;
    Rnd.cycle_seed = word0;
}

void Clear_Gauss_Cache() {
    Rnd.gauss_cached = false;
    Rnd.gauss_value = 0.0f;
}

float Gauss_Rnd(float mean, float sigma) {
    float taken;
    if (Rnd.gauss_cached) {
        taken = Rnd.gauss_value;
        Rnd.gauss_cached = false;
    } else {
        float u1, u2, s;
        do {
            u1 = static_cast<float>(2.0 * Uniform_Rnd() - 1.0);
            u2 = static_cast<float>(2.0 * Uniform_Rnd() - 1.0);
            // Rejecting s = 0 avoids log(0) and a division by zero; s >= 1 lies outside the unit
            // disc. With u1 = 0.3 and u2 = 0.4, s = 0.25 and f is about 3.33, giving 1.33 to keep
            // and 1.00 to return.
            s = u2 * u2 + u1 * u1;
        } while (s == 0.0f || s >= 1.0f);
        const float ln_s = std::log(s);  // single precision
        const float f =
            static_cast<float>(std::sqrt(-2.0 * static_cast<double>(ln_s) / static_cast<double>(s)));
        Rnd.gauss_value = f * u1;
        Rnd.gauss_cached = true;
        taken = f * u2;
    }
    // The cache holds a unit normal, so a kept value takes the mean and sigma of the call that
    // uses it.
    return taken * sigma + mean;
}

float Spin_Rnd(float x) {
    const float a = static_cast<float>(static_cast<double>(x) / 1.4142135623730951);
    const float c = std::fabs(Gauss_Rnd(0.0f, a)) + std::fabs(Gauss_Rnd(0.0f, a));
    // A width of 0 gives no spin: the correction term would be 0 * (1 - exp(0/0)).
    if (x == 0.0f) return c;
    return c + (a / 4.0f) * (1.0f - std::exp(-c / x));
}

float Gauss_Flat_Rnd(float m, float sl, float sr, float w, float k) {
    const float g = Gauss_Rnd(m, Max_S(sl, sr));
    float u = static_cast<float>(static_cast<double>(w) * (Uniform_Rnd() - 0.5));
    if (u < 0.0f) {
        const double r = Uniform_Rnd();
        // Moves a negative offset to the right with probability k|u/w|: u = -w/4 and k = 1 give
        // 0.25.
        if (r < static_cast<double>(std::fabs((u / w) * k))) u = -u;
    }
    float x = g + u;
    // g was drawn with the larger width, so the narrower side has too many values. The ratio of
    // the two Gaussians thins them, and a refused x is mirrored about the box edge: m = 10, w = 4,
    // x = 7 becomes 9.
    if (sl < sr && x < m - w / 2.0f) {
        const double dd = static_cast<double>(x) - m + w / 2.0f;
        const double d = dd * dd;
        const double sl2 = static_cast<double>(sl) * sl;
        const double sr2 = static_cast<double>(sr) * sr;
        const double r = Uniform_Rnd();
        if (r > Exp_D(-d / (2.0 * sl2)) / Exp_D(-d / (2.0 * sr2))) x = 2.0f * m - w - x;
    } else if (sr <= sl && x > m + w / 2.0f) {
        const double dd = static_cast<double>(x) - m - w / 2.0f;
        const double d = dd * dd;
        const double sl2 = static_cast<double>(sl) * sl;
        const double sr2 = static_cast<double>(sr) * sr;
        const double r = Uniform_Rnd();
        if (r > Exp_D(-d / (2.0 * sr2)) / Exp_D(-d / (2.0 * sl2))) x = 2.0f * m + w - x;
    }
    return x;
}

float Power_Rnd_Sqrt(int64_t n, float lo, float hi) {
    // An empty interval has no density to sample: its lower end.
    if (lo == hi || !std::isfinite(lo) || !std::isfinite(hi)) return lo;
    const double inv_n = 1.0 / static_cast<double>(n);
    for (;;) {
        const float x = static_cast<float>(lo + (hi - lo) * Pow_D(Uniform_Rnd(), inv_n));
        const double r = Uniform_Rnd();
        // The power draw favours hi for n > 1; this acceptance falls to 0 there. For n = 2 a
        // uniform of 0.25 gives the midpoint, kept with probability 0.71.
        if (std::sqrt(std::fabs((x - hi) / (lo - hi))) >= r) return x;
    }
}

float Exp_Rnd(float mean) {
    float r;
    do {
        r = static_cast<float>(Uniform_Rnd());
    } while (!(r > 1e-10 && r < 0.99999));
    return -mean * std::log(r);
}

float Gamma2_Rnd(float T) {
    const double r1 = Uniform_Rnd();
    const double r2 = Uniform_Rnd();
    return static_cast<float>(-static_cast<double>(T) * (Log_D(r1) + Log_D(r2)));
}

float Evap_Energy_Rnd(float T, float A) {
    const double r = Uniform_Rnd();
    const double r1 = Uniform_Rnd();
    const double r2 = Uniform_Rnd();
    // All three uniforms are drawn before the choice, so both shapes advance the stream equally. A
    // = 100 takes this branch with probability 0.33, A below 10.89 always.
    if (r < 3.3 / std::sqrt(static_cast<double>(A)))
        return static_cast<float>(2.0 * T * std::sqrt(Log_D(r1) * Log_D(r2)));
    return static_cast<float>(-static_cast<double>(T) * (Log_D(r1) + Log_D(r2)));
}

}  // namespace zov::support
