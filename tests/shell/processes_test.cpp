// Cooperating batch processes: process numbers, system claims and the output lock, alone
// and with real concurrent processes (fork).
#include "shell/processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "batch_scratch.h"
#include "platform/clock.h"
#include "support/line_writer.h"

namespace zs = zov::shell;
using zov_test::Put;
using zov_test::Slurp;

namespace {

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

// A start time of the basic process from which the time slots of the later processes would
// never come (far ahead of the clock, before its start) is a broken sequence too.
TEST_F(Processes, Start_Time_Outside_The_Clock_Is_A_Broken_Sequence) {
    for (const char* t_start : {"1e300", "-1e300", "4e9"}) {
        zov::platform::Console_Use_Script({});
        Put("ctl/thread.ctl", std::string(" 1            ") + t_start + "\n");
        EXPECT_EQ(Stop_Output([] { zs::Claim_Process_Number(); }),
                  "<E> Error in sequence of threads. No valid basic process.\n"
                  "<H> Please delecte file /ctl/thread.clt and start ZOV again!\n")
            << t_start;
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

TEST_F(Processes, Claim_Records_And_Skips) {
    Set_System(92, 236, 2.53e-08f, 1.0, "EN");
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 0);
    const std::string rec_en = Zoned({" 92", " 236", " 2.53e-08", " 1", "-1", "EN"}) + "\n";
    EXPECT_EQ(Slurp("ctl/done.ctl"), rec_en);
    EXPECT_EQ(Console(), "");

    // The same system again is skipped after a key.
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 1);
    EXPECT_EQ(Console(),
              "Z =  92 A =  236 E =  2.53e-08 Fenhance =  1 I_Mode_selected = -1 skipped (already in "
              "done.ctl).\nPress ENTER key\n");
    EXPECT_EQ(Slurp("ctl/done.ctl"), rec_en);

    // A system that differs only in its option, energy, factor or channel is calculated.
    struct Variant {
        float e;
        double f;
        int64_t mode;
        std::string option;
    };
    const Variant variants[] = {{2.53e-08f, 1.0, -1, "GS"},
                                {2.5e-08f, 1.0, -1, "EN"},
                                {2.53e-08f, 2.0, -1, "EN"},
                                {2.53e-08f, 1.0, 1, "EN"}};
    for (const Variant& v : variants) {
        Set_System(92, 236, v.e, v.f, v.option);
        zs::Run.I_Mode_selected = v.mode;
        zs::Claim_System();
        EXPECT_EQ(zs::Processes.Skip_System, 0) << v.option << v.e << v.f << v.mode;
    }
    EXPECT_NE(Slurp("ctl/done.ctl").find(Zoned({" 92", " 236", " 2.53e-08", " 1", "-1", "GS"}) + "\n"),
              std::string::npos);
}

// An energy that needs more digits than its record holds (8 significant digits here) still
// finds its own record: the claim is not made a second time.
TEST_F(Processes, Record_Matches_The_Energy_As_Written) {
    Set_System(92, 236, 0.33333334f, 1.0, "GS");
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 0);
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 1) << Slurp("ctl/done.ctl");
}

// A record of an older run has no option and matches every option; the factor is compared in
// single precision; a system listed twice is reported twice.
TEST_F(Processes, Records_Of_An_Older_Run) {
    Put("ctl/done.ctl", Zoned({" 92", " 236", " 6.5", " 0.1", "-1"}) + "\n" +
                            Zoned({" 92", " 236", " 6.5", " 0.1", "-1"}) + "\n");
    Set_System(92, 236, 6.5f, 0.1, "GS");
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 1);
    const std::string msg =
        "Z =  92 A =  236 E =  6.5 Fenhance =  0.1 I_Mode_selected = -1 skipped (already in done.ctl).\n"
        "Press ENTER key\n";
    EXPECT_EQ(Console(), msg + msg);
}

TEST_F(Processes, Fit_Mode_Calculates_Listed_Systems_And_Range_Check_Skips) {
    Set_System(92, 236, 6.5f, 1.0, "GS");
    zs::Claim_System();
    zs::Run.Fit_Mode = true;
    zs::Claim_System();
    EXPECT_EQ(zs::Processes.Skip_System, 0);
    const std::string rec = Zoned({" 92", " 236", " 6.5", " 1", "-1", "GS"}) + "\n";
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
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    Batch_Process(1);
    const double t_start = zov::support::Timing.T_start;
    Start_Children(1, [&](int) {
        close(ready[0]);
        zs::Run.I_thread = 2;
        zs::Take_Output_Lock();
        if (write(ready[1], "x", 1) != 1) return 3;
        zov::platform::Sleep_Seconds(1.5);
        zs::Release_Output_Lock();
        return 0;
    });
    close(ready[1]);
    Release_Children();
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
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
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    Batch_Process(1);
    Start_Children(1, [&](int) {
        close(ready[0]);
        zs::Run.I_thread = 2;
        zs::Take_Output_Lock();
        if (write(ready[1], "x", 1) != 1) return 3;
        for (;;) pause();
        return 0;
    });
    close(ready[1]);
    Release_Children();
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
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
