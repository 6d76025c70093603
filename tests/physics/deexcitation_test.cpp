#include "physics/deexcitation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "accum/accumulators.h"
#include "params/parameters.h"
#include "params/tables.h"
#include "physics/level_density.h"
#include "physics/masses.h"
#include "platform/console.h"
#include "support/random.h"

namespace {

using namespace zov::physics;
using zov::support::Bounded_array;
using zov::support::Seed_Rnd;
using zov::support::Uniform_Rnd;

class Deexcitation : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { zov::params::Load_Mass_Tables(); }
    void SetUp() override {
        zov::params::Par = zov::params::Model_Parameters{};
        zov::accum::Acc = zov::accum::Accumulators{};
        Event_Gammas = Gamma_Event_Counters{};
    }
    void TearDown() override { zov::platform::Console_Use_Real(); }
};

Bounded_array<float> List(int64_t hi, float fill = 0.0f) {
    Bounded_array<float> list;
    list.Redim({0, hi});
    list.Fill(fill);
    return list;
}

// Neutron separation energy of (Z, A) for the spin factors of an evaporation that started at
// mass number A0 with spin J: the macroscopic difference blended with the pairing-free and the
// ground-state differences.
float Separation(float Z, float A, float A0, float J) {
    const float Jc = 12.0f * std::sqrt(A0 / 100.0f);
    const float c = J < Jc ? 0.65f * std::sqrt(1.0f - J / Jc) : 0.0f;
    const float d = J < 30.0f ? 0.9f - J / 30.0f : 0.0f;
    const int64_t Zi = std::lround(Z);
    const float S_gs = Mass_GS(Zi, std::lround(A - 1)) - Mass_GS(Zi, std::lround(A));
    const float S_u = U_Mass(Z, A - 1) - U_Mass(Z, A);
    const float S_mac = Mass_Mac(Z, A - 1, 0) - Mass_Mac(Z, A, 0);
    return S_mac * (1 - d) + d * (S_u * (1 - c) + S_gs * c);
}

// ---------------------------------------------------------------- GDR and Coulomb acceleration

// Expected values computed by hand from the formulas (single precision step by step).
TEST_F(Deexcitation, GDR_Energy_Width_And_Axis_Factor) {
    EXPECT_FLOAT_EQ(E_GDR(92, 236), 12.969425201416016f);
    EXPECT_FLOAT_EQ(Width_GDR(E_GDR(92, 236)), 3.0166590213775635f);
    for (float k : {1.0f, 2.0f, 3.0f}) EXPECT_EQ(GDR_Axis_Factor(0, 0, k), 1.0f);
    EXPECT_FLOAT_EQ(GDR_Axis_Factor(0.2f, 23.4f, 1), 0.8886995911598206f);
    // beta = 0 with gamma not 0 takes the formula: exp(0) gives 1 as well.
    EXPECT_EQ(GDR_Axis_Factor(0, 47.4f, 2), 1.0f);
}

TEST_F(Deexcitation, Coulomb_Acceleration) {
    // sqrt(TKE / mu) A2 / (A1 + A2) for 96 + 140 and TKE = 170.
    const float full = 1.024936318397522f;
    for (float t : {0.0f, 5.0f, 1000.0f})
        EXPECT_FLOAT_EQ(V_Coul_Acc(96, 38, 140, 54, 170, 171, t), full) << t;
    // Scission kinetic energy equal to TKE: the pair starts infinitely far apart, at full speed.
    EXPECT_FLOAT_EQ(V_Coul_Acc(96, 38, 140, 54, 170, 170, 5), full);
    // At rest at scission, then accelerating towards the full speed.
    EXPECT_EQ(V_Coul_Acc(96, 38, 140, 54, 170, 10, 0), 0.0f);
    EXPECT_EQ(V_Coul_Acc(96, 38, 140, 54, 170, 10, -1), 0.0f);
    float previous = 0.0f;
    for (float t : {0.005f, 0.5f, 2.0f, 20.0f, 99.5f, 150.0f}) {
        const float v = V_Coul_Acc(96, 38, 140, 54, 170, 10, t);
        EXPECT_GT(v, previous) << t;
        EXPECT_LT(v, full) << t;
        previous = v;
    }
    EXPECT_GT(previous, 0.97f * full);
    // Beyond t = 100 the speed of the last step is kept.
    EXPECT_EQ(V_Coul_Acc(96, 38, 140, 54, 170, 10, 150), V_Coul_Acc(96, 38, 140, 54, 170, 10, 1e6f));
    // A negative TKE (an event repaired to a negative balance) gives speed 0 at every time.
    for (float t : {0.0f, 0.5f, 50.0f, 150.0f})
        EXPECT_EQ(V_Coul_Acc(96, 38, 140, 54, -3.5f, 4.0f, t), 0.0f) << t;
}

// One march for a series of times gives what V_Coul_Acc gives for each, bit for bit: rising
// times continue it, a lower time starts it again; scission energy above TKE gives the full
// speed at once.
TEST_F(Deexcitation, Coulomb_March_Answers_Like_The_Single_Calls) {
    struct Case {
        float TKE, Ekin_sci;
    } cases[] = {{170, 10}, {170, 0}, {170, 171}, {-3.5f, 4.0f}};
    const float times[] = {0.0f,  0.005f, 0.01f, 0.5f,   1.0f,   1.05f, 1.1f, 9.95f, 10.0f,
                           10.5f, 11.0f,  55.5f, 100.0f, 150.0f, 2.0f,  0.3f, 120.0f};
    for (const Case& c : cases) {
        Coulomb_March march;
        march.Start(96, 38, 140, 54, c.TKE, c.Ekin_sci);
        for (float t : times) {
            EXPECT_EQ(march.Speed(t), V_Coul_Acc(96, 38, 140, 54, c.TKE, c.Ekin_sci, t)) << c.TKE << " " << t;
        }
    }
}

// ---------------------------------------------------------------- gamma energies

TEST_F(Deexcitation, Gamma_Below_The_First_Bin_Is_Uniform) {
    // E < 0.1 fills no bin: the maximum is 0 and the first try is accepted, x = 10 E r1.
    Seed_Rnd(4711);
    const double r1 = Uniform_Rnd();
    Uniform_Rnd();
    const double r3 = Uniform_Rnd();
    for (auto sample : {&Egamma_Sample, &Egamma_Sample_Defo}) {
        Seed_Rnd(4711);
        const float E = 0.05f;
        EXPECT_EQ(sample(92, 236, E), float(double(10.0f * E) * r1) / 10.0f);
        EXPECT_EQ(Uniform_Rnd(), r3);  // two draws consumed
    }
}

// Where the 0.1-MeV grid stops advancing in single precision (2^21 MeV) no gamma energy can
// be drawn: the result is 0, at once and without a draw (the grid loop used to run forever).
TEST_F(Deexcitation, Gamma_Of_An_Energy_Beyond_The_Grid_Is_Zero) {
    for (auto sample : {&Egamma_Sample, &Egamma_Sample_Defo}) {
        for (float E : {2097152.0f, 3e6f, 1e30f, std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
            Seed_Rnd(4711);
            const double first = Uniform_Rnd();
            Seed_Rnd(4711);
            EXPECT_EQ(sample(92, 236, E), 0.0f) << E;
            EXPECT_EQ(Uniform_Rnd(), first) << E;
        }
    }
}

// Mean gamma energy of the binned strength S (bins of 0.1 MeV centred on i/10, the first
// and the last cut at 0 and E), for comparison with samples.
double Mean_Of_Bins(const std::vector<double>& S, double E) {
    double weight = 0, moment = 0;
    for (size_t i = 0; i < S.size(); ++i) {
        const double lo = std::fmax(0.0, (double(i) - 0.5) / 10), hi = std::fmin(E, (double(i) + 0.5) / 10);
        if (hi <= lo) continue;
        weight += S[i] * (hi - lo);
        moment += S[i] * (hi * hi - lo * lo) / 2;
    }
    return moment / weight;
}

void Expect_Sample_Mean(float (*sample)(float, float, float), float Z, float A, float E, double expected) {
    Seed_Rnd(20261221);
    const int n = 100000;
    double sum = 0, sum2 = 0;
    for (int i = 0; i < n; ++i) {
        const double x = sample(Z, A, E);
        ASSERT_GE(x, 0.0);
        ASSERT_LE(x, E);
        sum += x;
        sum2 += x * x;
    }
    const double mean = sum / n, sigma = std::sqrt(sum2 / n - mean * mean);
    EXPECT_NEAR(mean, expected, 5 * sigma / std::sqrt(double(n)));  // 5 sigma of the mean
}

TEST_F(Deexcitation, Spherical_GDR_Gamma_Follows_Its_Strength) {
    const float Z = 92, A = 236, E = 8.0f;
    const double E0 = E_GDR(Z, A), G = Width_GDR(float(E0));
    const double T = T_Nucleus(1, 1, Z, A, E, 1.0f, 2.0f, 7.0f);
    std::vector<double> S(81, 0.0);
    for (int i = 1; i <= 80; ++i) {
        const double Eg = i / 10.0;
        S[i] = Eg * G * (Eg * Eg * Eg / (T * T)) * std::exp(-Eg / T) /
               (E0 * E0 * G * G + std::pow(Eg * Eg - E0 * E0, 2));
    }
    Expect_Sample_Mean(&Egamma_Sample, Z, A, E, Mean_Of_Bins(S, E));
}

TEST_F(Deexcitation, Deformed_GDR_Gamma_Follows_Its_Three_Components) {
    const float Z = 60, A = 152, E = 7.0f;  // a well-deformed ground state
    const double beta = zov::params::Tables.Beta_gs(92, 60);
    ASSERT_GT(beta, 0.1);
    const double gamma = 47.4 - 120 * beta;
    const double T = T_Nucleus(1, 1, Z, A, E, 1.0f, 2.0f, 7.0f);
    std::vector<double> S(71, 0.0);
    for (int k = 1; k <= 3; ++k) {
        const double E0 = E_GDR(Z, A) / std::exp(0.6307833850177863 * beta *
                                                 std::cos(gamma - 2.0943944594688415 * (k - 2)));
        const double G = 1.99 * std::pow(E0 / 10, 1.6);
        for (int i = 1; i <= 70; ++i) {
            const double Eg = i / 10.0;
            S[i] += Eg * G / (E0 * G * G * E0 + std::pow(Eg * Eg - E0 * E0, 2)) * std::exp(-Eg / T) * Eg *
                    Eg * Eg;
        }
    }
    Expect_Sample_Mean(&Egamma_Sample_Defo, Z, A, E, Mean_Of_Bins(S, E));
}

// ---------------------------------------------------------------- evaporation

TEST_F(Deexcitation, Below_The_Separation_Energy_Nothing_Happens) {
    // At J >= 30 the separation energy is the macroscopic one alone.
    const float S_mac = Mass_Mac(92, 235, 0) - Mass_Mac(92, 236, 0);
    ASSERT_EQ(Separation(92, 236, 236, 30), S_mac);
    for (float E : {S_mac - 0.01f, -1.0f}) {
        auto En = List(50), Tn = List(50), Eg = List(100, -1.0f);
        float Z_out = 0, A_out = 0, E_io = 0;
        Seed_Rnd(99);
        const double first = Uniform_Rnd();
        Seed_Rnd(99);
        Prompt_Evap(2, Z_out, A_out, E_io, En, Tn, 92, 236, E, 0.5f, 30, Eg);
        EXPECT_EQ(Z_out, 92);
        EXPECT_EQ(A_out, 236);
        EXPECT_EQ(E_io, std::fmax(E, 0.0f));
        EXPECT_EQ(En(1), 0.0f);
        EXPECT_EQ(Eg(1), -1.0f);
        EXPECT_EQ(Uniform_Rnd(), first);  // nothing drawn
    }
}

TEST_F(Deexcitation, A_Step_Draws_Its_Time_And_The_Gamma_Competition_First) {
    // Above the separation energy but within the stop level: one step with its time draw and
    // its gamma draw (made also without gamma competition), then the stop.
    const float S_n = Separation(92, 236, 236, 30);
    Seed_Rnd(7);
    const double r1 = Uniform_Rnd();
    ASSERT_TRUE(r1 > 1e-10 && r1 < 0.99999);  // one draw for the time
    Uniform_Rnd();
    const double r3 = Uniform_Rnd();
    Seed_Rnd(7);
    auto En = List(50), Tn = List(50), Eg = List(100);
    float Z_out = 0, A_out = 0, E_io = 1.0f;  // stop level 1 MeV
    Prompt_Evap(0, Z_out, A_out, E_io, En, Tn, 92, 236, S_n + 0.5f, 0.5f, 30, Eg);
    EXPECT_EQ(A_out, 236);
    EXPECT_EQ(E_io, S_n + 0.5f);
    EXPECT_EQ(Evaporation.E_stop_evap, 1.0f);
    EXPECT_EQ(Uniform_Rnd(), r3);
}

TEST_F(Deexcitation, Evaporation_Balances_The_Energy) {
    // Without gammas, the entry energy is the sum over the neutrons of kinetic plus separation
    // energy, plus what is left; the list holds eps (A-1)/A with the A after emission.
    struct Case {
        float Z, A, E, J, stop;
    };
    for (const Case& c : {Case{40, 100, 20, 5, 0}, Case{56, 144, 25, 12, 0}, Case{92, 236, 30, 0, 3.0f},
                          Case{50, 132, 15, 35, 0}}) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            Seed_Rnd(seed);
            auto En = List(50), Tn = List(50), Eg = List(100, -1.0f);
            float Z_out = 0, A_out = 0, E_io = c.stop;
            Prompt_Evap(0, Z_out, A_out, E_io, En, Tn, c.Z, c.A, c.E, 0.5f, c.J, Eg);
            EXPECT_EQ(Z_out, c.Z);
            const int nu = int(std::lround(c.A - A_out));
            ASSERT_GE(nu, 1) << c.Z << " seed " << seed;
            double E = c.E;
            float A = c.A;
            float t_before = 0;
            for (int i = 1; i <= nu; ++i) {
                ASSERT_GT(En(i), 0.0f);
                const float S_n = Separation(c.Z, A, c.A, c.J);
                A -= 1;
                E -= double(En(i)) * A / (A - 1) + S_n;
                EXPECT_GE(Tn(i), t_before);
                t_before = Tn(i);
            }
            EXPECT_EQ(En(nu + 1), 0.0f);
            EXPECT_NEAR(E_io, E, 2e-3) << c.Z << " seed " << seed;
            // The evaporation ended at or below the stop level (or just above it after 98
            // rejected tries, when almost nothing is left to give).
            EXPECT_LT(E_io - Separation(c.Z, A_out, c.A, c.J), c.stop + 0.5f);
            EXPECT_EQ(Eg(1), -1.0f);  // no gamma competition
            EXPECT_EQ(Event_Gammas.N_gamma_event, 0);
            EXPECT_EQ(Event_Gammas.E_gamma_event, 0.0f);
        }
    }
    for (int64_t i = zov::accum::Acc.Egamma.LBound(1); i <= zov::accum::Acc.Egamma.UBound(1); ++i) {
        EXPECT_EQ(zov::accum::Get_Egamma(i), 0.0);
    }
}

// The first step of an evaporation replayed from the seed with the model's own samplers: the
// time draw, the pairing reduction of the neutron width near the separation energy, the gamma
// competition, then neutron tries (each an evaporation energy at the daughter's temperature
// after the gamma, plus one acceptance draw only when E - eps - T2 > 5).
struct First_Step {
    float t = 0, Eg = 0, En = 0;  // time, gamma energy (0: none), stored neutron energy (0: none)
};

First_Step Replay_First_Step(int64_t I_frag, float Z, float A, float E, float J) {
    auto T = [](float z, float a, float e) { return T_Nucleus(1, 1, z, a, e, 1.0f, 2.0f, 7.0f); };
    const float S_n = Separation(Z, A, A, J);
    const float S_u = U_Mass(Z, A - 1) - U_Mass(Z, A);
    First_Step step;
    const float T1 = T(Z, A, E), T2 = T(Z, A - 1, E - S_u);
    const float Gamma_g = I_frag >= 1 ? 1e-9f * 0.624f * std::pow(A, 1.6f) * std::pow(T1, 5.0f) : 0.0f;
    const float level = 0.13f * std::pow(A - 1, 0.66667f) * (T2 * T2);
    float Gamma_n = level * std::exp(-S_u / T2) - level / std::exp((E + S_u) / T2);
    step.t = zov::support::Exp_Rnd(0.658f / Gamma_n);
    const float Jc = 12.0f * std::sqrt(A / 100.0f);
    const float c = J < Jc ? 0.65f * std::sqrt(1.0f - J / Jc) : 0.0f;
    if (E - S_n < std::fabs(c * E_Pair(std::lround(Z), std::lround(A - 1)))) {
        const int even = (std::lround(Z) % 2 == 0) + (std::lround(A - Z - 1) % 2 == 0);
        for (int i = 0; i < even; ++i) Gamma_n *= std::exp(-12.0f / std::sqrt(A) / T2);
    }
    if (Uniform_Rnd() < Gamma_g / (Gamma_n + Gamma_g)) {
        step.Eg = Egamma_Sample(Z, A, E);
        E -= step.Eg;
    }
    if (E - S_n <= 0) return step;
    for (int tries = 0; tries < 98; ++tries) {
        const float T2e = T(Z, A - 1, E - S_u);
        const float eps = zov::support::Evap_Energy_Rnd(T2e, A - 1);
        if (E - eps - T2e > 5) {
            const float T3 = T(Z, A - 1, E - eps - S_u);
            if (std::sqrt(std::exp(eps / T2e) / std::exp(eps / T3)) < Uniform_Rnd()) continue;
        }
        if (E - S_n >= eps) {
            step.En = eps * (A - 2) / (A - 1);
            return step;
        }
    }
    return step;
}

TEST_F(Deexcitation, First_Neutron_Replays_From_The_Seed) {
    struct Case {
        int64_t I_frag;
        float Z, A, E_above, J;  // E_above: excitation energy above the separation energy
    };
    // Hot (acceptance draws taken) and cooler fragments, without and with gamma competition;
    // in the heavy nucleus at the end a gamma often comes before the first neutron, and it is
    // hot enough that the gamma changes the daughter's temperature; the last lies within the
    // pairing reduction of the width of an even-even daughter. Barely above the separation
    // energy no neutron fits: all 98 tries are drawn.
    int gamma_first = 0, accept_draws = 0;
    for (const Case& c :
         {Case{0, 46, 118, 22, 0}, Case{0, 40, 100, 4, 5}, Case{2, 54, 140, 6, 8}, Case{1, 38, 96, 12, 3},
          Case{2, 92, 236, 9, 0}, Case{2, 92, 237, 0.3f, 0}, Case{0, 92, 236, 0.0001f, 30}}) {
        const float E = Separation(c.Z, c.A, c.A, c.J) + c.E_above;
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            Seed_Rnd(seed);
            const First_Step expected = Replay_First_Step(c.I_frag, c.Z, c.A, E, c.J);
            // Without a neutron the first step is the last: the draws end with it.
            const double next = expected.En == 0 ? Uniform_Rnd() : -1.0;
            gamma_first += expected.Eg != 0 && expected.En != 0;
            accept_draws += c.E_above > 10;
            Seed_Rnd(seed);
            auto En = List(50), Tn = List(50), Eg = List(100);
            float Z_out = 0, A_out = 0, E_io = 0;
            Prompt_Evap(c.I_frag, Z_out, A_out, E_io, En, Tn, c.Z, c.A, E, 0.5f, c.J, Eg);
            ASSERT_EQ(En(1), expected.En) << c.Z << "/" << c.A << " seed " << seed;
            if (expected.En == 0) {
                ASSERT_EQ(Eg(1), expected.Eg) << c.Z << "/" << c.A << " seed " << seed;
                ASSERT_EQ(Uniform_Rnd(), next) << c.Z << "/" << c.A << " seed " << seed;
                continue;
            }
            ASSERT_EQ(Tn(1), expected.t) << c.Z << "/" << c.A << " seed " << seed;
            // (a gamma of a later step may take the first place of the list otherwise)
            if (expected.Eg != 0) {
                ASSERT_EQ(Eg(1), expected.Eg) << c.Z << "/" << c.A << " seed " << seed;
            }
        }
    }
    EXPECT_GT(gamma_first, 0);  // the path with a gamma before the first neutron was replayed
    EXPECT_GT(accept_draws, 0);
}

TEST_F(Deexcitation, Negative_Stop_Level_Ends_After_The_Rejected_Tries) {
    // Barely above the separation energy no neutron fits: 98 rejected tries end the call.
    const float S_n = Separation(92, 236, 236, 30);
    Seed_Rnd(3);
    auto En = List(50), Tn = List(50), Eg = List(100);
    float Z_out = 0, A_out = 0, E_io = -100.0f;
    Prompt_Evap(0, Z_out, A_out, E_io, En, Tn, 92, 236, S_n + 0.0001f, 0.5f, 30, Eg);
    EXPECT_EQ(A_out, 236);
    EXPECT_EQ(E_io, S_n + 0.0001f);
    EXPECT_EQ(En(1), 0.0f);
}

TEST_F(Deexcitation, Neutron_And_Time_Lists_Are_Never_Written_Past_Their_End) {
    Seed_Rnd(11);
    auto En = List(2, -1.0f), Tn = List(1, -1.0f), Eg = List(100);
    float Z_out = 0, A_out = 0, E_io = 0;
    zov::platform::Console_Use_Script({});
    Prompt_Evap(0, Z_out, A_out, E_io, En, Tn, 92, 236, 40, 0.5f, 0, Eg);
    const std::string console = zov::platform::Console_Captured();
    const int nu = int(std::lround(236 - A_out));
    ASSERT_GE(nu, 3);
    EXPECT_EQ(En(0), -1.0f);
    EXPECT_GT(En(1), 0.0f);
    EXPECT_GT(En(2), 0.0f);
    EXPECT_EQ(Tn(0), -1.0f);
    EXPECT_GT(Tn(1), 0.0f);
    std::string expected;
    for (int i = 2; i <= nu; ++i) {
        if (i >= 3) expected += "<W> Array_En out of bounds, Ifold =  " + std::to_string(i) + "\n";
        expected += "<W> Array_Tn out of bounds, Ifold =  " + std::to_string(i) + "\n";
    }
    EXPECT_EQ(console, expected);
}

TEST_F(Deexcitation, Competing_Gammas_Are_Counted_And_Kept_Within_Their_List) {
    // A heavy nucleus just above its separation energy mostly emits a gamma. A gamma list
    // with room for none shows the drop; the counters and the spectrum still count it.
    const float J = 0;
    const float S_n = Separation(92, 236, 236, J);
    Seed_Rnd(5);
    std::string console;
    int calls = 0;
    while (Event_Gammas.N_gamma_event == 0 && calls < 200) {
        auto En = List(50), Tn = List(50), Eg = List(0, -1.0f);
        float Z_out = 0, A_out = 0, E_io = 0;
        zov::platform::Console_Use_Script({});
        Prompt_Evap(2, Z_out, A_out, E_io, En, Tn, 92, 236, S_n + 0.05f, 0.5f, J, Eg);
        console = zov::platform::Console_Captured();
        EXPECT_EQ(Eg(0), -1.0f);
        ++calls;
    }
    ASSERT_EQ(Event_Gammas.N_gamma_event, 1);
    EXPECT_EQ(console, "<W> Array_Eg out of bounds, Ifold =  1\n");
    EXPECT_EQ(Event_Gammas.N_gamma_heavy, 1);
    EXPECT_EQ(Event_Gammas.N_gamma_light, 0);
    EXPECT_GT(Event_Gammas.E_gamma_event, 0.0f);
    const int64_t bin = std::lround(Event_Gammas.E_gamma_event);
    EXPECT_EQ(zov::accum::Get_Egamma(bin), 1.0);

    // The same with a list of normal size and the light fragment: the gamma is stored.
    Event_Gammas = Gamma_Event_Counters{};
    Seed_Rnd(5);
    for (int i = 1; i < calls; ++i) {  // replay the draws of the calls without a gamma
        auto En = List(50), Tn = List(50), Eg = List(0);
        float Z_out = 0, A_out = 0, E_io = 0;
        zov::platform::Console_Use_Script({});
        Prompt_Evap(2, Z_out, A_out, E_io, En, Tn, 92, 236, S_n + 0.05f, 0.5f, J, Eg);
    }
    auto En = List(50), Tn = List(50), Eg = List(100);
    float Z_out = 0, A_out = 0, E_io = 0;
    Prompt_Evap(1, Z_out, A_out, E_io, En, Tn, 92, 236, S_n + 0.05f, 0.5f, J, Eg);
    EXPECT_EQ(Event_Gammas.N_gamma_light, 1);
    EXPECT_EQ(Event_Gammas.N_gamma_heavy, 0);
    EXPECT_GT(Eg(1), 0.0f);
    EXPECT_EQ(Event_Gammas.E_gamma_event, 1000.0f * Eg(1));
    EXPECT_EQ(Eg(2), 0.0f);
}

}  // namespace
