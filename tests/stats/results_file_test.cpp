#include "stats/results_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../xml/results_fixture.h"
#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "analyzers/analyzer_table.h"
#include "platform/stops.h"

namespace zst = zov::stats;
namespace zr = zov::run;
using zov_test::Slurp;

namespace {

struct Results_Opening : zov_test::Results_Fixture {
    int locks = 0;
    bool open_at_lock = false;
    void SetUp() override {
        Results_Fixture::SetUp();
        zov::platform::File_Close(zr::Run.Fnum_Out);
        zr::Run.Fnum_Out = 0;
        zr::Run.Result_File = "out/ZOV_92_236_n.dat";
        zr::Run.Run_Name_E = "Z92_A236_n_E2.53e-08MeV";
    }
    void Open_One() {
        zst::Open_Results_File([this] {
            ++locks;
            open_at_lock = zr::Run.Fnum_Out != 0 && zov::platform::File_Is_Open(zr::Run.Fnum_Out);
        });
    }
};

// The nominal calculation names its file on the console and appends to it; the list-mode
// line follows when a list-mode file is written. No lock outside batch mode.
TEST_F(Results_Opening, Nominal_Calculation_Appends_To_The_Run_File) {
    zr::Run.LMD_Name = "$Events.lmd";
    zr::Run.LMD_File = "out/ZOV_92_236_n.lmd";
    zov_test::Put(zr::Run.Result_File, "earlier document\n");
    Open_One();
    zov::platform::File_Line(zr::Run.Fnum_Out, "next document");
    zst::Close_Results_File();
    EXPECT_EQ(Slurp(zr::Run.Result_File), "earlier document\nnext document\n");
    EXPECT_EQ(Console(),
              " \nOutput is written to file out/ZOV_92_236_n.dat.\n \n"
              "List-mode data are written to file out/ZOV_92_236_n.lmd.\n\n");
    EXPECT_EQ(locks, 0);
    EXPECT_FALSE(std::filesystem::exists("ctl/sync.ctl"));
}

// Batch mode takes the lock before the file is opened.
TEST_F(Results_Opening, Batch_Mode_Takes_The_Lock_First) {
    zr::Run.Batch_Mode = true;
    Open_One();
    EXPECT_EQ(locks, 1);
    EXPECT_FALSE(open_at_lock);
    EXPECT_TRUE(zov::platform::File_Is_Open(zr::Run.Fnum_Out));
}

// Perturbed sets without extended output rewrite tmp/<point>.ptb, so only the last set
// remains; with extended output every set is appended to out/<point>.ptb. Neither names the
// results file on the console, and the list-mode line needs the extended output.
TEST_F(Results_Opening, Perturbed_Sets_Write_Ptb_Files) {
    const std::string head =
        " \n*******************************************\n"
        "***  Results of perturbed calculations  ***\n";
    const std::string note =
        " Note: This file only keeps the last calculation.\n"
        " Choose the appropriate output option:\n"
        " 'extended output of perturbed calculations'\n"
        " to provide full information!\n";
    auto set_lines = [&](int n) {
        return head + "          Parameter set #" + std::to_string(n) +
               "\n*******************************************\n \n";
    };
    zr::Run.Perturbed_Run = true;
    zr::Run.LMD_Name = "x.lmd";
    zr::Run.LMD_File = "out/x.lmd";
    for (int64_t set : {0, 1}) {
        zr::Run.I_Set = set;
        Open_One();
        zst::Close_Results_File();
    }
    EXPECT_EQ(Slurp("tmp/Z92_A236_n_E2.53e-08MeV.ptb"), note + set_lines(2));
    EXPECT_EQ(Console(), " \n \n");

    zr::Run.Out_PTB = true;
    for (int64_t set : {0, 1}) {
        zr::Run.I_Set = set;
        Open_One();
        zst::Close_Results_File();
    }
    EXPECT_EQ(Slurp("out/Z92_A236_n_E2.53e-08MeV.ptb"), set_lines(1) + set_lines(2));
    EXPECT_NE(Console().find("List-mode data are written to file out/x.lmd.\n"), std::string::npos);
}

TEST_F(Results_Opening, Unwritable_Results_File_Stops_The_Program) {
    std::filesystem::remove_all("out");
    try {
        Open_One();
        FAIL() << "no stop";
    } catch (const zov::platform::Program_Stop& s) {
        EXPECT_EQ(s.exit_status, 1);
        EXPECT_NE(Console().find("<E> Cannot write file out/ZOV_92_236_n.dat."), std::string::npos);
    }
}

struct Mean_Curves : zov_test::Results_Fixture {
    void SetUp() override {
        Results_Fixture::SetUp();
        zov::analyzers::Declare_Analyzers();
    }
};

TEST_F(Mean_Curves, Means_Over_The_Sources) {
    using namespace zov::accum;
    auto& arr = zov::analyzers::Arr;
    // 0.1-MeV map with the 0.5-MeV offset: bins 10 and 20 are 1.5 and 2.5 MeV; a bin past the
    // fixed range 0..800 takes no part.
    Add_Edefo2d(100, 10, 2.0);
    Add_Edefo2d(100, 20, 2.0);
    Add_Edefo2d(100, 900, 5.0);
    // 1-MeV map: bin 80 is 80.5 MeV.
    Add_AEkinpre(100, 80, 3.0);
    // 0.1-MeV map without offset.
    arr.ENApre2d(90, 15) = 1.0;
    arr.ENApre2d(90, 25) = 1.0;
    // Multiplicity over the source's own bounds, x(k) = k.
    arr.Nmulti2dpre(120, 2) = 3.0;
    arr.Nmulti2dpre(120, 3) = 1.0;
    // A curve keeps nothing of an earlier calculation; a mass whose row is all 0 has mean 0.
    arr.QA(50) = 7.0;
    Add_AQpre(60, 10, 0.0);
    zst::Mean_Value_Curves();
    EXPECT_DOUBLE_EQ(arr.EdefoA(100), 2.0);
    EXPECT_DOUBLE_EQ(arr.EkinApre(100), 80.5);
    EXPECT_DOUBLE_EQ(arr.ENApre(90), 2.0);
    EXPECT_DOUBLE_EQ(arr.NmultiApre(120), 2.25);
    EXPECT_EQ(arr.QA(50), 0.0);
    EXPECT_EQ(arr.QA(60), 0.0);
    EXPECT_EQ(arr.EdefoA(101), 0.0);
}

}  // namespace
