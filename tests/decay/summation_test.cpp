// Summation of the built-in decay table over evaluated independent fission yields.
//
// Where the raw evaluation files are present, the ENDF/B-VIII.1 independent yields of
// U-235 thermal-neutron fission (MT454, first energy; the states of a nuclide summed and put
// in its ground state) are run through both decay passes. The cumulative yields of long-lived
// chain members must come within 2 % of the same file's cumulative yields (MT459), and the
// delayed-neutron and anti-neutrino numbers must be those of these passes over this table.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "decay/chains.h"
#include "decay/decay_table.h"
#include "decay_fixture.h"
#include "support/text.h"

namespace {

using namespace zov;
using analyzers::Arr;
namespace fs = std::filesystem;

fs::path Raw_File(const char* name) {
    const fs::path source = ZOV_SOURCE_DIR;
    for (const fs::path& raw :
         {source / ".." / "shared" / "data" / "raw", fs::path("/work/shared/data/raw")}) {
        std::error_code ec;
        if (fs::is_regular_file(raw / name, ec)) return raw / name;
    }
    return {};
}

// An ENDF-6 real of an 11-character field ("2.05032-19", "9.223500+4").
double Endf_Real(const std::string& field) {
    std::string t = support::Trim(field);
    if (t.empty()) return 0.0;
    const size_t e = t.find_last_of("+-");
    if (e != std::string::npos && e > 0 && t[e - 1] != 'E' && t[e - 1] != 'e') t.insert(e, "E");
    return std::stod(t);
}

// Yields (fractions per fission) of the first energy of section MT (454 or 459), by
// (Z, A, state).
std::map<std::tuple<int, int, int>, double> First_Energy_Yields(const fs::path& file, const std::string& mt) {
    std::ifstream in(file);
    std::vector<double> values;
    int64_t wanted = -1;
    int line_no = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 75 || line.substr(70, 5) != " 8" + mt) continue;
        ++line_no;
        if (line_no == 2) wanted = 4 * static_cast<int64_t>(Endf_Real(line.substr(55, 11)));  // NFP
        if (line_no < 3) continue;
        for (int f = 0; f < 6 && static_cast<int64_t>(values.size()) < wanted; ++f) {
            values.push_back(Endf_Real(line.substr(static_cast<size_t>(11 * f), 11)));
        }
        if (static_cast<int64_t>(values.size()) >= wanted) break;
    }
    std::map<std::tuple<int, int, int>, double> out;
    for (size_t i = 0; i + 3 < values.size(); i += 4) {
        const int za = static_cast<int>(std::lround(values[i]));
        out[{za / 1000, za % 1000, static_cast<int>(std::lround(values[i + 1]))}] += values[i + 2];
    }
    return out;
}

using Summation = zov_test::Decay_Scratch;

TEST_F(Summation, U235_Thermal_Independent_Yields_Give_The_Evaluated_Cumulative_Yields) {
    const fs::path nfy = Raw_File("nfy-endfb81/nfy-092_U_235.endf");
    if (nfy.empty()) GTEST_SKIP() << "raw file nfy-endfb81/nfy-092_U_235.endf not found";
    const auto independent = First_Energy_Yields(nfy, "454");
    const auto cumulative = First_Energy_Yields(nfy, "459");
    ASSERT_GT(independent.size(), 1000u);

    Use_Masses();
    decay::Load_Decay_Data();
    double total = 0;
    for (const auto& [key, y] : independent) {
        const auto [Z, A, state] = key;
        if (Z < 10 || Z > 90 || A - Z > 190) continue;
        Arr.Ycumu_NZI(A - Z, Z, 0) += static_cast<float>(100.0 * y);
        total += 100.0 * y;
    }
    EXPECT_NEAR(total, 200.0, 0.5);
    const float xe129_independent = Arr.Ycumu_NZI(129 - 54, 54, 0);
    decay::Cumulate();

    struct Nuclide {
        int Z, A;
    };
    for (const Nuclide n : {Nuclide{38, 90}, {40, 95}, {55, 137}, {56, 140}, {58, 144}, {60, 143}}) {
        const double evaluated = 100.0 * cumulative.at({n.Z, n.A, 0});
        EXPECT_NEAR(Arr.Ycumu_NZI(n.A - n.Z, n.Z, 0), evaluated, 0.02 * evaluated) << n.Z << "-" << n.A;
    }
    // I-129 (1.6e7 y) keeps its chain: Xe-129 gets nothing from it.
    EXPECT_EQ(Arr.Ycumu_NZI(129 - 54, 54, 0), xe129_independent);
    EXPECT_GT(Arr.Ycumu_NZI(129 - 53, 53, 0), 0.5f);

    // Delayed neutrons and anti-neutrinos per 100 fissions of these passes over this table.
    EXPECT_NEAR(decay::Decay.Nu_delayed, 1.976, 0.01 * 1.976);
    EXPECT_NEAR(decay::Decay.N_Antinu, 587.3, 0.005 * 587.3);
}

}  // namespace
