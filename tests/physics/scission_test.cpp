#include "physics/scission.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "physics/masses.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {

using namespace zov::physics;

// Energy of the scission configuration, as Beta_Equi minimises it.
float Pair_Energy(float A1, float A2, float Z1, float Z2, float d, float b1, float b2) {
    return E_LD(Z1, A1, b1) + E_LD(Z2, A2, b2) + E_Coul_Sci(Z1, A1, b1, Z2, A2, b2, d);
}

// Expected values computed by hand from the formulas (double inside, float result).
TEST(Scission, Coulomb_Energy_Of_Touching_Fragments) {
    // Spheres with no tip distance: 1.44 Z1 Z2 / (1.16 (A1^0.3333333 + A2^0.3333333)).
    EXPECT_FLOAT_EQ(E_Coul_Sci(38, 96, 0, 54, 140, 0, 0), 260.6917724609375f);
    // Deformed fragments 1 fm apart.
    EXPECT_FLOAT_EQ(E_Coul_Sci(38, 96, 0.3f, 54, 140, 0.6f, 1.0f), 186.9422607421875f);
    // The formula is symmetric in the two fragments.
    EXPECT_FLOAT_EQ(E_Coul_Sci(54, 140, 0.6f, 38, 96, 0.3f, 1.0f), 186.9422607421875f);
}

TEST(Scission, Fragment_Deformation_Is_Linear_In_Z) {
    EXPECT_FLOAT_EQ(Beta_Light(40, 24, 0.7047068f), 0.5637654066085815f);
    EXPECT_FLOAT_EQ(Beta_Heavy(58, 48.2f, 0.7f), (58.0f - 48.2f) * 0.7f / 20.0f);
    EXPECT_EQ(Beta_Heavy(48, 48, 0.7f), 0.0f);
}

TEST(Scission, Z_Equi_Charge_Polarisation) {
    // Symmetric split: the vertex sits at the charge density.
    EXPECT_NEAR(Z_Equi(92, 118, 118, 0.3f, 0.3f, 1.0f), 46.0f, 1e-3f);
    // Asymmetric splits: the light fragment takes a little more charge than its share
    // (values from a separate evaluation of the liquid-drop and Coulomb energies).
    EXPECT_NEAR(Z_Equi(92, 96, 140, 0.3f, 0.2f, 1.0f), 37.672142f, 2e-3f);
    EXPECT_NEAR(Z_Equi(92, 80, 156, 0.4f, 0.2f, 1.0f), 31.593594f, 2e-3f);
}

TEST(Scission, Z_Equi_Falls_Back_To_The_Charge_Density) {
    const float z1 = float(92 * 96) / float(96 + 140);
    // A tip distance that nearly closes the Coulomb denominator makes the Coulomb term
    // dominate: its parabola opens downwards with the vertex far away.
    const float radii = 1.16f * float(std::pow(96.0, 0.3333333) + std::pow(140.0, 0.3333333));
    EXPECT_EQ(Z_Equi(92, 96, 140, 0.0f, 0.0f, -radii + 0.01f), z1);
    // No parabola at all (energies not finite): the start value, never NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Z_Equi(92, 96, 140, nan, 0.2f, 1.0f), z1);
    EXPECT_EQ(Z_Equi(92, 96, 140, 0.3f, 0.2f, nan), z1);
}

TEST(Scission, Beta_Equi_Finds_The_Minimum_Of_The_Pair) {
    const float A1 = 96, A2 = 140, Z1 = 38, Z2 = 54, d = 1.0f;
    float b1 = -9.0f, b2 = -9.0f;
    zov::platform::Console_Use_Script({});
    Beta_Equi(b1, b2, A1, A2, Z1, Z2, d, 0.3f, 0.3f);
    EXPECT_EQ(zov::platform::Console_Captured(), "");
    zov::platform::Console_Use_Real();
    ASSERT_NE(b1, -9.0f);
    ASSERT_NE(b2, -9.0f);
    // Brute force over the 0.0005 grid around the result: nothing is noticeably lower.
    const float found = Pair_Energy(A1, A2, Z1, Z2, d, b1, b2);
    float lowest = found;
    for (int i = -200; i <= 200; ++i) {
        for (int j = -200; j <= 200; ++j) {
            lowest = std::fmin(lowest, Pair_Energy(A1, A2, Z1, Z2, d, b1 + 0.0005f * i, b2 + 0.0005f * j));
        }
    }
    EXPECT_LT(found, Pair_Energy(A1, A2, Z1, Z2, d, 0.3f, 0.3f));
    EXPECT_NEAR(found, lowest, 0.02f);
}

// The search path itself: the symmetric split of U-236 started at 0.55/0.55 walks the probe
// lines (each remembers its values while they do not rise, the first step always) and the
// diagonal shells to this grid point.
TEST(Scission, Beta_Equi_Search_Of_The_Symmetric_Split) {
    float b1 = -9.0f, b2 = -9.0f;
    Beta_Equi(b1, b2, 118, 118, 46, 46, 1.0f, 0.55f, 0.55f);
    EXPECT_EQ(b1, 0.549000025f);
    EXPECT_EQ(b2, 0.548500001f);
}

// A start that is no number has no probe line and beats nothing: the references keep the
// caller's values, and no step count is made of a NaN.
TEST(Scission, Beta_Equi_Of_A_Start_That_Is_No_Number_Leaves_The_References) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (auto [s1, s2] : {std::pair{nan, 0.3f}, std::pair{0.3f, nan}, std::pair{nan, nan},
                          std::pair{0.3f, inf}, std::pair{0.3f, -inf}}) {
        float b1 = 0.25f, b2 = 0.75f;
        zov::platform::Console_Use_Script({});
        Beta_Equi(b1, b2, 96, 140, 38, 54, 1.0f, s1, s2);
        zov::platform::Console_Use_Real();
        EXPECT_EQ(b1, 0.25f) << s1 << " " << s2;
        EXPECT_EQ(b2, 0.75f) << s1 << " " << s2;
    }
}

TEST(Scission, Beta_Equi_Started_At_Its_Result_Leaves_The_References) {
    const float A1 = 100, A2 = 136, Z1 = 40, Z2 = 52, d = 1.0f;
    float b1 = 0.3f, b2 = 0.3f;
    // Warm restarts as the channel set-up does, until the search no longer moves.
    for (int round = 0; round < 50; ++round) {
        float n1 = b1, n2 = b2;
        Beta_Equi(n1, n2, A1, A2, Z1, Z2, d, b1, b2);
        if (n1 == b1 && n2 == b2) break;
        b1 = n1;
        b2 = n2;
    }
    float r1 = 123.0f, r2 = 456.0f;
    zov::platform::Console_Use_Script({});
    Beta_Equi(r1, r2, A1, A2, Z1, Z2, d, b1, b2);
    EXPECT_EQ(zov::platform::Console_Captured(), "");
    zov::platform::Console_Use_Real();
    EXPECT_EQ(r1, 123.0f);
    EXPECT_EQ(r2, 456.0f);
}

// A start far below the minimum: the diagonal search improves shell after shell until it
// gives up beyond shell 1000 and reports "not converged" with the last shell, 1001.
const std::string Not_Converged_Line =
    "Beta_Equi not converged: " + std::string(3, ' ') + " 38" + std::string(11, ' ') + " 1001";

TEST(Scission, Beta_Equi_Not_Converged_Goes_To_The_Console_Without_Results_File) {
    float b1 = 0, b2 = 0;
    zov::platform::Console_Use_Script({});
    Beta_Equi(b1, b2, 96, 140, 38, 54, 1.0f, -0.6f, -0.6f, /*Fnum_Out=*/7);  // 7 is not open
    const std::string captured = zov::platform::Console_Captured();
    zov::platform::Console_Use_Real();
    EXPECT_EQ(captured, Not_Converged_Line + "\n");
    // It still moved the pair towards the minimum.
    EXPECT_GT(b1, -0.6f);
    EXPECT_GT(b2, -0.6f);
}

TEST(Scission, Beta_Equi_Not_Converged_Goes_To_The_Open_Results_File) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zov_beta_equi_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "results.dat").string();
    const int64_t n = zov::platform::File_Free_Number();
    ASSERT_TRUE(zov::platform::File_Open(n, path, zov::platform::File_Mode::Write));
    float b1 = 0, b2 = 0;
    zov::platform::Console_Use_Script({});
    Beta_Equi(b1, b2, 96, 140, 38, 54, 1.0f, -0.6f, -0.6f, n);
    const std::string captured = zov::platform::Console_Captured();
    zov::platform::Console_Use_Real();
    zov::platform::File_Close(n);
    EXPECT_EQ(captured, "");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), Not_Converged_Line + "\n");
    fs::remove_all(dir);
}

}  // namespace
