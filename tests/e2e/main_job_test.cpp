// The main job as a whole run: U-235 thermal-neutron fission (compound nucleus 92/236, option
// EN at 2.53e-08 MeV) at statistics factor 0.01, as a batch calculation in a fresh folder.
// The driver is the program's own main line, with the random stream seeded by a fixed word at
// the cycle head instead of the clock, so the run repeats exactly.
//
// out/ZOV_92_236_n.dat is compared byte for byte with tests/e2e/golden/main_job_ZOV_92_236_n.dat
// (dates masked); the reference is the same on every build. After an intended change of the
// results file, rerun with ZOV_UPDATE_GOLDEN=1 in the environment to write the new reference,
// and review its diff before committing it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "../xml/results_fixture.h"
#include "platform/console.h"
#include "shell/program.h"
#include "support/random.h"

namespace fs = std::filesystem;

namespace {

using zov_test::Write_File;

std::string Read_File(const fs::path& path) {
    return zov_test::Slurp(path.string());
}

std::string Mask_Dates(const std::string& text) {
    static const std::regex date(R"(\d\d\.\d\d\.\d\d\d\d(, \d\d:\d\d:\d\d)?)");
    return std::regex_replace(text, date, "<date>");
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
    Write_File(r.dir / "file.in", "U235th.in\nEND\n");
    Write_File(r.dir / "U235th.in", "0.01\n2.53e-08\n92, 236, EN\nEND\n");
    if (!external.empty()) {
        fs::create_directory(r.dir / "External");
        Write_File(r.dir / "External" / "Z92_A236_n_E2.53e-08MeV.dat", external);
    }
    fs::current_path(r.dir);
    zov::platform::Console_Use_Script({});
    zov::support::Fix_Cycle_Seed(20240101u);
    r.status = zov::shell::Run_Main();
    r.console = zov::platform::Console_Captured();
    zov::platform::Console_Use_Real();
    r.results = Mask_Dates(Read_File(r.dir / "out" / "ZOV_92_236_n.dat"));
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
    if (std::getenv("ZOV_UPDATE_GOLDEN") != nullptr) Write_File(golden, actual);
    const std::string want = Read_File(golden);
    if (actual != want) {
        Write_File(dir / "actual.dat", actual);
        const std::string diff =
            "diff -u '" + golden.string() + "' '" + (dir / "actual.dat").string() + "' | head -60";
        std::system(diff.c_str());
        ADD_FAILURE() << "results file differs from " << golden << " (diff above)";
    } else {
        fs::remove_all(dir);
    }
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
