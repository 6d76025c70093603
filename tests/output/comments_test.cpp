// The comments block of the results file.
#include "output/comments.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "run/run_state.h"

namespace zov::output {
namespace {

const char* const Golden_With_Uncertainties = R"(  <Comments>
Further comments:
 
Yields are given in percent, normalized to 200%.
The lowest yields from this Monte-Carlo calculation
are unavoidably subject to large statistical fluctuations.
 
Uncertainties and covariances or correlation coefficients,
if required, are determined by calculations with perturbed
parameters. They only consider the uncertainties of the
description of the fission process. Uncertainties of more
general ingredients, for example the description of the 
level density, the gamma strength function and others that
are common to all systems are not included. Therefore, the
uncertainties given above are suited for comparing different
systems, but they may be underestimated on an absolute scale.
 
Small shell effects in the symmetric fission channel influence
the relative weight of this channel in the lighter actinides.
Values different from zero were deduced for several nuclei from measured
mass distributions. They are included in the code.
 
  </Comments>
)";

class Comments : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zov_comments_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        platform::Console_Use_Script({});
        run::Run = run::Run_State{};
    }
    void TearDown() override {
        platform::File_Close_All();
        platform::Console_Use_Real();
        run::Run = run::Run_State{};
        std::system(("rm -rf " + dir_).c_str());
    }
    // The results file after `calls` blocks written with the given flag behind a first line.
    std::string Results_After(bool err_analysis, int calls) {
        const std::string path = dir_ + "/results.dat";
        std::remove(path.c_str());
        run::Run.Fnum_Out = platform::File_Free_Number();
        EXPECT_TRUE(platform::File_Open(run::Run.Fnum_Out, path, platform::File_Mode::Write));
        platform::File_Line(run::Run.Fnum_Out, "  </Control>");
        run::Run.Err_Analysis = err_analysis;
        for (int i = 0; i < calls; ++i) Write_Comments();
        platform::File_Close(run::Run.Fnum_Out);
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string dir_;
};

TEST_F(Comments, Block_With_The_Uncertainty_Paragraph) {
    const std::string text = Results_After(true, 1);
    EXPECT_EQ(text, std::string("  </Control>\n") + Golden_With_Uncertainties);
    EXPECT_EQ(text.size() - 13, 992u);
}

TEST_F(Comments, Block_Without_It_Leaves_Out_Lines_8_To_17) {
    std::string want = Golden_With_Uncertainties;
    const size_t from = want.find("Uncertainties and covariances");
    const size_t to = want.find("Small shell effects");
    want.erase(from, to - from);
    const std::string text = Results_After(false, 1);
    EXPECT_EQ(text, "  </Control>\n" + want);
    EXPECT_EQ(want.size(), 460u);
    // Line 7 (one blank) is followed directly by the shell-effects line.
    EXPECT_NE(text.find("fluctuations.\n \nSmall shell effects"), std::string::npos);
}

TEST_F(Comments, Every_Call_Writes_The_Whole_Block_With_Its_Flag) {
    const std::string once = Results_After(true, 1).substr(13);
    EXPECT_EQ(Results_After(true, 2).substr(13), once + once);
    // The flag is read at each call: a calculation without the analysis gets the short block.
    const std::string path = dir_ + "/mixed.dat";
    run::Run.Fnum_Out = platform::File_Free_Number();
    ASSERT_TRUE(platform::File_Open(run::Run.Fnum_Out, path, platform::File_Mode::Write));
    run::Run.Err_Analysis = true;
    Write_Comments();
    run::Run.Err_Analysis = false;
    Write_Comments();
    platform::File_Close(run::Run.Fnum_Out);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str().size(), 992u + 460u);
    EXPECT_EQ(ss.str().substr(0, 992), once);
}

}  // namespace
}  // namespace zov::output
