// The batch list file.in, the input-data files and the decoding of system records.
#include "shell/batch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "batch_scratch.h"

namespace zs = zov::shell;
using zov_test::Put;

namespace {

using zov_test::Stop_Output;

// Every test here runs on top of Scratch, so it starts in an empty temporary folder with default
// run, batch and process state. Inside the tests the plain name Batch means this fixture, which is
// why the global batch state is written zs::Batch throughout. The three collectors copy the lists,
// which count from 1, into vectors, so a whole list is compared with one EXPECT_EQ.
struct Batch : zov_test::Scratch {
    // Writes an input file and reads it.
    void Read(const std::string& text) {
        // The name is relative, so the file lands in the scratch folder, and a second Read in one
        // test overwrites it.
        Put("in.in", text);
        // Scratch resets the state only once per test, while several tests read more than one
        // file. Only the lists are cleared here; the settings in Run stay as the last file left
        // them, and Per_File_Reset_Of_Options depends on that.
        zs::Clear_Batch_Lists();
        zs::Read_Input_File_Named("in.in");
    }
    std::vector<float> Energies() const {
        std::vector<float> e;
        for (int64_t i = 1; i <= zs::Batch.N_E_List; ++i) e.push_back(zs::Batch.E_List(i));
        return e;
    }
    // Spins share the counter of the energies: each energy has a spin entry, 0 where none was
    // given. "0/5.5, 6.5" gives the energies 0 and 6.5 and the spins 5.5 and 0.
    std::vector<float> Spins() const {
        std::vector<float> j;
        for (int64_t i = 1; i <= zs::Batch.N_E_List; ++i) j.push_back(zs::Batch.J_List(i));
        return j;
    }
    // The number of systems is kept in Run, the records in Batch. A mass range puts one record per
    // mass in the list, so the result shows how the ranges were expanded.
    std::vector<int64_t> Masses() const {
        std::vector<int64_t> a;
        for (int64_t i = 1; i <= zs::Run.N_Systems; ++i) a.push_back(zs::Batch.Systems(i).A);
        return a;
    }
};

// ---------------------------------------------------------------- file.in

TEST_F(Batch, Batch_List_With_Fit_Niter_Comments_And_End) {
    zs::Run.I_thread = 1;
    // Of these eight lines three become names. FIT and NITER are directives, the line that starts
    // with an apostrophe is skipped, and END closes the list before never.in. From the name lines
    // the trailing comment and the quotes are removed, while the blank inside the quoted name
    // stays.
    Put("file.in",
        "  FIT  \n"
        "NITER(5)\n"
        "' a comment line\n"
        "in/U235.in ' thermal fission\n"
        "\"in/quoted name.in\"\n"
        "ab\n"
        "END\n"
        "never.in\n");
    zs::Read_Batch_List();
    // A FIT line is expected to leave the uncertainty analysis and the plot switched on along with
    // the fit mode itself.
    EXPECT_TRUE(zs::Run.Fit_Mode);
    EXPECT_TRUE(zs::Run.Err_Analysis);
    EXPECT_TRUE(zs::Run.Plot_On);
    EXPECT_EQ(zs::Run.NITER, 5);
    ASSERT_EQ(zs::Run.N_Input_Files, 3);
    EXPECT_EQ(zs::Batch.Input_Files(1), "in/U235.in");
    EXPECT_EQ(zs::Batch.Input_Files(2), "in/quoted name.in");
    EXPECT_EQ(zs::Batch.Input_Files(3), "ab");
    // The whole console text is compared, so an extra, missing or reordered message fails the
    // test. The skipped comment line is echoed with its apostrophe.
    EXPECT_EQ(Console(),
              "File 'file.in' found.\n"
              "Manual input suspended, input will be taken from file.\n"
              "Number of running processes: 1\n"
              "Maximum number of parallel processes: 8\n"
              "<I> Fit option specified in file.in.\n"
              "<I> Input NITER(5) found on file.in.\n"
              "Input ***' a comment line*** skipped.\n");
}

TEST_F(Batch, Batch_List_Without_Names_Clears_Plot) {
    Put("file.in", "' nothing\nEND\n");
    // Switched on beforehand so that the check below proves the read itself clears the flag and
    // does not merely find a default.
    zs::Run.Plot_On = true;
    zs::Read_Batch_List();
    EXPECT_FALSE(zs::Run.Plot_On);
    EXPECT_EQ(zs::Run.N_Input_Files, 0);
    EXPECT_NE(Console().find("No file with input data specified in file.in.\n"), std::string::npos);
}

TEST_F(Batch, Batch_List_Keeps_At_Most_999_Names) {
    std::string text;
    // 1002 names are three more than the list takes. The first 999 must be kept in file order; the
    // excess gives an error message but no stop, as Read_Batch_List returns normally.
    for (int i = 1; i <= 1002; ++i) text += "f" + std::to_string(i) + ".in\n";
    Put("file.in", text);
    zs::Read_Batch_List();
    EXPECT_EQ(zs::Run.N_Input_Files, 999);
    EXPECT_EQ(zs::Batch.Input_Files(999), "f999.in");
    EXPECT_NE(Console().find("<E> Maximum number of input files reached.\n"), std::string::npos);
}

// An empty line is a file name of length 0: reading it stops with the not-found message.
TEST_F(Batch, Empty_Line_In_Batch_List_Stops_At_That_File) {
    Put("file.in", "\nin.in\n");
    zs::Read_Batch_List();
    // The empty line counts as an entry of its own, so in.in moves to place 2 and is not taken for
    // the first file.
    ASSERT_EQ(zs::Run.N_Input_Files, 2);
    EXPECT_EQ(zs::Batch.Input_Files(1), "");
    // Reading the list itself succeeds; the stop comes only when entry 1 is opened. The message
    // shows two blanks in a row because the name between them is empty.
    const std::string out = Stop_Output([] { zs::Read_Input_File(1); });
    EXPECT_NE(out.find("<S> File  not found.\nPress ENTER key to leave ZOV!\n"), std::string::npos);
}

TEST_F(Batch, Non_Numeric_Or_Negative_Niter_Stops) {
    // Each bad line goes through both readers: once as a line of file.in and once as the third
    // line of an input file. Both must stop with the same reason.
    const std::pair<std::string, std::string> cases[] = {
        {"NITER(five)", "The number of fit iterations must be a number."},
        {"NITER(-2)", "The number of fit iterations must not be negative."},
    };
    for (const auto& [line, reason] : cases) {
        // Installing a new script also starts the captured text afresh, so a message of the
        // previous case cannot satisfy the search in this one.
        zov::platform::Console_Use_Script({});
        Put("file.in", line + "\n");
        EXPECT_NE(Stop_Output([] {
                      zs::Read_Batch_List();
                  }).find("<E> Error in input line:\n" + line + ".\n" + reason + "\n"),
                  std::string::npos);
        zov::platform::Console_Use_Script({});
        // The two leading lines are the shortest valid head, factor 1 and energy 1, so that the
        // reader gets as far as the NITER line.
        Put("in.in", "1\n1\n" + line + "\n");
        EXPECT_NE(Stop_Output([] { zs::Read_Input_File_Named("in.in"); }).find(reason), std::string::npos);
    }
    // 0 is "no limit".
    zov::platform::Console_Use_Script({});
    Put("file.in", "NITER(0)\n");
    zs::Read_Batch_List();
    EXPECT_EQ(zs::Run.NITER, 0);
}

// ---------------------------------------------------------------- energy lists

struct Energy_Case {
    std::string head;  // the lines before the system line
    // Compared as a double without tolerance. A factor such as 0.1 that passed through a float on
    // its way would no longer equal the literal.
    double fenhance;
    std::vector<float> energies;
    std::vector<float> spins;
    // The integer before a colon on the energy line: "3:0.5,1,2" gives 3 and the energies 0.5, 1
    // and 2. Without a colon 1 is expected.
    int64_t random_first;
};

TEST_F(Batch, Energy_Lists) {
    // The heads cover the accepted ways to write factor and energies. Either a comma or a blank
    // may end the factor, with the energies following on the same line, as in "1, 2.53e-08" and
    // "1e10 6.5". A blank line before the factor is passed over, and blanks and tabs around the
    // values do not matter.
    const Energy_Case cases[] = {
        {"1\n14.0, 14.5, 15\n", 1, {14.0f, 14.5f, 15.0f}, {0, 0, 0}, 1},
        {"0.1\n3:0.5,1,2\n", 0.1, {0.5f, 1.0f, 2.0f}, {0, 0, 0}, 3},
        {"2\n0/5.5, 6.5\n", 2, {0.0f, 6.5f}, {5.5f, 0}, 1},
        {"1, 2.53e-08\n", 1, {2.53e-08f}, {0}, 1},
        {"\n  5\t\n1.5 , 3\n", 5, {1.5f, 3.0f}, {0, 0}, 1},
        {"0\n6.5\n", 1, {6.5f}, {0}, 1},  // 0 is the default factor 1
        {"1e10 6.5\n", 1e10, {6.5f}, {0}, 1},
        {"0.005\n6.5\n", 0.005, {6.5f}, {0}, 1},          // enough without the uncertainty analysis
        {"0.005\n6.5\nFIT(Y)\n", 0.005, {6.5f}, {0}, 1},  // and in fit mode (last: it stays on)
    };
    for (const Energy_Case& c : cases) {
        SCOPED_TRACE(c.head);
        // Only the batch state is renewed between the cases; what a case sets in Run is still
        // there for the next one.
        zs::Batch = zs::Batch_State{};
        Read(c.head + "92, 236, GS\n");
        EXPECT_EQ(zs::Batch.Fenhance_In, c.fenhance);
        EXPECT_EQ(Energies(), c.energies);
        EXPECT_EQ(Spins(), c.spins);
        EXPECT_EQ(zs::Batch.I_Random_first, c.random_first);
        // The list is ascending, so its ends are the lowest and the highest energy; a single
        // energy is both. Each case must hold at least one energy, since front() and back() of an
        // empty vector are undefined.
        EXPECT_EQ(zs::Run.E_first, c.energies.front());
        EXPECT_EQ(zs::Run.E_last, c.energies.back());
        EXPECT_EQ(zs::Run.N_Systems, 1);
    }
}

// Bad input of the head of a file: each a clear message and a stop (exit status 1).
TEST_F(Batch, Bad_Input_File_Heads_Stop) {
    // The heads are judged more strictly than the lines after them. Equal energies such as "14,
    // 14" already break the ascending order. A comment is not skipped in place of the factor but
    // read as a bad number. An empty line where the energies belong means that they are missing,
    // although a blank line before the factor is accepted.
    const std::pair<std::string, std::string> cases[] = {
        {"1\n14, 14\n92, 236, GS\n",
         "<E> Error in input line:\n14, 14.\nEnergy values in input file must be ascending.\n"
         "Press Enter key to leave ZOV!\n"},
        {"1\n2, 1.5\n", "Energy values in input file must be ascending."},
        {"' comment first\n1\n2\n",
         "<E> Error in input line:\n' comment first.\n"
         "The statistics factor must be a number.\n"},
        {"1\n14.0, abc\n", "<E> Error in input line:\n14.0, abc.\nEnergy and spin values must be numbers.\n"},
        {"1\n6.5/x\n", "Energy and spin values must be numbers."},
        {"1\nx:1,2\n", "The number of the first random file must be an integer."},
        {"1\n\n", "Energy values missing in input file."},
        // A comma ends the factor: the energy list is the rest of that line, here empty.
        {"1,\n6.5\n", "Energy values missing in input file."},
        {"1\n-1.5, 3\n",
         "<E> Error in input line:\n-1.5, 3.\nEnergy values in input file must not be negative.\n"},
        {"1\n0, -0.5\n", "Energy values in input file must not be negative."},
        // The statistics factor the dialog refuses: infinite, negative, above 1E10.
        {"1e400\n6.5\n",
         "<E> Error in input line:\n1e400.\nThe statistics factor must be a number from 0 to 1E10.\n"
         "Press Enter key to leave ZOV!\n"},
        {"-1\n6.5\n", "The statistics factor must be a number from 0 to 1E10."},
        {"2e10, 6.5\n", "The statistics factor must be a number from 0 to 1E10."},
        // The uncertainty analysis needs 0.01, also when its option comes after the factor.
        {"0.005\n6.5\n92, 236, GS\nOPTIONS(ERR)\n",
         "<E> The uncertainty analysis needs an enhancement factor of at least 0.01.\n"
         "Press Enter key to leave ZOV!\n"},
        {"", "Statistics factor and energy values missing in input file."},
        {"1\n\"in/missing.dat\"\n",
         "<S> File in/missing.dat does not exist.\nPress Enter key to leave ZOV!\n"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        zov::platform::Console_Use_Script({});
        // The whole Read runs inside Stop_Output because each of these heads must end the program,
        // and the messages before the stop are what is checked.
        const std::string out = Stop_Output([&] { Read(text); });
        EXPECT_NE(out.find(message), std::string::npos) << out;
    }
}

// An input file that is a FIFO is not opened (the open would wait for a writer).
TEST_F(Batch, Input_File_That_Is_No_Regular_File_Stops) {
    // Must succeed for the test to mean anything: without the FIFO the reader would take the path
    // for a file that is not found.
    ASSERT_EQ(mkfifo("fifo.in", 0644), 0);
    // The announcement of the file is printed before its kind is checked, so it precedes the
    // error. The text also differs from that for a missing file, which keeps the two cases apart.
    EXPECT_EQ(Stop_Output([] { zs::Read_Input_File_Named("fifo.in"); }),
              " \nSequence of nuclei given in fifo.in will be calculated!\n"
              "<S> File fifo.in is not a regular file.\nPress ENTER key to leave ZOV!\n");
}

TEST_F(Batch, Missing_Input_File_Stops) {
    // The scratch folder holds only the subfolder ctl, so here the folder in is missing as well as
    // the file. The outcome is the plain not-found message.
    const std::string out = Stop_Output([] { zs::Read_Input_File_Named("in/none.in"); });
    EXPECT_EQ(out,
              " \nSequence of nuclei given in in/none.in will be calculated!\n"
              "<S> File in/none.in not found.\nPress ENTER key to leave ZOV!\n");
}

// ---------------------------------------------------------------- system lines

TEST_F(Batch, System_Lines_Ranges_Pairs_And_Skipped_Lines) {
    // The valid lines give nine records: 232, 234 and 236 from step 2, then 242, 240 and 238 from
    // step -2, then 230 and 231 with the step left out, and one for the pair of systems. The three
    // malformed lines add nothing, and the line after End is not read although End is not written
    // in capitals.
    Read(
        "1\n2.5\n"
        "' Comment\n"
        "\n"
        "92, 232-236+2, GS\n"
        "94, 242-238+-2, \"EN1\"\n"
        "90 , 230-231 , \" eb \"\n"
        "92, 236, 94, 240, 3.5, EN\n"
        "92, 236\n"
        "9x, 236, GS\n"
        "92, 236-, GS\n"
        "End\n"
        "96, 244, GS\n");
    EXPECT_EQ(Masses(), (std::vector<int64_t>{232, 234, 236, 242, 240, 238, 230, 231, 236}));
    EXPECT_EQ(zs::Batch.Systems(4).Z, 94);
    // Record 4 is the first mass of the second range. Z and the option are repeated in each record
    // of a range, and the quotes around the option are gone.
    EXPECT_EQ(zs::Batch.Systems(4).E_option, "EN1");
    // Quotes and the blanks inside them are removed, but the record keeps the letters as typed.
    // Capitals appear only in Run.E_Option_Text once Take_System has run, as
    // Take_System_Copies_The_Record checks.
    EXPECT_EQ(zs::Batch.Systems(7).E_option, "eb");
    EXPECT_EQ(zs::Batch.A_Range_Step, 1);  // of the last range line read
    const zs::System_Rec& pair = zs::Batch.Systems(9);
    EXPECT_EQ(pair.Z_sys2, 94);
    EXPECT_EQ(pair.A_sys2, 240);
    EXPECT_EQ(pair.E_sys2, 3.5f);
    EXPECT_EQ(pair.E_option, "EN");
    // A line with one nucleus leaves 0 as the charge of the second system.
    EXPECT_EQ(zs::Batch.Systems(1).Z_sys2, 0);
    const std::string out = Console();
    // Lines with a wrong number of items or with non-numeric data are reported and passed over,
    // and reading goes on. The faults in Bad_System_Lines_Stop end the program instead.
    EXPECT_NE(out.find("Input ***' Comment*** skipped.\n"), std::string::npos);
    EXPECT_NE(out.find("<E> Number of data not matching in 92, 236.\n"), std::string::npos);
    EXPECT_NE(out.find("<E> Non-numeric data in 9x, 236, GS.\n"), std::string::npos);
    EXPECT_NE(out.find("<E> Non-numeric data in 92, 236-, GS.\n"), std::string::npos);
    EXPECT_NE(out.find("Input after ***End*** skipped.\n"), std::string::npos);
}

TEST_F(Batch, Bad_System_Lines_Stop) {
    std::string many = "1\n1\n";
    // Two ranges of 2500 masses fill the list to exactly 5000 records, so the single system added
    // after them is number 5001. The message must name that last line, not one of the ranges.
    for (int i = 0; i < 2; ++i) many += "92, 1-2500, GS\n";
    many += "92, 236, GS\n";
    // These lines are well formed, but what they ask for cannot be calculated, so the reader
    // stops. Some faults show only in combination: two energies are fine until a pair of systems
    // follows, and a spin or a spectrum file is fine until an option comes that cannot use it.
    const std::pair<std::string, std::string> cases[] = {
        {"1\n1\n92, 232-236+0, GS\n",
         "<E> Error in input line:\n92, 232-236+0, GS.\nThe step of a mass range must not be 0.\n"},
        {many,
         "<E> Error in input line:\n92, 236, GS.\n"
         "More than 5000 systems in one input file are not supported.\n"},
        {"1\n1, 2\n92, 236, 94, 240, 1, EN\n",
         "<E> Calculation of correlations between two systems is supported\n"
         "    for only one energy value (or E* spectrum) in the input file.\n"
         "<H> As a work-around, you may provide several input files\n"
         "    with only one energy (or spectrum) each and write the list\n"
         "    of input files into the file 'file.in'.\nPress Enter key to leave ZOV!\n"},
        {"1\n\"espectrum.dat\"\n92, 236, GS\n",
         "<E> Energy distribution from file only supported for options 'ES' and 'EM'.\n"
         "Press ENTER to leave ZOV!\n"},
        {"1\n\"espectrum.dat\"\n92, 236, es\n", "only supported for options 'ES' and 'EM'."},
        {"1\n1\n92, 236, 94, 240, \"nofile.dat\", ES\n",
         "<S> File nofile.dat does not exist.\nPress ENTER key to leave ZOV!\n"},
        {"1\n1\n92, 236, 94, 240, \"espectrum.dat\", GS\n",
         "<E> Energy distribution from file only supported for options 'ES' and 'EM'.\n"
         "Press Enter key to leave ZOV!\n"},
        // Isomer numbers as the dialog takes them, 0 to 99.
        {"1\n1\n92, 236, IS-1\n",
         "<E> Error in input line:\n92, 236, IS-1.\nIsomer numbers must lie between 0 and 99.\n"
         "Press Enter key to leave ZOV!\n"},
        {"1\n1\n92, 236, is100\n", "Isomer numbers must lie between 0 and 99."},
        {"1\n1\n92, 236, EN-1\n", "Isomer numbers must lie between 0 and 99."},
        {"1\n1\n92, 236, 94, 240, 1, EP1e9\n", "Isomer numbers must lie between 0 and 99."},
        // A range that runs away from its end would give no system and no message.
        {"1\n1\n92, 240-236, GS\n",
         "<E> Error in input line:\n92, 240-236, GS.\n"
         "The step of a mass range must lead from its first to its last mass.\n"},
        {"1\n1\n92, 232-236+-2, GS\n", "The step of a mass range must lead from its first to its last mass."},
        {"1\n1/2.5\n92, 236, EN\n",
         "<E> Error in input line:\n1/2.5\n"
         "Input of average spin values are only supported for options 'CN fission' or 'ES'.\n"},
    };
    // Written before the loop because several cases name this file. Without it they would stop on
    // the missing file and never reach the check of the option. The name nofile.dat must stay
    // absent for its own case.
    Put("espectrum.dat", "' spectrum\n5, 1\n");
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        zov::platform::Console_Use_Script({});
        const std::string out = Stop_Output([&] { Read(text); });
        EXPECT_NE(out.find(message), std::string::npos) << out;
    }
}

TEST_F(Batch, Exactly_5000_Systems_Are_Taken) {
    // The upper edge of the limit: 5000 systems pass, while one more stops in
    // Bad_System_Lines_Stop. The reader takes mass 5000 as it stands, so whether a nucleus exists
    // is not judged at this point.
    Read("1\n1\n92, 1-5000, GS\n");
    EXPECT_EQ(zs::Run.N_Systems, 5000);
    EXPECT_EQ(zs::Batch.Systems(5000).A, 5000);
}

TEST_F(Batch, Spectrum_File_Gives_Start_Energy_List) {
    Put("espectrum.dat", "' spectrum\n5, 1\n");
    // Given a value other than 0 first, so that the expected E_last of 0 can only come from the
    // reader.
    zs::Run.E_first = zs::Run.E_last = 7.0f;
    Read("0.5\n\"espectrum.dat\"\n92, 236, ES\n92, 236, 94, 240, \"espectrum.dat\", EM\n");
    // The first name comes from the energy line of the head, the second from the place of the
    // second energy on the pair line. The list still counts one entry, which stands for the whole
    // spectrum, so the pair of systems is accepted.
    EXPECT_EQ(zs::Run.File_Espec1, "espectrum.dat");
    EXPECT_EQ(zs::Run.File_Espec2, "espectrum.dat");
    EXPECT_EQ(zs::Batch.N_E_List, 1);
    EXPECT_EQ(zs::Run.E_last, 0.0f);
    EXPECT_EQ(zs::Run.N_Systems, 2);
}

// Spins are taken for the compound-nucleus options and ES.
TEST_F(Batch, Spins_Accepted_For_Compound_Nucleus_Options) {
    // One spin is given in the head and must suit all five options that follow. The same form with
    // EN stops in Bad_System_Lines_Stop.
    Read("1\n6/3.5\n92, 236, GS\n92, 236, IS1\n92, 236, FC\n92, 236, EB\n92, 236, ES\n");
    EXPECT_EQ(zs::Run.N_Systems, 5);
    EXPECT_EQ(zs::Batch.J_List(1), 3.5f);
}

// ---------------------------------------------------------------- options, fit, channels

TEST_F(Batch, Options_Lines) {
    Put("MyParameters.dat", "_P_DZ_Mean_S1 = 0\n");
    // Options are split at commas, and blanks before a word are dropped but blanks after it are
    // not. That is why "PLOT ," is refused below, with two blanks in its message, while " Cor" is
    // taken. Plot_On still ends up true through the first options line. Unknown options are
    // reported without a stop.
    Read(
        "1\n1\n"
        "OPTIONS(PLOT,ERR)\n"
        "OPTIONS(PLOT ,cov, Cor,ptb, local, nosupp, dparfac(0.5), NEO, MyParameters, lmd+)\n"
        "OPTIONS(what)\n"
        "92, 236, GS\n");
    EXPECT_TRUE(zs::Run.Plot_On);
    EXPECT_TRUE(zs::Run.Err_Analysis);
    EXPECT_TRUE(zs::Run.Out_Cov);
    EXPECT_TRUE(zs::Run.Out_Cor);
    EXPECT_TRUE(zs::Run.Out_PTB);
    EXPECT_EQ(zs::Run.Local_Switch_Opt, "localon");
    EXPECT_FALSE(zs::Run.Supp_compact);
    EXPECT_EQ(zs::Run.D_Par_Fac, 0.5f);
    // NEO sets the scale of the even-odd effect to 0; the standard value in the dialog is 1.
    EXPECT_EQ(zs::Run.EOScale, 0.0f);
    EXPECT_TRUE(zs::Run.Read_MyParameters);
    // No file name was given with lmd, so the name is this fixed text. The plus sign is what adds
    // neutrons and gammas to the columns.
    EXPECT_EQ(zs::Run.LMD_Name, "$Events.lmd");
    EXPECT_TRUE(zs::Run.LMD_Col_Z && zs::Run.LMD_Col_Efis && zs::Run.LMD_Col_TKEpost);
    EXPECT_TRUE(zs::Run.LMD_Neutrons && zs::Run.LMD_Gammas);
    const std::string out = Console();
    EXPECT_NE(
        out.find("      Plot of mass distribution will be shown.\n<I> Option 'err' found on input file:\n"),
        std::string::npos);
    EXPECT_NE(out.find("<E> Option PLOT  found on input file is not supported.\n"
                       "    Possible options are: local, global, err, dparfac(..), ptb, cov, cor, lmd, neo, "
                       "ENDF, random.\n"),
              std::string::npos);
    EXPECT_NE(out.find("<E> Option what found on input file is not supported.\n"), std::string::npos);
    EXPECT_NE(out.find("<I> Factor  0.5 for scaling the variation of\n"
                       "    the perturbed parameters found on input file.\n"
                       "<W> Sorry, this option is not yet available!!!!!!!\n"),
              std::string::npos);
    EXPECT_NE(out.find("<I> Option 'MyParameters' found on input file\n"
                       "    User-defined parameter values will be used.\n"),
              std::string::npos);
    EXPECT_NE(out.find("    List-mode output, including prompt neutrons and gammas, enabled.\n"),
              std::string::npos);
    // 'ERR' after 'ENDF' mentions the random files.
    zov::platform::Console_Use_Script({});
    Read("1\n1\nOPTIONS(ENDF, ERR, random)\n");
    EXPECT_TRUE(zs::Run.Out_ENDF && zs::Run.Out_Random);
    EXPECT_NE(Console().find("    Random files in ENDF format are produced with the 'random' option.\n"),
              std::string::npos);
}

// The options of one file do not carry over to the next; NEO, DPARFAC and PLOT do.
TEST_F(Batch, Per_File_Reset_Of_Options) {
    // The first file switches on everything that the second one leaves out, so whatever is still
    // set after the second read has carried over.
    Read(
        "1\n1\nOPTIONS(ERR, ptb, cov, cor, ENDF, random, lmd, local, nosupp, neo, dparfac(2), plot)\n"
        "MODE(S2)\n92, 236, GS\n");
    Read("2\n1\n92, 236, GS\n");
    EXPECT_FALSE(zs::Run.Err_Analysis || zs::Run.Out_PTB || zs::Run.Out_Cov || zs::Run.Out_Cor ||
                 zs::Run.Out_ENDF || zs::Run.Out_Random);
    EXPECT_TRUE(zs::Run.Supp_compact);
    EXPECT_EQ(zs::Run.LMD_Name, "");
    EXPECT_EQ(zs::Run.Local_Switch_Opt, "localoff");
    EXPECT_EQ(zs::Run.I_Mode_selected, -1);
    EXPECT_EQ(zs::Run.EOScale, 0.0f);
    // This 2 comes from dparfac(2) in the first file, whereas the 2.0 of Fenhance_In below is the
    // factor in the head of the second file.
    EXPECT_EQ(zs::Run.D_Par_Fac, 2.0f);
    EXPECT_TRUE(zs::Run.Plot_On);
    EXPECT_EQ(zs::Batch.Fenhance_In, 2.0);
}

TEST_F(Batch, Fit_Niter_And_Mode_Lines) {
    // The fit list is stored in capitals as one text, while the message repeats the line as typed.
    // MODE is compared with its case, so s1 is refused with a message and the selection stays at
    // -1, no restriction. NITER(2.5) lies midway between 2 and 3 and goes to the even 2.
    Read("1\n1\nfit(yA, Nubar)\nNITER(2.5)\nMODE(s1)\n92, 236, GS\n");
    EXPECT_TRUE(zs::Run.Fit_Mode && zs::Run.Err_Analysis && zs::Run.Plot_On);
    EXPECT_EQ(zs::Run.Fit_List, "YA, NUBAR");
    EXPECT_EQ(zs::Run.NITER, 2);  // nearest integer, half to even
    EXPECT_EQ(zs::Run.I_Mode_selected, -1);
    const std::string out = Console();
    EXPECT_NE(out.find("<I> Input fit(yA, Nubar) found on input file\n"), std::string::npos);
    EXPECT_NE(out.find("<I> Input NITER(2.5) found on input file.\n"), std::string::npos);
    EXPECT_NE(out.find("<I> Input MODE(s1) found on input file.\n<E> Selected mode s1 not defined.\n"
                       "    Selection ignored.\n"),
              std::string::npos);

    // A mode can be given by name or by number. The names do not simply follow the digits: S11 is
    // 6 and S22 is 7, while S6 is no name at all and gives -1.
    const std::pair<std::string, int64_t> modes[] = {{"0", 0},   {"L", 0},  {"S0", 0},  {"S1", 1},
                                                     {"3", 3},   {"S5", 5}, {"S11", 6}, {"7", 7},
                                                     {"S22", 7}, {"S6", -1}};
    // S6 stands directly after S22 so that a selection of 7 left over from the file before would
    // be noticed.
    for (const auto& [text, mode] : modes) {
        SCOPED_TRACE(text);
        Read("1\n1\nMODE(" + text + ")\n");
        EXPECT_EQ(zs::Run.I_Mode_selected, mode);
    }
    // The script is not renewed in the loop, so the captured text holds the messages of all reads
    // and the line for S22 is still there after S6.
    EXPECT_NE(Console().find("   Calculation will be restricted to fission of the S22 mode.\n"),
              std::string::npos);
}

// ---------------------------------------------------------------- taking and decoding

TEST_F(Batch, Take_System_Copies_The_Record) {
    // A pair comes first and a single system second, so the second call has to clear Two_Systems
    // and not just leave it unset. Record numbers start at 1.
    Read("1\n1\n92, 236, 94, 240, 2.5, en\n96, 244, gs\n");
    zs::Take_System(1);
    EXPECT_TRUE(zs::Run.Two_Systems);
    EXPECT_EQ(zs::Run.Z_CN, 92);
    EXPECT_EQ(zs::Run.A_CN2, 240);
    EXPECT_EQ(zs::Run.E_CN2, 2.5f);
    EXPECT_EQ(zs::Run.E_Option_Text, "EN");
    zs::Take_System(2);
    EXPECT_FALSE(zs::Run.Two_Systems);
    EXPECT_EQ(zs::Run.A_CN, 244);
    EXPECT_EQ(zs::Run.E_Option_Text, "GS");
}

// The fields up to random are set before the call: option text, length of the energy list and the
// two output switches. The last three are the expected results.
struct Decode_Case {
    std::string option;
    int64_t n_list;
    bool endf, random;
    int64_t emode, iso, n_energies;
};

TEST_F(Batch, Decode_Energy_Options) {
    // FC, ISx, ES and EM calculate one energy however long the list is; GS, EB, EN, EP and EA take
    // all of it. ENDF output with EN can add energies: a list of 3 gives 6, a list of 1 stays 1,
    // and with random files it gives 2. The digit after an option is the isomer number, and the X
    // in ESX does no harm.
    const Decode_Case cases[] = {
        {"EB", 3, false, false, 0, 0, 3},   {"GS", 3, false, false, 1, 0, 3},
        {"FC", 3, false, false, -1, 0, 1},  {"IS1", 3, false, false, 1, 1, 1},
        {"IS", 3, false, false, 1, 0, 1},   {"EN", 3, false, false, 2, 0, 3},
        {"EN2", 1, false, false, 2, 2, 1},  {"EN", 3, true, false, 2, 0, 6},
        {"EN", 1, true, true, 2, 0, 2},     {"EN", 1, true, false, 2, 0, 1},
        {"EP1", 2, false, false, 12, 1, 2}, {"EA", 4, false, false, 22, 0, 4},
        {"ESX", 3, false, false, 3, 0, 1},  {"EM", 3, false, false, 13, 0, 1},
    };
    for (const Decode_Case& c : cases) {
        SCOPED_TRACE(c.option);
        zs::Batch.N_E_List = c.n_list;
        zs::Run.Out_ENDF = c.endf;
        zs::Run.Out_Random = c.random;
        // Energy must come out as E_last, hence a value that no default would give. The 7 in I_Iso
        // likewise shows that an option without a digit resets the isomer number to 0.
        zs::Run.E_last = 4.5f;
        zs::Run.I_Iso = 7;
        zs::Run.E_Option_Text = c.option;
        zs::Decode_Energy_Option();
        EXPECT_EQ(zs::Run.Emode, c.emode);
        EXPECT_EQ(zs::Run.I_Iso, c.iso);
        EXPECT_EQ(zs::Run.N_Energies, c.n_energies);
        EXPECT_EQ(zs::Run.Energy, 4.5f);
    }
}

TEST_F(Batch, Option_ES_Suspends_ENDF_Output) {
    // Both switches are set because suspending the ENDF output has to take the random files with
    // it. This is a warning only; decoding continues.
    zs::Run.Out_ENDF = zs::Run.Out_Random = true;
    zs::Run.E_Option_Text = "ES";
    zs::Decode_Energy_Option();
    EXPECT_FALSE(zs::Run.Out_ENDF || zs::Run.Out_Random);
    EXPECT_EQ(Console(), "<W> ENDF output not available for option 'ES'.\n    ENDF output suspended.\n");
}

TEST_F(Batch, Invalid_Energy_Option_Stops) {
    // Besides an unknown option the cases cover an empty text, one too short to be an option, and
    // an isomer number far beyond the integer range. The text is put straight into Run, so
    // Take_System plays no part here.
    for (const std::string option : {"XY", "", "G", "IS1e300"}) {
        SCOPED_TRACE(option);
        zov::platform::Console_Use_Script({});
        zs::Run.E_Option_Text = option;
        EXPECT_EQ(Stop_Output([] { zs::Decode_Energy_Option(); }),
                  "<E> Option " + option + " is not valid.\nPress Enter key to leave ZOV!\n");
    }
}

// Blanks around a number are allowed, blanks inside it are not. A point may lead or trail as long
// as there is a digit, and an exponent needs digits on both sides. "0x10" has to fail although
// strtod accepts hexadecimal text, so a bare strtod test would not do.
TEST(Batch_Numbers, Numeric_Fields) {
    for (const char* yes : {"1", " 92 ", "-1.5", "+2.", ".5", "2.53e-08", "1E5", "0"})
        EXPECT_TRUE(zs::Is_Number_Text(yes)) << yes;
    for (const char* no : {"", " ", "x", "1x", "1.2.3", "e5", "1e", "-", ".", "1 2", "0x10"})
        EXPECT_FALSE(zs::Is_Number_Text(no)) << no;
}

}  // namespace
