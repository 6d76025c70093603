// Perturbed parameter sets: events and sets of a calculation, its console announcement, the
// stop for a factor without perturbed sets, and the actual values of a nominal calculation.
#include "params/perturbation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "params/parameters.h"
#include "platform/console.h"
#include "platform/stops.h"
#include "run/run_state.h"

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

}  // namespace
}  // namespace zov::params
