/*
 * Runs the interactive input dialog on scripted answers, then checks the captured console text and
 * the global run state it leaves behind. Talk installs the answers and turns a thrown stop into a
 * return value; Said and Count search the captured text. Many tests take the standard list of
 * answers and replace or insert entries by position, so a question added to or removed from the
 * dialog shifts their indices. Because the state is global, a test that talks more than once calls
 * SetUp in between. The last test checks the small text readers directly.
 */
#include "shell/dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "params/parameters.h"
#include "params/tables.h"
#include "platform/console.h"
#include "shell/shell_state.h"

namespace {

using namespace zov::shell;
using zov::platform::Console_Captured;
using zov::platform::Console_Use_Real;
using zov::platform::Console_Use_Script;

// The run state (a fixture's own Run() would hide the global's name).
Run_State& St = zov::run::Run;

// The mass tables are loaded once for the whole suite; SetUp renews only the run state and the
// model parameters and leaves the tables alone.
struct Dialog : ::testing::Test {
    // The range test of the nucleus needs the ground-state masses.
    static void SetUpTestSuite() { zov::params::Load_Mass_Tables(); }
    // The new state is assigned into the global object, so the reference St stays valid and sees
    // the fresh values. Tests also call this themselves between two dialogs.
    void SetUp() override {
        zov::run::Run = Run_State{};
        zov::params::Par = zov::params::Model_Parameters{};
    }
    // Gives the console back, so that a script does not reach into tests of other fixtures.
    void TearDown() override { Console_Use_Real(); }

    // Runs the dialog on the scripted answers; returns the stop when it ends the program.
    std::optional<Program_Stop> Talk(std::vector<std::string> answers) {
        // A new script also starts a new capture, so Said and Count see only the latest dialog.
        Console_Use_Script(std::move(answers));
        try {
            Run_Dialog();
        } catch (const Program_Stop& stop) {
            // An empty result means that the dialog ran to its end, which is why tests write
            // ASSERT_FALSE(Talk(...)) for success. Exceptions of other types are not caught and
            // fail the test.
            return stop;
        }
        return std::nullopt;
    }
    bool Said(const std::string& text) { return Console_Captured().find(text) != std::string::npos; }
    size_t Count(const std::string& text) {
        const std::string all = Console_Captured();
        size_t n = 0;
        for (size_t p = all.find(text); p != std::string::npos; p = all.find(text, p + 1)) ++n;
        return n;
    }
};

// The answers of a standard calculation of 92/236 with option GS at 0 MeV, defaults elsewhere.
std::vector<std::string> Standard_Answers() {
    // One answer per question, by index: 0 ENDF output, 1 nucleus, 2 energy option, 3 energy, 4
    // compact shapes, 5 even-odd factor, 6 shell effect, 7 fission channel, 8 error analysis, 9
    // enhancement factor, 10 list-mode file, 11 display, 12 comparison. No spin is asked for at 0
    // MeV, so a higher energy with GS needs an extra entry after index 3.
    return {"", "92,236", "GS", "0", "", "", "", "", "", "", "", "", ""};
}

TEST_F(Dialog, Standard_Calculation_Transcript_And_Answers) {
    ASSERT_FALSE(Talk(Standard_Answers()));
    // The full text is compared, which fixes the wording and the order of the questions. Answers
    // are not echoed, so a question that ends without a line break runs straight into the next
    // text.
    const std::string expected =
        "   --------------------------- INPUT DIALOG ---------------------------------\n"
        "\n"
        "Questions marked by (*): Just press ENTER for a standard calculation.\n"
        "\n"
        "Output of FY in ENDF format required? [y/n]? Default = <no> \n"
        "Enter Z and A of fissioning nucleus: \n"
        "Chose the input option for the energy:\n"
        "  GS (energy above ground state),\n"
        "  FC (energy above ground state, only first-chance fission),\n"
        "  ISx (isomer x=1,2; energy above isomeric state x),\n"
        "  EN (neutron incident energy),\n"
        "  EP (proton incident energy),\n"
        "  EA (alpha incident energy),\n"
        "  ENx (x=1,2; neutron incident energy; target in isomeric state x),\n"
        "  EPx or EAx (in analogy to ENx),\n"
        "  EB (energy above outer fission barrier),\n"
        "  ES (excitation-energy spectrum from file, first-chance),\n"
        "  EM (excitation-energy spectrum from file, multi-chance): "
        "Reference for energy input is the ground state.\n"
        "Enter energy value (MeV):  \n"
        "(*) suppression of compact shapes at scission [y/n]? Default = <yes> \n"
        "(*) Enter scaling factor for even-odd effect in Z and N yields (default = 1):  \n"
        "Shell effect in the symmetric channel is assumed to be  0 MeV.\n"
        "(*) You may enter another guess value if you want to change it:  \n"
        "Select a specific fission channel: SL, S1(Sn), S2, S3(SA), S4(Pb), S5(Z=36):"
        "No fission channel selected.\n"
        " \n"
        "Switch on error analysis by perturbed model parameters [y/n]? Default = no: "
        "You may specify an enhancement factor to increase the statistics (default = 1.E5 events):  \n"
        "Enter file for event-wise list-mode data output (if desired):  \n"
        "Show display of mass distributions [y/n]? Default = yes: ? "
        "If available, compare to ENDF/B-VII(0), JEFF3.1.1(1), JEFF3.3(2), LOHENGRIN(3):  \n";
    EXPECT_EQ(Console_Captured(), expected);
    EXPECT_EQ(St.Z_CN, 92);
    EXPECT_EQ(St.A_CN, 236);
    EXPECT_EQ(St.Emode, Emode_GS);
    EXPECT_EQ(St.I_Iso, 0);
    EXPECT_EQ(St.Energy, 0.0f);
    EXPECT_FALSE(St.Out_ENDF);
    EXPECT_TRUE(St.Supp_compact);
    EXPECT_EQ(St.EOScale, 1.0f);
    EXPECT_EQ(St.I_Mode_selected, -1);
    EXPECT_EQ(St.Local_Switch, "localoff");
    EXPECT_FALSE(St.Err_Analysis);
    EXPECT_FALSE(St.Two_Systems);
    EXPECT_EQ(St.Fenhance, 1.0);
    EXPECT_TRUE(St.LMD_Name.empty());
    EXPECT_TRUE(St.Plot_On);
    EXPECT_EQ(St.I_Compare, 0);
    EXPECT_TRUE(St.LMD_Col_Z && St.LMD_Col_Efis && St.LMD_Col_TKEpost);
    EXPECT_FALSE(St.LMD_Neutrons || St.LMD_Gammas);
}

// The option is accepted in small or capital letters, and a digit at its end becomes the isomer
// number. IS without a digit gives 0 but still reports the isomeric state.
TEST_F(Dialog, Option_Texts_Decode_To_Energy_Codes_And_Isomers) {
    struct Case {
        const char* typed;
        int64_t emode, i_iso;
        const char* line;
    } const cases[] = {
        {"is1", Emode_GS, 1, "Reference for energy input is the isomeric state."},
        {"IS", Emode_GS, 0, "Reference for energy input is the isomeric state."},
        {"EN2", Emode_EN, 2, "Energy input is the incident neutron energy."},
        {"en", Emode_EN, 0, "(n,f) reaction assumed."},
        {"EP1", Emode_EP, 1, "Energy input is the incident proton energy."},
        {"EA", Emode_EA, 0, "(alpha,f) reaction assumed."},
        {"EB", Emode_EB, 0, "Reference for energy input is the outer barrier."},
        {"fc", Emode_FC, 0, "Reference for energy input is the ground state."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without the reset the spin 3.5 of one case would still be in the state when a later case
        // such as EN expects 0.
        SetUp();
        std::vector<std::string> answers = Standard_Answers();
        answers[2] = c.typed;
        // An energy above 0 is needed to bring up the spin question for the options that have one.
        answers[3] = "5";
        // GS, ISx and FC above 0 MeV ask for the spin.
        if (c.emode == Emode_GS || c.emode == Emode_FC) answers.insert(answers.begin() + 4, "3.5");
        ASSERT_FALSE(Talk(answers));
        EXPECT_EQ(St.Emode, c.emode);
        EXPECT_EQ(St.I_Iso, c.i_iso);
        EXPECT_TRUE(Said(c.line));
        EXPECT_EQ(St.Spin_Input, (c.emode == Emode_GS || c.emode == Emode_FC) ? 3.5f : 0.0f);
    }
}

TEST_F(Dialog, Invalid_Option_Is_Asked_Again) {
    std::vector<std::string> answers = Standard_Answers();
    // Three refused answers go in front of the valid GS, so the question must appear four times.
    // Messages show the option in capitals, so "xy" comes back as XY.
    answers.insert(answers.begin() + 2, {"GS2", "xy", "IS-1"});
    ASSERT_FALSE(Talk(answers));
    EXPECT_TRUE(Said("Option GS2 is not valid. Enter again!\n"));
    EXPECT_TRUE(Said("Option XY is not valid. Enter again!\n"));
    EXPECT_TRUE(Said("Option IS-1 is not valid. Enter again!\n"));
    EXPECT_EQ(Count("Chose the input option for the energy:"), 4u);
    EXPECT_EQ(St.Emode, Emode_GS);
}

TEST_F(Dialog, Empty_Nucleus_Is_Out_Of_Range_And_Default_No_Restarts_The_Dialog) {
    // An empty nucleus counts as out of range, and the third empty answer takes the default no,
    // which starts the dialog again from its first question. A complete set of standard answers
    // therefore has to follow, and the title is seen twice.
    std::vector<std::string> answers = {"", "", ""};  // ENDF, Z and A, "anyhow?"
    const std::vector<std::string> rest = Standard_Answers();
    answers.insert(answers.end(), rest.begin(), rest.end());
    ASSERT_FALSE(Talk(answers));
    EXPECT_TRUE(
        Said("************************************************\n"
             "<W> Fissioning nucleus out of supported range!!!\n"
             "************************************************\n"
             "Do you want to start the calculation anyhow [y/n]? Default = <no> "));
    EXPECT_EQ(Count("--- INPUT DIALOG ---"), 2u);
    EXPECT_EQ(St.Z_CN, 92);

    // Yes goes on with the nucleus as given.
    SetUp();
    answers = Standard_Answers();
    answers[1] = "120 385";  // A/Z inside the limits, but not bound against neutron emission
    answers.insert(answers.begin() + 2, "y");
    ASSERT_FALSE(Talk(answers));
    // One title shows that a yes continues with the next question and does not begin anew.
    EXPECT_EQ(Count("--- INPUT DIALOG ---"), 1u);
    EXPECT_TRUE(Said("<W> Fissioning nucleus out of supported range!!!"));
    EXPECT_EQ(St.Z_CN, 120);
    EXPECT_EQ(St.A_CN, 385);
}

TEST_F(Dialog, Nonsense_Numbers_Get_An_Error_Line_And_The_Question_Again) {
    std::vector<std::string> answers = Standard_Answers();
    answers[1] = "abc";
    // The script now reads abc, "1e300 5", "92 236", GS, and the insertion below adds x before the
    // energy 0. Each refused number uses up one answer and repeats its own question. The message
    // quotes only the item at fault, so '1e300' appears without the 5.
    answers.insert(answers.begin() + 2, {"1e300 5", "92 236"});  // then GS
    // energy: letters, then 0
    answers.insert(answers.begin() + 5, "x");
    ASSERT_FALSE(Talk(answers));
    EXPECT_TRUE(Said("<E> 'abc' is not a valid number. Enter again!\n"));
    EXPECT_TRUE(Said("<E> '1e300' is not a valid number. Enter again!\n"));
    EXPECT_TRUE(Said("<E> 'x' is not a valid number. Enter again!\n"));
    EXPECT_EQ(St.Z_CN, 92);
    EXPECT_EQ(St.A_CN, 236);
    EXPECT_EQ(St.Energy, 0.0f);
}

TEST_F(Dialog, Energy_Above_120_MeV_Needs_A_Yes) {
    std::vector<std::string> answers = Standard_Answers();
    answers[3] = "150";
    // After 150 the empty answer means no and the energy is asked for again. 200 brings the same
    // warning, yes accepts it, and the last 0 answers the spin question, which GS asks above 0
    // MeV.
    answers.insert(answers.begin() + 4, {"", "200", "yes", "0"});  // no -> ask again, yes, spin 0
    ASSERT_FALSE(Talk(answers));
    EXPECT_EQ(Count("<W> Energy exceeds the supported range !!!"), 2u);
    EXPECT_EQ(St.Energy, 200.0f);
    EXPECT_EQ(St.Spin_Input, 0.0f);
}

TEST_F(Dialog, Enhancement_Factor_Warnings_And_Refusals) {
    std::vector<std::string> answers = Standard_Answers();
    answers[9] = "-2";
    // The script tries -2 and 1e20, both refused, then 0.5. That is accepted with a warning, as
    // 0.5 times the standard 1E5 events leaves 50000.
    answers.insert(answers.begin() + 10, {"1e20", "0.5"});
    ASSERT_FALSE(Talk(answers));
    EXPECT_EQ(Count("<E> The enhancement factor must be a positive number not above 1E10. Enter again!"), 2u);
    EXPECT_TRUE(
        Said("<W> The calculation with  50000 events will be subject\n"
             "    to grave statistical fluctuations!\n"));
    EXPECT_EQ(St.Fenhance, 0.5);

    // With uncertainty analysis a factor must give at least one perturbed set.
    SetUp();
    // The y at index 8 switches on the error analysis, which brings four more questions before the
    // enhancement factor; the four empty answers serve them. Then 0.009 is refused and 0.01, the
    // lowest factor allowed, is taken. The script ends there and the remaining questions fall back
    // on their defaults.
    answers = {"", "92,236", "GS", "0", "", "", "", "", "y", "", "", "", "", "0.009", "0.01"};
    ASSERT_FALSE(Talk(answers));
    EXPECT_TRUE(
        Said("<E> The uncertainty analysis needs an enhancement factor of at least 0.01. Enter again!\n"));
    EXPECT_EQ(St.Fenhance, 0.01);
}

// Unlike the energy option, the channel must be typed in capitals: s1 selects nothing and is not
// asked again.
TEST_F(Dialog, Channel_Is_Compared_As_Typed) {
    struct Case {
        const char* typed;
        int64_t mode;
        const char* line;
    } const cases[] = {
        {"S1", 1, "Fission channel S1 (Sn shell) selected."},
        {"s1", -1, "No fission channel selected."},
        {"SL", 0, "Fission channel SL selected."},
        {"S5", 5, "Fission channel near Z=36 selected."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        std::vector<std::string> answers = Standard_Answers();
        answers[7] = c.typed;
        ASSERT_FALSE(Talk(answers));
        EXPECT_EQ(St.I_Mode_selected, c.mode);
        EXPECT_TRUE(Said(c.line));
    }
}

TEST_F(Dialog, List_Mode_Names_Stay_In_The_Output_Folder) {
    std::vector<std::string> answers = Standard_Answers();
    // A name with a path in it is refused and the question repeated, because the file name is
    // built as out/ plus the name plus .lmd and would otherwise lead out of that folder. After
    // run1 the y turns on the neutrons, and the empty answer leaves the gammas off.
    answers[10] = "../escape";
    answers.insert(answers.begin() + 11, {"sub/x", "run1", "y", ""});
    ASSERT_FALSE(Talk(answers));
    EXPECT_EQ(Count("is not allowed. Enter again!"), 2u);
    EXPECT_EQ(St.LMD_Name, "run1");
    EXPECT_EQ(St.LMD_File, "out/run1.lmd");
    EXPECT_TRUE(St.LMD_Neutrons);
    EXPECT_FALSE(St.LMD_Gammas);
}

TEST_F(Dialog, ENDF_Output_Switches_On_Error_Analysis_And_Two_Systems) {
    // ENDF yes, EN option, random files yes, DParFac, cov, cor, second system with a refused
    // nucleus, its energy, then defaults.
    const std::vector<std::string> answers = {"y",      "92,236", "EN", "0.5", "",  "",  "",
                                              "",       "y",      "",   "y",   "n", "y", "80,100",
                                              "94,240", "1.5",    "",   "",    "",  "n"};
    // ENDF output forces the error analysis on, so there is no answer for that question in the
    // script; the y after the four empty entries is for the random files. The second nucleus
    // 80,100 is refused and asked for again, without the offer to go on anyhow that the first
    // nucleus gets.
    ASSERT_FALSE(Talk(answers));
    EXPECT_TRUE(Said("Error analysis is on (required for ENDF output).\n"));
    EXPECT_TRUE(St.Out_ENDF && St.Err_Analysis && St.Out_Random);
    EXPECT_TRUE(St.Out_Cov);
    EXPECT_FALSE(St.Out_Cor);
    EXPECT_TRUE(St.Two_Systems);
    EXPECT_TRUE(Said("Fissioning nucleus out of supported range.\n"));
    EXPECT_EQ(St.Z_CN2, 94);
    EXPECT_EQ(St.A_CN2, 240);
    EXPECT_EQ(St.E_CN2, 1.5f);
    EXPECT_TRUE(Said("Extended output of perturbed calculations [y/n]? Default = no: "));
    EXPECT_FALSE(St.Out_PTB);
    EXPECT_FALSE(St.Plot_On);
    // The comparison question belongs to the display and must not appear after the final n has
    // switched the display off.
    EXPECT_FALSE(Said("If available, compare to"));
}

TEST_F(Dialog, ENDF_Output_Is_Not_Supported_For_ES) {
    // This fixture has no scratch folder of its own, so the spectrum file gets a full path in the
    // test's temporary folder.
    const std::string path = ::testing::TempDir() + "zov_dialog_espec.in";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("1.0 1.0\n", f);
    std::fclose(f);
    const std::vector<std::string> answers = {"y", "92,236", "ES", path, "", "", "", "",
                                              "",  "",       "",   "",   "", "", "", ""};
    // With ES the answer after the option is the file name, and the energy question is left out.
    // The y given for ENDF output at the start is withdrawn with a message, and the dialog carries
    // on.
    ASSERT_FALSE(Talk(answers));
    EXPECT_TRUE(
        Said("<I> ENDF output is not supported for ES option.\n"
             "    No ENDF file will be produced.\n"));
    EXPECT_FALSE(St.Out_ENDF);
    EXPECT_EQ(St.Emode, Emode_ES);
    EXPECT_EQ(St.File_Espec1, path);
    EXPECT_FALSE(Said("Enter energy value"));
    std::remove(path.c_str());
}

TEST_F(Dialog, Missing_Spectrum_File_Stops_After_A_Key) {
    // The last empty answer is the key press the program waits for before it leaves. That no
    // answer is left over at the end proves it was read.
    const auto stop = Talk({"", "92,236", "EM", "no/such/file.in", ""});
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->exit_status, 1);
    EXPECT_TRUE(Said("<S> File no/such/file.in does not exist.\nPress Enter to leave ZOV!\n"));
    EXPECT_EQ(zov::platform::Console_Script_Left(), 0u);  // the key was read
}

TEST_F(Dialog, Repeated_Question_On_Ended_Input_Stops) {
    // Input ends at the option question: it would be asked forever.
    auto stop = Talk({"", "92,236"});
    // The script ends right after the nucleus. An empty option is invalid and would be asked for
    // again without end, so the dialog must stop when the input has run out, after showing the
    // question once.
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->exit_status, 1);
    EXPECT_EQ(stop->text, "<S> End of input.");
    EXPECT_EQ(Count("Chose the input option"), 1u);

    // Input ends at Z and A: out of range, default no, the dialog would restart forever.
    SetUp();
    stop = Talk({});
    // With no answers at all, the empty nucleus and the default no lead back to the start of the
    // dialog. The stop has to come before a second title is printed.
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->exit_status, 1);
    EXPECT_EQ(Count("--- INPUT DIALOG ---"), 1u);

    // Input that ends at a question asked once takes the defaults.
    SetUp();
    std::vector<std::string> answers = Standard_Answers();
    // Keeps the answers for ENDF, nucleus, option and energy. Each later question is asked once
    // and takes its default, so running out of input is no reason to stop there.
    answers.resize(4);
    EXPECT_FALSE(Talk(answers));
    EXPECT_EQ(St.Fenhance, 1.0);
}

// A comma or a run of blanks separates items, and blanks around a comma do not add one. Two commas
// in a row do enclose an empty item, while an empty line has no items at all. Text_Item ends at
// the comma and trims the blanks. Begins_With_Number needs a digit after an optional sign or point
// and ignores what follows, so "7abc" passes but "-" and "." do not.
TEST(Dialog_Reading, Items_And_Numbers) {
    EXPECT_EQ(Number_Items("92,236"), (std::vector<std::string>{"92", "236"}));
    EXPECT_EQ(Number_Items("  92 , 236 "), (std::vector<std::string>{"92", "236"}));
    EXPECT_EQ(Number_Items("92\t236"), (std::vector<std::string>{"92", "236"}));
    EXPECT_EQ(Number_Items("92,,236"), (std::vector<std::string>{"92", "", "236"}));
    EXPECT_TRUE(Number_Items("").empty());
    EXPECT_EQ(Text_Item("  run1 , x"), "run1");
    EXPECT_TRUE(Begins_With_Number(" -.5"));
    EXPECT_TRUE(Begins_With_Number("7abc"));
    EXPECT_FALSE(Begins_With_Number("abc"));
    EXPECT_FALSE(Begins_With_Number("-"));
    EXPECT_FALSE(Begins_With_Number("."));
}

}  // namespace
