// The committed nuclear tables of data/ are what the converter makes of the raw evaluations.
//
// Where the raw evaluation files are present (../shared/data/raw beside the source tree, or
// /work/shared/data/raw), the converter is run into a temporary folder and every table it
// writes must equal the committed file byte for byte. Elsewhere the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/command.h"

namespace {

namespace fs = std::filesystem;

std::string Read_All(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text in single quotes for /bin/sh.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') {
            q += "'\\''";
        } else {
            q += c;
        }
    }
    return q + "'";
}

fs::path Raw_Folder() {
    const fs::path source = ZOV_SOURCE_DIR;
    for (const fs::path& candidate :
         {source / ".." / "shared" / "data" / "raw", fs::path("/work/shared/data/raw")}) {
        std::error_code ec;
        if (fs::is_regular_file(candidate / "nubase2020" / "nubase_4.mas20.txt", ec) &&
            fs::is_regular_file(candidate / "frdm1995" / "mass-frdm95.dat", ec)) {
            return candidate;
        }
    }
    return {};
}

TEST(Table_Data, Committed_Nuclear_Tables_Are_The_Converter_Output) {
    const fs::path raw = Raw_Folder();
    if (raw.empty()) {
        GTEST_SKIP() << "raw evaluation files not found (../shared/data/raw or "
                        "/work/shared/data/raw): the committed tables cannot be regenerated here";
    }
    if (zov::platform::Run_Command("python3 -c pass > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not available to run tools/make_nuclear_tables.py";
    }
    char pattern[] = "/tmp/zov_tables_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path out = pattern;
    const fs::path source = ZOV_SOURCE_DIR;
    const std::string command = "python3 " + Quoted((source / "tools" / "make_nuclear_tables.py").string()) +
                                " --quiet --raw " + Quoted(raw.string()) + " --out " + Quoted(out.string());
    ASSERT_EQ(zov::platform::Run_Command(command), 0) << command;

    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(out)) {
        written.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(written.size(), 6u);
    for (const std::string& name : written) {
        const fs::path committed = source / "data" / name;
        ASSERT_TRUE(fs::is_regular_file(committed)) << name << " is not committed in data/";
        // A mismatch prints only the name: the tables are large.
        EXPECT_TRUE(Read_All(out / name) == Read_All(committed))
            << "data/" << name << " differs from the converter output; run "
            << "python3 tools/make_nuclear_tables.py and commit the tables";
    }
    fs::remove_all(out);
}

}  // namespace
