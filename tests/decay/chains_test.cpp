// The decay chains on small decay tables: flows, counts, emitter and anti-neutrino lines,
// the nuclides the table does not list, and the spread of the delayed-neutron number.
#include "decay/chains.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzers/analyzer_arrays.h"
#include "decay/decay_work.h"
#include "decay_fixture.h"
#include "support/line_writer.h"

namespace {

using namespace zov;
using analyzers::Arr;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using zov_test::Lines_Of;

constexpr const char* Neutron = "0, 1, 0, 613.9, s, 100, 0, 0, 0, 0, 0";

float& Pop(int64_t Z, int64_t A, int64_t state) {
    return Arr.Ycumu_NZI(A - Z, Z, state);
}

// A line of the anti-neutrino table: Z A N, the flow per fission at column 15, Q at 30, the
// label at 45.
std::string Antinu_Text(int64_t Z, int64_t A, float y, const char* label) {
    std::string s = std::to_string(Z) + " " + std::to_string(A) + " " + std::to_string(A - Z);
    s.resize(15, ' ');
    s += support::Text_Of(y / 100.0f);
    s.resize(30, ' ');
    s += support::Text_Of(physics::Q_beta_minus(Z, A));
    s.resize(45, ' ');
    return s + label;
}

struct Chains : zov_test::Decay_Scratch {
    void SetUp() override {
        Decay_Scratch::SetUp();
        Use_Masses();
    }
};

// Three pure beta-minus emitters ending in a stable nuclide.
TEST_F(Chains, A_Chain_Passes_Every_Population_On) {
    Use_Table({Neutron, "40, 100, 0, 7.1, s, 100, 0, 0, 0, 0, 0", "41, 100, 0, 1.5, s, 100, 0, 0, 0, 0, 0",
               "42, 100, 0, 2, min, 100, 0, 0, 0, 0, 0", "43, 100, 0, 1, stable, 0, 0, 0, 0, 0, 0"});
    decay::Load_Decay_Data();
    const float y1 = 1.0f, y2 = 2.0f, y3 = 4.0f, y4 = 0.5f;
    Pop(40, 100, 0) = y1;
    Pop(41, 100, 0) = y2;
    Pop(42, 100, 0) = y3;
    Pop(43, 100, 0) = y4;
    decay::Cumulate();
    EXPECT_EQ(Pop(40, 100, 0), y1);
    EXPECT_EQ(Pop(41, 100, 0), y1 + y2);
    EXPECT_EQ(Pop(42, 100, 0), y1 + y2 + y3);
    EXPECT_EQ(Pop(43, 100, 0), y1 + y2 + y3 + y4);
    EXPECT_EQ(Pop(44, 100, 0), 0.0f);
    EXPECT_EQ(decay::Decay.N_Antinu, 3 * y1 + 2 * y2 + y3);
    EXPECT_EQ(decay::Decay.Nu_delayed, 0.0f);
}

TEST_F(Chains, Delayed_Neutron_Emitters_Write_Their_Lines) {
    Use_Table({Neutron, "35, 90, 0, 1.9, s, 100, 0, 50, 0, 0, 0", "35, 91, 0, 0.5, s, 100, 0, 0, 50, 0, 0",
               "36, 89, 0, 1, stable, 0, 0, 0, 0, 0, 0", "36, 90, 0, 1, stable, 0, 0, 0, 0, 0, 0",
               "36, 91, 0, 1, stable, 0, 0, 0, 0, 0, 0"});
    decay::Load_Decay_Data();
    Pop(35, 90, 0) = 2.0f;
    Pop(35, 91, 0) = 2.0f;
    Open();
    decay::Cumulate();
    const std::vector<std::string> lines = Lines_Of(Text());
    // Br-91 (N - Z = 21) comes before Br-90.
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[10], " 0.02          35            91           ground state - beta_2n");
    EXPECT_EQ(lines[11], " 0.01          35            90           ground state - beta_n");
    EXPECT_EQ(lines[12], "    </dn_emitters>");
    EXPECT_EQ(decay::Decay.Nu_delayed, 3.0f);
    EXPECT_EQ(decay::Decay.N_Antinu, 4.0f);
    EXPECT_EQ(Pop(36, 89, 0), 2.0f);  // one neutron from Br-90, two from Br-91
    EXPECT_EQ(Pop(36, 90, 0), 1.0f);
    EXPECT_EQ(Pop(36, 91, 0), 1.0f);
}

// The whole output of a nominal calculation: fixed lines, emitter lines of every parent
// state with their labels, the multiplicities and the anti-neutrino table.
TEST_F(Chains, Lines_Of_A_Nominal_Calculation) {
    Use_Table({Neutron, "35, 92, 0, 0.3, s, 100, 0, 25, 12.5, 0, 0",
               "-35, 92, 0, 0.3, s, 100, 0, 25, 12.5, 0, 0", "35, 92, 2, 0.3, s, 100, 0, 25, 12.5, 0, 0",
               "-35, 92, 2, 0.3, s, 100, 0, 25, 12.5, 0, 0", "35, 92, 3, 0.3, s, 100, 0, 25, 12.5, 0, 0",
               "-35, 92, 3, 0.3, s, 100, 0, 25, 12.5, 0, 0", "36, 90, 0, 1, stable, 0, 0, 0, 0, 0, 0",
               "36, 90, 1, 1, stable, 0, 0, 0, 0, 0, 0", "36, 91, 0, 1, stable, 0, 0, 0, 0, 0, 0",
               "36, 91, 1, 1, stable, 0, 0, 0, 0, 0, 0", "36, 92, 0, 1, stable, 0, 0, 0, 0, 0, 0",
               "36, 92, 1, 1, stable, 0, 0, 0, 0, 0, 0"});
    decay::Load_Decay_Data();
    // The second-isomer fractions are never given by the table; here one is set.
    Arr.BranchData(1).Branch_mm.Beta_minus = 0.5f;
    for (int64_t state : {0, 2, 3}) Pop(35, 92, state) = 1.0f;
    Open();
    decay::Cumulate();
    const std::vector<std::string> lines = Lines_Of(Text());

    const std::vector<std::string> head = {
        "  <Delayed>",
        "    <dn_emitters>",
        "--------------------------------",
        "--- Delayed-neutron emitters ---",
        "--------------------------------",
        " ",
        " Pn            Z             A             decay",
        " ",
        "(Pn is the average number of delayed neutrons per fission from the listed decay.)",
        " "};
    ASSERT_GT(lines.size(), head.size() + 12);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10), head);
    auto emitter = [](const char* pn, const char* label) {
        return std::string(" ") + pn + std::string(14 - 1 - std::string(pn).size(), ' ') + " 35" +
               std::string(11, ' ') + " 92" + std::string(11, ' ') + label;
    };
    const std::vector<std::string> emitters(lines.begin() + 10, lines.begin() + 22);
    EXPECT_THAT(
        emitters,
        ElementsAre(emitter("0.0025", "2nd isomer - beta_n_m "), emitter("0.0025", "3rd isomer - beta_n "),
                    emitter("0.0025", "3nd isomer - beta_2n_m "), emitter("0.0025", "3rd isomer - beta_2n"),
                    emitter("0.0025", "2nd isomer - beta_n_m "), emitter("0.0025", "2nd isomer - beta_n "),
                    emitter("0.0025", "2nd isomer - beta_2n_m "), emitter("0.0025", "2nd isomer - beta_2n"),
                    emitter("0.0025", "ground state - beta_n_m"), emitter("0.0025", "ground state - beta_n"),
                    emitter("0.0025", "ground state - beta_2n_m"),
                    emitter("0.0025", "ground state - beta_2n")));
    const std::vector<std::string> middle = {"    </dn_emitters>",
                                             "    <nu_delayed>",
                                             " ",
                                             "Multiplicity of delayed neutrons per fission:  0.03",
                                             " ",
                                             "    </nu_delayed>",
                                             "    <anti_neutrinos>",
                                             "------------------------------------",
                                             "--- Production of anti-neutrinos ---",
                                             "------------------------------------",
                                             " ",
                                             "Multiplicity of anti-neutrinos:  0.065 per fission",
                                             " ",
                                             " Z  A   N       Number          Q value       Decay",
                                             " "};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 22, lines.begin() + 37), middle);

    // The table: one line per flow in pass order, states 3, 2, 0.
    auto antinu = [](float y, const char* label) { return Antinu_Text(35, 92, y, label); };
    const std::vector<std::string> table(lines.begin() + 37, lines.end() - 1);
    EXPECT_THAT(
        table,
        ElementsAre(antinu(0.625f, "3rd isomer, beta_m"), antinu(0.625f, "3d isomer, beta"),
                    antinu(0.25f, "3rd isomer, beta_n_m"), antinu(0.25f, "3rd isomer, beta_n"),
                    antinu(0.125f, "3rd isomer, beta_2n_m"), antinu(0.125f, "3rd isomer, beta_2n"),
                    antinu(0.625f, "2nd isomer, beta_m"), antinu(0.625f, "2nd isomer, beta"),
                    antinu(0.25f, "2nd isomer, beta_n_m"), antinu(0.25f, "2nd isomer, beta_n"),
                    antinu(0.125f, "2nd isomer, beta_2n_m"), antinu(0.125f, "2nd isomer, beta_2n"),
                    antinu(0.5f, "gs, beta_mm"), antinu(0.625f, "gs, beta_m"), antinu(0.625f, "gs, beta"),
                    antinu(0.25f, "gs, beta_n_m"), antinu(0.25f, "gs, beta_n"),
                    antinu(0.125f, "gs, beta_2n_m"), antinu(0.125f, "gs, beta_2n")));
    EXPECT_EQ(lines.back(), "    </anti_neutrinos>");
    EXPECT_EQ(physics::Decay_Data.N_Antinu_List, 0);  // printed and emptied
    // Fractions of Branch_m go to the daughter's first isomer, of Branch_mm to its second
    // (which has no record here and passes its population to the ground state).
    EXPECT_EQ(Pop(36, 92, 1), 3 * 0.625f);
    EXPECT_EQ(Pop(36, 92, 0), 3 * 0.625f + 0.5f);
    EXPECT_EQ(Pop(36, 92, 2), 0.5f);
    EXPECT_EQ(Pop(36, 90, 1), 3 * 0.125f);
}

// A perturbed calculation lists no anti-neutrino lines and adds nothing to Qbeta.
TEST_F(Chains, A_Perturbed_Calculation_Has_Multiplicities_Only) {
    Use_Table({Neutron, "40, 100, 0, 7.1, s, 100, 0, 0, 0, 0, 0", "41, 100, 0, 1, stable, 0, 0, 0, 0, 0, 0"});
    decay::Load_Decay_Data();
    run::Run.Err_Analysis = true;
    run::Run.Perturbed_Run = true;
    run::Run.N_Sets = 3;
    Pop(40, 100, 0) = 2.0f;
    Open();
    decay::Cumulate();
    const std::vector<std::string> lines = Lines_Of(Text());
    EXPECT_EQ(lines[lines.size() - 2], " ");
    EXPECT_EQ(lines[lines.size() - 3], " Z  A   N       Number          Q value       Decay");
    EXPECT_THAT(lines, ::testing::Contains("Multiplicity of anti-neutrinos:  0.02 per fission"));
    EXPECT_THAT(lines, ::testing::Contains("Multiplicity of delayed neutrons per fission:  0"));
    for (int64_t i = 0; i <= Arr.Qbeta.UBound(); ++i) ASSERT_EQ(Arr.Qbeta(i), 0.0);
}

// Nuclides the table does not list, long-lived records and isomers without records.
TEST_F(Chains, States_Without_Records_And_Long_Lived_Records) {
    Use_Table({Neutron, "40, 100, 0, 7.1, s, 100, 0, 0, 0, 0, 0", "41, 100, 0, 1, stable, 0, 0, 0, 0, 0, 0",
               "44, 110, 0, 100000000000000, s, 100, 0, 0, 0, 0, 0",
               "45, 110, 0, 1, stable, 0, 0, 0, 0, 0, 0", "50, 108, 3, 10, min, 0, 100, 0, 0, 0, 0",
               "50, 110, 0, 4.1, h, 0, 100, 0, 0, 0, 0", "50, 120, 0, 1, stable, 0, 0, 0, 0, 0, 0"});
    decay::Load_Decay_Data();
    Pop(40, 100, 1) = 3.0f;  // an isomer without record: to the ground state first
    Pop(40, 100, 0) = 1.0f;
    Pop(44, 110, 0) = 2.0f;  // 1e14 s: kept
    Pop(50, 125, 0) = 4.0f;  // beyond Sn-120: beta minus while Q > 0
    Pop(50, 105, 0) = 5.0f;  // below Sn-120 without record: beta plus
    Pop(50, 108, 3) = 6.0f;  // a proton-rich state 3: the beta-plus pass leaves it
    Open();
    decay::Cumulate();
    EXPECT_EQ(Pop(40, 100, 0), 4.0f);
    EXPECT_EQ(Pop(41, 100, 0), 4.0f);
    EXPECT_EQ(Pop(44, 110, 0), 2.0f);
    EXPECT_EQ(Pop(45, 110, 0), 0.0f);
    // Sn-125 -> Sb-125 -> Te-125, which has Q < 0 and stays.
    EXPECT_GT(physics::Q_beta_minus(51, 125), 0.0f);
    EXPECT_LT(physics::Q_beta_minus(52, 125), 0.0f);
    EXPECT_EQ(Pop(51, 125, 0), 4.0f);
    EXPECT_EQ(Pop(52, 125, 0), 4.0f);
    EXPECT_EQ(Pop(53, 125, 0), 0.0f);
    // Sn-105 -> In-105 (In is in the range without records: beyond its heaviest A, kept in
    // the beta-plus pass).
    EXPECT_EQ(Pop(49, 105, 0), 5.0f);
    EXPECT_EQ(Pop(48, 105, 0), 0.0f);
    for (int64_t s = 0; s <= 3; ++s) {
        EXPECT_EQ(Pop(49, 108, s), 0.0f) << s;
        EXPECT_EQ(Pop(50, 108, s), s == 3 ? 6.0f : 0.0f) << s;
    }
    // Counted: Zr-100 (4), Sn-125 and Sb-125 (4 each); no line for the decays beyond the table.
    EXPECT_EQ(decay::Decay.N_Antinu, 12.0f);
    const std::vector<std::string> lines = Lines_Of(Text());
    EXPECT_EQ(lines[lines.size() - 2], Antinu_Text(40, 100, 4.0f, "gs, beta"));
    EXPECT_EQ(lines[lines.size() - 3], " ");
}

// Energy points 1 and 2 without uncertainty analysis, then point 3 with two perturbed sets:
// the spread printed by point 3's nominal calculation comes from its own sets only.
TEST_F(Chains, The_Delayed_Neutron_Spread_Comes_From_The_Point_Itself) {
    Use_Table({Neutron, "35, 90, 0, 1.9, s, 100, 0, 50, 0, 0, 0", "36, 89, 0, 1, stable, 0, 0, 0, 0, 0, 0",
               "36, 90, 0, 1, stable, 0, 0, 0, 0, 0, 0"});
    run::Run.Z_CN = 92;
    run::Run.A_CN = 236;
    run::Run.Run_Name_E = "Z92_A236_E1MeV";
    auto calculation = [&](double yield) {
        analyzers::Reset_Calculation_Arrays();
        accum::Add_NZPOST(55, 35, yield);
        Open();
        decay::Decay_Work(144);
        return Text();
    };
    for (int point = 1; point <= 2; ++point) {
        analyzers::Clear_Energy_Point_Sums();
        run::Run.Err_Analysis = false;
        run::Run.Perturbed_Run = false;
        EXPECT_THAT(calculation(2.0), HasSubstr("Multiplicity of delayed neutrons per fission:  0.01\n"));
    }
    analyzers::Clear_Energy_Point_Sums();
    run::Run.Err_Analysis = true;
    run::Run.N_Sets = 2;
    run::Run.Perturbed_Run = true;
    run::Run.I_Set = 0;
    calculation(2.0);  // 1 delayed neutron per 100 fissions
    run::Run.I_Set = 1;
    calculation(4.0);  // 2
    run::Run.I_Set = 2;
    run::Run.Perturbed_Run = false;
    const std::string nominal = calculation(3.0);
    EXPECT_THAT(nominal,
                HasSubstr("Multiplicity of delayed neutrons per fission:  0.015 +- " +
                          support::Text_Of(0.01f * static_cast<float>(std::sqrt(0.5))) +
                          "\n(The given uncertainty does not include uncertainties of decay data.)\n"));
    // Printed, then cleared.
    for (int64_t k = 0; k <= 2; ++k) EXPECT_EQ(Arr.Nu_delayed_sums(k), 0.0) << k;
}

// One perturbed set: no spread can be formed; it is 0, never NaN.
TEST_F(Chains, One_Perturbed_Set_Gives_A_Spread_Of_Zero) {
    Use_Table({Neutron, "35, 90, 0, 1.9, s, 100, 0, 50, 0, 0, 0", "36, 89, 0, 1, stable, 0, 0, 0, 0, 0, 0",
               "36, 90, 0, 1, stable, 0, 0, 0, 0, 0, 0"});
    run::Run.Z_CN = 92;
    run::Run.A_CN = 236;
    run::Run.Run_Name_E = "Z92_A236_E1MeV";
    analyzers::Clear_Energy_Point_Sums();
    run::Run.Err_Analysis = true;
    run::Run.N_Sets = 1;
    for (int64_t set = 0; set <= 1; ++set) {
        run::Run.I_Set = set;
        run::Run.Perturbed_Run = set == 0;
        analyzers::Reset_Calculation_Arrays();
        accum::Add_NZPOST(55, 35, 2.0);
        Open();
        decay::Decay_Work(144);
    }
    const std::string nominal = Text();
    EXPECT_THAT(nominal, HasSubstr("Multiplicity of delayed neutrons per fission:  0.01 +- 0\n"));
    EXPECT_THAT(nominal, Not(HasSubstr("nan")));
    EXPECT_THAT(nominal, Not(HasSubstr("inf")));
}

}  // namespace
