// ENDF-6 yield files of whole batch runs of the real executable, read back by the independent
// reader tests/decay/endf6_reader.py.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "e2e_text.h"

namespace fs = std::filesystem;

namespace {

using e2e::Count_Of;
using e2e::Lines_Of;
using e2e::Slurp;

struct ENDF_E2E : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/zov_endf_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // One input file with the given statistics factor, energy entry, option and system.
    void Input(const std::string& factor, const std::string& energies, const std::string& option,
               const std::string& system) {
        std::ofstream(dir / "file.in") << "in1.in\nEND\n";
        std::ofstream(dir / "in1.in") << factor << "\n"
                                      << energies << "\nOPTIONS(" << option << ")\n"
                                      << system << "\nEND\n";
    }
    // Runs zov in the folder with empty standard input and without a graphics display (its
    // plot windows stay off the X server that the display tests read); its exit status and
    // console text.
    int Run_Zov(std::string& console) {
        const std::string cmd =
            "cd '" + dir.string() + "' && env -u DISPLAY '" + ZOV_EXE + "' < /dev/null > console.txt 2>&1";
        const int raw = std::system(cmd.c_str());
        console = Slurp(dir / "console.txt");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::set<std::string> ENDF_Files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "ENDF")) names.insert(e.path().filename().string());
        return names;
    }
    // The reader's summary of the files (names below ENDF/); its exit status must be 0.
    std::string Read_Back(const std::set<std::string>& names) {
        std::string cmd =
            "cd '" + dir.string() + "' && python3 '" ZOV_SOURCE_DIR "/tests/decay/endf6_reader.py'";
        for (const std::string& n : names) cmd += " 'ENDF/" + n + "'";
        cmd += " > reader.txt 2>&1";
        const int raw = std::system(cmd.c_str());
        const std::string out = Slurp(dir / "reader.txt");
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << out;
        return out;
    }
};

// The LIST lines of the reader's summary of one file, up to their NFP.
std::vector<std::string> Lists_Of(const std::string& summary, const std::string& file) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : Lines_Of(summary)) {
        if (l.rfind("FILE ", 0) == 0) in = l == "FILE ENDF/" + file;
        if (in && l.rfind("LIST ", 0) == 0) out.push_back(l.substr(0, l.find(" NFP=")));
    }
    return out;
}

TEST_F(ENDF_E2E, Cf252_Spontaneous_Fission) {
    Input("0.01", "0", "ENDF", "98, 252, GS");
    std::string console;
    ASSERT_EQ(Run_Zov(console), 0) << console;
    EXPECT_EQ(ENDF_Files(), std::set<std::string>{"ZOVY_98_252_s.dat"});
    EXPECT_EQ(Count_Of(console, "Start ENDF routine.\n"), 1u) << console;
    EXPECT_NE(
        console.find("Independent and cumulative yields will be written to file\nENDF/ZOVY_98_252_s.dat\n"
                     "End ENDF routine.\n"),
        std::string::npos)
        << console;
    const std::string text = Slurp(dir / "ENDF/ZOVY_98_252_s.dat");
    const std::vector<std::string> lines = Lines_Of(text);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], " ZOVY-9.1   SPONTANEOUS FISSION PRODUCT YIELDS FILE December 2023 4581 0  0    0");
    EXPECT_EQ(lines[1], " 9.825200+4 2.499161+2         -1          1         99          14581 1451    1");
    const std::string read = Read_Back({"ZOVY_98_252_s.dat"});
    EXPECT_EQ(Lists_Of(read, "ZOVY_98_252_s.dat"),
              (std::vector<std::string>{"LIST MT=454 E=0.0 I=0", "LIST MT=459 E=0.0 I=0"}))
        << read;
}

TEST_F(ENDF_E2E, U235_Energy_List_With_Random_Files) {
    // Statistics factor 0.04: two perturbed sets at each of the points 3 to 5.
    Input("0.04", "1, 2, 5", "RANDOM", "92, 236, EN");
    std::string console;
    ASSERT_EQ(Run_Zov(console), 0) << console;
    // Six energy points: the nominal calculations of points 1, 2 and 6, two perturbed sets
    // and the nominal calculation at each of the points 3 to 5.
    EXPECT_EQ(Count_Of(console, "Start ENDF routine.\n"), 12u) << console;
    std::set<std::string> want = {"ZOVY_92_235_n.dat"};
    for (int e = 1; e <= 3; ++e)
        for (int r = 1; r <= 2; ++r)
            want.insert("ZOVY_92_235_n_E" + std::to_string(e) + "_R" + std::to_string(r) + ".rnd");
    ASSERT_EQ(ENDF_Files(), want);
    const std::string read = Read_Back(want);
    EXPECT_EQ(Lists_Of(read, "ZOVY_92_235_n.dat"),
              (std::vector<std::string>{"LIST MT=454 E=1000000.0 I=2", "LIST MT=454 E=2000000.0 I=4",
                                        "LIST MT=454 E=5000000.0 I=4", "LIST MT=459 E=1000000.0 I=2",
                                        "LIST MT=459 E=2000000.0 I=4", "LIST MT=459 E=5000000.0 I=4"}))
        << read;
    const char* const energies[] = {"1000000.0", "2000000.0", "5000000.0"};
    for (int e = 1; e <= 3; ++e) {
        for (int r = 1; r <= 2; ++r) {
            const std::string name =
                "ZOVY_92_235_n_E" + std::to_string(e) + "_R" + std::to_string(r) + ".rnd";
            const std::string E = energies[e - 1];
            EXPECT_EQ(Lists_Of(read, name), (std::vector<std::string>{"LIST MT=454 E=" + E + " I=0",
                                                                      "LIST MT=459 E=" + E + " I=0"}))
                << name;
            EXPECT_EQ(Count_Of(Slurp(dir / "ENDF" / name), "----ZOVY-9.1 RANDOM   MATERIAL"), 1u) << name;
        }
    }
    EXPECT_EQ(Count_Of(read, "TAPES 1\n"), 7u) << read;
}

TEST_F(ENDF_E2E, Spontaneous_Fission_Refuses_Random_Files) {
    Input("0.04", "0", "RANDOM", "98, 252, GS");
    std::string console;
    ASSERT_EQ(Run_Zov(console), 0) << console;
    EXPECT_EQ(Count_Of(console, "Random files are not supported for spontaneous fission.\n"), 1u) << console;
    EXPECT_EQ(ENDF_Files(), std::set<std::string>{"ZOVY_98_252_s.dat"});
    const std::string read = Read_Back({"ZOVY_98_252_s.dat"});
    EXPECT_EQ(Count_Of(read, "TAPES 1\n"), 1u) << read;
}

}  // namespace
