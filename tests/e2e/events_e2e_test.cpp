// The fission events in whole runs of U-235 thermal-neutron fission (compound nucleus 92/236,
// option EN at 2.53e-08 MeV), as batch calculations in fresh folders through the program's own
// main line:
//   - a few dozen events with neutron and gamma lines (OPTIONS(LMD+)) and a fixed cycle seed,
//     whose list-mode file is compared byte for byte with
//     tests/e2e/golden/lmd_u235_thermal.txt (dates masked; the same on every build). After an
//     intended change of the events, rerun with ZOV_UPDATE_GOLDEN=1 in the environment to
//     write the new reference, and review its diff before committing it;
//   - 10,000 events with a fixed seed: the mean neutron multiplicity, the mass peaks and the
//     kinetic energies that the model is tuned to;
//   - the main job itself (examples/u235-thermal, 100,000 events seeded from the clock): every
//     record of its list-mode file and its progress lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../test_files.h"
#include "e2e_text.h"
#include "platform/console.h"
#include "shell/program.h"
#include "support/random.h"

namespace fs = std::filesystem;

namespace {

using zov_test::Put;

std::string Mask_Dates(const std::string& text) {
    static const std::regex date(R"(\d\d\.\d\d\.\d\d\d\d(, \d\d:\d\d:\d\d)?)");
    return std::regex_replace(text, date, "<date>");
}

struct Run_Result {
    fs::path dir;
    int status = -1;
    std::string console;
};

// A batch run of the input file `input` in a fresh folder, with a fixed cycle seed when
// `seed` is not 0 (else the clock's).
Run_Result Run_Batch(const std::string& input, uint32_t seed) {
    Run_Result r;
    const fs::path home = fs::current_path();
    char tmpl[] = "/tmp/zov_events_e2e_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return r;
    r.dir = tmpl;
    Put(r.dir / "file.in", "U235th.in\nEND\n");
    Put(r.dir / "U235th.in", input);
    fs::current_path(r.dir);
    zov::platform::Console_Use_Script({});
    if (seed != 0) zov::support::Fix_Cycle_Seed(seed);
    zov::support::Clear_Gauss_Cache();
    r.status = zov::shell::Run_Main();
    r.console = zov::platform::Console_Captured();
    zov::platform::Console_Use_Real();
    fs::current_path(home);
    return r;
}

const char* const LMD_Name = "Z92_A236_n_E2.53e-08MeV.lmd";

std::vector<std::string> Fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> f;
    for (std::string w; in >> w;) f.push_back(w);
    return f;
}

// The main record lines of a list-mode file (no header, no neutron or gamma lines), split.
std::vector<std::vector<std::string>> Records(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '*' || line == " ") continue;
        std::vector<std::string> f = Fields(line);
        if (f.size() >= 27) records.push_back(std::move(f));
    }
    return records;
}

TEST(Events_Run, List_Mode_File_Of_Thirty_Events_Matches_The_Reference) {
    const Run_Result r = Run_Batch("0.0003\n2.53e-08\nOPTIONS(LMD+)\n92, 236, EN\nEND\n", 20240101u);
    ASSERT_FALSE(r.dir.empty());
    EXPECT_EQ(r.status, 0) << r.console;
    const std::string actual = Mask_Dates(e2e::Slurp(r.dir / "out" / LMD_Name));
    EXPECT_EQ(Records(actual).size(), 30u);
    const fs::path golden = fs::path(ZOV_TEST_DIR) / "golden" / "lmd_u235_thermal.txt";
    if (std::getenv("ZOV_UPDATE_GOLDEN") != nullptr) Put(golden, actual);
    const std::string want = e2e::Slurp(golden);
    if (actual != want) {
        Put(r.dir / "actual.lmd", actual);
        const std::string diff =
            "diff -u '" + golden.string() + "' '" + (r.dir / "actual.lmd").string() + "' | head -40";
        std::system(diff.c_str());
        ADD_FAILURE() << "list-mode file differs from " << golden << " (diff above)";
    } else {
        fs::remove_all(r.dir);
    }
}

// 10,000 events: the mean prompt-neutron multiplicity within 0.25 of the evaluated 2.4169,
// the light mass peak below A = 118 and the heavy one above, and a mean TKE after the neutrons
// below the one before.
TEST(Events_Run, Ten_Thousand_Events_Show_The_Physics_Of_U235_Thermal_Fission) {
    const Run_Result r = Run_Batch("0.1\n2.53e-08\nOPTIONS(LMD)\n92, 236, EN\nEND\n", 20240102u);
    ASSERT_FALSE(r.dir.empty());
    EXPECT_EQ(r.status, 0) << r.console;
    const auto records = Records(e2e::Slurp(r.dir / "out" / LMD_Name));
    ASSERT_EQ(records.size(), 10000u);
    double nu = 0, tke_pre = 0, tke_post = 0;
    std::map<int, int> light, heavy;
    for (const auto& f : records) {
        nu += std::stod(f[22]) + std::stod(f[23]);
        tke_pre += std::stod(f[24]);
        tke_post += std::stod(f[25]);
        light[std::stoi(f[8])] += 1;
        heavy[std::stoi(f[9])] += 1;
    }
    const double n = double(records.size());
    EXPECT_NEAR(nu / n, 2.4169, 0.25);
    auto peak = [](const std::map<int, int>& h) {
        int best = 0, count = -1;
        for (auto [A, c] : h) {
            if (c > count) best = A, count = c;
        }
        return best;
    };
    EXPECT_LT(peak(light), 118);
    EXPECT_GT(peak(heavy), 118);
    EXPECT_LT(tke_post / n, tke_pre / n);
    fs::remove_all(r.dir);
}

// The main job as the README runs it: 100,000 records, each a U-236 fission into two
// fragments whose nucleons and energies add up, with opposite directions (up to the thermal
// neutron's boost, which may move a cosine across the rounding of its last decimal), and ten
// progress lines.
TEST(Events_Run, Main_Job_List_Mode_File) {
    const std::string example = std::string(ZOV_SOURCE_DIR) + "/examples/u235-thermal/U235th.in";
    const Run_Result r = Run_Batch(e2e::Slurp(example), 0);
    ASSERT_FALSE(r.dir.empty());
    EXPECT_EQ(r.status, 0) << r.console;
    const std::string text = e2e::Slurp(r.dir / "out" / LMD_Name);
    const auto records = Records(text);
    EXPECT_EQ(records.size(), 100000u);
    size_t wrong = 0;
    for (const auto& f : records) {
        auto v = [&](int k) { return std::stod(f[size_t(k)]); };
        const bool ok = f.size() == 27 && v(1) == 92 && v(2) == 236 && v(4) + v(5) == 92 &&
                        v(6) + v(7) == 236 && v(22) == v(6) - v(8) && v(23) == v(7) - v(9) &&
                        std::fabs(v(20) + v(21) + v(24) - (v(26) + v(3))) <= 0.07 &&
                        std::fabs(v(14) + v(17) - v(24)) <= 0.02 && std::fabs(v(15) + v(18)) <= 1.00001e-4 &&
                        std::fabs(std::fabs(v(19) - v(16)) - 180.0) <= 0.011;
        if (!ok && ++wrong <= 5)
            ADD_FAILURE() << "record: " << [&] {
                std::string s;
                for (const auto& x : f) s += x + " ";
                return s;
            }();
    }
    EXPECT_EQ(wrong, 0u);
    // The E@fission column ends each record with three blanks (the empty pre-fission list).
    EXPECT_EQ(text.find("6.546   \n"), text.find("\n", text.find("6.546   \n")) - 8);
    std::string progress;
    std::istringstream console(Mask_Dates(r.console));
    for (std::string line; std::getline(console, line);) {
        if (line.find(" events processed at ") != std::string::npos) progress += line + "\n";
    }
    std::string want;
    for (int k = 1; k <= 10; ++k) {
        want += " " + std::to_string(10000 * k) + " Events ( " + std::to_string(10 * k) +
                "% ) of  100000 events processed at <date>\n";
    }
    EXPECT_EQ(progress, want);
    fs::remove_all(r.dir);
}

}  // namespace
