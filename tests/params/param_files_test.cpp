// Parameter files: the reader's line handling and messages, the parameter dump, the fit record
// and the user's parameter file.
#include "params/param_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../test_files.h"
#include "params/parameters.h"
#include "platform/console.h"
#include "platform/stops.h"
#include "run/run_state.h"

namespace zov::params {
namespace {

using zov_test::Put;
using zov_test::Slurp;

namespace fs = std::filesystem;

// Every test runs in a fresh working folder with a scripted console and a fresh parameter set.
class ParamFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        old_dir_ = fs::current_path();
        // The folder name carries the process id and the test name, so tests that run at the same
        // time in separate processes do not share a folder.
        dir_ = fs::temp_directory_path() / ("zov_params_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // This creates dir_ and its subfolder tmp in one call. Write_Parameter_Update writes into
        // tmp and stops when the folder is missing.
        fs::create_directories(dir_ / "tmp");
        fs::current_path(dir_);
        platform::Console_Use_Script({});
        // Par and run::Run are globals that every test writes to. Without a reset here and in
        // TearDown, the values of one test would reach the next.
        Par = Model_Parameters{};
        run::Run = run::Run_State{};
    }
    void TearDown() override {
        platform::Console_Use_Real();
        // The working folder has to be left before it is deleted, and later tests need a current
        // folder that still exists.
        fs::current_path(old_dir_);
        fs::remove_all(dir_);
        Par = Model_Parameters{};
        run::Run = run::Run_State{};
    }
    // Reads `text` as the parameter file Test.par and returns the console output.
    std::string Read_As_File(const std::string& text) {
        Put("Test.par", text);
        // A new script also starts a new capture, so the returned text holds the output of this
        // one read, even when a test calls the helper several times.
        platform::Console_Use_Script({});
        // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be
        // used in a function that returns a string.
        EXPECT_TRUE(Read_Parameter_File("Test.par"));
        return platform::Console_Captured();
    }
    fs::path old_dir_;
    fs::path dir_;
};

// The date and time of a written line, checked for its form and replaced by "<date>".
std::string Mask_Date(std::string text, const std::string& before) {
    // The text in before goes into the pattern unescaped, so it must hold no characters with a
    // meaning in regular expressions. A date of another form does not match and stays in the text,
    // and the comparison with the golden file then fails.
    const std::regex date_line("(" + before +
                               ")[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2}\n");
    // Every match is replaced, not just the first. The fit record test relies on this, since its
    // file holds two dated blocks.
    return std::regex_replace(text, date_line, "$1<date>\n");
}

// Each case is a whole file with the exact console output it must give, so a missing, extra or
// reordered message fails. The loop checks messages only; the values are checked after it.
TEST_F(ParamFiles, ReaderCases) {
    struct Case {
        const char* what;
        std::string file;
        std::string console;
    };
    const std::vector<Case> cases = {
        {"comments removed, key in any case, echo of the assignment alone",
         "  \n  _p_shell_s1 = -2.5 /' enclosed '/  ' trailing\n", "_p_shell_s1 = -2.5\n"},
        {"no value reads as 0", "kappa =\n", "kappa =\n"},
        {"text that is no number reads as 0", "SIGENECK = abc\n", "SIGENECK = abc\n"},
        {"two equals signs", "a = 1 = 2\n", "a = 1 = 2\n<E> Syntax error in a = 1 = 2 .\n"},
        {"unknown key", "FOO = 1\n", "FOO = 1\n<E> Readparameters: Parameter FOO not defined.\n"},
        {"dumped parameter that is no key", "T_low_S22 = 1\n",
         "T_low_S22 = 1\n<E> Readparameters: Parameter T_LOW_S22 not defined.\n"},
        {"no equals sign", "just text /' c '/\n", "<E> Syntax error in just text .\n"},
        {"only an equals sign", "=\n", "=\n<E> Readparameters: Parameter  not defined.\n"},
        {"comment lines and empty lines", "' a comment\n\n   \n/' all comment '/\n", ""},
        {"comments joined after a removal are removed too", "_P_Shell_S2 = -3.25 //' a '/' b '/\n",
         "_P_Shell_S2 = -3.25\n"},
        {"the fit record's chi-square line is passed over silently", " Chisqr_Fit_present =  12.5\n", ""},
        {"unclosed comment: the rest of the line is a comment",
         "_P_Shell_S3 = -4.5 /' never closed\n_P_Shell_S3 = -4.25 '/ closing first /' x\n",
         "<W> Comment opened by /' is not closed in line 1 of Test.par; the rest of the line is ignored: "
         "_P_Shell_S3 = -4.5 /' never closed\n"
         "_P_Shell_S3 = -4.5\n"
         "<W> Comment opened by /' is not closed in line 2 of Test.par; the rest of the line is ignored: "
         "_P_Shell_S3 = -4.25 '/ closing first /' x\n"
         "_P_Shell_S3 = -4.25\n"},
        {"later lines win", "_P_Shell_S1 = -2.0\n_P_Shell_S1 = -2.2\n",
         "_P_Shell_S1 = -2.0\n_P_Shell_S1 = -2.2\n"},
        {"a value that is not finite as a single is not taken; the value before stays",
         "kappa = 1e39\neoscale = -1e400\nFOO = 1e39\n",
         "kappa = 1e39\n<W> Readparameters: The value of KAPPA is not a finite number; it is not taken.\n"
         "eoscale = -1e400\n<W> Readparameters: The value of EOSCALE is not a finite number; it is not "
         "taken.\nFOO = 1e39\n<E> Readparameters: Parameter FOO not defined.\n"},
        {"run-state keys", "eoscale = 0.5\nD_Par_Fac=0.25\nChisqr_Fit_min = 77.5\n",
         "eoscale = 0.5\nD_Par_Fac=0.25\nChisqr_Fit_min = 77.5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Par = Model_Parameters{};
        // The start values differ from 0, so that a 0 found later must have been written by the
        // reader. The last case does not touch these two, so both are still 5 when the reads after
        // the loop begin.
        Par.kappa = 5.0f;
        Par.SIGENECK = 5.0f;
        run::Run = run::Run_State{};
        EXPECT_EQ(Read_As_File(c.file), c.console);
    }
    // The values of the last cases, and of the cases that set a parameter to 0.
    EXPECT_EQ(run::Run.EOScale, 0.5f);
    // The file has this assignment without blanks around the equals sign.
    EXPECT_EQ(run::Run.D_Par_Fac, 0.25f);
    EXPECT_EQ(run::Run.Chisqr_Fit_min, 77.5f);
    Read_As_File("  _p_shell_s1 = -2.5 /' enclosed '/  ' trailing\nkappa =\nSIGENECK = abc\n");
    EXPECT_EQ(Par.Nom_P_Shell_S1, -2.5f);
    EXPECT_EQ(Par.kappa, 0.0f);
    EXPECT_EQ(Par.SIGENECK, 0.0f);
    EXPECT_EQ(Par.P_Shell_S1, 0.0f);  // the reader sets nominal values only
    // 1e39 lies above the largest single, about 3.4e38, and would become infinite. The value set
    // here has to survive the read.
    Par.kappa = 3.0f;
    Read_As_File("kappa = 1e39\n");
    EXPECT_EQ(Par.kappa, 3.0f);
    Read_As_File("_P_Shell_S1 = -2.0\n_P_Shell_S1 = -2.2\n_P_Shell_S3 = -4.5 /' never closed\n");
    EXPECT_EQ(Par.Nom_P_Shell_S1, -2.2f);
    // The text before an unclosed comment still counts: -4.5 is assigned although the line also
    // gives a warning.
    EXPECT_EQ(Par.Nom_P_Shell_S3, -4.5f);
}

// For each key, all reachable values are recorded before and after reading a one-line file.
// Exactly one may differ, and its name in upper case must be the key, which shows both a key bound
// to the wrong member and one that sets a second member.
TEST_F(ParamFiles, EveryKeySetsItsOwnParameter) {
    const char* keys[] = {
        "CHISQR_FIT_MIN",
        "_P_DZ_MEAN_S1",
        "_P_CORR_S1",
        "_P_DZ_MEAN_S2",
        "_P_DZ_MEAN_S3",
        "_P_DZ_MEAN_S4",
        "_P_DZ_MEAN_SL5",
        "_P_DZ_MEAN_S5",
        "_P_Z_CURV_S1",
        "ZC_MODE_SL5",
        "P_Z_CURVMOD_S1",
        "_P_Z_CURV_S2",
        "P_Z_CURVMOD_S2",
        "FMOD_SLOPE_S2",
        "_P_Z_CURV_S3",
        "P_Z_CURVMOD_S3",
        "_P_Z_CURV_S4",
        "P_Z_CURVMOD_S4",
        "_P_Z_CURV_S5",
        "P_Z_CURVMOD_S5",
        "_P_Z_CURV_SL5",
        "_PZ_S3_OLAP_POS",
        "_PZ_S3_OLAP_CURV",
        "_S2LEFTMOD",
        "_P_A_WIDTH_S2",
        "_DELTA_S0",
        "_P_SHELL_S1",
        "_P_SHELL_S2",
        "_P_SHELL_S3",
        "_P_SHELL_S4",
        "_P_SHELL_SL5",
        "_P_SHELL_S5",
        "P_S5_MOD",
        "ETHRESHSUPPS1",
        "ESIGSUPPS1",
        "LEVEL_S11",
        "SHELL_FADING",
        "_DE_DEFO_S1",
        "_DE_DEFO_S2",
        "_DE_DEFO_S3",
        "_DE_DEFO_S4",
        "_DE_DEFO_S5",
        "_BETAL0",
        "_BETAL1",
        "_BETAH0",
        "_BETAH1",
        "_DBETA_S3",
        "_ECOLLFRAC",
        "TCOLLFRAC",
        "TCOLLMIN",
        "TFCOLL",
        "_EDISSFRAC",
        "KAPPA",
        "EPOT_SHIFT",
        "_T_LOW_S1",
        "_T_LOW_S2",
        "_T_LOW_S3",
        "_T_LOW_S4",
        "_T_LOW_S5",
        "_T_LOW_SL",
        "T_LOW_S11",
        "_P_ATT_POL",
        "_P_ATT_REL",
        "_POLARADD",
        "ESHIFTSASCI_INTR",
        "ESHIFTSASCI_COLL",
        "SIGDEFO",
        "SIGDEFO_0",
        "SIGDEFO_SLOPE",
        "SIGENECK",
        "EEXCSIGREL",
        "_HOMPOL",
        "DNECK",
        "PZ_EO_SYMM",
        "PN_EO_SYMM",
        "R_EO_THRESH",
        "R_EO_SIGMA",
        "R_EO_MAX",
        "EOSCALE",
        "POLARFAC",
        "T_POL_RED",
        "_JSCALING",
        "D_PAR_FAC",
        "SPIN_ODD",
        "R_SUPP_S1",
        "R_SUPP_S2",
        "R_SUPP_S3",
    };
    ASSERT_EQ(std::size(keys), 87u);
    // All values the reader can reach, by name, to see which one a key changed.
    auto snapshot = [] {
        std::vector<std::pair<std::string, float>> v;
        for (const auto& table : {Default_Parameters(), Further_Parameters()})
            for (const Param_Entry& e : table) {
                v.emplace_back(std::string(e.Name), Par.*e.Nominal);
                // Actual copies get a prefix of their own. If a key changed the actual copy
                // instead of the nominal value, the name would not match the key; if it changed
                // both, the count of changes would be 2.
                if (e.Actual) v.emplace_back("actual " + std::string(e.Name), Par.*e.Actual);
            }
        // These three belong to the run state and are not in the parameter tables, so they are
        // added by hand under names that give the keys in upper case.
        v.emplace_back("EOScale", run::Run.EOScale);
        v.emplace_back("D_Par_Fac", run::Run.D_Par_Fac);
        v.emplace_back("Chisqr_Fit_min", run::Run.Chisqr_Fit_min);
        return v;
    };
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        Par = Model_Parameters{};
        run::Run = run::Run_State{};
        const auto before = snapshot();
        // 4321.5 has an exact single representation, so the comparison below needs no tolerance. A
        // parameter whose start value were the same number would seem unchanged.
        const std::string console = Read_As_File(std::string(key) + " = 4321.5\n");
        EXPECT_EQ(console, std::string(key) + " = 4321.5\n");
        const auto after = snapshot();
        std::vector<std::string> changed;
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i].second != after[i].second) {
                changed.push_back(after[i].first);
                EXPECT_EQ(after[i].second, 4321.5f);
            }
        // Fatal on purpose, because the next statement reads the first element.
        ASSERT_EQ(changed.size(), 1u);
        std::string upper = changed[0];
        // toupper is defined only for EOF and the values of an unsigned char, hence the inner
        // cast.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(upper, key);
    }
}

TEST_F(ParamFiles, BadFilesAreReadToTheEndWithoutHanging) {
    std::string text;
    text += std::string(1'000'000, 'x') + "\n";           // a very long line (under 1 MiB), no "="
    for (int i = 0; i < 140'000; ++i) text += "/' c '/";  // a long line of comments (under 1 MiB)
    text += "kappa = 2\n";
    // The length is given because the first byte is a zero, at which a plain C string would end.
    // The 8 bytes include the line end.
    text += std::string("\0\x01\xff\xfe=\x80\x7f\n", 8);  // binary junk with an equals sign
    text += "\xff\xff/'\x01\n";                           // junk with an unclosed comment
    text += "_P_Shell_S1 = -1.5";                         // last line without a line end
    Put("Bad.par", text);
    // The time limit guards against comment removal whose cost grows with the square of the line
    // length. A steady clock is not disturbed when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Read_Parameter_File("Bad.par"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0);
    EXPECT_EQ(Par.kappa, 2.0f);
    EXPECT_EQ(Par.Nom_P_Shell_S1, -1.5f);
    const std::string console = platform::Console_Captured();
    EXPECT_EQ(console.rfind("<E> Syntax error in xxxx", 0), 0u);
    EXPECT_NE(console.find("Readparameters: Parameter "), std::string::npos);
    EXPECT_NE(console.find("<W> Comment opened by /' is not closed in line 4 of Bad.par"), std::string::npos);
}

TEST_F(ParamFiles, MissingFileIsNotRead) {
    EXPECT_FALSE(Read_Parameter_File("Fitpar.dat"));
    // On Linux a folder can be opened for reading like a file, so a successful open alone does not
    // show that there is a file to read.
    fs::create_directory("Folder.par");
    EXPECT_FALSE(Read_Parameter_File("Folder.par"));
    EXPECT_EQ(platform::Console_Captured(), "");
}

TEST_F(ParamFiles, ParameterUpdateHoldsTheNominalSet) {
    Par.Nom_P_Shell_S1 = -2.75f;  // a nominal value, not the default
    Par.P_Shell_S1 = 9.0f;        // actual copies are not dumped
    Write_Parameter_Update();
    // The golden file is named through ZOV_TEST_DIR because the working folder is now the
    // temporary one. It holds the default -2.3, which is exchanged below for the value set above.
    std::string expected = Slurp(fs::path(ZOV_TEST_DIR) / "ParameterUpdate.golden");
    const std::string from = "    _P_Shell_S1 =-2.3   /";
    // Without this check a changed golden file would make replace throw for a position outside the
    // string.
    ASSERT_NE(expected.find(from), std::string::npos);
    expected.replace(expected.find(from), from.size(), "    _P_Shell_S1 =-2.75   /");
    const std::string written = Slurp("tmp/ParameterUpdate.dat");
    EXPECT_EQ(Mask_Date(written, "' This update was written on "), expected);

    // Rewritten, not appended.
    Write_Parameter_Update();
    // The date has a fixed width, so a second dump has the same size; an appended one would double
    // it.
    EXPECT_EQ(Slurp("tmp/ParameterUpdate.dat").size(), written.size());

    // Read back as a parameter file: every dumped reader key takes its value again; the
    // dumped parameters that are no keys are reported.
    Par = Model_Parameters{};
    // The dump holds the start value 44.4, which a fresh set has already. Only a different value
    // here proves that the file was read.
    Par.ZC_Mode_SL5 = 1.0f;
    EXPECT_TRUE(Read_Parameter_File("tmp/ParameterUpdate.dat"));
    EXPECT_EQ(Par.Nom_P_Shell_S1, -2.75f);
    EXPECT_EQ(Par.ZC_Mode_SL5, 44.4f);
    const std::string console = platform::Console_Captured();
    size_t not_defined = 0;
    for (size_t p = console.find("not defined."); p != std::string::npos;
         p = console.find("not defined.", p + 1))
        ++not_defined;
    // These are the 20 table entries that are dumped but are not accepted as keys;
    // parameters_test.cpp lists them by name.
    EXPECT_EQ(not_defined, 20u);
    EXPECT_EQ(console.find("Syntax error"), std::string::npos);
}

TEST_F(ParamFiles, ParameterUpdateThatCannotBeWrittenStops) {
    fs::remove_all("tmp");
    try {
        Write_Parameter_Update();
        FAIL() << "no stop";
    } catch (const platform::Program_Stop& stop) {
        EXPECT_EQ(stop.exit_status, 1);
        EXPECT_EQ(stop.text, "<E> Cannot write file tmp/ParameterUpdate.dat.");
    }
}

TEST_F(ParamFiles, FitRecordBlocksAreAppendedAndReadBack) {
    // Actual copies differ from the nominal values: the block records the actual ones.
    for (const Param_Entry& e : Default_Parameters())
        if (e.Actual) Par.*e.Actual = 2.0f * (Par.*e.Nominal);
    // The loop above covers the default table only, and Delta_S0 is in the further one, so its
    // actual copy is set separately.
    Par.Delta_S0 = 0.25f;
    run::Run.I_Fit_Set = 3;
    run::Run.I_thread = 2;
    run::Run.Chisqr_Fit_present = 123.456789012;
    run::Run.Chisqr_Fit_min = 150.5f;
    run::Run.D_Par_Fac = 0.9f;
    Append_Fit_Parameters();
    Append_Fit_Parameters();
    const std::string block = Slurp(fs::path(ZOV_TEST_DIR) / "Fitpar_block.golden");
    EXPECT_EQ(Mask_Date(Slurp("Fitpar.dat"), "' Written on "), block + block);

    // Reading the record sets the nominal copies to the recorded values, silently passing over
    // the chi-square line.
    Par = Model_Parameters{};
    run::Run = run::Run_State{};
    EXPECT_TRUE(Read_Parameter_File("Fitpar.dat"));
    // The recorded actual value, twice the default: 2 x -2.3 = -4.6. A record of the nominal
    // values would give -2.3 here.
    EXPECT_EQ(Par.Nom_P_Shell_S1, -4.6f);
    EXPECT_EQ(Par.Nom_Jscaling, 2.004606f);
    EXPECT_EQ(Par.Nom_Delta_S0, 0.25f);
    // This parameter has no actual copy, so it was not doubled and the block holds its nominal
    // value.
    EXPECT_EQ(Par.P_Z_Curvmod_S2, 10.0f);
    EXPECT_EQ(run::Run.Chisqr_Fit_min, 150.5f);
    EXPECT_EQ(run::Run.D_Par_Fac, 0.9f);
    const std::string console = platform::Console_Captured();
    EXPECT_EQ(console.rfind("File Fitpar.dat found.\n"
                            "Parameter values from file 'Fitpar.dat' are used as starting values.\n"
                            "To avoid this (and to keep the values of Parameters), \n"
                            "the file Fitpar.dat must be renamed or deleted.\n"
                            "Chisqr_Fit_min =  150.5\n_P_DZ_Mean_S1 = -0.7\n",
                            0),
              0u);
    // No error message means that the reader accepts every line that the fit record writes.
    EXPECT_EQ(console.find("<E>"), std::string::npos);
    EXPECT_EQ(console.find("Chisqr_Fit_present"), std::string::npos);
}

// A Fitpar.dat that this user may only read is read (under the readers' shared lock); only the
// append of a fit record needs write access. Run as an unprivileged user in a child process
// (the superuser may write any file).
TEST_F(ParamFiles, ReadOnlyFitRecordIsRead) {
    Put("Fitpar.dat", "_P_Shell_S1 = -1.75\n");
    ASSERT_EQ(::chmod("Fitpar.dat", 0444), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    // A process that has given up its privileges cannot take them back, so only the child does so.
    // It ends with _exit, which skips the exit handlers and the cleanup of the test program, and
    // reports through its exit status.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int status = 0;
        try {
            // The group is changed first, because after setuid the process would no longer have
            // the right to change it.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
            if (::access("Fitpar.dat", W_OK) == 0) ::_exit(91);  // the test would show nothing
            platform::Console_Use_Script({});
            if (!Read_Parameter_File("Fitpar.dat")) status = 2;
            if (Par.Nom_P_Shell_S1 != -1.75f) status = 3;
        } catch (const platform::Program_Stop& stop) {
            status = 100 + stop.exit_status;
        }
        ::_exit(status);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child ended by a signal has no exit status, so this is checked before the status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not read, 3: value not taken, 101: stopped";
}

TEST_F(ParamFiles, MyParametersAppliedOnlyWhenRequested) {
    Put("MyParameters.dat", "_P_Shell_S1 = -1.25\n");
    Apply_My_Parameters();
    EXPECT_EQ(Par.Nom_P_Shell_S1, -2.3f);
    EXPECT_EQ(platform::Console_Captured(), "");

    run::Run.Read_MyParameters = true;
    // The defaults come first and the user's file after them; in the other order the reset would
    // overwrite the -1.25 from the file.
    Set_Parameter_Defaults();
    Apply_My_Parameters();
    EXPECT_EQ(Par.Nom_P_Shell_S1, -1.25f);
    EXPECT_EQ(platform::Console_Captured(),
              "File MyParameters.dat found.\n"
              "Parameter values from file 'MyParameters.dat' are used.\n"
              "_P_Shell_S1 = -1.25\n");

    // A requested file that is missing gives a message but does not stop the program.
    fs::remove("MyParameters.dat");
    platform::Console_Use_Script({});
    Apply_My_Parameters();
    EXPECT_EQ(platform::Console_Captured(), "File MyParameters.dat not found.\n");
}

}  // namespace
}  // namespace zov::params
