// The analyzer dump files of the main job (U-235 thermal-neutron-induced fission as a batch
// calculation), written by the real executable in a scratch working folder: the 27 files and
// a second run that appends, and the blocks that repeat what the results file tabulates.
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
#include "support/line_writer.h"

namespace fs = std::filesystem;

namespace {

using e2e::Count_Of;
using e2e::Lines_Of;
using e2e::Slurp;

using Nuclide = std::pair<int, int>;  // (A, Z)

// The first whitespace-separated fields of a line.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string w; in >> w;) f.push_back(w);
    return f;
}

// The lines from the one equal to `from` up to the one equal to `to`, both left out.
std::vector<std::string> Between(const std::vector<std::string>& lines, const std::string& from,
                                 const std::string& to) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : lines) {
        if (in && l == to) break;
        if (in) out.push_back(l);
        if (l == from) in = true;
    }
    return out;
}

bool Ends_With(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One analyzer block of a dump file: its head lines and its values as written.
struct Block {
    std::vector<std::string> head;  // "S:", "X:", "Y:" and "A:" lines
    std::vector<std::string> values;
};

// The blocks of a dump file by the name in "S: ANALYZER(...)".
std::map<std::string, Block> Blocks(const std::string& text) {
    std::map<std::string, Block> blocks;
    Block* b = nullptr;
    for (const std::string& l : Lines_Of(text)) {
        if (l.rfind("S: ANALYZER(", 0) == 0) b = &blocks[l.substr(12, l.size() - 13)];
        if (b == nullptr || l.size() < 2) continue;
        if (l[1] == ':' && l[0] != 'C') {
            b->head.push_back(l);
        } else if (l[1] != ':') {
            std::stringstream in(l);
            for (std::string v; std::getline(in, v, ',');) b->values.push_back(v);
        }
    }
    return blocks;
}

// The line-by-line blocks of ZApre.dmp or ZApost.dmp: "S: Analyzer(<kind>(<i>))" followed by
// lines of an index and a yield, as (kind, i) -> [(index, yield text)]. `odd_rows` collects the
// value lines that are not in the mask "####    ###.######".
using Nuclide_Rows = std::vector<std::pair<int, std::string>>;
std::map<std::pair<std::string, int>, Nuclide_Rows> Nuclide_Blocks(const std::string& text,
                                                                   std::vector<std::string>& odd_rows) {
    std::map<std::pair<std::string, int>, Nuclide_Rows> blocks;
    Nuclide_Rows* b = nullptr;
    for (const std::string& l : Lines_Of(text)) {
        if (l.rfind("S: Analyzer(", 0) == 0) {
            const size_t open = l.find('(', 12);
            b = &blocks[{l.substr(12, open - 12), std::stoi(l.substr(open + 1))}];
        } else if (b != nullptr && l.size() > 2 && l[1] != ':' && l != " ") {
            const std::vector<std::string> f = Fields(l);
            b->push_back({std::stoi(f.at(0)), f.at(1)});
            const std::string row =
                zov::support::Mask_Row("####    ###.######", {int64_t{std::stoi(f[0])}, std::stod(f[1])});
            if (row != l) odd_rows.push_back(l);
        }
    }
    return blocks;
}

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

TEST_F(Dumps_E2E, Main_Job_Dumps_Repeat_The_Numbers_Of_Its_Results_File) {
    std::string console;
    ASSERT_EQ(Run_Zov(console), 0) << console;
    const fs::path folder = dir / "dmp" / "Z92_A236_n_E2.53e-08MeV";
    const std::vector<std::string> results = Lines_Of(Slurp(dir / "out" / "ZOV_92_236_n.dat"));
    const std::string events = "1000 fission events";

    // Independent yields: rows A, Z, pre-neutron and post-neutron yield.
    std::map<Nuclide, std::string> pre, post;
    for (const std::string& l :
         Between(results, "        <Independent_yields>", "        </Independent_yields>")) {
        const std::vector<std::string> f = Fields(l);
        if (f.size() != 4 || !std::isdigit(static_cast<unsigned char>(f[0][0]))) continue;
        const Nuclide az{std::stoi(f[0]), std::stoi(f[1])};
        if (std::stod(f[2]) > 0) pre[az] = f[2];
        if (std::stod(f[3]) > 0) post[az] = f[3];
    }
    std::map<int, double> elements;
    for (const std::string& l : Between(results, "        <Element_yields>", "        </Element_yields>")) {
        const std::vector<std::string> f = Fields(l);
        if (f.size() == 2 && std::isdigit(static_cast<unsigned char>(f[0][0])))
            elements[std::stoi(f[0])] = std::stod(f[1]);
    }
    ASSERT_GT(pre.size(), 100u);
    ASSERT_GT(elements.size(), 20u);

    for (const char* w : {"pre", "post"}) {
        const std::string when = w;
        SCOPED_TRACE(when);
        const std::string text = Slurp(folder / ("ZA" + when + ".dmp"));
        std::vector<std::string> odd_rows;
        const auto blocks = Nuclide_Blocks(text, odd_rows);
        EXPECT_TRUE(odd_rows.empty()) << odd_rows.front();
        // Z(A) blocks: the yield texts of the independent-yield table, mask for mask.
        std::map<Nuclide, std::string> by_az;
        for (const auto& [key, rows] : blocks) {
            if (key.first != "Z" + when) continue;
            for (const auto& [Z, y] : rows) by_az[{key.second, Z}] = y;
        }
        EXPECT_EQ(by_az, when == "pre" ? pre : post);
        // A(Z) blocks: one per element with a yield, summing to it; the N(Z) blocks hold the
        // same lines under the neutron-number axis.
        std::set<int> zs;
        for (const auto& [key, rows] : blocks) {
            if (key.first != "A" + when) continue;
            zs.insert(key.second);
            double sum = 0;
            for (const auto& row : rows) sum += std::stod(row.second);
            EXPECT_NEAR(sum, elements[key.second], 1e-4) << "Z = " << key.second;
            EXPECT_EQ(rows, blocks.at({"N" + when, key.second})) << "Z = " << key.second;
        }
        std::set<int> want_zs;
        for (const auto& e : elements) want_zs.insert(e.first);
        EXPECT_EQ(zs, want_zs);
        const std::string n_axis = when == "pre" ? "A:  X     Y,LTR1" : "A:  X      Y,LTBR1";
        EXPECT_EQ(Count_Of(text, "X: N" + std::string(when == "pre" ? "p$r$e$" : "p$o$s$t$") + "\n" +
                                     "Y: Yield (%)\n" + n_axis + "\n"),
                  zs.size());
    }

    // TKEpre: its block head and, bin for bin, the pre-neutron counts of the <TKE> table.
    const auto ekin = Blocks(Slurp(folder / "Ekin.dmp"));
    const Block& tke = ekin.at("TKEpre");
    ASSERT_EQ(tke.head.size(), 7u);
    EXPECT_EQ(tke.head[1], "S: TITLE(TKE pre-neutron)");
    EXPECT_EQ(tke.head[2], "S: COMMENT(Z92_A236_n_E2.53e-08MeV)");
    EXPECT_EQ(tke.head[3], "S: COMMENT(Pre-neutron total-kinetic-energy distribution," + events + ")");
    EXPECT_EQ(tke.head[4], "X: TKE / MeV");
    EXPECT_EQ(tke.head[5], "Y: Counts");
    const std::string axis = tke.head[6];
    ASSERT_EQ(axis.rfind("A: (X = ", 0), 0u) << axis;
    EXPECT_TRUE(Ends_With(axis, " BY 1) Y,HTR0")) << axis;
    const int from = std::stoi(axis.substr(8));
    double total = 0;
    for (const std::string& v : tke.values) total += std::stod(v);
    EXPECT_EQ(total, 1000.0);
    int rows = 0;
    for (const std::string& l : Between(results, "    <TKE>", "    </TKE>")) {
        const std::vector<std::string> f = Fields(l);
        if (f.size() != 3 || !std::isdigit(static_cast<unsigned char>(f[0][0]))) continue;
        const size_t i = static_cast<size_t>(std::stoi(f[0]) - from);
        if (std::stoi(f[1]) == 0 && i >= tke.values.size()) continue;
        ASSERT_LT(i, tke.values.size()) << l;
        EXPECT_EQ(tke.values[i], f[1]) << l;
        ++rows;
    }
    EXPECT_GT(rows, 30);
    const std::string enfr = Blocks(Slurp(folder / "EN.dmp")).at("ENfr").head.back();
    EXPECT_TRUE(Ends_With(enfr, " BY 0.001) Y,HTRG0")) << enfr;

    // NN: the normalised distribution, the "total" column of <Nmult>.
    std::vector<std::string> nu_total;
    for (const std::string& l : Between(results, "      <Nmult>", "      </Nmult>")) {
        const std::vector<std::string> f = Fields(l);
        if (l.rfind("Mean value", 0) == 0) break;
        if (f.size() == 5 && std::isdigit(static_cast<unsigned char>(f[0][0]))) nu_total.push_back(f[4]);
    }
    EXPECT_EQ(Blocks(Slurp(folder / "NN.dmp")).at("NN").values, nu_total);
}

TEST_F(Dumps_E2E, Main_Job_Writes_The_27_Files_And_A_Second_Run_Appends) {
    std::string console;
    ASSERT_EQ(Run_Zov(console), 0) << console;
    const std::string point = "Z92_A236_n_E2.53e-08MeV";
    EXPECT_EQ(Count_Of(console, "Subfolder \\dmp\\" + point + " created.\n"), 1u) << console;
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
    const std::vector<std::string> gamma = Lines_Of(Slurp(folder / "Egamma.dmp"));
    ASSERT_GE(gamma.size(), 4u);
    EXPECT_EQ(gamma[0], "ZOV analyzer dump: energies of prompt gammas");
    EXPECT_EQ(gamma[1], "C: The energy spectrum shows the energies of the nuclear gamma transitions.");
    EXPECT_EQ(gamma[2], "C: Measured gamma spectra are smeared out by the doppler shift due to the");
    EXPECT_EQ(gamma[3], "C: emission from the moving fragments.");
    EXPECT_EQ(Count_Of(Slurp(folder / "Eexc.dmp"), "S: ANALYZER("), 1u + 1001u + 501u + 1001u + 501u);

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
            EXPECT_EQ(Count_Of(both, kind), 2 * Count_Of(first[f], kind)) << f << ": " << kind;
    }
}

}  // namespace
