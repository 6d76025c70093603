// The comments block of the results file.
#include "output/comments.h"

#include <gtest/gtest.h>

#include <string>

#include "output_scratch.h"
#include "platform/files.h"
#include "run/run_state.h"

namespace zov::output {
namespace {

// Compared byte for byte, so blanks count: the separator lines hold one blank each and the line
// ending in "description of the " keeps its trailing one. The text starts right after the opening
// parenthesis and ends with a newline, so blocks can be joined without a separator.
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

// The tests share the global run state with the code they check: Write_Comments takes its file
// number and the uncertainty flag from there. It is therefore reset before and after each test, so
// that neither value reaches another one.
class Comments : public Output_Scratch {
  protected:
    void SetUp() override {
        Output_Scratch::SetUp();
        run::Run = run::Run_State{};
    }
    void TearDown() override {
        Output_Scratch::TearDown();
        run::Run = run::Run_State{};
    }
    // The results file after `calls` blocks written with the given flag behind a first line.
    std::string Results_After(bool err_analysis, int calls) {
        const std::string path = Path("results.dat");
        // A test may call this more than once with the same path, so the earlier file is removed
        // first.
        std::remove(path.c_str());
        run::Run.Fnum_Out = platform::File_Free_Number();
        // EXPECT, since the ASSERT macros return without a value and do not compile in a function
        // that returns a string.
        EXPECT_TRUE(platform::File_Open(run::Run.Fnum_Out, path, platform::File_Mode::Write));
        // This line takes 13 characters with its newline; the tests subtract or skip 13 to get at
        // the blocks alone.
        platform::File_Line(run::Run.Fnum_Out, "  </Control>");
        run::Run.Err_Analysis = err_analysis;
        for (int i = 0; i < calls; ++i) Write_Comments();
        return Text_Of_File(path);
    }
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
    const std::string path = Path("mixed.dat");
    run::Run.Fnum_Out = platform::File_Free_Number();
    ASSERT_TRUE(platform::File_Open(run::Run.Fnum_Out, path, platform::File_Mode::Write));
    run::Run.Err_Analysis = true;
    Write_Comments();
    run::Run.Err_Analysis = false;
    Write_Comments();
    const std::string text = Text_Of_File(path);
    // No first line is written here, so the long block fills characters 0 to 991 and the short one
    // the remaining 460.
    EXPECT_EQ(text.size(), 992u + 460u);
    EXPECT_EQ(text.substr(0, 992), once);
}

}  // namespace
}  // namespace zov::output
