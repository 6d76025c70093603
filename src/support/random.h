// The program's single random stream and the samplers built on it.
//
// One MT19937 generator with its own state fill serves the whole program; every draw is
// the next tempered 32-bit output times 2^-32. The samplers document which uniform draws
// they consume and under which condition: the draw order is part of the results.
#pragma once
#include <array>
#include <cstdint>

namespace zov::support {

inline constexpr int MT_N = 624;

// State fill: word 0 is the seed, word i is word i-1 times 1664525 plus 1013904223 mod 2^32.
constexpr std::array<uint32_t, MT_N> MT_Fill(uint32_t word0) {
    std::array<uint32_t, MT_N> mt{};
    mt[0] = word0;
    for (int i = 1; i < MT_N; ++i) mt[i] = mt[i - 1] * 1664525u + 1013904223u;
    return mt;
}

// ---- state of the random stream (program lifetime) ----
struct Random_State {
    std::array<uint32_t, MT_N> mt = MT_Fill(1);  // generator words (unseeded: as seed 1)
    int pos = MT_N;                              // next word to temper; MT_N = regenerate first
    bool gauss_cached = false;                   // Gauss_Rnd keeps its second value here ...
    float gauss_value = 0.0f;                    // ... (single); never cleared by reseeding
    bool fixed_cycle_seed = false;               // tests: the cycle head seeds with ...
    uint32_t cycle_seed = 0;                     // ... this word instead of the clock
};
inline Random_State Rnd;

// Next uniform draw in [0, 1) (double): 0 is possible, 1 is not.
double Uniform_Rnd();
// Seeds the generator with state word 0 = word0 (the Gaussian cache stays as it is).
void Seed_Rnd(uint32_t word0);
// Seeds from the clock: XOR of the upper and lower 32 bits of the seconds since the epoch
// (double bit pattern); with a fixed cycle seed set, that word instead. Returns the seed word
// used.
uint32_t Seed_Rnd_From_Clock();
// Tests only (the program never calls it): every later seeding at a cycle head uses `word0`
// instead of the clock, so that whole calculations can be repeated exactly.
void Fix_Cycle_Seed(uint32_t word0);
// Empties the Gaussian cache (tests; the program never clears it).
void Clear_Gauss_Cache();

// Normal number of mean and sigma, polar method. From an empty cache it draws pairs of
// uniforms until accepted (at least two draws) and keeps the second value; with a value
// kept it draws nothing.
float Gauss_Rnd(float mean, float sigma);
// Non-negative angular momentum of width x: two Gauss_Rnd calls. Spin_Rnd(0) = 0.
float Spin_Rnd(float x);
// Gaussian folded with a box of width w around m, left/right tail widths sl/sr, skew k.
// Draws: one Gauss_Rnd, one uniform; a further uniform when the offset is negative; a
// further uniform when the value lies in the wider-drawn tail.
float Gauss_Flat_Rnd(float m, float sl, float sr, float w, float k);
// Number between lo and hi from a power law of order n with a square-root acceptance:
// two uniforms per trial. An empty interval (lo = hi, or a bound not finite) returns lo
// without drawing.
float Power_Rnd_Sqrt(int64_t n, float lo, float hi);
// Exponential number of the given mean; draws until 1e-10 < r < 0.99999.
float Exp_Rnd(float mean);
// Sum of two exponential numbers of mean T: two uniforms.
float Gamma2_Rnd(float T);
// Kinetic energy of a particle evaporated at temperature T from mass number A: three
// uniforms (one chooses the shape).
float Evap_Energy_Rnd(float T, float A);

}  // namespace zov::support
