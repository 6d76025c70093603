// Shared fixture of the comparison tests: a calculated system, model yields made from a
// built-in set, and a clean state after every test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analyzers/analyzer_arrays.h"
#include "compare/comparison_pass.h"
#include "output/display_state.h"
#include "run/run_state.h"
#include "support/table_reader.h"

namespace zov::compare {

// An array set as the built-in tables hold it.
struct Data_Set {
    int64_t imin = 0;
    int64_t imax = -1;
    std::vector<float> y, dy;
};

inline Data_Set Read_Set(const std::string& name) {
    Data_Set s;
    EXPECT_TRUE(support::Data_Reader.Restore(name)) << name;
    s.imin = support::Data_Reader.Read_Int();
    s.imax = support::Data_Reader.Read_Int();
    for (int64_t A = s.imin; A <= s.imax; ++A) s.y.push_back(support::Data_Reader.Read_Single());
    for (int64_t A = s.imin; A <= s.imax; ++A) s.dy.push_back(support::Data_Reader.Read_Single());
    return s;
}

class Compare_Fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        analyzers::Arr.APOST.Redim({0, 350});
        analyzers::Arr.d_APOST.Redim({0, 2}, {0, 350});
    }
    void TearDown() override {
        run::Run = run::Run_State{};
        analyzers::Arr = analyzers::Analyzer_Arrays{};
        Cmp = Compare_State{};
        Hooks = Pass_Hooks{};
        output::Display = output::Display_State{};
        support::Data_Reader = support::Table_Reader{};
    }

    // The calculated system: compound nucleus, energy option and energy, E* file (ES, EM).
    static void System(int64_t Z, int64_t A, int64_t Emode, float Energy, const std::string& file = "") {
        run::Run.Z_CN = Z;
        run::Run.A_CN = A;
        run::Run.Emode = Emode;
        run::Run.Energy = Energy;
        run::Run.File_Espec1 = file;
    }

    // Model yields one data uncertainty above the set's yields, so that the chi-square against
    // this set is exactly 1; with the uncertainty analysis d_APOST(0, A) is `deviation` times
    // the data uncertainty (the chi-square against it 1 / deviation^2).
    static Data_Set Model_From(const std::string& name, double deviation = 2.0) {
        const Data_Set s = Read_Set(name);
        for (int64_t A = s.imin; A <= s.imax; ++A) {
            const size_t i = static_cast<size_t>(A - s.imin);
            analyzers::Arr.APOST(A) = static_cast<double>(s.y[i]) + static_cast<double>(s.dy[i]);
            analyzers::Arr.d_APOST(0, A) = deviation * static_cast<double>(s.dy[i]);
        }
        return s;
    }

    // The chi-square of the current model against a set, formed plainly in double precision
    // (the routine's single-precision steps agree with it to a few units of 1e-7).
    static double Plain_Chi(const std::string& name, bool with_model_deviation) {
        const Data_Set s = Read_Set(name);
        double sum = 0;
        int n = 0;
        for (int64_t A = s.imin; A <= s.imax; ++A) {
            const size_t i = static_cast<size_t>(A - s.imin);
            const double M = analyzers::Arr.APOST.In_Bounds(A) ? analyzers::Arr.APOST(A) : 0.0;
            if (!(M > 0.01 && s.y[i] > 0.01f)) continue;
            const double d = with_model_deviation ? analyzers::Arr.d_APOST(0, A) : s.dy[i];
            if (d == 0) continue;
            sum += (s.y[i] - M) * (s.y[i] - M) / (d * d);
            ++n;
        }
        return sum / n;
    }
};

}  // namespace zov::compare
