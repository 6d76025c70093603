// Rows of the built-in decay table against the ENDF/B-VII.1 depletion chain file.
//
// Where the raw chain file is present, a few fission products whose decay data did not change
// from ENDF/B-VII.1 to VIII.1 are looked up there: half-life, and every decay mode with its
// daughter state, must be what the table's records hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "decay/decay_table.h"
#include "decay_fixture.h"

namespace {

using namespace zov;
using analyzers::Arr;
using analyzers::Branch_set;
using analyzers::BranchData_Rec;
namespace fs = std::filesystem;

fs::path Chain_File() {
    const fs::path source = ZOV_SOURCE_DIR;
    for (const fs::path& raw :
         {source / ".." / "shared" / "data" / "raw", fs::path("/work/shared/data/raw")}) {
        std::error_code ec;
        const fs::path f = raw / "decay-chain-endfb71" / "chain_endfb71.xml";
        if (fs::is_regular_file(f, ec)) return f;
    }
    return {};
}

// The text of the nuclide's element of the chain file, from its opening tag to its end tag.
std::string Nuclide_Element(const std::string& xml, const std::string& name) {
    const size_t start = xml.find("<nuclide_table name=\"" + name + "\"");
    if (start == std::string::npos) return "";
    return xml.substr(start, xml.find("</nuclide_table>", start) - start);
}

const BranchData_Rec* Record(int64_t Z, int64_t A, int64_t iso) {
    for (int64_t r = 1; r <= Arr.BranchData.UBound(); ++r) {
        const BranchData_Rec& rec = Arr.BranchData(r);
        if (rec.Z == Z && rec.A == A && rec.I_ISO == iso) return &rec;
    }
    return nullptr;
}

using Chain_File_Check = zov_test::Decay_Scratch;

TEST_F(Chain_File_Check, Rows_Agree_With_The_Chain_File) {
    const fs::path chain_xml = Chain_File();
    if (chain_xml.empty()) GTEST_SKIP() << "raw file decay-chain-endfb71/chain_endfb71.xml not found";
    std::ifstream in(chain_xml);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string xml = ss.str();
    decay::Load_Decay_Data();

    struct Nuclide {
        const char* name;
        int64_t Z, A, iso;
    };
    const Nuclide nuclides[] = {{"Br87", 35, 87, 0},   {"Rb98", 37, 98, 0},      {"Kr93", 36, 93, 0},
                                {"Sr90", 38, 90, 0},   {"Cd115", 48, 115, 0},    {"I137", 53, 137, 0},
                                {"Cs137", 55, 137, 0}, {"Ba137_m1", 56, 137, 1}, {"Ag110", 47, 110, 0}};
    const std::regex half_life("half_life=\"([^\"]+)\"");
    const std::regex mode("<decay_type type=\"([^\"]+)\" target=\"([^\"]+)\" branching_ratio=\"([^\"]+)\"");
    for (const Nuclide& n : nuclides) {
        SCOPED_TRACE(n.name);
        const std::string element = Nuclide_Element(xml, n.name);
        ASSERT_FALSE(element.empty());
        const BranchData_Rec* rec = Record(n.Z, n.A, n.iso);
        ASSERT_NE(rec, nullptr);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(element, m, half_life));
        EXPECT_FLOAT_EQ(rec->T_half, std::stof(m[1].str()));

        // Every mode of the chain file, summed into the fraction the table gives it.
        Branch_set gs, m1;
        int modes = 0;
        for (auto it = std::sregex_iterator(element.begin(), element.end(), mode);
             it != std::sregex_iterator(); ++it, ++modes) {
            const std::string type = (*it)[1].str();
            const bool to_isomer = (*it)[2].str().find("_m1") != std::string::npos;
            // An isomeric transition of an isomer ends in its own ground state.
            Branch_set& s = (to_isomer && type != "IT") ? m1 : gs;
            const float f = std::stof((*it)[3].str());
            if (type == "beta-") {
                s.Beta_minus += f;
            } else if (type == "beta-,n") {
                s.Beta_n += f;
            } else if (type == "beta-,n,n") {
                s.Beta_2n += f;
            } else if (type == "ec/beta+") {
                s.Beta_plus += f;
            } else if (type == "IT") {
                s.IT += f;
            } else {
                ADD_FAILURE() << "mode " << type << " not checked here";
            }
        }
        EXPECT_GT(modes, 0);
        for (const auto& [ours, theirs] : {std::pair{&rec->Branch_gs, &gs}, std::pair{&rec->Branch_m, &m1}}) {
            EXPECT_NEAR(ours->Beta_minus, theirs->Beta_minus, 2e-7f);
            EXPECT_NEAR(ours->Beta_n, theirs->Beta_n, 2e-7f);
            EXPECT_NEAR(ours->Beta_2n, theirs->Beta_2n, 2e-7f);
            EXPECT_NEAR(ours->Beta_plus, theirs->Beta_plus, 2e-7f);
            EXPECT_NEAR(ours->IT, theirs->IT, 2e-7f);
        }
    }
}

}  // namespace
