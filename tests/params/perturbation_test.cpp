// Perturbed parameter sets: events and sets of a calculation, its console announcement, the
// stop for a factor without perturbed sets, and the actual values of a nominal calculation.
#include "params/perturbation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "params/parameters.h"
#include "platform/console.h"
#include "platform/stops.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/random.h"

namespace zov::params {
namespace {

using platform::Console_Captured;
using platform::Console_Use_Real;
using platform::Console_Use_Script;
run::Run_State& St = run::Run;

struct Perturbation_Test : ::testing::Test {
    void SetUp() override {
        St = run::Run_State{};
        Par = Model_Parameters{};
        Console_Use_Script({});
    }
    void TearDown() override { Console_Use_Real(); }
};

struct Events_Case {
    double fenhance;
    bool perturbed;
    bool fit;
    int64_t i_set;
    int64_t sets;    // N_Sets afterwards
    int64_t events;  // N_Events afterwards
    const char* console;
};

TEST_F(Perturbation_Test, Events_Sets_And_Announcement) {
    const Events_Case cases[] = {
        {1.0, true, false, 0, 10, 10000,
         "Calculation ( 1 of  10) with perturbed model parameters.\n 10000 events will be calculated.\n"},
        {1.0, true, false, 9, 10, 10000,
         "Calculation ( 10 of  10) with perturbed model parameters.\n 10000 events will be calculated.\n"},
        {1.0, false, false, 10, 99, 100000,
         "Calculation with nominal model parameters.\n 100000 events will be calculated.\n"},
        // sqrt(50) = 7.07: 7 sets of 50000 / 7 = 7142.86 events.
        {0.5, true, false, 0, 7, 7143,
         "Calculation ( 1 of  7) with perturbed model parameters.\n 7143 events will be calculated.\n"},
        {0.5, false, false, 7, 99, 50000,
         "<W> The calculation with  50000 events will be subject\n    to grave statistical fluctuations!\n"
         "Calculation with nominal model parameters.\n 50000 events will be calculated.\n"},
        {4.0, true, false, 2, 20, 20000,
         "Calculation ( 3 of  20) with perturbed model parameters.\n 20000 events will be calculated.\n"},
        {0.09, true, false, 0, 3, 3000,
         "Calculation ( 1 of  3) with perturbed model parameters.\n 3000 events will be calculated.\n"},
        // The smallest factor with a perturbed set, and one just below 4 sets' worth.
        {0.01, true, false, 0, 1, 1000,
         "Calculation ( 1 of  1) with perturbed model parameters.\n 1000 events will be calculated.\n"},
        {0.0399, true, false, 0, 1, 3990,
         "Calculation ( 1 of  1) with perturbed model parameters.\n 3990 events will be calculated.\n"},
        // Fit mode: one set of all events, with no set announcement; N_Sets 1 even below 0.01.
        {0.5, true, true, 0, 1, 50000, " 50000 events will be calculated.\n"},
        {0.005, true, true, 0, 1, 500, " 500 events will be calculated.\n"},
        // No events: no events line (the nominal warning still comes).
        {0.000004, false, false, 0, 99, 0,
         "<W> The calculation with  0.4 events will be subject\n    to grave statistical fluctuations!\n"
         "Calculation with nominal model parameters.\n"},
    };
    for (const Events_Case& c : cases) {
        Console_Use_Script({});
        St.Fenhance = c.fenhance;
        St.Perturbed_Run = c.perturbed;
        St.Fit_Mode = c.fit;
        St.I_Set = c.i_set;
        St.N_Sets = 99;
        St.N_Events = 123;
        Fix_Parameter_Set();
        const std::string label =
            "Fenhance " + std::to_string(c.fenhance) + (c.perturbed ? " perturbed" : " nominal");
        EXPECT_EQ(St.N_Sets, c.sets) << label;
        EXPECT_EQ(St.N_Events, c.events) << label;
        EXPECT_EQ(Console_Captured(), c.console) << label;
    }
}

TEST_F(Perturbation_Test, A_Factor_Without_Perturbed_Sets_Stops) {
    for (double f : {0.0099, 0.0, -1.0, std::nan("")}) {
        Console_Use_Script({});
        St.Fenhance = f;
        St.Perturbed_Run = true;
        St.N_Sets = 10;
        try {
            Fix_Parameter_Set();
            ADD_FAILURE() << "no stop for " << f;
        } catch (const platform::Program_Stop& stop) {
            EXPECT_EQ(stop.exit_status, 1);
            EXPECT_EQ(Console_Captured(),
                      "<E> The uncertainty analysis needs an enhancement factor of at least 0.01.\n");
        }
        EXPECT_EQ(St.N_Sets, 10) << f;
    }
}

// The actual copies of a nominal calculation are the nominal values, each from its own
// nominal member (distinct values show a crossed pair).
TEST_F(Perturbation_Test, Nominal_Calculation_Uses_The_Nominal_Values) {
    float v = 1.0f;
    for (const auto& table : {Default_Parameters(), Further_Parameters()}) {
        for (const Param_Entry& e : table) {
            Par.*e.Nominal = v;
            if (e.Actual) Par.*e.Actual = -999.0f;
            v += 1.0f;
        }
    }
    St.Fenhance = 1.0;
    Fix_Parameter_Set();
    int with_actual = 0;
    for (const auto& table : {Default_Parameters(), Further_Parameters()}) {
        for (const Param_Entry& e : table) {
            if (!e.Actual) continue;
            ++with_actual;
            EXPECT_EQ(Par.*e.Actual, Par.*e.Nominal) << e.Name;
        }
    }
    EXPECT_EQ(with_actual, 47);
    EXPECT_EQ(Par.Delta_S0, Par.Nom_Delta_S0);
}

// The draw order of a new set, as the uncertainty mode fixes it.
const char* const Draw_Order[] = {
    "P_DZ_Mean_S1", "P_corr_S1",    "P_DZ_Mean_S2", "P_DZ_Mean_S3",   "P_DZ_Mean_S4",    "P_DZ_Mean_SL5",
    "P_DZ_Mean_S5", "P_Z_Curv_S1",  "P_Z_Curv_S2",  "S2leftmod",      "P_A_Width_S2",    "P_Z_Curv_S3",
    "P_Z_Curv_S4",  "P_Z_Curv_SL5", "P_Z_Curv_S5",  "PZ_S3_olap_pos", "PZ_S3_olap_curv", "Delta_S0",
    "P_Shell_S1",   "P_Shell_S2",   "P_Shell_S3",   "P_Shell_S4",     "P_Shell_SL5",     "P_Shell_S5",
    "dE_Defo_S1",   "dE_Defo_S2",   "dE_Defo_S3",   "dE_Defo_S4",     "dE_Defo_S5",      "betaL0",
    "betaL1",       "betaH0",       "betaH1",       "dbeta_S3",       "T_low_SL",        "T_low_S1",
    "T_low_S2",     "T_low_S3",     "T_low_S4",     "T_low_S5",       "ECOLLFRAC",       "EDISSFRAC",
    "P_att_pol",    "HOMPOL",       "POLARadd",     "Jscaling"};

// The parameter-table entry of a parameter with an actual copy.
const Param_Entry& Entry(const std::string& name) {
    for (const auto& table : {Default_Parameters(), Further_Parameters()})
        for (const Param_Entry& e : table)
            if (e.Name == "_" + name) return e;
    throw std::runtime_error("no parameter " + name);
}

struct Perturbed_Sets : Perturbation_Test {
    void SetUp() override {
        Perturbation_Test::SetUp();
        Init_Perturbation();
        St.D_Par_Fac = 0.9f;
        Compute_Widths();
        St.Fenhance = 1.0;
        St.Perturbed_Run = true;
        St.I_Sys_Pair = 1;
        St.I_Fit_Set = 1;
    }
    // The actual values of the 46 drawn parameters, in the draw order.
    static std::vector<float> Drawn_Values() {
        std::vector<float> v;
        for (const char* name : Draw_Order) v.push_back(Par.*Entry(name).Actual);
        return v;
    }
};

TEST_F(Perturbed_Sets, Widths_Follow_The_Factors_And_The_Nominal_Values) {
    EXPECT_EQ(Perturbation.Width_Factor, 0.5f);
    // D_Par_Fac is a single: 0.9 stands for 0.899999976, and the widths print as written.
    EXPECT_EQ(support::Text_Of(Width_Of("P_Shell_S1")), "0.027");
    EXPECT_EQ(support::Text_Of(Width_Of("P_Shell_S3")), "0.054");
    EXPECT_EQ(Width_Of("betaL0"), 0.9f);
    EXPECT_EQ(support::Text_Of(Width_Of("T_low_SL")), "0.0027");
    // Relative widths: 0.03 x 0.5 x 0.9 times the nominal value, and 0.12 x ... for P_att_pol.
    EXPECT_FLOAT_EQ(Width_Of("P_Z_Curv_S1"), 0.0135f * 0.3685676f);
    EXPECT_FLOAT_EQ(Width_Of("P_att_pol"), 0.054f * 1.5f);
    EXPECT_EQ(Width_Of("P_att_rel"), 0.0f);  // not drawn
    // A nominal value from a parameter file counts, and the fit's smaller factor.
    Par.Nom_Jscaling = 2.0f;
    St.D_Par_Fac = 0.5f;
    Compute_Widths();
    EXPECT_FLOAT_EQ(Width_Of("Jscaling"), 0.06f * 0.5f * 0.5f * 2.0f);
    EXPECT_FLOAT_EQ(Width_Of("P_Shell_S1"), 0.015f);
}

TEST_F(Perturbed_Sets, A_New_Set_Draws_The_46_Values_In_Order) {
    Par.P_att_rel = 7.0f;
    support::Seed_Rnd(4711);
    support::Clear_Gauss_Cache();
    Fix_Parameter_Set();
    EXPECT_TRUE(Perturbation.New_Set);
    const std::vector<float> drawn = Drawn_Values();
    const double next = support::Uniform_Rnd();

    // Replayed from the seed: one Gaussian per parameter in the fixed order, nothing else.
    support::Seed_Rnd(4711);
    support::Clear_Gauss_Cache();
    for (size_t k = 0; k < drawn.size(); ++k) {
        const Param_Entry& e = Entry(Draw_Order[k]);
        EXPECT_EQ(drawn[k], support::Gauss_Rnd(Par.*e.Nominal, Width_Of(Draw_Order[k]))) << Draw_Order[k];
        EXPECT_NE(drawn[k], Par.*e.Nominal) << Draw_Order[k];
    }
    EXPECT_EQ(support::Uniform_Rnd(), next);
    EXPECT_EQ(Par.P_att_rel, Par.Nom_P_att_rel);
    // Set 0 makes the memories 0..N_Sets and keeps the set as element 0.
    EXPECT_EQ(Perturbation.Jscaling_mem.UBound(), 10);
    EXPECT_EQ(Perturbation.Jscaling_mem(0), Par.Jscaling);
    EXPECT_EQ(Perturbation.P_DZ_Mean_S1_mem(0), Par.P_DZ_Mean_S1);
    EXPECT_EQ(Perturbation.P_DZ_Mean_S1_mem(1), 0.0f);
}

TEST_F(Perturbed_Sets, The_Second_System_Of_A_Pair_Reuses_The_Sets) {
    std::vector<std::vector<float>> first;
    for (St.I_Set = 0; St.I_Set < 3; ++St.I_Set) {
        Fix_Parameter_Set();
        first.push_back(Drawn_Values());
    }
    EXPECT_EQ(Perturbation.Delta_S0_mem(0), first[0][17]);
    EXPECT_EQ(Perturbation.Delta_S0_mem(2), first[2][17]);
    EXPECT_NE(first[0], first[1]);

    St.I_Sys_Pair = 2;
    Par.P_att_rel = 3.0f;
    support::Seed_Rnd(99);
    support::Clear_Gauss_Cache();
    const double after_seed = support::Uniform_Rnd();
    support::Seed_Rnd(99);
    support::Clear_Gauss_Cache();
    for (St.I_Set = 0; St.I_Set < 3; ++St.I_Set) {
        Fix_Parameter_Set();
        EXPECT_FALSE(Perturbation.New_Set);
        EXPECT_EQ(Drawn_Values(), first[static_cast<size_t>(St.I_Set)]) << St.I_Set;
    }
    EXPECT_EQ(Par.P_att_rel, 3.0f);                 // kept, not reset to nominal
    EXPECT_EQ(support::Uniform_Rnd(), after_seed);  // no draw

    // The nominal calculation of the point: nominal values again.
    St.Perturbed_Run = false;
    Fix_Parameter_Set();
    EXPECT_EQ(Par.Jscaling, Par.Nom_Jscaling);
    EXPECT_EQ(Par.P_att_rel, Par.Nom_P_att_rel);
}

TEST_F(Perturbed_Sets, Fit_Mode_Draws_One_Set_Per_Iteration_After_The_First) {
    St.Fit_Mode = true;
    St.Fit_First = true;
    Fix_Parameter_Set();  // iteration 1: nominal values, no set
    EXPECT_FALSE(Perturbation.New_Set);
    EXPECT_EQ(Par.P_Shell_S1, Par.Nom_P_Shell_S1);
    EXPECT_EQ(Console_Captured(), " 100000 events will be calculated.\n");

    Console_Use_Script({});
    St.I_Fit_Set = 2;
    Fix_Parameter_Set();  // first calculation of iteration 2: a new set
    EXPECT_TRUE(Perturbation.New_Set);
    EXPECT_EQ(St.N_Sets, 1);
    EXPECT_EQ(Console_Captured(),
              " 100000 events will be calculated.\nNew set of ZOV parameters, number  2.\n");
    const std::vector<float> set = Drawn_Values();
    EXPECT_EQ(Perturbation.HOMPOL_mem.UBound(), 1);

    St.Fit_First = false;  // later calculations of the iteration
    Par.Nom_P_Shell_S1 = 5.0f;
    Fix_Parameter_Set();
    EXPECT_FALSE(Perturbation.New_Set);
    EXPECT_EQ(Drawn_Values(), set);
}

TEST_F(Perturbed_Sets, Listing_Block_Of_A_Set) {
    St.I_Set = 4;
    St.Perturbed_Run = false;
    Fix_Parameter_Set();
    const auto block = Parameter_Set_Block();
    EXPECT_EQ(block[0], "*");
    EXPECT_EQ(block[1], "* Perturbed parameter set #5");
    EXPECT_EQ(block[2], "*");
    // Values at column 28 (after the leading blank of a non-negative number at 28).
    EXPECT_EQ(block[3], "P_DZ_Mean_S1 =              -0.35");
    EXPECT_EQ(block[19], "PZ_S3_olap_curv =            0.004088318");
    EXPECT_EQ(block[45], "P_att_pol =                  1.5");
    EXPECT_EQ(block[46], "P_att_rel =                  1");
    EXPECT_EQ(block[49], "Jscaling =                   1.002303");
}

}  // namespace
}  // namespace zov::params
