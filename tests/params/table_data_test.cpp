// The committed nuclear tables and the decay table of data/ are what the converters make of
// the raw evaluations.
//
// Where the raw evaluation files are present (../shared/data/raw beside the source tree, or
// /work/shared/data/raw), a converter is run into a temporary folder and every table it
// writes must equal the committed file byte for byte. Elsewhere the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "../test_files.h"
#include "platform/command.h"

namespace {

using zov_test::Slurp;

namespace fs = std::filesystem;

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

// The raw folder that holds the given evaluation files; empty when there is none.
fs::path Raw_Folder(std::initializer_list<const char*> files) {
    const fs::path source = ZOV_SOURCE_DIR;
    for (const fs::path& candidate :
         {source / ".." / "shared" / "data" / "raw", fs::path("/work/shared/data/raw")}) {
        std::error_code ec;
        bool all = true;
        for (const char* f : files) all = all && fs::is_regular_file(candidate / f, ec);
        if (all) return candidate;
    }
    return {};
}

// Runs tools/<converter> into a fresh temporary folder and compares what it writes (count
// files) with the committed data/ files.
void Check_Converter(const std::string& converter, const fs::path& raw, size_t count) {
    if (zov::platform::Run_Command("python3 -c pass > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not available to run tools/" << converter;
    }
    char pattern[] = "/tmp/zov_tables_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path out = pattern;
    const fs::path source = ZOV_SOURCE_DIR;
    const std::string command = "python3 " + Quoted((source / "tools" / converter).string()) +
                                " --quiet --raw " + Quoted(raw.string()) + " --out " + Quoted(out.string());
    ASSERT_EQ(zov::platform::Run_Command(command), 0) << command;

    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(out)) {
        written.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(written.size(), count);
    for (const std::string& name : written) {
        const fs::path committed = source / "data" / name;
        ASSERT_TRUE(fs::is_regular_file(committed)) << name << " is not committed in data/";
        // A mismatch prints only the name: the tables are large.
        EXPECT_TRUE(Slurp(out / name) == Slurp(committed))
            << "data/" << name << " differs from the converter output; run "
            << "python3 tools/" << converter << " and commit the tables";
    }
    fs::remove_all(out);
}

TEST(Table_Data, Committed_Nuclear_Tables_Are_The_Converter_Output) {
    const fs::path raw = Raw_Folder({"nubase2020/nubase_4.mas20.txt", "frdm1995/mass-frdm95.dat"});
    if (raw.empty()) {
        GTEST_SKIP() << "raw evaluation files not found (../shared/data/raw or "
                        "/work/shared/data/raw): the committed tables cannot be regenerated here";
    }
    Check_Converter("make_nuclear_tables.py", raw, 6);
}

TEST(Table_Data, Committed_Decay_Table_Is_The_Converter_Output) {
    const fs::path raw = Raw_Folder({"nubase2020/nubase_4.mas20.txt", "decay-endfb81/dec-088_Ra_234.endf",
                                     "decay-chain-endfb71/chain_endfb71.xml"});
    if (raw.empty()) {
        GTEST_SKIP() << "raw decay files not found (../shared/data/raw or /work/shared/data/raw): "
                        "the committed decay table cannot be regenerated here";
    }
    Check_Converter("make_decay_table.py", raw, 1);
}

}  // namespace
