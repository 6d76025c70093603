// Bin rules: which index an energy, Q value or spin goes to.
#include "accum/bins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace zov::accum {
namespace {

// A single-precision energy E (MeV) whose single-precision product 1000*E is exactly `kev`,
// so that a case can be stated by its keV value as the fill sites form it.
float E_For_keV(float kev) {
    float e = kev / 1000.0f;
    for (int step = 0; step < 64 && 1000.0f * e != kev; ++step) {
        e = (1000.0f * e < kev) ? std::nextafter(e, 1e30f) : std::nextafter(e, -1e30f);
    }
    return e;
}

using Rule = bool (*)(float, int64_t&);

struct Case {
    const char* what;
    Rule rule;
    float value;
    int64_t bin;
};

TEST(Bins, RulesGiveTheirIndices) {
    const float below_half = std::nextafter(0.5f, 0.0f);  // largest single below 0.5
    const Case cases[] = {
        // spins: a negative spin is raised to 0, halves go to the even neighbour
        {"spin -0.3", Bin_Spin, -0.3f, 0},
        {"spin 0.5", Bin_Spin, 0.5f, 0},
        {"spin 1.5", Bin_Spin, 1.5f, 2},
        {"spin 2.5", Bin_Spin, 2.5f, 2},
        {"spin 3.49", Bin_Spin, 3.49f, 3},
        {"spin 23.2", Bin_Spin, 23.2f, 23},
        // 0.1-MeV bins: deformation energy in double, the others in single
        {"Edefo 0.35", Bin_01MeV_Double, 0.35f, 3},
        {"Eintr 0.35", Bin_01MeV, 0.35f, 4},
        {"Edefo 0.05", Bin_01MeV_Double, 0.05f, 1},
        {"Ecoll 0.05", Bin_01MeV, 0.05f, 0},
        {"Edefo 0.25", Bin_01MeV_Double, 0.25f, 2},
        {"Ecoll 0.25", Bin_01MeV, 0.25f, 2},
        {"fragment frame 1.5005", Bin_01MeV, 1.5005f, 15},
        {"fragment frame 6.32", Bin_01MeV, 6.32f, 63},
        // 1-MeV bins
        {"Ekin 84.5", Bin_MeV, 84.5f, 84},
        {"Ekin 85.5", Bin_MeV, 85.5f, 86},
        {"Ekin 79.4", Bin_MeV, 79.4f, 79},
        {"Q 185.5", Bin_MeV, 185.5f, 186},
        {"Q 186.5", Bin_MeV, 186.5f, 186},
        {"TKE 171.3", Bin_MeV, 171.3f, 171},
        {"Q -3.2", Bin_MeV, -3.2f, -3},
        // keV bins, stated by their single-precision product 1000*E
        {"statistical 1234.5 keV", Bin_keV_Nearest, E_For_keV(1234.5f), 1234},
        {"E2 1234.5 keV", Bin_keV_Half_Up, E_For_keV(1234.5f), 1235},
        {"statistical 0.4 keV", Bin_keV_Nearest, E_For_keV(0.4f), 0},
        {"E2 0.6 keV", Bin_keV_Half_Up, E_For_keV(0.6f), 1},
        {"statistical 2.5 keV", Bin_keV_Nearest, E_For_keV(2.5f), 2},
        {"E2 2.5 keV", Bin_keV_Half_Up, E_For_keV(2.5f), 3},
        {"saddle-scission 812.5 keV", Bin_keV_Nearest, E_For_keV(812.5f), 812},
        {"saddle-scission 813.5 keV", Bin_keV_Nearest, E_For_keV(813.5f), 814},
        {"statistical 1800.2 keV", Bin_keV_Nearest, E_For_keV(1800.2f), 1800},
        {"pre-fission neutron 1234.9 keV", Bin_keV_Floor, E_For_keV(1234.9f), 1234},
        {"pre-fission proton 6500.0 keV", Bin_keV_Floor, E_For_keV(6500.0f), 6500},
        {"prompt neutron 2345.9 keV", Bin_keV_Floor, E_For_keV(2345.9f), 2345},
        {"fragment frame 1500.5 keV", Bin_keV_Nearest, E_For_keV(1500.5f), 1500},
        {"last gamma 800 keV", Bin_keV_Floor, 0.8f, 800},
        // the half is added in double: a product just below 0.5 keV stays in bin 0
        {"E2 just below 0.5 keV", Bin_keV_Half_Up, E_For_keV(below_half), 0},
        // total gamma energy, already in keV
        {"sum 0.6+0.6 keV", Bin_keV_Sum, 1.2f, 1},
        {"sum 0.4 keV", Bin_keV_Sum, 0.4f, 0},
        {"sum 2.5 keV", Bin_keV_Sum, 2.5f, 2},
    };
    for (const Case& c : cases) {
        int64_t bin = -999;
        EXPECT_TRUE(c.rule(c.value, bin)) << c.what;
        EXPECT_EQ(bin, c.bin) << c.what;
    }
}

TEST(Bins, StatedKeVProductsAreExact) {
    for (float kev : {1234.5f, 0.4f, 0.6f, 2.5f, 812.5f, 813.5f, 1234.9f, 2345.9f, 1500.5f}) {
        EXPECT_EQ(1000.0f * E_For_keV(kev), kev) << kev;
    }
    const float below_half = std::nextafter(0.5f, 0.0f);
    EXPECT_EQ(1000.0f * E_For_keV(below_half), below_half);
}

TEST(Bins, NoNaNOrInfinityBecomesAnIndex) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    const Rule rules[] = {Bin_keV_Nearest,  Bin_keV_Floor, Bin_keV_Half_Up, Bin_01MeV,
                          Bin_01MeV_Double, Bin_MeV,       Bin_keV_Sum,     Bin_Spin};
    for (float v : bad) {
        for (Rule r : rules) {
            if (r == Bin_Spin && v < 0.0f) continue;  // raised to 0, below
            int64_t bin = 77;
            EXPECT_FALSE(r(v, bin)) << v;
            EXPECT_EQ(bin, 77);
        }
    }
    // A spin of minus infinity is raised to 0 like any negative spin.
    int64_t k = 5;
    EXPECT_TRUE(Bin_Spin(-std::numeric_limits<float>::infinity(), k));
    EXPECT_EQ(k, 0);
}

}  // namespace
}  // namespace zov::accum
