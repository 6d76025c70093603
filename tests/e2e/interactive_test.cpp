// Whole-program runs of the real executable in a fresh working folder, with the console
// input given as a script on standard input.
//
// The transcript of the standard run is compared with the reference in
// tests/e2e/golden/interactive_standard.txt (lines with a date masked). After an intended
// change of the console output, rerun with ZOV_UPDATE_GOLDEN=1 in the environment to write
// the new reference, and review the diff before committing it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../test_files.h"

namespace {

using zov_test::Put;
using zov_test::Slurp;

const char* const Folders[] = {"ctl", "out", "tmp", "dmp", "GRAF", "BestFit", "External"};

bool Is_Folder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Dates ("dd.mm.yyyy") and clock times vary from run to run, and so does the mean neutron
// multiplicity of a calculation seeded from the clock.
std::string Mask_Dates(const std::string& text) {
    static const std::regex date(R"(\d\d\.\d\d\.\d\d\d\d(, \d\d:\d\d:\d\d)?)");
    static const std::regex nu_bar(R"(nu-bar = +[0-9.e+-]+)");
    return std::regex_replace(std::regex_replace(text, date, "<date>"), nu_bar, "nu-bar = <value>");
}

// A graph file without the lines of calculated values (the rows after a "H: X Y(ZOV)" line up
// to the next "W:" line) and without the value of its chi-square.
std::string Without_Calculated_Values(const std::string& text) {
    static const std::regex chi(R"(Chi-sqr=[^(]*\()");
    std::istringstream in(text);
    std::string out;
    bool calculated = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("H: X Y(ZOV)")) {
            calculated = true;
        } else if (line.starts_with("W:") || line.starts_with("H:")) {
            calculated = line.starts_with("H: X Y(ZOV)");
        } else if (calculated) {
            continue;
        }
        out += std::regex_replace(line, chi, "Chi-sqr=<value>(") + "\n";
    }
    return out;
}

struct Result {
    int status = -1;
    std::string output;
};

struct Program_Run : ::testing::Test {
    std::string dir;

    void SetUp() override {
        std::string templ = ::testing::TempDir() + "zov_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
    }
    void TearDown() override {
        if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
    }

    // Every path below the working folder, one per line, sorted.
    std::string Tree() {
        const std::string list = dir + ".tree";
        std::system(("cd '" + dir + "' && find . | LC_ALL=C sort > '" + list + "'").c_str());
        const std::string text = Slurp(list);
        std::remove(list.c_str());
        return text;
    }

    // Runs the program in `dir` with the lines as standard input, without a graphics display
    // unless asked for (then with the display of the test's environment).
    Result Start(const std::vector<std::string>& input_lines, bool with_display = false) {
        std::string input;
        for (const std::string& l : input_lines) input += l + "\n";
        Put(dir + "/stdin.txt", input);
        const std::string env = with_display ? "" : "env -u DISPLAY ";
        const std::string cmd =
            "cd '" + dir + "' && " + env + "'" + ZOV_EXE + "' < stdin.txt > stdout.txt 2>&1";
        const int raw = std::system(cmd.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.output = Slurp(dir + "/stdout.txt");
        std::remove((dir + "/stdin.txt").c_str());
        std::remove((dir + "/stdout.txt").c_str());
        return r;
    }
};

// 92/236, option GS at 0 MeV, defaults elsewhere (display on).
std::vector<std::string> Standard_Answers() {
    return {"", "92,236", "GS", "0", "", "", "", "", "", "", "", "", ""};
}

// The answers of the plot loop after the calculation: ENTER for the linear plot, then "q".
const std::vector<std::string> Leave_Plot_Loop = {"", "q"};

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// The transcript without the announcements of created folders (working folders "Subfolder /...",
// dump folders "Subfolder \dmp\...").
std::string Without_Folder_Messages(const std::string& text) {
    std::string out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Subfolder ", 0) == 0 || line == "See README.txt file for details!") continue;
        out += line + (in.eof() ? "" : "\n");  // the last prompt has no line end
    }
    return out;
}

TEST_F(Program_Run, Standard_Interactive_Cycle_Creates_Folders_Once) {
    const Result first = Start(With(With(Standard_Answers(), Leave_Plot_Loop), {"Q"}));
    EXPECT_EQ(first.status, 0) << first.output;
    for (const char* f : Folders) EXPECT_TRUE(Is_Folder(dir + "/" + f)) << f;
    // The parameter dump of the start-up.
    EXPECT_NE(Slurp(dir + "/tmp/ParameterUpdate.dat").find("_P_DZ_Mean_S1"), std::string::npos);
    // The README.txt that the announcement of External/ names, with the format of its files.
    const std::string readme = Slurp(dir + "/External/README.txt");
    EXPECT_NE(readme.find("comment lines, each beginning with '"), std::string::npos) << readme;
    EXPECT_NE(readme.find("three numbers separated by blanks: Z and A (integers) and\n"
                          "  the independent post-neutron yield in percent per fission."),
              std::string::npos)
        << readme;

    const std::string golden_path = std::string(ZOV_TEST_DIR) + "/golden/interactive_standard.txt";
    const std::string actual = Mask_Dates(first.output);
    if (std::getenv("ZOV_UPDATE_GOLDEN") != nullptr) {
        Put(golden_path, actual);
    }
    const std::string golden = Slurp(golden_path);
    if (actual != golden) {
        Put(dir + "/actual.txt", actual);
        const std::string diff = "diff -u '" + golden_path + "' '" + dir + "/actual.txt'";
        std::system(diff.c_str());
    }
    EXPECT_EQ(actual, golden) << "transcript differs from " << golden_path;

    // A second start finds every folder, announces none and creates nothing new.
    const std::string before = Tree();
    const Result second = Start(With(With(Standard_Answers(), Leave_Plot_Loop), {"q"}));
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("Subfolder "), std::string::npos);
    EXPECT_EQ(Mask_Dates(second.output), Without_Folder_Messages(actual));
}

// A file.in that is a FIFO would block its reader until some process writes to it: it is
// reported and not read, and the program goes on with the dialog.
TEST_F(Program_Run, A_Batch_List_That_Is_No_Regular_File_Is_Reported_And_Not_Read) {
    ASSERT_EQ(mkfifo((dir + "/file.in").c_str(), 0644), 0);
    std::string input;
    for (const std::string& l : With(With(Standard_Answers(), Leave_Plot_Loop), {"Q"})) input += l + "\n";
    Put(dir + "/stdin.txt", input);
    const std::string cmd = "cd '" + dir + "' && timeout 60 '" + ZOV_EXE + "' < stdin.txt > stdout.txt 2>&1";
    const int raw = std::system(cmd.c_str());
    const std::string output = Slurp(dir + "/stdout.txt");
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << output;  // timeout(1) gives 124
    EXPECT_NE(output.find("<E> file.in is not a regular file; it is not read.\n"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("File 'file.in' found."), std::string::npos);
    EXPECT_NE(output.find("Chose the input option for the energy:"), std::string::npos);
}

TEST_F(Program_Run, Without_Display_The_Program_Ends_After_The_Calculation) {
    std::vector<std::string> answers = Standard_Answers();
    answers[11] = "n";   // display
    answers.pop_back();  // no data-source question without display
    const Result r = Start(answers);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("End of input"), std::string::npos) << r.output;
    // The last answer read is the display question; a blank line ends the run.
    const std::string tail = "Show display of mass distributions [y/n]? Default = yes: ?  \n";
    ASSERT_GE(r.output.size(), tail.size() + 1);
    EXPECT_NE(r.output.find(tail), std::string::npos);
    EXPECT_EQ(r.output.substr(r.output.size() - 1), "\n");
}

TEST_F(Program_Run, A_Key_Other_Than_Q_Starts_A_New_Cycle) {
    const Result r = Start(With(With(With(Standard_Answers(), Leave_Plot_Loop), {"x"}),
                                With(With(Standard_Answers(), Leave_Plot_Loop), {"Q"})));
    EXPECT_EQ(r.status, 0) << r.output;
    size_t dialogs = 0;
    for (size_t p = r.output.find("INPUT DIALOG"); p != std::string::npos;
         p = r.output.find("INPUT DIALOG", p + 1))
        ++dialogs;
    EXPECT_EQ(dialogs, 2u);
}

TEST_F(Program_Run, Input_That_Ends_Stops_With_Status_1) {
    // At the end of the cycle no key can come any more.
    Result r = Start(Standard_Answers());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("<S> End of input.\n"), std::string::npos) << r.output;

    // In the dialog: an option that would be asked forever.
    r = Start({"", "92,236"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("Option  is not valid. Enter again!\n<S> End of input.\n"), std::string::npos)
        << r.output;
}

TEST_F(Program_Run, Working_Folder_That_Cannot_Take_A_Subfolder_Stops_With_Status_1) {
    // A plain file named like a folder: the folder cannot be created.
    Put(dir + "/tmp", "not a folder");
    const Result r = Start(With(With(Standard_Answers(), Leave_Plot_Loop), {"Q"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("<E> Cannot create the subfolder /tmp."), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Subfolder /out created for output of ZOV."), std::string::npos);
    EXPECT_EQ(r.output.find("Subfolder /tmp created"), std::string::npos);
    EXPECT_FALSE(Is_Folder(dir + "/dmp"));
}

TEST_F(Program_Run, On_A_Terminal_The_End_Of_A_Cycle_Polls_The_Keyboard) {
    if (std::system("command -v script > /dev/null 2>&1 && command -v timeout > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no script(1) to give the program a terminal";
    }
    // The answers as typed on a terminal; the final Q is a single key without ENTER.
    std::string typed;
    for (const std::string& l : With(Standard_Answers(), Leave_Plot_Loop)) typed += l + "\n";
    typed += "Q";
    Put(dir + "/typed.txt", typed);
    const std::string cmd = "cd '" + dir + "' && timeout 60 script -q -e -c '" + std::string(ZOV_EXE) +
                            "' /dev/null < typed.txt > terminal.txt 2>&1";
    const int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << Slurp(dir + "/terminal.txt");
    EXPECT_EQ(Slurp(dir + "/terminal.txt").find("End of input"), std::string::npos);
}

TEST_F(Program_Run, A_Terminal_That_Hangs_Up_At_The_End_Of_A_Cycle_Ends_The_Program) {
    // The program on a terminal of its own (a pseudo-terminal) that ignores the hang-up
    // signal, as under nohup: when the terminal goes away while the end of the cycle waits
    // for a key, no key can come any more and the program must end, not poll forever.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setsid();
        const int fd = open(slave.c_str(), O_RDWR);  // becomes the controlling terminal
        if (fd < 0 || chdir(dir.c_str()) != 0) _exit(97);
        dup2(fd, 0);
        dup2(fd, 1);
        dup2(fd, 2);
        close(master);
        signal(SIGHUP, SIG_IGN);
        execl(ZOV_EXE, ZOV_EXE, static_cast<char*>(nullptr));
        _exit(98);
    }
    std::string typed;
    for (const std::string& l : Standard_Answers()) typed += l + "\n";
    ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));

    // Drain the terminal until the last answer has been taken (the blank line after the
    // data-source question), then give the program a moment to reach its key poll.
    using Clock = std::chrono::steady_clock;
    const auto give_up = Clock::now() + std::chrono::seconds(30);
    std::string screen;
    const std::string last_prompt = "LOHENGRIN(3): ";
    while (Clock::now() < give_up) {
        const size_t at = screen.find(last_prompt);
        if (at != std::string::npos && screen.find(" \r\n", at) != std::string::npos) break;
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        screen.append(buf, static_cast<size_t>(n));
    }
    EXPECT_NE(screen.find(last_prompt), std::string::npos) << screen;
    poll(nullptr, 0, 300);
    close(master);  // the terminal hangs up

    int raw = 0;
    pid_t done = 0;
    while ((done = waitpid(child, &raw, WNOHANG)) == 0 && Clock::now() < give_up) poll(nullptr, 0, 20);
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &raw, 0);
        FAIL() << "the program went on polling the keyboard of a terminal that has hung up";
    }
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
}

// U-235 thermal with the display on: the plot loop shows JEFF-3.3, then on the answer 0
// ENDF/B-VII, and leaves on q; the graph file holds the last pass. With a display (the suite
// under xvfb-run) the window is shown and the same files are written, without the warning.
TEST_F(Program_Run, Display_Passes_Write_The_Graph_File_With_And_Without_A_Display) {
    std::vector<std::string> answers = Standard_Answers();
    answers[2] = "EN";
    answers[3] = "2.53e-8";
    answers.back() = "2";  // data source JEFF-3.3
    answers = With(answers, {"", "0", "", "q", "Q"});
    const std::string warning = "<W> No graphics display: plots are written to GRAF/ only.\n";
    const std::string graph = dir + "/GRAF/Z92_A236_n_E2.53e-08MeV_Apost.grf";
    std::vector<bool> displays = {false};
    if (std::getenv("DISPLAY") != nullptr) displays.push_back(true);
    std::string first_graph;
    for (bool display : displays) {
        SCOPED_TRACE(display ? "with a display" : "without a display");
        const Result r = Start(answers, display);
        EXPECT_EQ(r.status, 0) << r.output;
        size_t loops = 0, nubar = 0;
        for (size_t p = r.output.find("ZOV is in the loop for graphic output"); p != std::string::npos;
             p = r.output.find("ZOV is in the loop for graphic output", p + 1))
            ++loops;
        for (size_t p = r.output.find(" \n    nu-bar =  "); p != std::string::npos;
             p = r.output.find(" \n    nu-bar =  ", p + 1))
            ++nubar;
        EXPECT_EQ(loops, 2u) << r.output;
        EXPECT_EQ(nubar, 4u) << r.output;
        EXPECT_EQ(r.output.find(warning) != std::string::npos, !display) << r.output;
        const std::string text = Mask_Dates(Slurp(graph));
        std::istringstream in(text);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        ASSERT_GT(lines.size(), 20u) << text;
        EXPECT_EQ(lines[0], "ZOV 2024/1.1: Mass yields for Z=92, A=236 (CN), En = 2.53e-08 MeV");
        EXPECT_EQ(lines[1], "C: <date>");
        EXPECT_EQ(lines[5], "H: X Y(ZOV),NTR11 DY+-");
        EXPECT_NE(
            text.find("\nW: ENDF B VII for U235T / XREL(0.1) yrel(0.8)\nH:  X  Y(ENDF B VII),NT7  DY+-\n"),
            std::string::npos)
            << text;
        EXPECT_EQ(text.find("JEFF 3.3"), std::string::npos);
        EXPECT_TRUE(lines.back().starts_with("W: Chi-sqr=")) << lines.back();
        EXPECT_TRUE(lines.back().ends_with("(ZOV-ENDF, Yields>0.01%) / XREL(0.1) YREL(0.85) S(5)"))
            << lines.back();
        // The calculated yields and their chi-square differ from run to run (the events are
        // seeded from the clock); everything else of the file is the same.
        if (first_graph.empty()) {
            first_graph = Without_Calculated_Values(text);
        } else {
            EXPECT_EQ(Without_Calculated_Values(text), first_graph);
        }
    }
}

TEST_F(Program_Run, Fit_Mode_Runs_NITER_Iterations_With_Bookkeeping_From_The_Second) {
    Put(dir + "/file.in", "FIT\nNITER(3)\nin1.in\n");
    Put(dir + "/in1.in", "1\n0\n92, 236, GS\n");
    const Result r = Start({});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("ZOV is terminated.\nPress ENTER to close this window!\n"), std::string::npos)
        << r.output;
    // One pass over the input file per iteration; the heads of iterations 2 and 3 log the
    // total of the iteration before (no term selected: 0, no improvement), each calculation's
    // fit pass the head of its iteration.
    size_t passes = 0;
    for (size_t p = r.output.find("Sequence of nuclei given in in1.in"); p != std::string::npos;
         p = r.output.find("Sequence of nuclei given in in1.in", p + 1))
        ++passes;
    EXPECT_EQ(passes, 3u);
    EXPECT_EQ(Mask_Dates(Slurp(dir + "/tmp/Fitlog1.dat")),
              " \n'********************************************\n' Calculation started on <date>\n"
              "'********************************************\nNew set of fit parameters # 1, D_Par_Fac =  1\n"
              "<date>\nTotal Chisqr value:  0\n"
              " \nNew set of fit parameters # 2, D_Par_Fac =  1\n<date>\nTotal Chisqr value:  0\n"
              " \nNew set of fit parameters # 3, D_Par_Fac =  1\n<date>\n");
    EXPECT_FALSE(Is_Folder(dir + "/BestFit/GRAF"));
}

}  // namespace
