// The <Delayed> element of whole runs of 100,000 events: its lines as the decay work writes
// them from real yields, the delayed-neutron and anti-neutrino multiplicities and the
// cumulative yields of long-lived fission products against evaluated values.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "e2e_run.h"

namespace {

using e2e::Section;
using e2e::Seeded_Run;

// What a <Delayed> element holds, read from its lines.
struct Delayed {
    std::vector<std::string> lines;
    double nu_delayed = -1;         // "Multiplicity of delayed neutrons per fission:"
    double nu_delayed_spread = -1;  // its "+-", when printed
    double antineutrinos = -1;      // "Multiplicity of anti-neutrinos:"
    double emitter_sum = 0;         // sum of the emitter lines' Pn
    double antineutrino_sum = 0;    // sum of the anti-neutrino lines' numbers
    size_t emitters = 0, antineutrino_lines = 0;
    std::map<std::tuple<int, int, int>, double> cumulative;  // (A, Z, isomer) -> yield
    std::vector<std::string> faults;                         // lines out of form
};

// True when the items of `line` begin at the given columns: each item, a number with its
// leading blank or a text, fills its zone up to the next column, where a blank precedes the
// next item.
bool In_Zones(const std::string& line, std::initializer_list<size_t> columns) {
    for (size_t c : columns) {
        if (c >= line.size()) return false;
        if (c > 0 && line[c - 1] != ' ') return false;
        if (line[c] == ' ' && (c + 1 >= line.size() || line[c + 1] == ' ')) return false;
    }
    return true;
}

// Reads the element and checks every line of its lists against its form: an emitter line is
// Pn, Z and A in 14-column zones and a label of the decay path; an anti-neutrino line is
// "Z A N" filled to 15, the number to 30, a positive Q value to 45, then its label; a
// cumulative-yield row is A, Z, the isomer number (0..2) and the yield in 14-column zones,
// each new A after a line " ".
Delayed Read_Delayed(const std::string& results) {
    static const std::regex emitter(
        R"( (\d(?:\.\d+)?(?:e-\d\d)?) +\d+ +\d+ +(?:ground state|1st isomer|2nd isomer|3rd isomer|3nd isomer) - beta_2?n(?:_m)? ?)");
    static const std::regex antinu(
        R"(\d+ \d+ \d+ +(\d(?:\.\d+)?(?:e-\d\d)?) +(\d+(?:\.\d+)?) +(?:gs|1st isomer|2nd isomer|3rd isomer|3d isomer), beta(?:_n|_2n)?(?:_m|_mm)?)");
    static const std::regex cumu(R"( (\d+) +(\d+) +([012]) +(\d(?:\.\d+)?(?:e-\d\d)?) *)");
    Delayed d;
    d.lines = Section(results, "  <Delayed>", "  </Delayed> ");
    enum { None, Emitters, Antinu, Cumu } part = None;
    int last_a = 0;
    bool blank_before = false;
    for (const std::string& line : d.lines) {
        std::smatch m;
        if (line == "(Pn is the average number of delayed neutrons per fission from the listed decay.)") {
            part = Emitters;
            continue;
        }
        if (line == " Z  A   N       Number          Q value       Decay") {
            part = Antinu;
            continue;
        }
        if (line.rfind(" A             Z             Isomer        Yield", 0) == 0) {
            part = Cumu;
            continue;
        }
        if (line.rfind("    </", 0) == 0 || line.rfind("      </", 0) == 0) part = None;
        if (line.rfind("Multiplicity of delayed neutrons per fission: ", 0) == 0) {
            std::istringstream in(line.substr(46));
            std::string pm;
            in >> d.nu_delayed >> pm >> d.nu_delayed_spread;
        }
        if (line.rfind("Multiplicity of anti-neutrinos: ", 0) == 0)
            d.antineutrinos = std::stod(line.substr(32));
        if (part == None || line == " ") {
            blank_before = line == " ";
            continue;
        }
        if (part == Emitters && std::regex_match(line, m, emitter) && In_Zones(line, {0, 14, 28, 42})) {
            d.emitter_sum += std::stod(m[1].str());
            ++d.emitters;
        } else if (part == Antinu && std::regex_match(line, m, antinu) && line[14] == ' ' &&
                   line[29] == ' ' && line[44] == ' ' && std::stod(m[2].str()) > 0) {
            d.antineutrino_sum += std::stod(m[1].str());
            ++d.antineutrino_lines;
        } else if (part == Cumu && std::regex_match(line, m, cumu) && In_Zones(line, {0, 14, 28, 42})) {
            const int a = std::stoi(m[1].str());
            if (a != last_a && !blank_before) d.faults.push_back("no blank line before A: " + line);
            last_a = a;
            d.cumulative[{a, std::stoi(m[2].str()), std::stoi(m[3].str())}] = std::stod(m[4].str());
        } else {
            d.faults.push_back(line);
        }
        blank_before = false;
    }
    return d;
}

struct Evaluated {
    const char* nuclide;
    int A, Z;
    double percent;  // cumulative yield of the ground state, ENDF/B-VIII.1 (MT459)
};

// Every emitter line and every anti-neutrino line adds up to its multiplicity: each delayed
// neutron and each beta-minus decay of the chains is listed once (beta decays of nuclides
// beyond the decay table are counted but not listed: with real yields they carry almost
// nothing).
void Expect_Consistent_Lists(const Delayed& d) {
    EXPECT_TRUE(d.faults.empty()) << d.faults.size() << " lines out of form, first: " << d.faults.front();
    EXPECT_GT(d.emitters, 100u);
    EXPECT_NEAR(d.emitter_sum, d.nu_delayed, 2e-5 * d.nu_delayed);
    EXPECT_GT(d.antineutrino_lines, 500u);
    EXPECT_NEAR(d.antineutrino_sum, d.antineutrinos, 1e-4 * d.antineutrinos);
}

// Relative deviation of the calculated cumulative yields from the evaluated ones.
void Expect_Cumulative_Near(const Delayed& d, const std::vector<Evaluated>& evaluated, double tolerance) {
    for (const Evaluated& e : evaluated) {
        const auto it = d.cumulative.find({e.A, e.Z, 0});
        ASSERT_NE(it, d.cumulative.end()) << e.nuclide;
        EXPECT_NEAR(it->second / e.percent, 1.0, tolerance) << e.nuclide << ": " << it->second << " %";
    }
}

// U-235 thermal: 1.58 delayed neutrons per 100 fissions are evaluated; the decay table run
// over the evaluated independent yields gives 1.98 (its delayed-neutron probabilities are
// those of ENDF/B-VIII.1), the model's yields about 1.78, between the two. The summation of the evaluated
// yields gives 5.87 anti-neutrinos per fission. The cumulative yields follow the calculated
// mass yields, which lie within about 20 % of the evaluation at these masses.
TEST(Delayed_Element, U235_Thermal_Of_100000_Events) {
    const Seeded_Run r = e2e::Run_One_System("1", "2.53e-08", "92, 236, EN");
    ASSERT_EQ(r.status, 0) << r.console;
    const Delayed d = Read_Delayed(r.Text("out/ZOV_92_236_n.dat"));
    ASSERT_GT(d.lines.size(), 1000u);
    EXPECT_EQ(d.lines[1], "    <dn_emitters>");
    Expect_Consistent_Lists(d);
    EXPECT_EQ(d.nu_delayed_spread, -1);  // no uncertainty analysis
    EXPECT_GT(d.nu_delayed, 0.9 * 0.0158);
    EXPECT_LT(d.nu_delayed, 1.1 * 0.0198);
    EXPECT_NEAR(d.antineutrinos, 5.87, 0.05 * 5.87);
    Expect_Cumulative_Near(d,
                           {{"Sr-90", 90, 38, 5.7819},
                            {"Zr-95", 95, 40, 6.5027},
                            {"Mo-99", 99, 42, 6.1087},
                            {"Xe-133", 133, 54, 6.6991},
                            {"Cs-137", 137, 55, 6.1883},
                            {"Ba-140", 140, 56, 6.2145},
                            {"Nd-143", 143, 60, 5.9558},
                            {"Ce-144", 144, 58, 5.4996}},
                           0.25);
    if (!testing::Test::HasFailure()) std::filesystem::remove_all(r.dir);
}

// Cf-252 spontaneous fission: 0.86 delayed neutrons per 100 fissions are evaluated, 0.72
// come from the decay table over the evaluated independent yields. The model's heavy
// fragments are more neutron-rich than the evaluation's (I-137 to I-140 about twice as
// frequent), which raises its number to about 1.0.
TEST(Delayed_Element, Cf252_Spontaneous_Fission_Of_100000_Events) {
    const Seeded_Run r = e2e::Run_One_System("1", "0", "98, 252, GS");
    ASSERT_EQ(r.status, 0) << r.console;
    const Delayed d = Read_Delayed(r.Text("out/ZOV_98_252_sf.dat"));
    ASSERT_GT(d.lines.size(), 1000u);
    Expect_Consistent_Lists(d);
    EXPECT_GT(d.nu_delayed, 0.006);
    EXPECT_LT(d.nu_delayed, 0.012);
    EXPECT_NEAR(d.antineutrinos, 6.0, 0.05 * 6.0);
    Expect_Cumulative_Near(d,
                           {{"Zr-95", 95, 40, 1.2428},
                            {"Mo-99", 99, 42, 2.632},
                            {"Ru-106", 106, 44, 6.3103},
                            {"Cs-137", 137, 55, 5.0212},
                            {"Ba-140", 140, 56, 5.9547},
                            {"Nd-143", 143, 60, 6.2537},
                            {"Ce-144", 144, 58, 5.8986}},
                           0.2);
    if (!testing::Test::HasFailure()) std::filesystem::remove_all(r.dir);
}

}  // namespace
