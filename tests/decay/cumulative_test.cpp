// Cumulative yields: the <Cumu> table, the sums over perturbed sets, the per-set sections,
// the covariance step and the run on external yields.
#include "decay/cumulative.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "decay/chains.h"
#include "decay/cumu_covariance.h"
#include "decay/decay_work.h"
#include "decay_fixture.h"
#include "support/line_writer.h"
#include "xml/matrix_blocks.h"

namespace {

using namespace zov;
using analyzers::Arr;
using ::testing::HasSubstr;
using ::testing::Not;
using zov_test::Lines_Of;
using zov_test::Slurp;

// A row of the decay table holds Z, A, state, half-life, its unit and branches in percent. The
// first branch raises Z by one at constant A: the row 40, 100 used below feeds 41, 100.
constexpr const char* Neutron = "0, 1, 0, 613.9, s, 100, 0, 0, 0, 0, 0";

// The array is indexed by neutron number, so the mass is turned into N here: Z 40, A 100 becomes N
// 60. The reference lets a test assign a population directly, which replaces the old value instead
// of adding to it.
float& Pop(int64_t Z, int64_t A, int64_t state) {
    return Arr.Ycumu_NZI(A - Z, Z, state);
}

// Items each padded to the next 14-column zone.
std::string Zoned(std::initializer_list<std::string> items) {
    std::string s;
    for (const std::string& item : items) {
        s += item;
        // Adding one to the quotient leaves at least one blank after an item: 4 characters grow to
        // 14, and exactly 14 would grow to 28. The trailing blanks matter, because whole lines are
        // compared for equality.
        s.resize((s.size() / 14 + 1) * 14, ' ');
    }
    return s;
}

// The table holds one decaying nuclide besides the neutron: (40, 100) goes entirely to (41, 100),
// so cumulative yields can be worked out by hand. Mass 101 is stable and has states 0, 1 and 3,
// which separates what is listed per state from what is summed over states.
struct Cumulative : zov_test::Decay_Scratch {
    void SetUp() override {
        Decay_Scratch::SetUp();
        Use_Masses();
        run::Run.Z_CN = 92;
        run::Run.A_CN = 236;
        run::Run.Run_Name = "ZOV_92_236";
        run::Run.Run_Name_E = "Z92_A236_E1MeV";
        // Each nuclide that a test populates has its row here. A further nuclide in Calculation
        // needs one too if its decay is to be followed.
        Use_Table({Neutron, "40, 100, 0, 7.1, s, 100, 0, 0, 0, 0, 0",
                   "41, 100, 0, 1, stable, 0, 0, 0, 0, 0, 0", "41, 101, 0, 1, stable, 0, 0, 0, 0, 0, 0",
                   "41, 101, 1, 1, stable, 0, 0, 0, 0, 0, 0", "41, 101, 3, 1, stable, 0, 0, 0, 0, 0, 0"});
    }
    // Loads the table, puts the populations and runs the chains and the publication.
    std::string Calculation(float scale, int64_t N_fis = 144) {
        Open();
        decay::Load_Decay_Data();
        // The populations are independent yields, put in before Cumulate moves them down the
        // chains. With scale 1, (41, 100) ends at 2 + 1 = 3, while mass 101 keeps 0.5, 0.25 and
        // 0.125, in total 0.875.
        Pop(40, 100, 0) = 1.0f * scale;
        Pop(41, 100, 0) = 2.0f * scale;
        Pop(41, 101, 0) = 0.5f * scale;
        Pop(41, 101, 1) = 0.25f * scale;
        Pop(41, 101, 3) = 0.125f * scale;
        decay::Cumulate();
        decay::Publish_Cumulative_Yields(N_fis);
        return Text();
    }
};

// The lines from "    <Cumu>" to the end of the document text.
std::vector<std::string> Cumu_Lines(const std::string& text) {
    // The tag must match a whole line, its four leading blanks included. Without a match the
    // result is empty, so a test that indexes into it should first assert the size.
    const std::vector<std::string> lines = Lines_Of(text);
    auto it = std::find(lines.begin(), lines.end(), "    <Cumu>");
    return std::vector<std::string>(it, lines.end());
}

TEST_F(Cumulative, The_Table_Of_A_Nominal_Calculation) {
    // The table is ordered by mass, with a blank line after each mass. State 3 of (41, 101) has a
    // population of 0.125 but no line of its own; it shows up only in the totals checked below.
    const std::vector<std::string> expected = {
        "    <Cumu>",
        "      <Yields>",
        "-------------------------",
        "--- Cumulative yields ---",
        "-------------------------",
        " ",
        "Isomers are taken from NUBASE-2020.",
        "(See definition of isomer numbers in the corresponding",
        " file Nucpropxxx.)",
        Zoned({" A", " Z", " Isomer", " Yield"}),
        " ",
        Zoned({" 100", " 40", " 0", " 1"}),
        Zoned({" 100", " 41", " 0", " 3"}),
        " ",
        Zoned({" 101", " 41", " 0", " 0.5"}),
        Zoned({" 101", " 41", " 1", " 0.25"}),
        " ",
        "      </Yields>",
        "    </Cumu>",
        "  </Delayed> ",
    };
    EXPECT_EQ(Cumu_Lines(Calculation(1.0f)), expected);
    // Totals over all states, state 3 included.
    EXPECT_EQ(Arr.ZISOCUMU(101, 41), 0.875);
    // The total includes what the chain brought in: 2 from its own population and 1 from the decay
    // of (40, 100). The parent still counts its full 1, because a cumulative yield is not reduced
    // by decay.
    EXPECT_EQ(Arr.ZISOCUMU(100, 41), 3.0);
    EXPECT_EQ(Arr.ZISOCUMU(100, 40), 1.0);
    // Nothing for the per-set file outside an uncertainty run.
    EXPECT_FALSE(std::filesystem::exists(decay::Single_MVD_File()));

    // Only neutron numbers 10 < N < N_fis - 10 are tabulated.
    const std::vector<std::string> limited = Cumu_Lines(Calculation(1.0f, 70));
    // With N_fis 70 the upper bound is 60 and itself excluded, so two nuclides of the same mass
    // fall on either side of it. The second calculation starts from the same yields because Pop
    // assigns them anew.
    EXPECT_THAT(limited, ::testing::Contains(Zoned({" 100", " 41", " 0", " 3"})));       // N 59
    EXPECT_THAT(limited, Not(::testing::Contains(Zoned({" 100", " 40", " 0", " 1"}))));  // N 60
}

TEST_F(Cumulative, The_Nominal_Calculation_Of_An_Uncertainty_Run_Gives_Uncertainties) {
    run::Run.Err_Analysis = true;
    run::Run.N_Sets = 3;
    // Perturbed sets count from 0 to N_Sets - 1, so an index equal to N_Sets, with Perturbed_Run
    // off, marks the nominal calculation that closes an uncertainty run.
    run::Run.I_Set = 3;
    run::Run.Perturbed_Run = false;
    // Slot 0 of the sums is seeded by hand in the place of the spread that perturbed sets would
    // have left. The remaining indices are N, Z and state. The three values take the three ways an
    // uncertainty is settled: missing, larger than the yield, and usable.
    auto& s = Arr.Ycumu_NZI_sums;
    s(0, 60, 40, 0) = 0.0;    // 0: the yield itself
    s(0, 59, 41, 0) = 9.0;    // above the yield 3: the yield
    s(0, 60, 41, 0) = 0.125;  // kept
    const std::vector<std::string> lines = Cumu_Lines(Calculation(1.0f));
    // The fixed indices below reach 14, so a missing or shortened table must stop the test here.
    // Index 9 is the column header, 11 and 12 are mass 100, 13 is the blank line between masses
    // and 14 opens mass 101.
    ASSERT_GT(lines.size(), 15u);
    EXPECT_EQ(lines[9], Zoned({" A", " Z", " Isomer", " Yield", " Uncertainty (+-)"}));
    EXPECT_EQ(lines[11], Zoned({" 100", " 40", " 0", " 1", " 1"}));
    EXPECT_EQ(lines[12], Zoned({" 100", " 41", " 0", " 3", " 3"}));
    EXPECT_EQ(lines[14], Zoned({" 101", " 41", " 0", " 0.5", " 0.125"}));
    // The replaced uncertainties are written back to the array and not just printed: 0 became the
    // yield 1, and 9 was cut down to the yield 3.
    EXPECT_EQ(s(0, 60, 40, 0), 1.0);
    EXPECT_EQ(s(0, 59, 41, 0), 3.0);
    // No per-set file: no matrices, empty ranges.
    EXPECT_GT(decay::Cumu_Cov.One.Range_Z.lo, decay::Cumu_Cov.One.Range_Z.hi);
}

TEST_F(Cumulative, A_Perturbed_Calculation_Writes_Its_Sections) {
    run::Run.Err_Analysis = true;
    run::Run.N_Sets = 3;
    // The index counts from 0 but the file counts from 1, so I_Set 1 appears as set 2 in the
    // heading and in the first column of each row.
    run::Run.I_Set = 1;
    run::Run.Perturbed_Run = true;
    const std::string results = Calculation(1.0f);
    EXPECT_THAT(results, Not(HasSubstr("Uncertainty")));
    // The first section sums over states, hence 0.875 = 0.5 + 0.25 + 0.125 for (41, 101) with
    // state 3 included. The second lists states 0 and 1 separately and leaves state 3 out, so its
    // rows for that nuclide add up to just 0.75.
    const std::vector<std::string> expected = {
        "*",
        "*",
        "* Perturbed parameter set #2",
        "*",
        "*",
        "* Set          A             Z            Ycumu(A,Z) ",
        "*AZcumu*",
        Zoned({" 2", " 100", " 40", " 1"}),
        Zoned({" 2", " 100", " 41", " 3"}),
        Zoned({" 2", " 101", " 41", " 0.875"}),
        "*",
        "* Set          A             Z            Isomer       Ycumu(A,Z,I)",
        "*AZIcumu*",
        "* ",
        Zoned({" 2", " 100", " 40", " 0", " 1"}),
        Zoned({" 2", " 100", " 41", " 0", " 3"}),
        "* ",
        Zoned({" 2", " 101", " 41", " 0", " 0.5"}),
        Zoned({" 2", " 101", " 41", " 1", " 0.25"}),
    };
    EXPECT_EQ(Lines_Of(Slurp(decay::Single_MVD_File())), expected);
}

// Three sets: (40, 100) 1, 2, 3; (40, 101) 2, 4, 6; (41, 100) only in two sets.
TEST_F(Cumulative, The_Covariance_Step_Reads_The_Sections_Of_All_Sets) {
    std::string per_set_text = "* head\n*AZcumu*\n";
    for (int set = 1; set <= 3; ++set) {
        per_set_text += Zoned({" " + std::to_string(set), " 100", " 40", " " + std::to_string(set)}) + "\n";
        per_set_text +=
            Zoned({" " + std::to_string(set), " 101", " 40", " " + std::to_string(2 * set)}) + "\n";
        if (set != 2) per_set_text += Zoned({" " + std::to_string(set), " 100", " 41", " 5"}) + "\n";
        // The five numbers under the isomer tag must not be taken for a yield row. Reopening the
        // first section afterwards checks that the reader resumes at each tag, as it has to in a
        // file with one pair of sections per set.
        per_set_text += "*\n*AZIcumu*\n 1 2 3 4 5\n*\n*AZcumu*\n";
    }
    per_set_text += " 7 100 40 1\n";  // a set that does not exist
    zov_test::Put(decay::Single_MVD_File(), per_set_text);
    run::Run.N_Sets = 3;
    std::vector<stats::Nuclide_yield_sample> rows = decay::Read_Cumu_Rows(decay::Single_MVD_File(), 3);
    // Three sets with two rows each, plus (41, 100) in sets 1 and 3, make 8. The row of set 7 and
    // the isomer rows are not among them.
    EXPECT_EQ(rows.size(), 8u);
    EXPECT_EQ(Console(),
              "<W> Lines of file tmp/Z92_A236_E1MeV_Single.mvd with missing or out-of-range numbers are "
              "skipped.\n");

    decay::Cumu_Matrices m;
    std::vector<float> dev;
    decay::Evaluate_Cumu_Covariances(rows, 3, m, dev);
    EXPECT_EQ(m.Range_Z.lo, 40);
    EXPECT_EQ(m.Range_Z.hi, 41);
    // Within a Z, a nuclide is addressed by its position counted from the lowest A, so position 1
    // of Z 40 is A 100 and position 2 is A 101. The second dimension is as long as the widest Z
    // needs, here 2 for Z 40.
    EXPECT_EQ(m.Cov.UBound(2), 2);  // the widest A range
    EXPECT_EQ(m.ZA_Range(40, 1), 100);
    EXPECT_EQ(m.ZA_Range(40, 2), 101);
    EXPECT_EQ(m.ZA_Range(41, 1), 100);
    EXPECT_EQ(m.ZA_Range(41, 2), 100);
    // The values 1, 2, 3 deviate from their mean by -1, 0, 1. The squares add up to 2, and
    // dividing by sets minus one gives 1. For 2, 4, 6 the deviations double, giving 2 for the
    // mixed term and 4 for the variance.
    EXPECT_EQ(stats::Cov_Of(m.Cov, 40, 1, 40, 1), 1.0f);
    EXPECT_EQ(stats::Cov_Of(m.Cov, 40, 1, 40, 2), 2.0f);
    EXPECT_EQ(stats::Cov_Of(m.Cov, 40, 2, 40, 1), 2.0f);
    EXPECT_EQ(stats::Cov_Of(m.Cov, 40, 2, 40, 2), 4.0f);
    // Proportional yields correlate fully: 2 / sqrt(1 * 4) = 1.
    EXPECT_EQ(stats::Corr_Of(m.Corr, 40, 1, 40, 2), 1.0f);
    EXPECT_EQ(stats::Corr_Of(m.Corr, 40, 1, 40, 1), 1.0f);
    // Met in two of three sets: no covariance, no correlation, itself included.
    for (int64_t j = 1; j <= 2; ++j) {
        EXPECT_EQ(stats::Cov_Of(m.Cov, 41, 1, 40, j), 0.0f);
        EXPECT_EQ(stats::Corr_Of(m.Corr, 40, j, 41, 1), 0.0f);
    }
    EXPECT_EQ(stats::Cov_Of(m.Cov, 41, 1, 41, 1), 0.0f);
    // Deviations follow the order of the rows: first (40, 100) of set 1 with 1 - 2 = -1, then (40,
    // 101) of set 1 with 2 - 4 = -2.
    EXPECT_EQ(dev[0], -1.0f);
    EXPECT_EQ(dev[1], -2.0f);
}

// Three perturbed calculations and the nominal one: the nominal matrices come from the
// sections the perturbed calculations wrote; the yield sums give the uncertainties.
TEST_F(Cumulative, Perturbed_Sets_Feed_The_Nominal_Calculation) {
    run::Run.Err_Analysis = true;
    run::Run.N_Sets = 3;
    const float scale[] = {1.0f, 2.0f, 4.0f};
    for (int64_t set = 0; set < 3; ++set) {
        run::Run.I_Set = set;
        run::Run.Perturbed_Run = true;
        // Each calculation must start from cleared arrays, since Add_NZPOST adds to what is there.
        // The sums over sets and the per-set file have to outlive this reset, because the nominal
        // calculation below depends on them.
        analyzers::Reset_Calculation_Arrays();
        // The arguments are N, Z and yield. Only (40, 100) varies between sets; (41, 100) has a
        // constant 1 of its own and gains the parent's yield, so it becomes 2, 3 and 5.
        accum::Add_NZPOST(60, 40, scale[set]);
        accum::Add_NZPOST(59, 41, 1.0);
        Open();
        decay::Decay_Work(144);
        Text();
    }
    // The nominal calculation has to come last, when the sections and sums of the three sets are
    // complete.
    run::Run.I_Set = 3;
    run::Run.Perturbed_Run = false;
    analyzers::Reset_Calculation_Arrays();
    accum::Add_NZPOST(60, 40, 2.0);
    accum::Add_NZPOST(59, 41, 1.0);
    Open();
    decay::Decay_Work(144);
    const std::vector<std::string> lines = Cumu_Lines(Text());
    // Zr-100: 1, 2, 4 -> sd 1.527525; Nb-100: 2, 3, 5 -> the same spread.
    const float sd = static_cast<float>(std::sqrt(7.0 / 3.0));
    // For 1, 2, 4 the mean is 7/3 and the squared deviations add up to 14/3; divided by 2 this is
    // 7/3, whose root is 1.5275. That lies below the nominal yields 2 and 3, so the cap at the
    // yield does not apply.
    EXPECT_EQ(lines[11], Zoned({" 100", " 40", " 0", " 2", " " + support::Text_Of(sd)}));
    EXPECT_EQ(lines[12], Zoned({" 100", " 41", " 0", " 3", " " + support::Text_Of(sd)}));
    const decay::Cumu_Matrices& m = decay::Cumu_Cov.One;
    ASSERT_EQ(m.Range_Z.lo, 40);
    ASSERT_EQ(m.Range_Z.hi, 41);
    EXPECT_FLOAT_EQ(stats::Cov_Of(m.Cov, 40, 1, 40, 1), 7.0f / 3.0f);
    // A constant added to a yield leaves its deviations unchanged, so the covariance of parent and
    // daughter equals the variance of either one, and their correlation is 1.
    EXPECT_FLOAT_EQ(stats::Cov_Of(m.Cov, 40, 1, 41, 1), 7.0f / 3.0f);
    EXPECT_EQ(stats::Corr_Of(m.Corr, 40, 1, 41, 1), 1.0f);
    EXPECT_EQ(stats::Corr_Of(m.Corr, 41, 1, 40, 1), 1.0f);
    EXPECT_EQ(stats::Cov_Of(m.Cov, 40, 1, 41, 1), stats::Cov_Of(m.Cov, 41, 1, 40, 1));
}

// Two identical systems: their cumulative yields correlate fully.
TEST_F(Cumulative, Two_Systems_Give_Cross_Covariances) {
    std::string per_set_text = "*AZcumu*\n";
    // The first column is the yield of (40, 100), the second that of (41, 102), with one row per
    // set. They rise together but not in proportion, so their correlation stays short of 1.
    const float y[3][2] = {{1, 3}, {2, 5}, {4, 6}};
    for (int set = 1; set <= 3; ++set) {
        per_set_text += " " + std::to_string(set) + " 100 40 " + support::Text_Of(y[set - 1][0]) + "\n";
        per_set_text += " " + std::to_string(set) + " 102 41 " + support::Text_Of(y[set - 1][1]) + "\n";
    }
    zov_test::Put(decay::Single_MVD_File(), per_set_text);
    run::Run.Err_Analysis = true;
    run::Run.Out_Cov = run::Run.Out_Cor = true;
    run::Run.N_Sets = 3;
    run::Run.I_Set = 3;
    run::Run.Perturbed_Run = false;
    run::Run.Two_Systems = true;
    // Both members read the same per-set file, since the run name stays the same, which makes the
    // systems identical. Member 1 must run first: the cross matrices are formed with member 2 from
    // the deviations of both.
    for (int64_t member = 1; member <= 2; ++member) {
        run::Run.I_Sys_Pair = member;
        Open();
        decay::Decay_Work(144);
        Text();
    }
    const std::vector<std::string> mvd = Lines_Of(Slurp(decay::Pair_MVD_File()));
    // Each member contributes a header and 3 sets times 2 nuclides, so 7 lines, and the second
    // member's block starts at index 7.
    ASSERT_EQ(mvd.size(), 14u);
    EXPECT_EQ(mvd[0], "* System Nr.   Parameterset  Observable     Number (1. 2. dim)        Deviation");
    // The deviation is the yield of set 1 minus the mean over sets, 1 - 7/3 = -4/3.
    EXPECT_EQ(mvd[1], Zoned({" 1", " 1", "ZAcumu", " 100", " 40"}) + support::Text_Of(-4.0f / 3.0f));
    EXPECT_EQ(mvd[7], mvd[0]);
    EXPECT_EQ(mvd[8].substr(0, 2), " 2");
    const decay::Cumu_Matrices& one = decay::Cumu_Cov.One;
    const decay::Cumu_Matrices& two = decay::Cumu_Cov.Two;
    ASSERT_EQ(two.Range_Z.lo, 40);
    ASSERT_EQ(two.Range_Z.hi, 41);
    EXPECT_EQ(two.ZA_Range(41, 1), 102);
    for (int64_t Z1 = 40; Z1 <= 41; ++Z1) {
        for (int64_t Z2 = 40; Z2 <= 41; ++Z2) {
            // With equal deviations in both systems, the covariance between them must reproduce
            // the covariance within one system, cell by cell.
            EXPECT_FLOAT_EQ(stats::Cov_Of(two.Cov, Z1, 1, Z2, 1), stats::Cov_Of(one.Cov, Z1, 1, Z2, 1))
                << Z1 << " " << Z2;
        }
        EXPECT_FLOAT_EQ(stats::Corr_Of(two.Corr, Z1, 1, Z1, 1), 1.0f);
    }
    // The deviations -4/3, -1/3, 5/3 and -5/3, 1/3, 4/3 give a covariance of 13/6 and variances of
    // 7/3 each, so the correlation is 13/14, about 0.93.
    EXPECT_LT(stats::Corr_Of(two.Corr, 40, 1, 41, 1), 1.0f);
    EXPECT_GT(stats::Corr_Of(two.Corr, 40, 1, 41, 1), -1.0f);
}

// The run on external yields keeps to its own counters and leaves the sums, the table of
// anti-neutrinos, Qbeta and the per-set file alone.
TEST_F(Cumulative, The_External_Run_Has_Its_Own_Counters) {
    run::Run.Err_Analysis = true;
    run::Run.N_Sets = 2;
    run::Run.I_Set = 2;
    run::Run.Perturbed_Run = false;
    zov_test::Put(decay::Single_MVD_File(), "*AZcumu*\n 1 100 40 1\n 2 100 40 2\n");
    analyzers::Reset_Calculation_Arrays();
    accum::Add_NZPOST(60, 40, 2.0);
    Open();
    decay::Decay_Work(144);
    Text();
    const float nu = decay::Decay.Nu_delayed, antinu = decay::Decay.N_Antinu;
    // One beta decay per unit of (40, 100) and none for its stable daughter, so a yield of 2 gives
    // 2 anti-neutrinos.
    EXPECT_EQ(antinu, 2.0f);
    // These are copies, because the external run works on the same global arrays and a reference
    // would compare them with themselves.
    const std::vector<double> sums(Arr.Ycumu_NZI_sums.Data(),
                                   Arr.Ycumu_NZI_sums.Data() + Arr.Ycumu_NZI_sums.Size());
    const std::vector<double> nu_sums(Arr.Nu_delayed_sums.Data(), Arr.Nu_delayed_sums.Data() + 3);
    const std::vector<double> qbeta(Arr.Qbeta.Data(), Arr.Qbeta.Data() + Arr.Qbeta.Size());
    const std::string single = Slurp(decay::Single_MVD_File());
    const float cov = stats::Cov_Of(decay::Cumu_Cov.One.Cov, 40, 1, 40, 1);

    // The external file's yields replace those of the calculation in NZPOST.
    accum::Acc.NZPOST.Fill(0.0);
    accum::Add_NZPOST(60, 40, 5.0);
    Open();
    decay::External_Decay_Work(144);
    const std::string text = Text();
    EXPECT_FALSE(decay::Decay.External_Pass);
    EXPECT_EQ(decay::Decay.N_Antinu_Ext, 5.0f);
    EXPECT_EQ(decay::Decay.N_Antinu, antinu);
    EXPECT_EQ(decay::Decay.Nu_delayed, nu);
    // Yields are in percent, so 5 becomes 0.05 per fission. The table has its header but no lines,
    // as the external run adds none to the list.
    EXPECT_THAT(text, HasSubstr("Multiplicity of anti-neutrinos:  0.05 per fission\n \n Z  A   N       "
                                "Number          Q value       Decay\n \n    </anti_neutrinos>"));
    EXPECT_THAT(text, HasSubstr("Multiplicity of delayed neutrons per fission:  0\n"));
    EXPECT_THAT(text, Not(HasSubstr("+-")));
    EXPECT_THAT(text, Not(HasSubstr("Uncertainty")));
    // The daughter receives the whole external yield of 5. Had the earlier 2 stayed in NZPOST, 7
    // would stand here.
    EXPECT_THAT(text, HasSubstr(Zoned({" 100", " 41", " 0", " 5"})));
    EXPECT_TRUE(std::equal(sums.begin(), sums.end(), Arr.Ycumu_NZI_sums.Data()));
    EXPECT_TRUE(std::equal(nu_sums.begin(), nu_sums.end(), Arr.Nu_delayed_sums.Data()));
    EXPECT_TRUE(std::equal(qbeta.begin(), qbeta.end(), Arr.Qbeta.Data()));
    EXPECT_EQ(physics::Decay_Data.N_Antinu_List, 0);
    EXPECT_EQ(Slurp(decay::Single_MVD_File()), single);
    EXPECT_EQ(stats::Cov_Of(decay::Cumu_Cov.One.Cov, 40, 1, 40, 1), cov);
}

}  // namespace

namespace {

using namespace zov;
using zov_test::Lines_Of;

// No yields are put into the calculation itself; the matrices come entirely from the per-set file
// written here. Z 41 is left out on purpose, as a gap inside the range 40 to 42.
struct Cumulative_Blocks : zov_test::Decay_Scratch {
    void SetUp() override {
        Decay_Scratch::SetUp();
        Use_Masses();
        Use_Table({"0, 1, 0, 613.9, s, 100, 0, 0, 0, 0, 0"});
        run::Run.Z_CN = 92;
        run::Run.A_CN = 236;
        run::Run.Run_Name = "ZOV_92_236";
        run::Run.Run_Name_E = "Z92_A236_E1MeV";
        run::Run.Err_Analysis = true;
        run::Run.N_Sets = 3;
        run::Run.I_Set = 3;
        run::Run.Perturbed_Run = false;
        // (40, 100) 1, 2, 4; (40, 101) twice that; (42, 100) 5 minus that; Z 41 has none.
        std::string per_set_text = "*AZcumu*\n";
        const int y[3] = {1, 2, 4};
        for (int set = 1; set <= 3; ++set) {
            const std::string s = " " + std::to_string(set);
            per_set_text += s + " 100 40 " + std::to_string(y[set - 1]) + "\n";
            per_set_text += s + " 101 40 " + std::to_string(2 * y[set - 1]) + "\n";
            // This gives 4, 3, 1, which falls as the other two rise, so its covariances with them
            // are negative.
            per_set_text += s + " 100 42 " + std::to_string(5 - y[set - 1]) + "\n";
        }
        zov_test::Put(decay::Single_MVD_File(), per_set_text);
    }
    // The text of a nominal calculation's results file.
    std::string Nominal() {
        Open();
        decay::Decay_Work(144);
        return Text();
    }
};

// The lines of the block with the given opening tag, closing tag included; empty if none.
std::vector<std::string> Block_Lines(const std::string& text, const std::string& tag) {
    return zov_test::Section(text, tag, zov::xml::Closing_Tag(tag));
}

TEST_F(Cumulative_Blocks, The_Covariance_Block_Lists_Only_Zs_With_Nuclides) {
    run::Run.Out_Cov = true;
    const std::string text = Nominal();
    const std::vector<std::string> lines = Lines_Of(text);
    const std::vector<std::string> block = Block_Lines(text, "      <ZAcumu_covariances>");
    // The line count is asserted first because the checks below use fixed positions: the key table
    // from 4, the matrix rows from 13 to 15 and the closing tag at 17.
    ASSERT_EQ(block.size(), 18u);
    EXPECT_EQ(block[1], "--- Covariance matrix of cumulative yields ---");
    EXPECT_EQ(block[3], "  Key table of Amin and Amax values: (Z,Amin(Z),Amax(Z))");
    EXPECT_EQ(block[4], " 40  100  101");
    EXPECT_EQ(block[5], " 42  100  100");
    EXPECT_EQ(
        block[7],
        "  Header for loop structure: (For Z1 = 40 to 42) (For A1 = Amin(Z1) to Amax(Z1)) (For Z2 = 40 to 42)"
        " (For A2 = Amin(Z2) to Amax(Z2))");
    // One line per nuclide: its cells with (40, 100), (40, 101) | (42, 100).
    EXPECT_EQ(block[13], "2.333 4.667 -2.333  ");
    // Doubling a yield doubles its covariances and quadruples its variance: 7/3 = 2.333 becomes
    // 4.667 with (40, 100) and 9.333 with itself.
    EXPECT_EQ(block[14], "4.667 9.333 -4.667  ");
    EXPECT_EQ(block[15], "-2.333 -4.667 2.333  ");
    EXPECT_EQ(block[17], "      </ZAcumu_covariances>");
    EXPECT_TRUE(Block_Lines(text, "      <ZAcumu_correlations>").empty());
    // The blocks stand between the table and the end of the element.
    auto yields_end = std::find(lines.begin(), lines.end(), "      </Yields>");
    auto cumu_end = std::find(lines.begin(), lines.end(), "    </Cumu>");
    auto block_at = std::find(lines.begin(), lines.end(), "      <ZAcumu_covariances>");
    EXPECT_LT(yields_end, block_at);
    EXPECT_LT(block_at, cumu_end);
}

TEST_F(Cumulative_Blocks, The_Switches_Choose_The_Blocks) {
    struct Case {
        bool cov, cor;
        int64_t member;
        std::vector<std::string> tags;
    };
    // The blocks for two systems are expected with member 2 only. Just the names and order of the
    // blocks are compared here; numbers follow after the loop.
    const std::vector<Case> cases = {
        {false, false, 1, {}},
        {false, true, 1, {"      <ZAcumu_correlations>"}},
        {true, true, 1, {"      <ZAcumu_covariances>", "      <ZAcumu_correlations>"}},
        {true,
         true,
         2,
         {"      <ZAcumu_covariances>", "      <ZAcumu_correlations>", "      <ZAcumu_covariances_2_systems>",
          "      <ZAcumu_correlations_2_systems>"}},
    };
    for (const Case& c : cases) {
        run::Run.Out_Cov = c.cov;
        run::Run.Out_Cor = c.cor;
        run::Run.Two_Systems = c.member == 2;
        run::Run.I_Sys_Pair = c.member;
        std::vector<std::string> tags;
        for (const std::string& line : Lines_Of(Nominal())) {
            // A position of 0 means that the line starts with the prefix. Closing tags have a
            // slash after the bracket and are passed over, so each block counts once.
            if (line.rfind("      <ZAcumu_", 0) == 0) tags.push_back(line);
        }
        EXPECT_EQ(tags, c.tags) << c.cov << c.cor << c.member;
    }
    // A pair of identical members: the second one reads both members' deviations.
    std::filesystem::remove(decay::Pair_MVD_File());
    // The pair file collects the rows of both members, so it is removed beforehand to keep out
    // anything the cases above wrote.
    run::Run.Two_Systems = true;
    run::Run.I_Sys_Pair = 1;
    Nominal();
    run::Run.I_Sys_Pair = 2;
    const std::vector<std::string> corr2 = Block_Lines(Nominal(), "      <ZAcumu_correlations_2_systems>");
    ASSERT_EQ(corr2.size(), 18u);
    EXPECT_EQ(corr2[1],
              "--- Correlation matrix of the nuclide cumulative yields for the two fissioning systems ---");
    // The rows and columns are (40, 100), (40, 101) and (42, 100). The first two are proportional,
    // and the third runs exactly against them.
    EXPECT_EQ(corr2[13], "1 1 -1  ");
    EXPECT_EQ(corr2[15], "-1 -1 1  ");
}

}  // namespace
