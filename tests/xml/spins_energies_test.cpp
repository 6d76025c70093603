#include "xml/spins_energies.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "analyzers/analyzer_table.h"
#include "params/tables.h"
#include "physics/nuclides.h"
#include "results_fixture.h"
#include "xml/results_state.h"

namespace zx = zov::xml;
namespace zr = zov::run;
namespace za = zov::accum;
using zov::analyzers::Arr;
using zov::params::NucTab_Rec;
using zov_test::Count_Of;
using zov_test::Lines_Of;
using zov_test::Section;

namespace {

NucTab_Rec State(int64_t z, int64_t a, int64_t iso, float j) {
    NucTab_Rec r;
    r.Z = z;
    r.A = a;
    r.I_ISO = iso;
    r.J = j;
    r.Eexc = 0.5f * static_cast<float>(iso);
    r.Half_life = iso == 0 ? "t=1s" : "t=2ms";
    return r;
}

struct Spins_Energies : zov_test::Results_Fixture {
    void SetUp() override {
        Results_Fixture::SetUp();
        zov::params::Tables = {};
        zov::physics::Nuclide_Lookup = {};
        zov::params::Build_Nuclide_Tables({State(40, 100, 0, 0), State(40, 100, 1, 5),
                                           State(41, 101, 0, 0.5f), State(41, 101, 1, 4.5f),
                                           State(42, 102, 0, 0)});
        zov::analyzers::Declare_Analyzers();
        zx::Results = zx::Results_State{};
    }
    void TearDown() override {
        zov::params::Tables = {};
        zov::physics::Nuclide_Lookup = {};
        Results_Fixture::TearDown();
    }
    static zov::params::Isomer_Rec& Rec(int64_t z, int64_t a) {
        return zov::params::Tables.IsoTab(zov::physics::Isomer_record_ZA(z, a));
    }
};

bool Has(const std::vector<std::string>& lines, const std::string& l) {
    for (const auto& x : lines)
        if (x == l) return true;
    return false;
}

// Populations between the spin limits: 2.3 / 7.3 give the ground state bins 0, 1, 2 and the
// isomer 2 .. 7 (bin 2 counts twice); 2.5 / 6.5 give the isomer 2.5, 3.5, 4.5, 5.5, 6.5, that
// is bins 2, 4, 4, 6, 6 (half to even). A limit above 50 is capped in the table.
TEST_F(Spins_Energies, Isomeric_Ratios_Between_Spin_Limits) {
    Rec(40, 100).J_upper[1] = 2.3f;
    Rec(40, 100).J_upper[2] = 7.3f;
    Rec(41, 101).J_upper[1] = 2.5f;
    Rec(41, 101).J_upper[2] = 6.5f;
    for (int64_t k = 0; k <= 10; ++k) {
        za::Add_JFRAGpost(60, 40, k, 1.0);
        za::Add_JFRAGpost(60, 41, k, static_cast<double>(k + 1));
    }
    za::Add_ZISOPOST(100, 40, 1.0);
    za::Add_ZISOPOST(101, 41, 1.0);
    zx::Write_Spins_Energies(90);
    const std::string text = Text();
    EXPECT_FLOAT_EQ(Rec(40, 100).Isomeric_ratio[1], 3.0f / 9.0f);
    EXPECT_FLOAT_EQ(Rec(40, 100).Isomeric_ratio[2], 6.0f / 9.0f);
    EXPECT_FLOAT_EQ(Rec(41, 101).Isomeric_ratio[1], 6.0f / 33.0f);
    EXPECT_FLOAT_EQ(Rec(41, 101).Isomeric_ratio[2], 27.0f / 33.0f);
    const auto iso = Section(text, "      <Isomeric_yields>", "      </Isomeric_yields>");
    EXPECT_TRUE(Has(iso,
                    " 100           40            0             0             33.33334 %    3            "
                    " 2.3          t=1s"));
    EXPECT_TRUE(Has(iso,
                    " 101           41            4.5           0.5           81.81818 %    27           "
                    " 6.5          t=2ms"));
    EXPECT_NE(text.find("NUBASE-2020.\n"), std::string::npos);

    // Without counts the ratios are 0; the last state's limit (1000 from the table) is 50.
    Rec(40, 100).J_upper[2] = 1000.0f;
    zov::analyzers::Declare_Analyzers();
    za::Add_ZISOPOST(100, 40, 1.0);
    Open();
    zx::Write_Spins_Energies(90);
    const std::string again = Text();
    EXPECT_EQ(Rec(40, 100).J_upper[2], 50.0f);
    EXPECT_EQ(Rec(40, 100).Isomeric_ratio[2], 0.0f);
    EXPECT_NE(again.find(" 0 %           0             50           t=2ms\n"), std::string::npos) << again;
    EXPECT_EQ(Count_Of(again, "nan"), 0u);
}

// The states run to the end of the nucleus's record even when the nuclide table lists more
// isomers after its ground state than the record holds.
TEST_F(Spins_Energies, Isomer_States_Stay_Within_The_Record) {
    Rec(40, 100).N_states = 1;
    Rec(40, 100).Isomeric_ratio[2] = 0.5f;
    za::Add_JFRAGpost(60, 40, 0, 2.0);
    za::Add_ZISOPOST(100, 40, 1.0);
    zx::Write_Spins_Energies(90);
    const auto iso = Section(Text(), "      <Isomeric_yields>", "      </Isomeric_yields>");
    EXPECT_EQ(Rec(40, 100).Isomeric_ratio[1], 1.0f);
    EXPECT_EQ(Rec(40, 100).Isomeric_ratio[2], 0.5f);
    size_t rows = 0;
    for (const auto& l : iso) rows += l.rfind(" 100 ", 0) == 0;
    EXPECT_EQ(rows, 1u);
}

// A nuclide outside 9 < N < N_fis - 9 or without post-neutron yield is not treated.
TEST_F(Spins_Energies, Isomer_Selection) {
    za::Add_JFRAGpost(60, 40, 0, 1.0);
    za::Add_ZISOPOST(100, 40, 1.0);
    Rec(40, 100).Isomeric_ratio[1] = 0.75f;
    zx::Write_Spins_Energies(69);  // N = 60 is not below 69 - 9
    EXPECT_EQ(Rec(40, 100).Isomeric_ratio[1], 0.75f);
    EXPECT_EQ(Count_Of(Text(), " 100          40"), 0u);
}

// The spin table lists nuclides with more than 4 counts; Jmean counts bin k as k + 1/2 for
// odd A.
TEST_F(Spins_Energies, Spin_Table) {
    za::Add_ZISOPRE(101, 41, 1.0);
    za::Add_JFRAGpre(60, 41, 0, 1.0);
    za::Add_JFRAGpre(60, 41, 2, 4.0);
    za::Add_ZISOPRE(100, 40, 1.0);
    za::Add_JFRAGpre(60, 40, 3, 4.0);  // 4 counts only
    zx::Write_Spins_Energies(90);
    const std::string text = Text();
    std::string row = "101 41  2.10        1       0       4";
    for (int k = 3; k <= 25; ++k) row += "       0";
    EXPECT_TRUE(Has(Lines_Of(text), row)) << text;
    EXPECT_EQ(Count_Of(text, "\n100 40 "), 0u);
}

// One line of TKE means outside the uncertainty pass, two in it; the deviation line needs
// both second moments; empty spectra give means of 0.
TEST_F(Spins_Energies, Energy_Spectra) {
    Arr.TKEpre(170) = 1;
    Arr.TKEpre(172) = 1;
    Arr.TKEpost(168) = 2;
    Arr.Qvalues(190) = 3;
    zx::Write_Spins_Energies(90);
    std::string text = Text();
    EXPECT_DOUBLE_EQ(zx::Results.TKE_pre_mean, 171.0);
    EXPECT_DOUBLE_EQ(zx::Results.TKE_post_mean, 168.0);
    const auto tke = Section(text, "    <TKE>", "    </TKE>");
    EXPECT_TRUE(Has(tke, "     168             0             2"));
    EXPECT_TRUE(Has(tke, "     170             1             0"));
    EXPECT_TRUE(Has(tke, "Mean values: TKE_pre = 171 MeV, TKE_post = 168 MeV"));
    EXPECT_EQ(Count_Of(text, "Standard deviation"), 0u);  // the post-neutron moment is 0
    EXPECT_TRUE(Has(Lines_Of(text), "Mean value: Q-bar = 190 MeV"));
    EXPECT_TRUE(Has(Lines_Of(text), "Mean value: TXE = 0 MeV"));

    Arr.TKEpost(170) = 2;
    zr::Run.Err_Analysis = true;
    Arr.TKEpre_sums(0) = 0.5;
    Open();
    zx::Write_Spins_Energies(90);
    text = Text();
    const auto two = Section(text, "    <TKE>", "    </TKE>");
    EXPECT_TRUE(Has(two, "Mean values: TKE_pre = 171 MeV +- 0.5 MeV,"));
    EXPECT_TRUE(Has(two, "             TKE_post = 169 MeV +- 0 MeV"));
    EXPECT_TRUE(Has(two, "Standard deviation: sigma_TKE_pre = 1 MeV, sigma_TKE_post = 1 MeV"));
    EXPECT_TRUE(Has(Lines_Of(text), "Mean value: Q-bar = 190 MeV +- 0 MeV"));
}

// 3 masses by 30 energies: 90 values on a line of 50 and one of 40; the A-TKE search starts
// from bounds 0 again.
TEST_F(Spins_Energies, Mass_Energy_Arrays) {
    for (int64_t a = 100; a <= 102; ++a) za::Add_AEkinpre(a, a == 101 ? 61 : 90, 1.0);
    za::Add_AEkinpost(100, 61, 2.0);
    za::Add_ATKEpost(250, 170, 1.0);
    zx::Write_Spins_Energies(90);
    const std::string text = Text();
    const auto ekin = Section(text, "    <A_Ekin>", "    </A_Ekin>");
    ASSERT_GT(ekin.size(), 10u);
    EXPECT_EQ(ekin[5], "2-dim. array: (A =  100 To  102 Step 1) (E =  61 To  90 Step 1)");
    auto values = [](const std::string& line) {
        std::stringstream in(line);
        size_t n = 0;
        for (std::string v; in >> v;) ++n;
        return n;
    };
    EXPECT_EQ(values(ekin[10]), 50u);
    EXPECT_EQ(ekin[10].substr(ekin[10].size() - 3), " 0 ");  // values joined, " " ends the line
    EXPECT_EQ(values(ekin[11]), 40u);
    EXPECT_EQ(ekin[11].substr(ekin[11].size() - 3), " 1 ");  // (102, 90), then the block's last " "
    EXPECT_EQ(ekin[12], " ");
    EXPECT_EQ(ekin[13], "-------------------------------------");
    // The post-neutron block over the same extent: its first value is (100, 61).
    EXPECT_EQ(ekin[22].substr(0, 5), " 2 0 ");
    const auto tke = Section(text, "    <A_TKE>", "    </A_TKE>");
    ASSERT_GT(tke.size(), 5u);
    EXPECT_EQ(tke[5], "2-dim. array: (A =  250 To  250 Step 1) (E =  170 To  170 Step 1)");
    const std::string end = "    </A_TKE>\n  </Prompt_results>\n";
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

}  // namespace
