// The analyzer dump files of the main job (U-235 thermal-neutron-induced fission as a batch
// calculation), written by the real executable in a scratch working folder, run twice.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_text.h"

namespace fs = std::filesystem;

namespace {

using e2e::Count;
using e2e::Lines;
using e2e::Slurp;

std::string Masked(const std::string& text) {
    static const std::regex date(R"(C: Written on \d\d\.\d\d\.\d{4}, \d\d:\d\d:\d\d)");
    return std::regex_replace(text, date, "C: Written on <date>");
}

struct Dumps_E2E : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/zov_dumps_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // The main job's system at a statistics factor of 0.01.
        std::ofstream(dir / "file.in") << "U235th.in\nEND\n";
        std::ofstream(dir / "U235th.in") << "0.01\n2.53e-08\n92, 236, EN\nEND\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs zov in the folder with empty standard input; its exit status and console text.
    int Run_Zov(std::string& console) {
        const std::string cmd =
            "cd '" + dir.string() + "' && '" + ZOV_EXE + "' < /dev/null > console.txt 2>&1";
        const int raw = std::system(cmd.c_str());
        console = Slurp(dir / "console.txt");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
};

TEST_F(Dumps_E2E, Main_Job_Writes_The_27_Files_And_A_Second_Run_Appends) {
    std::string console;
    ASSERT_EQ(Run_Zov(console), 0) << console;
    const std::string point = "Z92_A236_n_E2.53e-08MeV";
    EXPECT_EQ(Count(console, "Subfolder \\dmp\\" + point + " created.\n"), 1u) << console;
    const fs::path folder = dir / "dmp" / point;
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) files.insert(e.path().filename());
    const std::set<std::string> want = {
        "EMpot.dmp",      "Multichance.dmp", "Aprov.dmp",      "Apre.dmp",   "Apost.dmp", "Ekin.dmp",
        "ZApre.dmp",      "ZApost.dmp",      "Zpost.dmp",      "Npre.dmp",   "Npost.dmp", "ZPolarpre.dmp",
        "ZPolarpost.dmp", "SigmaZpre.dmp",   "SigmaZpost.dmp", "NA.dmp",     "EN.dmp",    "NP.dmp",
        "NN.dmp",         "DPlocal.dmp",     "DNlocal.dmp",    "Egamma.dmp", "Decay.dmp", "Ngammatot.dmp",
        "Eexc.dmp",       "Qvalues.dmp",     "XE.dmp"};
    EXPECT_EQ(files, want);

    EXPECT_EQ(Slurp(folder / "Multichance.dmp"), "C: Only first-chance fission occured.\n");
    EXPECT_EQ(Slurp(folder / "Decay.dmp").rfind("C: Written on ", 0), 0u);
    const std::vector<std::string> gamma = Lines(Slurp(folder / "Egamma.dmp"));
    ASSERT_GE(gamma.size(), 4u);
    EXPECT_EQ(gamma[0], "ZOV analyzer dump: energies of prompt gammas");
    EXPECT_EQ(gamma[1], "C: The energy spectrum shows the energies of the nuclear gamma transitions.");
    EXPECT_EQ(gamma[2], "C: Measured gamma spectra are smeared out by the doppler shift due to the");
    EXPECT_EQ(gamma[3], "C: emission from the moving fragments.");
    EXPECT_EQ(Count(Slurp(folder / "Eexc.dmp"), "S: ANALYZER("), 1u + 1001u + 501u + 1001u + 501u);

    std::map<std::string, std::string> first;
    for (const std::string& f : want) first[f] = Masked(Slurp(folder / f));
    // A new series of processes: without the claims of the first one the system is calculated again.
    fs::remove_all(dir / "ctl");
    ASSERT_EQ(Run_Zov(console), 0) << console;
    EXPECT_EQ(console.find("Subfolder \\dmp\\"), std::string::npos) << console;
    // The second calculation (other random numbers) follows the first one's text whole: as many
    // lines of each kind again.
    for (const std::string& f : want) {
        const std::string both = Masked(Slurp(folder / f));
        EXPECT_EQ(both.substr(0, first[f].size()), first[f]) << f;
        for (const char* kind : {"ZOV analyzer dump: ", "C: Written on ", "S: ANALYZER(", "C: Only first"})
            EXPECT_EQ(Count(both, kind), 2 * Count(first[f], kind)) << f << ": " << kind;
    }
}

}  // namespace
