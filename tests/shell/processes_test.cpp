// Cooperating batch processes: process numbers, system claims and the output lock, alone
// and with real concurrent processes (fork).
#include "shell/processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "batch_scratch.h"
#include "platform/clock.h"
#include "support/line_writer.h"

namespace zs = zov::shell;
using zov_test::Count_Of;
using zov_test::Put;
using zov_test::Slurp;

namespace {

using zov_test::Stop_Output;

struct Processes : zov_test::Scratch {
    // Starts n children that wait until Release_Children() and then run body(k), k = 1..n;
    // a child ends with the status body returns (a stop ends it with 100 + its status).
    template <class F>
    void Start_Children(int n, F body) {
        ASSERT_EQ(pipe(gate), 0);
        for (int k = 1; k <= n; ++k) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(gate[1]);
                char c;
                while (read(gate[0], &c, 1) > 0) {
                }
                int status = 0;
                try {
                    status = body(k);
                } catch (const zs::Program_Stop& s) {
                    status = 100 + s.exit_status;
                }
                _exit(status);
            }
            children.push_back(pid);
        }
        close(gate[0]);
    }
    void Release_Children() { close(gate[1]); }
    // Starts one child that runs ready_step(), tells this process so and then ends with the
    // status of rest_step(); returns once the child is ready.
    template <class F, class G>
    void Start_Child_Until_Ready(F ready_step, G rest_step) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        Start_Children(1, [&](int) {
            close(ready[0]);
            ready_step();
            if (write(ready[1], "x", 1) != 1) return 3;
            return rest_step();
        });
        close(ready[1]);
        Release_Children();
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
    }
    static int Wait_For_Kill() {
        for (;;) pause();
    }
    // Exit statuses of the children in the order they were started (-1: killed).
    std::vector<int> Wait_Children() {
        std::vector<int> st;
        for (pid_t pid : children) {
            int s = 0;
            waitpid(pid, &s, 0);
            st.push_back(WIFEXITED(s) ? WEXITSTATUS(s) : -1);
        }
        children.clear();
        return st;
    }
    void Batch_Process(int64_t number) {
        zs::Run.Batch_Mode = true;
        zs::Run.I_thread = number;
        zov::support::Timing.T_start = zov::platform::Clock_Seconds();
    }
    void Set_System(int64_t z, int64_t a, float e, double fenhance, const std::string& option) {
        zs::Run.Z_CN = z;
        zs::Run.A_CN = a;
        zs::Run.E_last = e;
        zs::Run.Fenhance = fenhance;
        zs::Run.E_Option_Text = option;
    }
    int gate[2] = {-1, -1};
    std::vector<pid_t> children;
};

std::string Zoned(std::initializer_list<std::string> items) {
    std::string s;
    bool first = true;
    for (const std::string& it : items) {
        if (!first) zov::support::Pad_To_Zone(s);
        s += it;
        first = false;
    }
    return s;
}

// ---------------------------------------------------------------- process numbers

TEST_F(Processes, First_And_Later_Process_Numbers) {
    const double before = zov::platform::Clock_Seconds();
    zs::Claim_Process_Number();
    EXPECT_EQ(zs::Run.I_thread, 1);
    const double t_start = zov::support::Timing.T_start;
    EXPECT_GE(t_start, before);
    EXPECT_EQ(Slurp("ctl/thread.ctl"), Zoned({" 1", zov::support::Str_Double(t_start)}) + "\n");
    EXPECT_EQ(Console(),
              "<I> This is the basic process (thread number = 1).\n"
              "    It is necessary for the time management and the\n"
              "    proper organization of the parallel computing of\n"
              "    a series of ZOV calculations in batch mode.\n");

    // The next process of the series reads the start time back and appends its number.
    zov::platform::Console_Use_Script({});
    zs::Processes = zs::Process_State{};
    zov::support::Timing.T_start = 0;
    zs::Claim_Process_Number();
    EXPECT_EQ(zs::Run.I_thread, 2);
    EXPECT_NEAR(zov::support::Timing.T_start, t_start, 1e-5);
    EXPECT_EQ(Slurp("ctl/thread.ctl"), Zoned({" 1", zov::support::Str_Double(t_start)}) + "\n 2\n");
    EXPECT_EQ(Console(),
              "<I> The thread number  2 is assigned to this process.\n"
              "<H> Please note that a series of ZOV calculations must start\n"
              "    with thread number 1!\n"
              "    This is assured if the folder /ctl is deleted, before\n"
              "    starting a series of ZOV calculations in batch mode.\n");
}

TEST_F(Processes, Thread_File_Starting_With_Zero_Starts_A_New_Series) {
    Put("ctl/thread.ctl", " 0\n 2\n 3\n");
    zs::Claim_Process_Number();
    EXPECT_EQ(zs::Run.I_thread, 1);
    EXPECT_EQ(Slurp("ctl/thread.ctl").find(" 2"), std::string::npos);
}

TEST_F(Processes, Bad_Thread_File_And_Ninth_Process_Stop) {
    Put("ctl/thread.ctl", " 3\n");
    EXPECT_EQ(Stop_Output([] { zs::Claim_Process_Number(); }),
              "<E> Error in sequence of threads. No valid basic process.\n"
              "<H> Please delecte file /ctl/thread.clt and start ZOV again!\n");

    zov::platform::Console_Use_Script({});
    const std::string eight = " 1            1766000000.5\n 2\n 3\n 4\n 5\n 6\n 7\n 8\n";
    Put("ctl/thread.ctl", eight);
    const std::string out = Stop_Output([] { zs::Claim_Process_Number(); });
    EXPECT_EQ(out.substr(0, out.find('\n')), "The maximum number of 8 processes was reached.");
    EXPECT_NE(out.find("   recompilation of ZOV is necessary.\n\n   Press ENTER to leave ZOV!\n"),
              std::string::npos);
    EXPECT_EQ(Slurp("ctl/thread.ctl"), eight);  // the refused process leaves no number
}

// Broken sequences too: a start time of the basic process from which the time slots of the
// later processes would never come (far ahead of the clock, before its start), and a
// corrupted file whose last number is no process number after the first.
TEST_F(Processes, Start_Time_Outside_The_Clock_Or_Bad_Last_Number_Is_A_Broken_Sequence) {
    for (const std::string file :
         {" 1            1e300\n", " 1            -1e300\n", " 1            4e9\n",
          " 1            1766000000.5\n 2\n -7\n", " 1            1766000000.5\n 2\n 0\n",
          " 1            1766000000.5\n 1\n"}) {
        zov::platform::Console_Use_Script({});
        Put("ctl/thread.ctl", file);
        EXPECT_EQ(Stop_Output([] { zs::Claim_Process_Number(); }),
                  "<E> Error in sequence of threads. No valid basic process.\n"
                  "<H> Please delecte file /ctl/thread.clt and start ZOV again!\n")
            << file;
    }
}

// Eight processes that start in the same instant get the numbers 1 to 8, each once.
TEST_F(Processes, Simultaneous_Starts_Get_Distinct_Numbers) {
    Start_Children(8, [](int) {
        zs::Claim_Process_Number();
        return static_cast<int>(zs::Run.I_thread);
    });
    Release_Children();
    std::vector<int> numbers = Wait_Children();
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    const std::string file = Slurp("ctl/thread.ctl");
    for (int k = 2; k <= 8; ++k)
        EXPECT_NE(file.find("\n " + std::to_string(k) + "\n"), std::string::npos) << k;
}

// ---------------------------------------------------------------- system claims

// The record of a claim of process `thread` of the series started at `t_start`: the five
// items, the option, the second system, the energy list, the claimer and the state.
std::string Record(std::initializer_list<std::string> calculation, int64_t thread, double t_start,
                   const char* state) {
    std::vector<std::string> items(calculation);
    items.push_back(zov::support::Str_Int(thread));
    items.push_back(zov::support::Str_Double(t_start));
    items.push_back(state);
    std::string s;
    for (size_t k = 0; k < items.size(); ++k) {
        if (k > 0) zov::support::Pad_To_Zone(s);
        s += items[k];
    }
    return s + "\n";
}

// An energy list of the batch reader.
void Set_Energies(const std::vector<float>& energies) {
    auto& b = zs::Batch;
    b.N_E_List = static_cast<int64_t>(energies.size());
    b.E_List.Redim({0, b.N_E_List});
    b.J_List.Redim({0, b.N_E_List});
    int64_t i = 0;
    for (float e : energies) b.E_List(++i) = e;
    zs::Run.E_last = b.E_List(b.N_E_List);
}

TEST_F(Processes, Claim_Records_And_Skips) {
    Set_Energies({2.53e-08f});
    Set_System(92, 236, 2.53e-08f, 1.0, "EN");
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 0);
    const std::string rec_en =
        Record({" 92", " 236", " 2.53e-08", " 1", "-1", "EN", "0", "0", "0", "1", "2.53e-08"}, 0, 0.0, " 0");
    EXPECT_EQ(Slurp("ctl/done.ctl"), rec_en);
    EXPECT_EQ(Console(), "");
    // Finished: the state item becomes 1 in place.
    zs::Finish_Claim();
    const std::string rec_en_done =
        Record({" 92", " 236", " 2.53e-08", " 1", "-1", "EN", "0", "0", "0", "1", "2.53e-08"}, 0, 0.0, " 1");
    EXPECT_EQ(Slurp("ctl/done.ctl"), rec_en_done);

    // The same system again is skipped after a key.
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 1);
    EXPECT_EQ(Console(),
              "Z =  92 A =  236 E =  2.53e-08 Fenhance =  1 I_Mode_selected = -1 skipped (already in "
              "done.ctl).\nPress ENTER key\n");
    EXPECT_EQ(Slurp("ctl/done.ctl"), rec_en_done);
    EXPECT_TRUE(zs::Processes.Waiting.empty());  // nothing to look at again

    // A calculation that differs only in its option, energy, factor, channel, second system,
    // energy list or spins is calculated.
    struct Variant {
        const char* what;
        std::vector<float> energies;
        double f;
        int64_t mode;
        std::string option;
        int64_t z2 = 0, a2 = 0;
        float e2 = 0.0f;
        float spin = 0.0f;
    };
    const Variant variants[] = {
        {"option", {2.53e-08f}, 1.0, -1, "GS"},
        {"energy", {2.5e-08f}, 1.0, -1, "EN"},
        {"factor", {2.53e-08f}, 2.0, -1, "EN"},
        {"channel", {2.53e-08f}, 1.0, 1, "EN"},
        {"energy list with the same last energy", {1e-08f, 2.53e-08f}, 1.0, -1, "EN"},
        {"spins", {2.53e-08f}, 1.0, -1, "EN", 0, 0, 0.0f, 2.5f},
        {"pair", {2.53e-08f}, 1.0, -1, "EN", 94, 240, 6.0f},
        {"pair with another second system", {2.53e-08f}, 1.0, -1, "EN", 94, 242, 6.0f},
        {"pair with another second energy", {2.53e-08f}, 1.0, -1, "EN", 94, 242, 7.0f},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        zov::platform::Console_Use_Script({});
        Set_Energies(v.energies);
        zs::Batch.Spins_Given = v.spin != 0.0f;
        if (zs::Batch.Spins_Given) zs::Batch.J_List(1) = v.spin;
        Set_System(92, 236, zs::Run.E_last, v.f, v.option);
        zs::Run.I_Mode_selected = v.mode;
        zs::Run.Two_Systems = v.z2 != 0;
        zs::Run.Z_CN2 = v.z2;
        zs::Run.A_CN2 = v.a2;
        zs::Run.E_CN2 = v.e2;
        zs::Claim_System();
        EXPECT_EQ(zs::Processes.Skip_System, 0);
        zs::Finish_Claim();
        // ... and once only.
        zs::Claim_System();
        EXPECT_EQ(zs::Processes.Skip_System, 1);
    }
    const std::string file = Slurp("ctl/done.ctl");
    EXPECT_NE(
        file.find(Record({" 92", " 236", " 2.53e-08", " 1", "-1", "EN", "94", "242", "7", "1", "2.53e-08"}, 0,
                         0.0, " 1")),
        std::string::npos)
        << file;
    EXPECT_NE(file.find(Record(
                  {" 92", " 236", " 2.53e-08", " 1", "-1", "EN", "0", "0", "0", "2", "1e-08", "2.53e-08"}, 0,
                  0.0, " 1")),
              std::string::npos)
        << file;
    EXPECT_NE(
        file.find(Record({" 92", " 236", " 2.53e-08", " 1", "-1", "EN", "0", "0", "0", "1", "2.53e-08/2.5"},
                         0, 0.0, " 1")),
        std::string::npos)
        << file;
}

// Input files that name excitation-energy files have the same (start) energy list: the file
// names tell their calculations apart.
TEST_F(Processes, Records_Name_The_Excitation_Energy_Files) {
    for (const char* name : {"espec one.dat", "espec2.dat"}) {
        zs::Run.File_Espec1 = name;
        Set_System(92, 236, 0.0f, 1.0, "ES");
        zs::Claim_System();
        EXPECT_EQ(zs::Processes.Skip_System, 0) << name;
        zs::Finish_Claim();
    }
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 1);
    EXPECT_NE(Slurp("ctl/done.ctl").find("\"espec"), std::string::npos);
}

// An energy that needs more digits than its record holds (8 significant digits here) still
// finds its own record: the claim is not made a second time.
TEST_F(Processes, Record_Matches_The_Energy_As_Written) {
    Set_Energies({0.33333334f});
    Set_System(92, 236, 0.33333334f, 1.0, "GS");
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 0);
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 1) << Slurp("ctl/done.ctl");
}

// A record of an older run has no further items (nor, older still, an option): it matches
// every energy list and second system (and every option); the factor is compared in single
// precision; a system listed twice is reported twice.
TEST_F(Processes, Records_Of_An_Older_Run) {
    Put("ctl/done.ctl", Zoned({" 92", " 236", " 6.5", " 0.1", "-1"}) + "\n" +
                            Zoned({" 92", " 236", " 6.5", " 0.1", "-1", "GS"}) + "\n" +
                            Zoned({" 92", " 236", " 6.5", " 0.1", "-1", "EB"}) + "\n");
    Set_Energies({6.0f, 6.5f});
    Set_System(92, 236, 6.5f, 0.1, "GS");
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 1);
    const std::string msg =
        "Z =  92 A =  236 E =  6.5 Fenhance =  0.1 I_Mode_selected = -1 skipped (already in done.ctl).\n"
        "Press ENTER key\n";
    EXPECT_EQ(Console(), msg + msg);
    EXPECT_TRUE(zs::Processes.Waiting.empty());
}

// A system line with an option that is not valid is stopped by the option decoding: it leaves
// no claim behind, so that the mended input is calculated.
TEST_F(Processes, Invalid_Option_Writes_No_Claim) {
    for (const char* option : {"", "XY", "IS1E999"}) {
        Set_Energies({6.5f});
        Set_System(92, 236, 6.5f, 1.0, option);
        zs::Claim_System();
        EXPECT_EQ(zs::Processes.Skip_System, 0) << option;
        EXPECT_EQ(Stop_Output([] { zs::Decode_Energy_Option(); }).substr(0, 10), "<E> Option") << option;
        EXPECT_FALSE(std::filesystem::exists("ctl/done.ctl") && !Slurp("ctl/done.ctl").empty()) << option;
        zov::platform::Console_Use_Script({});
    }
    Set_System(92, 236, 6.5f, 1.0, "GS");
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 0);
}

// A claim of a process that has ended without finishing it is taken over by the next process
// that reaches it, once, with a warning; the claim of a live process is skipped and noted for
// a later look; a finished claim is skipped.
TEST_F(Processes, Claims_Of_Ended_Processes_Are_Taken_Over) {
    const double t_start = 1766000000.5;
    Batch_Process(1);
    zov::support::Timing.T_start = t_start;
    std::filesystem::create_directory("ctl");
    const std::initializer_list<std::string> u236 = {" 92", " 236", " 6.5", " 1", "-1", "GS",
                                                     "0",   "0",    "0",    "1",  "6.5"};
    const std::initializer_list<std::string> u234 = {" 92", " 234", " 6.5", " 1", "-1", "GS",
                                                     "0",   "0",    "0",    "1",  "6.5"};
    const std::initializer_list<std::string> u232 = {" 92", " 232", " 6.5", " 1", "-1", "GS",
                                                     "0",   "0",    "0",    "1",  "6.5"};
    const std::initializer_list<std::string> u230 = {" 92", " 230", " 6.5", " 1", "-1", "GS",
                                                     "0",   "0",    "0",    "1",  "6.5"};
    // Process 2 is alive (its lock is held), process 3 has ended, process 4 finished its claim,
    // process 2 of an earlier series has ended with it.
    std::optional<zov::platform::File_Lock> live;
    live.emplace(zs::Process_Lock_File(2));
    Put(zs::Process_Lock_File(3), "");
    const std::string before = Record(u236, 2, t_start, " 0") + Record(u234, 3, t_start, " 0") +
                               Record(u232, 4, t_start, " 1") + Record(u230, 2, t_start - 100.0, " 0");
    Put("ctl/done.ctl", before);
    Set_Energies({6.5f});

    struct Case {
        int64_t a;
        int64_t skip;
        bool taken_over;
    };
    for (const Case& c : {Case{236, 1, false}, Case{234, 0, true}, Case{232, 1, false}, Case{230, 0, true}}) {
        SCOPED_TRACE(c.a);
        zov::platform::Console_Use_Script({});
        zs::Run.I_System = c.a;
        Set_System(92, c.a, 6.5f, 1.0, "GS");
        zs::Claim_System();
        EXPECT_EQ(zs::Processes.Skip_System, c.skip);
        const std::string warning = "<W> Z =  92 A =  " + std::to_string(c.a) +
                                    " E =  6.5 was claimed in ctl/done.ctl by a process that has ended "
                                    "without finishing it; it is taken over.\n";
        EXPECT_EQ(Console().find(warning) != std::string::npos, c.taken_over) << Console();
        if (c.skip == 0) zs::Finish_Claim();
    }
    EXPECT_EQ(Slurp("ctl/done.ctl"), Record(u236, 2, t_start, " 0") + Record(u234, 3, t_start, " 2") +
                                         Record(u232, 4, t_start, " 1") +
                                         Record(u230, 2, t_start - 100.0, " 2") +
                                         Record(u234, 1, t_start, " 1") + Record(u230, 1, t_start, " 1"));
    // Only the live claim is to be looked at again; it is running while process 2 lives and
    // abandoned once it has ended.
    ASSERT_EQ(zs::Processes.Waiting.size(), 1u);
    EXPECT_EQ(zs::Processes.Waiting[0].System, 236);
    const zs::Claim_Key key = zs::Processes.Waiting[0].Key;
    EXPECT_EQ(zs::Progress_Of(key), zs::Claim_Progress::Running);
    live.reset();
    EXPECT_EQ(zs::Progress_Of(key), zs::Claim_Progress::Abandoned);
    // Taken over, finished: nothing more to do.
    zov::platform::Console_Use_Script({});
    Set_System(92, 236, 6.5f, 1.0, "GS");
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 0);
    zs::Finish_Claim();
    EXPECT_EQ(zs::Progress_Of(key), zs::Claim_Progress::Finished);
}

// Appends text to a file through the file layer, as the writers of a calculation do.
void Append_Text(const std::string& path, const std::string& text) {
    const int64_t f = zov::platform::File_Free_Number();
    zov::platform::File_Open(f, path, zov::platform::File_Mode::Append);
    zov::platform::File_Write(f, text);
    zov::platform::File_Close(f);
}

// A process killed in the middle of its calculation leaves a document and a half in the
// files it appends to. The process that takes its claim over cuts every such file back to
// its length before the claim, so that the calculation's results are there once; a file that
// another calculation has extended since is kept as it is, with a warning.
TEST_F(Processes, Taken_Over_Claim_Leaves_Its_Files_As_They_Were_Before_It) {
    std::filesystem::create_directory("out");
    Put("out/U234.dat", "an earlier run\n");
    Put("out/shared.dat", "an earlier run\n");
    const double t_start = zov::platform::Clock_Seconds();
    Start_Child_Until_Ready(
        [&] {
            Batch_Process(2);
            zov::support::Timing.T_start = t_start;
            zs::Processes.Process_Lock = std::make_unique<zov::platform::File_Lock>(
                zs::Process_Lock_File(2), zov::platform::Lock_Mode::Exclusive_If_Free);
            Set_Energies({6.5f});
            Set_System(92, 234, 6.5f, 1.0, "GS");
            zs::Claim_System();
            Append_Text("out/U234.dat", "<ZOV>\n whole document\n</ZOV>\n");
            Append_Text("out/shared.dat", "of the killed calculation\n");
            Append_Text("out/U234.dat", "<ZOV>\n half a doc");
        },
        Wait_For_Kill);
    kill(children.front(), SIGKILL);
    EXPECT_EQ(Wait_Children(), std::vector<int>{-1});
    // Process 1 of the series calculates another system that writes to the shared file too.
    Batch_Process(1);
    zov::support::Timing.T_start = t_start;
    Set_Energies({6.5f});
    Set_System(92, 236, 6.5f, 1.0, "GS");
    zs::Claim_System();
    Append_Text("out/shared.dat", "of U-236\n");
    Append_Text("out/shared.dat", "and more of U-236\n");
    zs::Finish_Claim();
    EXPECT_EQ(Count_Of(Slurp(zs::Output_List_File(1)), "out/shared.dat"), 1u);  // listed once
    // It reaches U-234, whose claimer has ended: taken over.
    Set_System(92, 234, 6.5f, 1.0, "GS");
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 0);
    EXPECT_NE(
        Console().find("it is taken over.\n<W> File out/shared.dat holds lines of that calculation, but "
                       "another calculation has written to it since; it is kept as it is.\n"),
        std::string::npos)
        << Console();
    EXPECT_EQ(Count_Of(Console(), "<W> File"), 1u) << Console();
    EXPECT_EQ(Slurp("out/U234.dat"), "an earlier run\n");
    EXPECT_EQ(Slurp("out/shared.dat"),
              "an earlier run\nof the killed calculation\nof U-236\nand more of U-236\n");
    // The killed claim has left its process's list; the new claim lists what it writes.
    EXPECT_EQ(Slurp(zs::Output_List_File(2)), "");
    Append_Text("out/U234.dat", "<ZOV>\n</ZOV>\n");
    zs::Finish_Claim();
    EXPECT_EQ(Count_Of(Slurp(zs::Output_List_File(1)), " out/U234.dat\n"), 1u);
    EXPECT_EQ(Slurp("out/U234.dat"), "an earlier run\n<ZOV>\n</ZOV>\n");
}

TEST_F(Processes, Fit_Mode_Calculates_Listed_Systems_And_Range_Check_Skips) {
    Set_Energies({6.5f});
    Set_System(92, 236, 6.5f, 1.0, "GS");
    zs::Claim_System();
    zs::Finish_Claim();
    zs::Run.Fit_Mode = true;
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 0);
    zs::Finish_Claim();
    const std::string rec =
        Record({" 92", " 236", " 6.5", " 1", "-1", "GS", "0", "0", "0", "1", "6.5"}, 0, 0.0, " 1");
    EXPECT_EQ(Slurp("ctl/done.ctl"), rec + rec);

    Set_System(50, 120, 6.5f, 1.0, "GS");
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 1);
    EXPECT_EQ(Console(), "Nucleus Z = 50, A = 120 out of supported range, will be skipped.\n");
    EXPECT_EQ(Slurp("ctl/done.ctl"), rec + rec);
}

// Eight processes claiming the same list of systems at the same time: every system is
// calculated by exactly one of them.
TEST_F(Processes, Simultaneous_Claims_Give_Each_System_Once) {
    constexpr int n_systems = 24;
    Start_Children(8, [&](int k) {
        zov::platform::Console_Use_Script({});
        std::string claimed;
        for (int i = 1; i <= n_systems; ++i) {
            Set_System(92, 225 + i, 1.0f, 1.0, "GS");
            zs::Claim_System();
            if (zs::Processes.Skip_System == 0) claimed += std::to_string(225 + i) + "\n";
        }
        Put("claims" + std::to_string(k) + ".txt", claimed);
        return 0;
    });
    Release_Children();
    EXPECT_EQ(Wait_Children(), std::vector<int>(8, 0));
    std::map<int, int> count;
    for (int k = 1; k <= 8; ++k) {
        std::stringstream in(Slurp("claims" + std::to_string(k) + ".txt"));
        int a;
        while (in >> a) ++count[a];
    }
    ASSERT_EQ(count.size(), static_cast<size_t>(n_systems));
    for (const auto& [a, c] : count) EXPECT_EQ(c, 1) << "A = " << a;
    std::stringstream done(Slurp("ctl/done.ctl"));
    int lines = 0;
    for (std::string l; std::getline(done, l);) ++lines;
    EXPECT_EQ(lines, n_systems);
}

// ---------------------------------------------------------------- output lock

TEST_F(Processes, Output_Lock_Is_Taken_And_Given_Back) {
    Batch_Process(1);
    zs::Take_Output_Lock();
    EXPECT_TRUE(zs::Holds_Output_Lock());
    EXPECT_EQ(Slurp("ctl/sync.ctl"), " 1\n");
    zs::Release_Output_Lock();
    EXPECT_FALSE(zs::Holds_Output_Lock());
    EXPECT_EQ(Slurp("ctl/sync.ctl"), " 0\n");
    EXPECT_EQ(Console(), "");

    // Giving back a lock this process does not hold leaves the holder's lock alone.
    Put("ctl/sync.ctl", " 1\n");
    zs::Release_Output_Lock();
    EXPECT_EQ(Slurp("ctl/sync.ctl"), " 1\n");
}

TEST_F(Processes, Interactive_Mode_Touches_No_Lock_File) {
    zs::Take_Output_Lock();
    zs::Release_Output_Lock();
    EXPECT_FALSE(zs::Holds_Output_Lock());
    EXPECT_FALSE(std::filesystem::exists("ctl/sync.ctl"));
}

// A lock left at 1 by a process that ended is taken over with a warning.
TEST_F(Processes, Abandoned_Output_Lock_Is_Taken_Over) {
    Put("ctl/sync.ctl", " 1\n");
    Batch_Process(1);
    zs::Take_Output_Lock();
    EXPECT_TRUE(zs::Holds_Output_Lock());
    EXPECT_EQ(
        Console(),
        "<W> The output lock in ctl/sync.ctl was left by a process that has ended; it is taken over.\n");
}

// While a live process holds the lock the others wait; they get it once it is given back.
TEST_F(Processes, Held_Output_Lock_Makes_Others_Wait) {
    Batch_Process(1);
    const double t_start = zov::support::Timing.T_start;
    Start_Child_Until_Ready(
        [] {
            zs::Run.I_thread = 2;
            zs::Take_Output_Lock();
        },
        [] {
            zov::platform::Sleep_Seconds(1.5);
            zs::Release_Output_Lock();
            return 0;
        });
    const double t0 = zov::platform::Clock_Seconds();
    zov::support::Timing.T_start = t_start;
    zs::Take_Output_Lock();
    EXPECT_GE(zov::platform::Clock_Seconds() - t0, 1.0);
    EXPECT_EQ(Console(), "");  // given back properly: no take-over warning
    EXPECT_EQ(Slurp("ctl/sync.ctl"), " 1\n");
    EXPECT_EQ(Wait_Children(), std::vector<int>{0});
}

// A holder that is killed does not block the others.
TEST_F(Processes, Killed_Holder_Does_Not_Block) {
    Batch_Process(1);
    Start_Child_Until_Ready(
        [] {
            zs::Run.I_thread = 2;
            zs::Take_Output_Lock();
        },
        Wait_For_Kill);
    EXPECT_EQ(Slurp("ctl/sync.ctl"), " 1\n");
    kill(children.front(), SIGKILL);
    EXPECT_EQ(Wait_Children(), std::vector<int>{-1});
    zs::Take_Output_Lock();
    EXPECT_TRUE(zs::Holds_Output_Lock());
    EXPECT_NE(Console().find("was left by a process that has ended"), std::string::npos);
    zs::Release_Output_Lock();
    EXPECT_EQ(Slurp("ctl/sync.ctl"), " 0\n");
}

}  // namespace
