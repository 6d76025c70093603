// The built-in comparison sets: every set holds exactly the items its head announces, the
// block table and the data name the same sets, a few heads and values the program relies on,
// and the committed tables are what tools/make_comparison_sets.py makes of the raw files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "../test_files.h"
#include "compare/comparison_blocks.h"
#include "platform/command.h"
#include "support/embedded_data.h"
#include "support/table_reader.h"
#include "support/text.h"

namespace zov::compare {
namespace {

using zov_test::Slurp;

namespace fs = std::filesystem;

// The items of every table of the embedded comparison files, by table name.
std::map<std::string, std::vector<std::string>> Comparison_Tables() {
    // Each matching text is parsed as a chain of its own, and a table owns the items from its
    // start up to the start of the next one. With starts at 0 and 216, the first table gets items
    // 0 to 215.
    std::map<std::string, std::vector<std::string>> tables;
    for (size_t i = 0; i < support::Embedded_Table_Count(); ++i) {
        if (support::Embedded_Table_Name(i).find("_comparison_") == std::string_view::npos) continue;
        const support::Table_Chain chain = support::Build_Table_Chain({support::Embedded_Table_Text(i)});
        std::vector<std::pair<size_t, std::string>> starts;
        for (const auto& [name, start] : chain.starts) starts.emplace_back(start, std::string(name));
        // Pairs sort by position first, so the next entry is the table that follows in the text.
        std::sort(starts.begin(), starts.end());
        for (size_t k = 0; k < starts.size(); ++k) {
            // The last table has no successor and runs to the end of the items.
            const size_t end = k + 1 < starts.size() ? starts[k + 1].first : chain.items.size();
            // Items are appended, so a name used in two files would collect both lists and then
            // fail the item count of the first test. The duplicates check below covers one file at
            // a time.
            auto& items = tables[starts[k].second];
            for (size_t j = starts[k].first; j < end; ++j) items.emplace_back(chain.items[j]);
        }
        EXPECT_TRUE(chain.duplicates.empty()) << support::Embedded_Table_Name(i);
    }
    return tables;
}

// The whole item reads as a number.
bool Is_Number(const std::string& item) {
    char* end = nullptr;
    std::strtod(item.c_str(), &end);
    // The end pointer must reach the last character, so "1.2x" is refused. The empty item needs
    // its own check, because strtod stops at its start, which is also its end.
    return !item.empty() && end == item.c_str() + item.size();
}

bool Ends_With(const std::string& s, std::string_view end) {
    return s.ends_with(end);
}

// Sets with these endings hold just two items and have no range head, so the item count must not
// read them as imin and imax.
bool Is_Scalar_Set(const std::string& name) {
    for (std::string_view kind : {"_NUBAR", "_Zeo", "_TKEPRE", "_TKEPOST", "_NUDEL"}) {
        if (Ends_With(name, kind)) return true;
    }
    return false;
}

TEST(Comparison_Data, Every_Set_Holds_Exactly_The_Items_Its_Head_Announces) {
    const auto tables = Comparison_Tables();
    ASSERT_FALSE(tables.empty());
    for (const auto& [name, items] : tables) {
        SCOPED_TRACE(name);
        for (const std::string& item : items) EXPECT_TRUE(Is_Number(item)) << item;
        if (Is_Scalar_Set(name)) {
            EXPECT_EQ(items.size(), 2u);
            continue;
        }
        // Both head items must exist before they are read by index.
        ASSERT_GE(items.size(), 2u);
        const auto imin = static_cast<int64_t>(support::Val(items[0]));
        const auto imax = static_cast<int64_t>(support::Val(items[1]));
        ASSERT_LE(imin, imax);
        // The Hg180 set holds its values at every second mass of its range.
        const int64_t step = name == "Hg180_APRE" ? 2 : 1;
        // CF252S_APOST_ENDF7 runs from 66 to 172, so n is 107 and the set has 2 + 214 = 216 items.
        // Hg180_APRE runs from 61 to 119 in steps of 2, so n is 30 and it has 62 items.
        const int64_t n = (imax - imin) / step + 1;
        EXPECT_EQ(static_cast<int64_t>(items.size()), 2 + 2 * n);
        // These limits lie inside 0 to 350, the range the comparison fixture gives the model
        // yields.
        if (name.find("_APOST_") != std::string::npos) {
            EXPECT_GE(imin, 49);
            EXPECT_LE(imax, 200);
        }
    }
}

TEST(Comparison_Data, Sets_Of_Each_Kind) {
    std::map<std::string, int> count;
    for (const auto& [name, items] : Comparison_Tables()) {
        for (std::string_view kind : {"_APOST_ENDF7", "_APOST_ENDF6", "_APOST_JEFF33", "_APOST_JEFF311",
                                      "_APOST_LOH", "_APRE", "EMFRS", "_ZPOST", "_ZVSAPOST", "_MODES"}) {
            // No ending in the list is the end of another, so a name adds to one kind at most. A
            // kind gets an entry only when a set of it occurs, so a kind without sets must be left
            // out of the expected map.
            if (Ends_With(name, kind)) ++count[std::string(kind)];
        }
        if (Is_Scalar_Set(name)) ++count["scalar"];
    }
    const std::map<std::string, int> expected = {
        {"_APOST_ENDF7", 59}, {"_APOST_ENDF6", 1}, {"_APOST_JEFF33", 36}, {"_APOST_LOH", 6}, {"_APRE", 3},
        {"EMFRS", 4},         {"_ZPOST", 1},       {"_ZVSAPOST", 1},      {"_MODES", 8},     {"scalar", 30}};
    EXPECT_EQ(count, expected);  // no JEFF-3.1.1 set is built in
}

TEST(Comparison_Data, Block_Table_And_Data_Name_The_Same_Sets) {
    const auto tables = Comparison_Tables();
    // Sets the table names that no public source gives here.
    auto absent = [](const std::string& name) {
        // These names must really be missing: once one of them is built in, the test fails until
        // it is taken off this list.
        return Ends_With(name, "_APOST_JEFF311") || name == "PU239T_APOST_LOH" || name == "Ir187_APRE" ||
               name == "Tl201_APRE";
    };
    // Several blocks may name the same set; here it counts once.
    std::set<std::string> named;
    ASSERT_EQ(Comparison_Blocks().size(), 85u);
    for (const Comparison_Block& block : Comparison_Blocks()) {
        for (const Block_Set& set : block.Sets) named.insert(set.Name);
        for (const Fit_Term& term : block.Terms) {
            // A term with an empty name refers to no set.
            if (!term.Set_Name.empty()) named.insert(term.Set_Name);
        }
    }
    for (const std::string& name : named) {
        // Exactly one of the two must hold: the set is built in, or it is listed as absent. Both
        // or neither is an error.
        EXPECT_TRUE(tables.contains(name) != absent(name)) << name;
        // The program's own lookup has to agree with the tables collected from the texts.
        EXPECT_EQ(support::Table_Exists(name), tables.contains(name)) << name;
    }
    // The opposite direction: a built-in set that no block or term names is reported as well.
    for (const auto& [name, items] : tables)
        EXPECT_TRUE(named.contains(name)) << name << " is compared nowhere";
}

struct Head {
    const char* name;
    int64_t imin, imax;
};

TEST(Comparison_Data, Ranges_And_Values_The_Program_Relies_On) {
    for (const Head& h : {Head{"CF252S_APOST_ENDF7", 66, 172}, Head{"U235T_APOST_JEFF33", 56, 177},
                          Head{"AM243F_APOST_JEFF33", 50, 185}, Head{"U235T_APOST_LOH", 69, 110},
                          Head{"CF251T_APOST_LOH", 80, 124}, Head{"Hg180_APRE", 61, 119},
                          Head{"U235T_ZPOST", 31, 43}, Head{"U235T_ZVSAPOST", 80, 107}}) {
        SCOPED_TRACE(h.name);
        // Restore puts the reader at the start of the set, and the reads then advance item by
        // item, so imin has to be read before imax.
        ASSERT_TRUE(support::Data_Reader.Restore(h.name));
        EXPECT_EQ(support::Data_Reader.Read_Int(), h.imin);
        EXPECT_EQ(support::Data_Reader.Read_Int(), h.imax);
    }
    // Y and dY of the first mass of CF252S, and the mean charge at A 80 of U235T_ZVSAPOST.
    auto value = [](const char* name, size_t index) {
        support::Data_Reader.Restore(name);
        // Skips the items in front. Index 0 is imin, 1 is imax and 2 the first value.
        for (size_t i = 0; i < index; ++i) support::Data_Reader.Read_Text();
        return support::Data_Reader.Read_Single();
    };
    EXPECT_EQ(value("CF252S_APOST_ENDF7", 2), 5.262687e-08f);
    // The uncertainties follow all 107 yields of masses 66 to 172, so index 109 is dY of mass 66.
    EXPECT_EQ(value("CF252S_APOST_ENDF7", 2 + 107), 2.15982e-08f);
    EXPECT_EQ(value("U235T_ZVSAPOST", 2), 32.043f);
    // A mass inside a LOHENGRIN range without a value with an uncertainty is Y 0, dY 0.
    for (const auto& [name, A, imin, n] :
         {std::tuple{"U235T_APOST_LOH", 109, 69, 42}, std::tuple{"CF251T_APOST_LOH", 111, 80, 45}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(value(name, 2 + (A - imin)), 0.0f);
        // n is the number of masses, 110 - 69 + 1 = 42 for U235T. Mass 109 then has its yield at
        // index 42 and its uncertainty at index 84.
        EXPECT_EQ(value(name, 2 + n + (A - imin)), 0.0f);
        // The mass just below has a positive yield, which shows that the zero is a gap inside the
        // data and not a shifted index.
        EXPECT_GT(value(name, 2 + (A - 1 - imin)), 0.0f);
    }
    // This test has no fixture to clean up after it, so the shared reader is reset by hand.
    support::Data_Reader = support::Table_Reader{};
}

// ---------------------------------------------------------------- regeneration

// The text in single quotes for /bin/sh.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    // A quote cannot be escaped inside single quotes, so the string is closed, an escaped quote is
    // added and the string is opened again: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A folder counts only if a sample file is found in each of its five subfolders, so a partly
// filled one is passed over. The first match wins.
fs::path Raw_Folder() {
    const fs::path source = ZOV_SOURCE_DIR;
    for (const fs::path& candidate :
         {source / ".." / "shared" / "data" / "raw", fs::path("/work/shared/data/raw")}) {
        // With the error code, a missing or unreadable path gives false instead of an exception.
        std::error_code ec;
        if (fs::is_regular_file(candidate / "nfy-endfb80-xml" / "sfy-098_Cf_252.xml", ec) &&
            fs::is_regular_file(candidate / "nfy-jeff33-xml" / "nfpy_9228_92-U-235.xml", ec) &&
            fs::is_regular_file(candidate / "exfor-lohengrin" / "21054.x4", ec) &&
            fs::is_regular_file(candidate / "exfor-preneutron" / "23799.x4", ec) &&
            fs::is_regular_file(candidate / "exfor-emfission" / "G0075.x4", ec)) {
            return candidate;
        }
    }
    // The empty path tells the caller to skip the regeneration.
    return {};
}

TEST(Comparison_Data, Committed_Comparison_Sets_Are_The_Converter_Output) {
    const fs::path raw = Raw_Folder();
    if (raw.empty()) {
        GTEST_SKIP() << "raw evaluation files not found (../shared/data/raw or "
                        "/work/shared/data/raw): the committed sets cannot be regenerated here";
    }
    // Running an empty program tells a missing interpreter, which skips the test, from a failing
    // converter, which fails it.
    if (platform::Run_Command("python3 -c pass > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not available to run tools/make_comparison_sets.py";
    }
    char pattern[] = "/tmp/zov_comparison_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path out = pattern;
    const fs::path source = ZOV_SOURCE_DIR;
    // The paths are quoted, so blanks in them do not split the arguments.
    const std::string command = "python3 " + Quoted((source / "tools" / "make_comparison_sets.py").string()) +
                                " --quiet --raw " + Quoted(raw.string()) + " --out " + Quoted(out.string());
    ASSERT_EQ(platform::Run_Command(command), 0) << command;

    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(out)) written.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before the comparison.
    std::sort(written.begin(), written.end());
    // The full list is compared, so a file too many fails just like a missing one.
    EXPECT_EQ(written, (std::vector<std::string>{"20_comparison_endf7.txt", "21_comparison_jeff33.txt",
                                                 "22_comparison_measured.txt", "23_comparison_values.txt"}));
    for (const std::string& name : written) {
        const fs::path committed = source / "data" / name;
        ASSERT_TRUE(fs::is_regular_file(committed)) << name << " is not committed in data/";
        // The contents are compared as a plain condition, so a failure prints the advice below and
        // not two whole files.
        EXPECT_TRUE(Slurp(out / name) == Slurp(committed))
            << "data/" << name << " differs from the converter output; run "
            << "python3 tools/make_comparison_sets.py and commit the sets";
    }
    fs::remove_all(out);
}

}  // namespace
}  // namespace zov::compare
