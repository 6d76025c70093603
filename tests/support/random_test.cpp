#include "support/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

#include "support/numerics.h"

namespace {

using namespace zov::support;

// The uniform draws that follow Seed_Rnd(seed); the generator is left re-seeded so that a
// sampler called next sees exactly these draws.
std::vector<double> Draws_After_Seed(uint32_t seed, int n) {
    Seed_Rnd(seed);
    std::vector<double> u(n);
    for (double& v : u) v = Uniform_Rnd();
    Seed_Rnd(seed);
    return u;
}

// Index of the first uniform draw after the pair that the polar method accepts.
int Gauss_Pair_End(const std::vector<double>& u) {
    for (size_t j = 0; j + 1 < u.size(); j += 2) {
        const float u1 = static_cast<float>(2.0 * u[j] - 1.0);
        const float u2 = static_cast<float>(2.0 * u[j + 1] - 1.0);
        const float s = u2 * u2 + u1 * u1;
        if (s != 0.0f && s < 1.0f) return static_cast<int>(j + 2);
    }
    return -1;
}

class Random : public ::testing::Test {
  protected:
    void SetUp() override { Clear_Gauss_Cache(); }
    void TearDown() override { Clear_Gauss_Cache(); }
};

// Mean of n calls of f and its standard error from the sample variance.
template <class F>
void Expect_Mean(F f, int n, double mean, double sigma, const char* what) {
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += f();
    const double tol = 5.0 * sigma / std::sqrt(static_cast<double>(n));  // 5 sigma
    EXPECT_NEAR(sum / n, mean, tol) << what;
}

// ---------------------------------------------------------------- uniform generator

TEST_F(Random, Uniform_First_Values_From_Word_0_Equal_1) {
    Seed_Rnd(1);
    EXPECT_EQ(Uniform_Rnd(), 0.4741081390529871);
    EXPECT_EQ(Uniform_Rnd(), 0.5322495927102864);
    EXPECT_EQ(Uniform_Rnd(), 0.6408230788074434);
}

TEST_F(Random, Uniform_Is_Standard_Recurrence_On_The_Own_State_Fill) {
    // The standard engine loaded with the same 624 words must give the same outputs,
    // across several regenerations of the state.
    for (uint32_t seed : {1u, 0u, 0xdeadbeefu}) {
        std::stringstream state;
        for (uint32_t w : MT_Fill(seed)) state << w << ' ';
        std::mt19937 reference;
        state >> reference;
        Seed_Rnd(seed);
        for (int i = 0; i < 2000; ++i) {
            const double u = Uniform_Rnd();
            ASSERT_EQ(u, reference() * (1.0 / 4294967296.0)) << "seed " << seed << " draw " << i;
            ASSERT_GE(u, 0.0);
            ASSERT_LT(u, 1.0);
        }
    }
}

TEST_F(Random, Reseeding_Restarts_The_Sequence_And_Clock_Seed_Is_Used) {
    const std::vector<double> u = Draws_After_Seed(12345, 5);
    for (double v : u) EXPECT_EQ(Uniform_Rnd(), v);
    const uint32_t seed = Seed_Rnd_From_Clock();
    const double first = Uniform_Rnd();
    Seed_Rnd(seed);
    EXPECT_EQ(Uniform_Rnd(), first);
}

// A fixed cycle seed replaces the clock at every later cycle head.
TEST_F(Random, Fixed_Cycle_Seed_Replaces_The_Clock) {
    const std::vector<double> u = Draws_After_Seed(4711, 3);
    Fix_Cycle_Seed(4711);
    for (int cycle = 0; cycle < 2; ++cycle) {
        EXPECT_EQ(Seed_Rnd_From_Clock(), 4711u);
        for (double v : u) EXPECT_EQ(Uniform_Rnd(), v);
    }
    Rnd = Random_State{};
}

// ---------------------------------------------------------------- Gauss_Rnd

TEST_F(Random, Gauss_Polar_Pair_Second_Value_Is_Kept) {
    const std::vector<double> u = Draws_After_Seed(1, 3);
    const float u1 = static_cast<float>(2.0 * u[0] - 1.0);
    const float u2 = static_cast<float>(2.0 * u[1] - 1.0);
    const float s = u2 * u2 + u1 * u1;
    ASSERT_LT(s, 1.0f);  // seed 1 accepts the first pair
    const float f = static_cast<float>(std::sqrt(-2.0 * std::log(s) / s));
    EXPECT_EQ(Gauss_Rnd(2.0f, 3.0f), f * u2 * 3.0f + 2.0f);
    // The kept value f u1 comes back scaled by the second call's own mean and sigma,
    // and no uniform is drawn for it.
    EXPECT_EQ(Gauss_Rnd(-1.0f, 0.5f), f * u1 * 0.5f - 1.0f);
    EXPECT_EQ(Uniform_Rnd(), u[2]);
}

TEST_F(Random, Gauss_Rejected_Pairs_Are_Drawn_Again) {
    // Find a seed whose first pair lies outside the unit circle.
    for (uint32_t seed = 1; seed < 1000; ++seed) {
        const std::vector<double> u = Draws_After_Seed(seed, 5);
        const float a1 = static_cast<float>(2.0 * u[0] - 1.0);
        const float a2 = static_cast<float>(2.0 * u[1] - 1.0);
        const float b1 = static_cast<float>(2.0 * u[2] - 1.0);
        const float b2 = static_cast<float>(2.0 * u[3] - 1.0);
        const float sb = b2 * b2 + b1 * b1;
        if (a2 * a2 + a1 * a1 < 1.0f || sb >= 1.0f) continue;
        const float f = static_cast<float>(std::sqrt(-2.0 * std::log(sb) / sb));
        EXPECT_EQ(Gauss_Rnd(0.0f, 1.0f), f * b2);
        EXPECT_EQ(Uniform_Rnd(), u[4]);
        return;
    }
    FAIL() << "no seed with a rejected first pair";
}

TEST_F(Random, Gauss_Zero_Sigma_And_Cache_Survives_Reseeding) {
    Seed_Rnd(7);
    EXPECT_EQ(Gauss_Rnd(4.5f, 0.0f), 4.5f);
    EXPECT_EQ(Gauss_Rnd(5.0f, 0.0f), 5.0f);  // the kept value, scaled by sigma 0

    const std::vector<double> u = Draws_After_Seed(7, 1);
    const float first = Gauss_Rnd(0.0f, 1.0f);  // draws a pair, keeps its other value
    Seed_Rnd(7);
    const float kept = Gauss_Rnd(0.0f, 1.0f);  // reseeding does not empty the cache ...
    EXPECT_EQ(Uniform_Rnd(), u[0]);            // ... and the kept value costs no draw
    Clear_Gauss_Cache();
    Seed_Rnd(7);
    EXPECT_EQ(Gauss_Rnd(0.0f, 1.0f), first);
    EXPECT_EQ(Gauss_Rnd(0.0f, 1.0f), kept);
}

TEST_F(Random, Gauss_Statistics) {
    Seed_Rnd(2024);
    const int n = 200000;
    double sum = 0, sum2 = 0;
    for (int i = 0; i < n; ++i) {
        const double g = Gauss_Rnd(3.0f, 2.0f);
        sum += g;
        sum2 += (g - 3.0) * (g - 3.0);
    }
    EXPECT_NEAR(sum / n, 3.0, 5 * 2.0 / std::sqrt(n));
    // Variance 4 with the standard error sqrt(2) * 4 / sqrt(n) of a normal sample variance.
    EXPECT_NEAR(sum2 / n, 4.0, 5 * std::sqrt(2.0) * 4.0 / std::sqrt(n));
}

// ---------------------------------------------------------------- Spin_Rnd

TEST_F(Random, Spin_From_Two_Gauss_Magnitudes) {
    const float x = 6.0f;
    const float a = static_cast<float>(x / 1.4142135623730951);
    Seed_Rnd(11);
    const float c = std::fabs(Gauss_Rnd(0.0f, a)) + std::fabs(Gauss_Rnd(0.0f, a));
    const double next = Uniform_Rnd();
    Clear_Gauss_Cache();
    Seed_Rnd(11);
    EXPECT_EQ(Spin_Rnd(x), c + (a / 4.0f) * (1.0f - std::exp(-c / x)));
    EXPECT_EQ(Uniform_Rnd(), next);
}

TEST_F(Random, Spin_Zero_Width_Is_Zero_And_Result_Is_Bounded) {
    Seed_Rnd(3);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Spin_Rnd(0.0f), 0.0f);
    const float x = 4.0f;
    const float a = static_cast<float>(x / 1.4142135623730951);
    double sum = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const float r = Spin_Rnd(x);
        ASSERT_GE(r, 0.0f);
        sum += r;
    }
    // The sum of the two magnitudes has the mean 2x/sqrt(pi); the correction adds 0..a/4.
    const double c_mean = 2.0 * x / std::sqrt(M_PI);
    const double tol = 5.0 * x / std::sqrt(static_cast<double>(n));  // sd(c) < x
    EXPECT_GT(sum / n, c_mean - tol);
    EXPECT_LT(sum / n, c_mean + a / 4.0 + tol);
}

// ---------------------------------------------------------------- Gauss_Flat_Rnd

TEST_F(Random, Gauss_Flat_Draw_Order_In_Each_Branch) {
    // For each branch, a seed whose draws take it; the result and the number of uniform
    // draws consumed must match the rules: Gauss pair, box offset, mirror draw only for a
    // negative offset, tail draw only in the wider-drawn tail.
    struct Case {
        float m, sl, sr, w, k;
    };
    const Case cases[] = {{100, 3, 5, 4, 0.8f}, {100, 5, 3, 4, -0.8f}, {100, 4, 4, 0, 0}};
    for (const Case& c : cases) {
        int seen_mirror = 0, seen_tail = 0;
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            const std::vector<double> u = Draws_After_Seed(seed, 12);
            Clear_Gauss_Cache();
            const float g = Gauss_Rnd(c.m, Max_S(c.sl, c.sr));
            int j = Gauss_Pair_End(u);
            ASSERT_GE(j, 2);
            float off = static_cast<float>(c.w * (u[j++] - 0.5));
            if (off < 0.0f) {
                ++seen_mirror;
                if (u[j++] < std::fabs((off / c.w) * c.k)) off = -off;
            }
            float want = g + off;
            if (c.sl < c.sr && want < c.m - c.w / 2.0f) {
                ++seen_tail;
                const double d = (double(want) - c.m + c.w / 2.0f) * (double(want) - c.m + c.w / 2.0f);
                const double ratio = std::exp(-d / (2.0 * c.sl * c.sl)) / std::exp(-d / (2.0 * c.sr * c.sr));
                if (u[j++] > ratio) want = 2.0f * c.m - c.w - want;
            } else if (c.sr <= c.sl && want > c.m + c.w / 2.0f) {
                ++seen_tail;
                const double d = (double(want) - c.m - c.w / 2.0f) * (double(want) - c.m - c.w / 2.0f);
                const double ratio = std::exp(-d / (2.0 * c.sr * c.sr)) / std::exp(-d / (2.0 * c.sl * c.sl));
                if (u[j++] > ratio) want = 2.0f * c.m + c.w - want;
            }
            Clear_Gauss_Cache();
            Seed_Rnd(seed);
            ASSERT_EQ(Gauss_Flat_Rnd(c.m, c.sl, c.sr, c.w, c.k), want) << "seed " << seed;
            ASSERT_EQ(Uniform_Rnd(), u[j]) << "seed " << seed;
        }
        EXPECT_GT(seen_tail, 0);
        if (c.w > 0) {
            EXPECT_GT(seen_mirror, 0);
        }
    }
}

TEST_F(Random, Gauss_Flat_Shapes) {
    const int n = 200000;
    // No box and equal widths: an ordinary Gaussian.
    Seed_Rnd(5);
    Expect_Mean([] { return double(Gauss_Flat_Rnd(10, 2, 2, 0, 0)); }, n, 10.0, 2.0, "gauss mean");
    // Tiny widths, no skew: uniform over the box m -+ w/2 (mean m, sd w/sqrt 12).
    Seed_Rnd(6);
    double lo = 1e9, hi = -1e9;
    Expect_Mean(
        [&] {
            const double v = Gauss_Flat_Rnd(50, 1e-6f, 1e-6f, 6, 0);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            return v;
        },
        n, 50.0, 6.0 / std::sqrt(12.0), "box mean");
    EXPECT_GT(lo, 47.0 - 1e-3);
    EXPECT_LT(hi, 53.0 + 1e-3);
    // Skew 1 mirrors a negative offset u with probability |u|/w: 3/8 stay on the left.
    Seed_Rnd(8);
    Expect_Mean([] { return Gauss_Flat_Rnd(0, 1e-6f, 1e-6f, 2, 1) < 0 ? 1.0 : 0.0; }, n, 0.375,
                std::sqrt(0.375 * 0.625), "mirrored fraction");
    // Left tail narrower (sl = 1, sr = 2, no box): the left side keeps the mass of a
    // width-1 half Gaussian relative to width 2, i.e. 1/4 of all values, with E[x^2] = 1.
    Seed_Rnd(9);
    Expect_Mean([] { return Gauss_Flat_Rnd(0, 1, 2, 0, 0) < 0 ? 1.0 : 0.0; }, n, 0.25, std::sqrt(0.25 * 0.75),
                "left fraction");
    Seed_Rnd(10);
    double sum2 = 0;
    int left = 0;
    for (int i = 0; i < n; ++i) {
        const double v = Gauss_Flat_Rnd(0, 1, 2, 0, 0);
        if (v < 0) {
            sum2 += v * v;
            ++left;
        }
    }
    EXPECT_NEAR(sum2 / left, 1.0, 5.0 * std::sqrt(2.0) / std::sqrt(double(left)));
}

// ---------------------------------------------------------------- Power_Rnd_Sqrt

TEST_F(Random, Power_Sqrt_Trials_And_Empty_Interval) {
    // Replay the trials from the recorded draws: proposal, then acceptance draw.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        const std::vector<double> u = Draws_After_Seed(seed, 200);
        const int64_t n = 3;
        const float lo = 12.0f, hi = 0.0f;
        size_t j = 0;
        float want;
        for (;;) {
            want = static_cast<float>(lo + (hi - lo) * std::pow(u[j++], 1.0 / n));
            if (std::sqrt(std::fabs((want - hi) / (lo - hi))) >= u[j++]) break;
        }
        EXPECT_EQ(Power_Rnd_Sqrt(n, lo, hi), want);
        EXPECT_EQ(Uniform_Rnd(), u[j]);
    }
    // An empty interval returns its lower end at once and draws nothing.
    const std::vector<double> u = Draws_After_Seed(1, 1);
    EXPECT_EQ(Power_Rnd_Sqrt(2, 5.0f, 5.0f), 5.0f);
    EXPECT_EQ(Power_Rnd_Sqrt(2, 0.0f, 0.0f), 0.0f);
    EXPECT_TRUE(std::isnan(Power_Rnd_Sqrt(2, std::nanf(""), 1.0f)));
    EXPECT_EQ(Power_Rnd_Sqrt(2, 3.0f, INFINITY), 3.0f);
    EXPECT_EQ(Uniform_Rnd(), u[0]);
}

TEST_F(Random, Power_Sqrt_Mean) {
    // lo = 10, hi = 0, n = 2: v = (x - lo)/(hi - lo) has density ~ 2v sqrt(1 - v), mean 4/7.
    Seed_Rnd(77);
    Expect_Mean([] { return double(Power_Rnd_Sqrt(2, 10.0f, 0.0f)); }, 200000, 10.0 - 40.0 / 7.0, 10.0 * 0.25,
                "power mean");
}

// ---------------------------------------------------------------- Exp_Rnd, Gamma2_Rnd

TEST_F(Random, Exp_Value_And_Rejection_Of_Draws_Near_One) {
    const std::vector<double> u = Draws_After_Seed(1, 2);
    EXPECT_EQ(Exp_Rnd(2.5f), -2.5f * std::log(static_cast<float>(u[0])));
    EXPECT_EQ(Uniform_Rnd(), u[1]);
    // Find a draw of 0.99999 or more in the stream and start Exp_Rnd right on it.
    Seed_Rnd(1);
    long index = -1;
    for (long i = 0; i < 5000000 && index < 0; ++i)
        if (static_cast<float>(Uniform_Rnd()) >= 0.99999) index = i;
    ASSERT_GE(index, 0);
    Seed_Rnd(1);
    for (long i = 0; i < index; ++i) Uniform_Rnd();
    Uniform_Rnd();
    const double after = Uniform_Rnd();
    Seed_Rnd(1);
    for (long i = 0; i < index; ++i) Uniform_Rnd();
    EXPECT_EQ(Exp_Rnd(1.0f), -std::log(static_cast<float>(after)));
}

TEST_F(Random, Exp_And_Gamma2_Statistics) {
    Seed_Rnd(31);
    const int n = 200000;
    double lo = 1e9, hi = 0;
    Expect_Mean(
        [&] {
            const double v = Exp_Rnd(1.5f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            return v;
        },
        n, 1.5, 1.5, "exp mean");
    EXPECT_GT(lo, 0.0);
    EXPECT_TRUE(std::isfinite(hi));
    Seed_Rnd(32);
    Expect_Mean([] { return double(Gamma2_Rnd(0.7f)); }, n, 1.4, 0.7 * std::sqrt(2.0), "gamma2 mean");
}

TEST_F(Random, Gamma2_Value) {
    const std::vector<double> u = Draws_After_Seed(4, 3);
    EXPECT_EQ(Gamma2_Rnd(0.8f), static_cast<float>(-0.8 * (std::log(u[0]) + std::log(u[1]))));
    EXPECT_EQ(Uniform_Rnd(), u[2]);
}

// ---------------------------------------------------------------- Evap_Energy_Rnd

TEST_F(Random, Evap_Shape_Choice_And_Values) {
    int product = 0, gamma = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const std::vector<double> u = Draws_After_Seed(seed, 4);
        const float T = 0.9f, A = 236.0f;
        float want;
        if (u[0] < 3.3 / std::sqrt(236.0)) {
            ++product;
            want = static_cast<float>(2.0 * T * std::sqrt(std::log(u[1]) * std::log(u[2])));
        } else {
            ++gamma;
            want = static_cast<float>(-double(T) * (std::log(u[1]) + std::log(u[2])));
        }
        EXPECT_EQ(Evap_Energy_Rnd(T, A), want) << seed;
        EXPECT_EQ(Uniform_Rnd(), u[3]) << seed;
    }
    EXPECT_GT(product, 0);
    EXPECT_GT(gamma, 0);
    // Below A = 10.89 the product shape is always taken.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const std::vector<double> u = Draws_After_Seed(seed, 3);
        EXPECT_EQ(Evap_Energy_Rnd(1.0f, 10.0f),
                  static_cast<float>(2.0 * std::sqrt(std::log(u[1]) * std::log(u[2]))));
    }
}

TEST_F(Random, Evap_Mean) {
    // Product shape mean T pi/2 with probability 3.3/sqrt(A), gamma shape mean 2T otherwise.
    const double p = 3.3 / std::sqrt(236.0);
    const double T = 1.2;
    Seed_Rnd(41);
    Expect_Mean([] { return double(Evap_Energy_Rnd(1.2f, 236.0f)); }, 200000,
                T * (p * M_PI / 2.0 + (1.0 - p) * 2.0), 1.5 * T, "evap mean");
}

}  // namespace
