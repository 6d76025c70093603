// The chi-square section of the results file in whole runs: which data sources a system is
// compared with, line by line, and the values of a U-235 thermal run of 100,000 events.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace {

using e2e::Section;
using e2e::Seeded_Run;

const std::vector<std::string> Opening = {
    "  <CHI_square>",
    "Reduced CHI_square (ZOV against evaluations and LOHENGRIN experiments)",
    "FF post-neutron mass distribution",
    " ",
    "Masses with any yield smaller than  0.01% not included.",
};

// The chi-square section of a results file with every "Chi-square = " value replaced by
// "<value>" when it is a positive finite number in the single form (an other value stays, so
// that the comparison shows it).
std::vector<std::string> Chi_Section(const std::string& results, std::vector<double>* values = nullptr) {
    static const std::regex value(R"(Chi-square =  (\d+(\.\d+)?(e[+-]\d+)?))");
    std::vector<std::string> lines = Section(results, "  <CHI_square>", "  </CHI_square>");
    for (std::string& line : lines) {
        std::smatch m;
        if (!std::regex_match(line, m, value)) continue;
        const double v = std::stod(m[1].str());
        if (!(v > 0.0 && std::isfinite(v))) continue;
        if (values != nullptr) values->push_back(v);
        line = "Chi-square = <value>";
    }
    return lines;
}

std::vector<std::string> With_Opening(const std::vector<std::string>& rest) {
    std::vector<std::string> lines = Opening;
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

struct Chi_Case {
    const char* name;
    const char* energy;
    const char* system;
    const char* results;              // out/ file of the run
    std::vector<std::string> middle;  // the lines between the opening and the closing line
};

// Nominal calculations without uncertainty analysis (1000 events): U-235 thermal has sets of
// ENDF/B-VII, JEFF-3.3 and LOHENGRIN (no JEFF-3.1.1 set is built in), Cf-252 spontaneous
// fission one of ENDF/B-VII, U-236 thermal one of JEFF-3.3 and U-240 none.
TEST(Chi_Square_Section, Lists_The_Data_Sources_Of_Each_System) {
    const std::string head = "Uncertainties taken from evaluation/experiment";
    const std::vector<Chi_Case> cases = {
        {"U235T",
         "2.53e-08",
         "92, 236, EN",
         "out/ZOV_92_236_n.dat",
         {" ", head, "ZOV --- ENDF/B-VII", "Chi-square = <value>", "ZOV --- JEFF 3.3", "Chi-square = <value>",
          "ZOV --- LOHENGRIN experiment", "Chi-square = <value>"}},
        {"CF252S",
         "0",
         "98, 252, GS",
         "out/ZOV_98_252_sf.dat",
         {" ", head, "ZOV --- ENDF/B-VII", "Chi-square = <value>"}},
        {"U236T",
         "2.53e-08",
         "92, 237, EN",
         "out/ZOV_92_237_n.dat",
         {" ", head, "ZOV --- JEFF 3.3", "Chi-square = <value>"}},
        {"92/240 spontaneous", "0", "92, 240, GS", "out/ZOV_92_240_sf.dat", {}},
    };
    for (const Chi_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seeded_Run r = e2e::Run_One_System("0.01", c.energy, c.system);
        ASSERT_EQ(r.status, 0) << r.console;
        std::vector<std::string> want = With_Opening(c.middle);
        want.push_back("  </CHI_square>");
        EXPECT_EQ(Chi_Section(r.Text(c.results)), want);
        if (!testing::Test::HasFailure()) std::filesystem::remove_all(r.dir);
    }
}

// 100,000 events of U-235 thermal fission: the calculated mass yields against the three
// sources. The model misses some masses by many standard deviations of the evaluations (the
// wings beyond A 78 and 155, A 129), so the reduced chi-squares stay well above 1, but they
// are those of a mass distribution in the right place with the right normalisation: a yield
// scale off by a factor or a distribution shifted by one mass unit gives hundreds.
TEST(Chi_Square_Section, U235_Thermal_Values_Of_100000_Events_Are_Those_Of_A_Good_Description) {
    const Seeded_Run r = e2e::Run_One_System("1", "2.53e-08", "92, 236, EN");
    ASSERT_EQ(r.status, 0) << r.console;
    std::vector<double> chi;
    Chi_Section(r.Text("out/ZOV_92_236_n.dat"), &chi);
    ASSERT_EQ(chi.size(), 3u);
    EXPECT_GT(chi[0], 1.0);  // ENDF/B-VII
    EXPECT_LT(chi[0], 25.0);
    EXPECT_GT(chi[1], 1.0);  // JEFF-3.3: smaller uncertainties in the wings
    EXPECT_LT(chi[1], 60.0);
    EXPECT_GT(chi[2], 1.0);  // LOHENGRIN, light peak
    EXPECT_LT(chi[2], 25.0);
    if (!testing::Test::HasFailure()) std::filesystem::remove_all(r.dir);
}

}  // namespace
