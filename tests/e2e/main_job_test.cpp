// The main job as a whole run: U-235 thermal-neutron fission (compound nucleus 92/236, option
// EN at 2.53e-08 MeV) at statistics factor 0.01, as a batch calculation in a fresh folder.
// The driver is the program's own main line, with the random stream seeded by a fixed word at
// the cycle head instead of the clock, so the run repeats exactly.
//
// out/ZOV_92_236_n.dat is compared byte for byte with tests/e2e/golden/main_job_ZOV_92_236_n.dat
// (dates masked), and the 27 analyzer dump files of the energy point with the files in
// tests/e2e/golden/main_job_dmp/ (their "C: Written on" dates masked); the references are the
// same on every build. After an intended change of the results or the dumps, rerun with
// ZOV_UPDATE_GOLDEN=1 in the environment to write the new references, and review their diff
// before committing them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "../xml/results_fixture.h"
#include "platform/console.h"
#include "shell/program.h"
#include "support/random.h"

namespace fs = std::filesystem;

namespace {

using zov_test::Put;
using zov_test::Slurp;

std::string Mask_Dates(const std::string& text) {
    static const std::regex date(R"(\d\d\.\d\d\.\d\d\d\d(, \d\d:\d\d:\d\d)?)");
    return std::regex_replace(text, date, "<date>");
}

// The date of every "C: Written on dd.mm.yyyy, hh:mm:ss" line of a dump file becomes "<date>";
// the value lines are left alone.
std::string Mask_Dump_Dates(const std::string& text) {
    static const std::regex date(R"(\d\d\.\d\d\.\d{4}, \d\d:\d\d:\d\d)");
    static const std::string head = "C: Written on ";
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size() - 1;
        const std::string line = text.substr(from, end + 1 - from);
        const bool dated = line.compare(0, head.size(), head) == 0;
        out += dated ? std::regex_replace(line, date, "<date>") : line;
        from = end + 1;
    }
    return out;
}

bool Update_Golden() {
    return std::getenv("ZOV_UPDATE_GOLDEN") != nullptr;
}

// Prints the first lines of a diff between the reference and the text that differs from it.
void Show_Diff(const fs::path& golden, const fs::path& actual) {
    const std::string diff = "diff -u '" + golden.string() + "' '" + actual.string() + "' | head -60";
    std::system(diff.c_str());
}

struct Run_Result {
    fs::path dir;
    int status = -1;
    std::string console;
    std::string results;  // out/ZOV_92_236_n.dat, dates masked
};

// The main job at factor 0.01 in a fresh folder; `external`, when not empty, is put into
// External/ as the file of the energy point.
Run_Result Run_Main_Job(const std::string& external = "") {
    Run_Result r;
    const fs::path home = fs::current_path();
    char tmpl[] = "/tmp/zov_main_job_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return r;
    r.dir = tmpl;
    Put(r.dir / "file.in", "U235th.in\nEND\n");
    Put(r.dir / "U235th.in", "0.01\n2.53e-08\n92, 236, EN\nEND\n");
    if (!external.empty()) {
        fs::create_directory(r.dir / "External");
        Put(r.dir / "External" / "Z92_A236_n_E2.53e-08MeV.dat", external);
    }
    fs::current_path(r.dir);
    zov::platform::Console_Use_Script({});
    zov::support::Fix_Cycle_Seed(20240101u);
    zov::support::Clear_Gauss_Cache();  // as in a new program, also after other runs here
    r.status = zov::shell::Run_Main();
    r.console = zov::platform::Console_Captured();
    zov::platform::Console_Use_Real();
    r.results = Mask_Dates(Slurp(r.dir / "out" / "ZOV_92_236_n.dat"));
    fs::current_path(home);
    return r;
}

TEST(Main_Job, Results_File_Matches_The_Reference) {
    const Run_Result r = Run_Main_Job();
    ASSERT_FALSE(r.dir.empty());
    const fs::path& dir = r.dir;
    const std::string& actual = r.results;
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_NE(r.console.find("Output is written to file out/ZOV_92_236_n.dat.\n"), std::string::npos)
        << r.console;
    const fs::path golden = fs::path(ZOV_TEST_DIR) / "golden" / "main_job_ZOV_92_236_n.dat";
    if (Update_Golden()) Put(golden, actual);
    const std::string want = Slurp(golden);
    if (actual != want) {
        Put(dir / "actual.dat", actual);
        Show_Diff(golden, dir / "actual.dat");
        ADD_FAILURE() << "results file differs from " << golden << " (diff above)";
    } else {
        fs::remove_all(dir);
    }
}

// The 27 dump files of the energy point, each byte for byte against its reference.
TEST(Main_Job, Dump_Files_Match_The_Reference) {
    const Run_Result r = Run_Main_Job();
    ASSERT_FALSE(r.dir.empty());
    EXPECT_EQ(r.status, 0) << r.console;
    const fs::path point = r.dir / "dmp" / "Z92_A236_n_E2.53e-08MeV";
    const fs::path golden = fs::path(ZOV_TEST_DIR) / "golden" / "main_job_dmp";
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(point)) names.insert(e.path().filename().string());
    ASSERT_EQ(names.size(), 27u);
    if (Update_Golden()) {
        fs::remove_all(golden);
        fs::create_directories(golden);
        for (const std::string& n : names) Put(golden / n, Mask_Dump_Dates(Slurp(point / n)));
    }
    std::set<std::string> want_names;
    for (const auto& e : fs::directory_iterator(golden)) want_names.insert(e.path().filename().string());
    EXPECT_EQ(names, want_names);

    const fs::path actual_dir = r.dir / "actual_dmp";
    fs::create_directory(actual_dir);
    bool same = true;
    for (const std::string& n : names) {
        if (!want_names.count(n)) continue;
        const std::string actual = Mask_Dump_Dates(Slurp(point / n));
        if (actual == Slurp(golden / n)) continue;
        same = false;
        Put(actual_dir / n, actual);
        Show_Diff(golden / n, actual_dir / n);
        ADD_FAILURE() << n << " differs from its reference in " << golden << " (diff above)";
    }
    if (same && names == want_names) fs::remove_all(r.dir);
}

// A file of external yields for the energy point: the <External> element follows the closing
// root tag and holds the decay work on those yields.
TEST(Main_Job, External_Yields_Follow_The_Document) {
    const Run_Result r = Run_Main_Job("' two nuclides\n38 95 100\n54 140 100\n");
    ASSERT_FALSE(r.dir.empty());
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_NE(r.console.find(
                  "File Z92_A236_n_E2.53e-08MeV.dat with external post-neutron fragment yields found.\n"),
              std::string::npos)
        << r.console;
    const size_t end = r.results.find("  </Comments>\n</ZOV>\n<External>\n");
    EXPECT_NE(end, std::string::npos);
    EXPECT_EQ(r.results.substr(r.results.size() - 12), "</External>\n");
    EXPECT_NE(r.results.find("<Delayed>", end), std::string::npos);
    fs::remove_all(r.dir);
}

}  // namespace
