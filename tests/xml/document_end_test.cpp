#include "xml/document_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accum/accumulators.h"
#include "events/setup_state.h"
#include "results_fixture.h"
#include "xml/results_state.h"

namespace zx = zov::xml;
namespace zr = zov::run;
namespace za = zov::accum;

namespace {

struct Document_End : zov_test::Results_Fixture {
    void SetUp() override {
        Results_Fixture::SetUp();
        za::Create_Accumulators();
        zr::Run.Run_Name_E = "Z92_A236_E2MeV";
    }
    const std::string external = "External/Z92_A236_E2MeV.dat";
};

// The comments block (460 bytes without the uncertainty paragraph, 992 with it), then the
// closing tags of a single system or of the members of a pair.
TEST_F(Document_End, Comments_And_Closing_Tags) {
    struct Case {
        bool err, two;
        int64_t member;
        size_t comments;
        std::string tags;
    } cases[] = {
        {false, false, 1, 460, "</ZOV>\n"},
        {true, false, 1, 992, "</ZOV>\n"},
        {false, true, 1, 460, " </ZOV1>\n"},
        {false, true, 2, 460, " </ZOV2>\n</ZOV>\n"},
    };
    for (const Case& c : cases) {
        zr::Run.Err_Analysis = c.err;
        zr::Run.Two_Systems = c.two;
        zr::Run.I_Sys_Pair = c.member;
        Open();
        zx::Write_Document_End();
        const std::string text = Text();
        EXPECT_EQ(text.size(), c.comments + c.tags.size());
        EXPECT_EQ(text.substr(0, 13), "  <Comments>\n");
        EXPECT_EQ(text.substr(c.comments), c.tags);
    }
}

TEST_F(Document_End, No_External_File) {
    za::Add_NZPOST(60, 40, 2.0);
    EXPECT_FALSE(zx::Read_External_Yields());
    EXPECT_EQ(Console(), "");
    EXPECT_EQ(za::Get_NZPOST(60, 40), 2.0);
}

// A well-formed file: comments shown, NZPOST replaced by the external yields (a nuclide given
// twice adds up), every triple shown; tabs separate as blanks do, blank lines are passed over.
TEST_F(Document_End, External_Yields_Replace_NZPOST) {
    za::Add_NZPOST(60, 40, 2.0);
    za::Add_NZPOST(80, 52, 3.0);
    zov_test::Put(external, "' external yields\n  ' second comment\n40 100 1.5\n52\t132\t0.25\n\n40 100 1\n");
    ASSERT_TRUE(zx::Read_External_Yields());
    EXPECT_EQ(Console(),
              "File Z92_A236_E2MeV.dat with external post-neutron fragment yields found.\n"
              "Reading data ...\n"
              " Z             A            Yield \n"
              "' external yields\n"
              "  ' second comment\n"
              " 40            100           1.5\n"
              " 52            132           0.25\n"
              " 40            100           1\n");
    EXPECT_EQ(za::Get_NZPOST(60, 40), 2.5);
    EXPECT_EQ(za::Get_NZPOST(80, 52), 0.25);
    zx::Write_External_Head();
    zx::Write_External_End();
    const std::vector<std::string> want = {
        "<External>",
        std::string(77, '-'),
        "--- Cumulation process starting from external post-neutron nuclide yields ---",
        std::string(77, '-'),
        "The initial population of isomeric states is taken from the isomeric ratios",
        "of the ZOV calculation.",
        " ",
        "</External>",
    };
    EXPECT_EQ(zov_test::Lines_Of(Text()), want);
}

// The first bad line stops the reading before NZPOST is touched; the calculation goes on.
TEST_F(Document_End, Bad_External_Files_Leave_NZPOST) {
    struct Case {
        std::string data, bad;
    } cases[] = {
        {"40 100\n", "40 100"},
        {"40 100 1 2\n", "40 100 1 2"},
        {"40 100 1\n40 101\n", "40 101"},  // a later line is checked too
        {"40 100 1\n40 101 1 7\n", "40 101 1 7"},
        {"0 10 1\n", "0 10 1"},
        {"121 300 1\n", "121 300 1"},
        {"40 39 1\n", "40 39 1"},
        {"40 351 1\n", "40 351 1"},
        {"40 100 -1\n", "40 100 -1"},
        {"40 100 nan\n", "40 100 nan"},
        {"40 100 inf\n", "40 100 inf"},
        {"40 100 1e39\n", "40 100 1e39"},  // no finite single-precision yield
        {"40.5 100 1\n", "40.5 100 1"},
        {"40 100 1x\n", "40 100 1x"},
        {"\n40 100 1\n", ""},  // the first data line is blank
        {"", ""},              // comments only
    };
    for (const Case& c : cases) {
        za::Create_Accumulators();
        za::Add_NZPOST(60, 40, 2.0);
        zov_test::Put(external, "' comment\n" + c.data);
        zov::platform::Console_Use_Script({});
        EXPECT_FALSE(zx::Read_External_Yields()) << c.data;
        const std::string con = Console();
        EXPECT_EQ(con.substr(con.size() - ("<E> Format error in " + c.bad + "\n").size()),
                  "<E> Format error in " + c.bad + "\n")
            << con;
        EXPECT_EQ(za::Get_NZPOST(60, 40), 2.0) << c.data;
    }
}

}  // namespace

namespace {

// 57 value lines in their order; the comma pads labels of up to 13 characters to column 14,
// the longer ones to column 28; the line of EEFFS1 is written with 0.
TEST_F(Document_End, Control_Block) {
    zov::events::Setup = zov::events::Channel_Setup{};
    zov::events::Setup.R_E_exc_Eb = 1.25f;
    zov::events::Setup.NC_Mode_2 = 82.5f;
    zov::events::Setup.Sigpol_Mode_0 = 0.4f;
    zov::xml::Results.Even_odd_Z_ratio = 0.25f;
    zx::Write_Control_Block();
    const auto lines = zov_test::Lines_Of(Text());
    zov::events::Setup = zov::events::Channel_Setup{};
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[0], "  <Control>");
    EXPECT_EQ(lines[1], "Control parameters:");
    EXPECT_EQ(lines[2], "R_E_exc_Eb =   1.25");
    EXPECT_EQ(lines[17], "NC_MODE_2 =    82.5");
    EXPECT_EQ(lines[35], "Delta_NZ_Pol =               0");
    EXPECT_EQ(lines[56], "EEFFS1 =       0");
    EXPECT_EQ(lines[57], "Sigpol_Mode_0 =              0.4");
    EXPECT_EQ(lines[58], "Even-odd effect =            0.25");
    EXPECT_EQ(lines[59], "  </Control>");
}

}  // namespace
