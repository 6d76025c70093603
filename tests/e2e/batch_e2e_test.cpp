// Cooperating batch processes end to end: copies of the real zov executable started side by
// side in one scratch working folder with one file.in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_text.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "shell/processes.h"
#include "shell/shell_state.h"

namespace fs = std::filesystem;

namespace {

using e2e::Count_Of;
using e2e::Lines_Of;
using e2e::Slurp;

// The pid of one of `which` that holds the file lock of the file with inode `ino`
// (from /proc/locks); 0 when none does.
pid_t Flock_Holder(ino_t ino, const std::vector<pid_t>& which) {
    std::ifstream in("/proc/locks");
    for (std::string line; std::getline(in, line);) {
        std::stringstream ls(line);
        std::string num, kind, adv, mode, dev_ino;
        long pid = 0;
        ls >> num >> kind >> adv >> mode >> pid >> dev_ino;
        if (kind != "FLOCK") continue;
        const size_t colon = dev_ino.rfind(':');
        if (colon == std::string::npos) continue;
        if (std::stoull(dev_ino.substr(colon + 1)) != ino) continue;
        if (std::find(which.begin(), which.end(), static_cast<pid_t>(pid)) != which.end())
            return static_cast<pid_t>(pid);
    }
    return 0;
}

struct Batch_E2E : ::testing::Test {
    fs::path dir;
    int gate[2] = {-1, -1};
    std::vector<pid_t> pids;

    void SetUp() override {
        char tmpl[] = "/tmp/zov_batch_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(pipe(gate), 0);
    }
    void TearDown() override {
        for (pid_t pid : pids) kill(pid, SIGKILL);
        for (pid_t pid : pids) waitpid(pid, nullptr, 0);
        if (gate[1] >= 0) close(gate[1]);
        fs::remove_all(dir);
    }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    // Starts zov number k in the scratch folder; it waits at the gate until Open_Gate(), so that
    // all copies start at the same instant. Standard input is empty, the console goes to out<k>.txt.
    void Start_Zov(int k) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(120);
            const int in = open("/dev/null", O_RDONLY);
            const std::string out_name = "out" + std::to_string(k) + ".txt";
            const int out = open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || out < 0) _exit(121);
            dup2(in, 0);
            dup2(out, 1);
            dup2(out, 2);
            close(gate[1]);
            char c;
            while (read(gate[0], &c, 1) > 0) {
            }
            execl(ZOV_EXE, ZOV_EXE, static_cast<char*>(nullptr));
            _exit(122);
        }
        pids.push_back(pid);
    }
    void Open_Gate() {
        close(gate[1]);
        gate[1] = -1;
    }

    // Waits for the given processes (at most `seconds`); their exit statuses, -1 when one was
    // killed by a signal, -2 when one did not end in time (it is then killed).
    std::vector<int> Wait_All(const std::vector<pid_t>& which, double seconds) {
        std::map<pid_t, int> status;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (status.size() < which.size() && std::chrono::steady_clock::now() < deadline) {
            for (pid_t pid : which) {
                if (status.count(pid)) continue;
                int s = 0;
                if (waitpid(pid, &s, WNOHANG) == pid) status[pid] = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::vector<int> result;
        for (pid_t pid : which) {
            if (!status.count(pid)) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                status[pid] = -2;
            }
            result.push_back(status[pid]);
            pids.erase(std::remove(pids.begin(), pids.end(), pid), pids.end());
        }
        return result;
    }

    // The mass number of the calculation that `pid`, zov number k of `all` (its console in
    // out<k>.txt), has claimed and not finished; 0 when there is none.
    int Running_Claim_Of(pid_t pid, const std::vector<pid_t>& all) {
        const auto it = std::find(all.begin(), all.end(), pid);
        if (it == all.end()) return 0;
        const std::string console = Slurp(dir / ("out" + std::to_string(it - all.begin() + 1) + ".txt"));
        std::string thread;
        if (console.find("(thread number = 1)") != std::string::npos) {
            thread = "1";
        } else {
            const size_t p = console.find("<I> The thread number ");
            if (p == std::string::npos) return 0;
            std::stringstream(console.substr(p + 22)) >> thread;
        }
        for (const std::string& line : Lines_Of(Slurp(dir / "ctl" / "done.ctl"))) {
            std::vector<std::string> items;
            std::stringstream in(line);
            for (std::string item; in >> item;) items.push_back(item);
            if (items.size() > 3 && items.back() == "0" && items[items.size() - 3] == thread)
                return std::stoi(items[1]);
        }
        return 0;
    }

    // True when out/ holds a results file of mass number a (92/a) that ends with its document.
    bool Document_Written(int a) {
        std::error_code ec;
        for (const fs::directory_entry& f : fs::directory_iterator(dir / "out", ec)) {
            if (f.path().filename().string().rfind("ZOV_92_" + std::to_string(a) + "_", 0) != 0) continue;
            const std::string text = Slurp(f.path());
            return text.size() > 7 && text.substr(text.size() - 7) == "</ZOV>\n";
        }
        return false;
    }

    // The mass numbers of the finished calculations in ctl/done.ctl (state " 1", the last item
    // of a record), with their number of records.
    std::map<int, int> Claimed_Masses() { return Masses_In_State("1"); }

    // The same for the records in another state (" 0" being calculated, " 2" taken over).
    std::map<int, int> Masses_In_State(const std::string& state) {
        std::map<int, int> claimed;
        for (const std::string& line : Lines_Of(Slurp(dir / "ctl" / "done.ctl"))) {
            std::stringstream in(line);
            int z = 0, a = 0;
            in >> z >> a;
            if (line.substr(line.find_last_not_of(' ')) == state) ++claimed[a];
        }
        return claimed;
    }
};

// Eight processes started at the same instant on a file.in with more systems than processes:
// numbers 1 to 8, every system claimed exactly once, every process ends normally.
TEST_F(Batch_E2E, Eight_Processes_Share_The_Systems) {
    Write("file.in", "' eight processes, twelve systems\nsystems.in\nEND\n");
    Write("systems.in", "0.001\n6.5\n92, 228-250+2, GS\nEND\n");
    for (int k = 1; k <= 8; ++k) Start_Zov(k);
    Open_Gate();
    const std::vector<pid_t> all = pids;
    const std::vector<int> status = Wait_All(all, 240);
    std::string consoles;
    for (int k = 1; k <= 8; ++k) consoles += Slurp(dir / ("out" + std::to_string(k) + ".txt"));
    EXPECT_EQ(status, std::vector<int>(8, 0)) << consoles;

    std::map<int, int> claimed = Claimed_Masses();
    ASSERT_EQ(claimed.size(), 12u) << Slurp(dir / "ctl" / "done.ctl");
    for (int a = 228; a <= 250; a += 2) EXPECT_EQ(claimed[a], 1) << "A = " << a;
    // Each system is reported as already claimed by the seven other processes.
    EXPECT_EQ(Count_Of(consoles, "skipped (already in done.ctl)."), 12u * 7u);

    std::multiset<std::string> numbers;
    for (const std::string& line : Lines_Of(Slurp(dir / "ctl" / "thread.ctl")))
        numbers.insert(line.substr(0, 2));
    EXPECT_EQ(numbers, (std::multiset<std::string>{" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8"}));
    EXPECT_EQ(Slurp(dir / "ctl" / "sync.ctl"), " 0\n");
    EXPECT_EQ(Count_Of(consoles, "ZOV is terminated."), 8u);
    // The working folders are created by one of the processes each, and only that one
    // announces them.
    for (const char* folder : {"ctl", "out", "tmp", "dmp", "GRAF", "BestFit"})
        EXPECT_EQ(Count_Of(consoles, std::string("Subfolder /") + folder + " created for output of ZOV."), 1u)
            << folder;
    EXPECT_EQ(Count_Of(consoles, "Subfolder /External created"), 1u);
}

// A process that is killed while it holds the output lock does not block the others. The
// holder is a process of the series that claims its number and takes the lock with the same
// routines as zov, then waits until it is killed.
TEST_F(Batch_E2E, Killed_Lock_Holder_Does_Not_Block_The_Others) {
    Write("file.in", "systems.in\n");
    Write("systems.in", "0.001\n6.5\n92, 232-236+2, GS\n");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(ready[0]);
        int rc = 0;
        try {
            if (chdir(dir.c_str()) != 0) _exit(120);
            fs::create_directory("ctl");
            zov::platform::Console_Use_Script({});
            zov::run::Run.Batch_Mode = true;
            zov::shell::Claim_Process_Number();
            zov::shell::Take_Output_Lock();
            if (write(ready[1], "x", 1) != 1) _exit(123);
            for (;;) pause();
        } catch (const zov::platform::Program_Stop& s) {
            rc = 100 + s.exit_status;
        }
        _exit(rc);
    }
    pids.push_back(holder);
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    ASSERT_EQ(Slurp(dir / "ctl" / "sync.ctl"), " 1\n");

    for (int k = 1; k <= 3; ++k) Start_Zov(k);
    Open_Gate();
    std::vector<pid_t> zovs(pids.begin() + 1, pids.end());
    // The three claim their systems and then wait for the lock; none can finish.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    for (pid_t pid : zovs)
        EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "a process ended under a held lock";
    kill(holder, SIGKILL);
    EXPECT_EQ(Wait_All({holder}, 10), std::vector<int>{-1});

    const std::vector<int> status = Wait_All(zovs, 120);
    std::string consoles;
    for (int k = 1; k <= 3; ++k) consoles += Slurp(dir / ("out" + std::to_string(k) + ".txt"));
    EXPECT_EQ(status, std::vector<int>(3, 0)) << consoles;
    std::map<int, int> claimed = Claimed_Masses();
    EXPECT_EQ(claimed, (std::map<int, int>{{232, 1}, {234, 1}, {236, 1}}));
    EXPECT_EQ(Count_Of(consoles, "<W> The output lock in ctl/sync.ctl was left by a process that has ended"),
              1u)
        << consoles;
    EXPECT_EQ(Slurp(dir / "ctl" / "sync.ctl"), " 0\n");
}

// The same with real zov processes: one of eight is killed at a moment when it holds the
// output lock (its file lock of ctl/sync.ctl, seen in /proc/locks, with " 1" in the file), so
// after it has claimed a calculation and before it has finished it. The others finish, and
// the calculation of the killed process is taken over by one of them: every system is
// finished exactly once, and its results file holds its document once. The lock of an empty calculation is
// held for some 10 ms; when the kill comes just after the lock was given back, the series is run again.
TEST_F(Batch_E2E, Killed_Zov_Holding_The_Lock_Blocks_Nobody_And_Its_Calculation_Is_Taken_Over) {
    bool held_at_kill = false;
    for (int attempt = 1; attempt <= 3 && !held_at_kill; ++attempt) {
        SCOPED_TRACE(attempt);
        for (pid_t pid : pids) kill(pid, SIGKILL);
        Wait_All(pids, 10);
        fs::remove_all(dir);
        fs::create_directories(dir / "ctl");
        Write("file.in", "systems.in\n");
        Write("systems.in", "0.001\n6.5\n92, 220-250, GS\n");
        Write("ctl/sync.ctl", " 0\n");
        struct stat st {};
        ASSERT_EQ(stat((dir / "ctl" / "sync.ctl").c_str(), &st), 0);
        if (gate[1] < 0) {
            ASSERT_EQ(pipe(gate), 0);
        }
        for (int k = 1; k <= 8; ++k) Start_Zov(k);
        Open_Gate();
        const std::vector<pid_t> all = pids;
        pid_t victim = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (victim == 0 && std::chrono::steady_clock::now() < deadline) {
            // Killed once the holder has written its " 1" (not while it rewrites the file) and
            // has closed the results file of its calculation, while it writes the dump files:
            // the document is on disk, the calculation is not finished.
            victim = Flock_Holder(st.st_ino, all);
            if (victim != 0 && Slurp(dir / "ctl" / "sync.ctl") == " 1\n" &&
                Document_Written(Running_Claim_Of(victim, all)))
                kill(victim, SIGKILL);
            else
                victim = 0;
        }
        ASSERT_NE(victim, 0) << "no process was seen holding the output lock";
        EXPECT_EQ(Wait_All({victim}, 10), std::vector<int>{-1});
        held_at_kill = Slurp(dir / "ctl" / "sync.ctl") == " 1\n" && !Masses_In_State("0").empty();
        std::vector<pid_t> others;
        for (pid_t pid : all)
            if (pid != victim) others.push_back(pid);
        const std::vector<int> status = Wait_All(others, 240);
        std::string consoles;
        for (int k = 1; k <= 8; ++k) consoles += Slurp(dir / ("out" + std::to_string(k) + ".txt"));
        EXPECT_EQ(status, std::vector<int>(7, 0)) << consoles;
        // Whenever the kill came: each system finished once, no claim left running, and every
        // claim of the killed process taken over with one warning.
        const std::map<int, int> finished = Claimed_Masses();
        EXPECT_EQ(finished.size(), 31u) << Slurp(dir / "ctl" / "done.ctl");
        for (const auto& [a, n] : finished) EXPECT_EQ(n, 1) << "A = " << a;
        EXPECT_TRUE(Masses_In_State("0").empty()) << Slurp(dir / "ctl" / "done.ctl");
        // Every system's results once: one results file per system holding one whole document
        // (not a second one after what the killed process had written).
        std::map<int, int> documents;
        for (const fs::directory_entry& f : fs::directory_iterator(dir / "out")) {
            const std::string text = Slurp(f.path());
            const std::string name = f.path().filename().string();
            SCOPED_TRACE(name);
            EXPECT_EQ(Count_Of(text, "<?xml"), 1u);
            EXPECT_EQ(Count_Of(text, "\n<ZOV>\n"), 1u);
            EXPECT_EQ(Count_Of(text, "\n</ZOV>\n"), 1u);
            EXPECT_EQ(text.substr(text.size() - std::min<size_t>(text.size(), 7)), "</ZOV>\n");
            ++documents[std::stoi(name.substr(7, 3))];  // ZOV_92_<A>_...
        }
        EXPECT_EQ(documents.size(), 31u);
        for (const auto& [a, n] : documents) EXPECT_EQ(n, 1) << "A = " << a;
        size_t taken_over = 0;
        for (const auto& [a, n] : Masses_In_State("2")) taken_over += static_cast<size_t>(n);
        EXPECT_EQ(Count_Of(consoles, "by a process that has ended without finishing it; it is taken over."),
                  taken_over);
        if (held_at_kill) {
            EXPECT_EQ(Count_Of(consoles,
                               "<W> The output lock in ctl/sync.ctl was left by a process that has ended"),
                      1u);
            EXPECT_EQ(Slurp(dir / "ctl" / "sync.ctl"), " 0\n");
            EXPECT_EQ(taken_over, 1u) << Slurp(dir / "ctl" / "done.ctl");
        }
    }
    EXPECT_TRUE(held_at_kill);
}

// The console log in a file is written line by line: a process killed while it waits (here
// for the output lock, which the test holds) leaves every line it wrote before.
TEST_F(Batch_E2E, Console_Log_Of_A_Killed_Process_Holds_Its_Lines) {
    fs::create_directories(dir / "ctl");
    Write("file.in", "systems.in\n");
    Write("systems.in", "0.001\n6.5\n92, 236, GS\n");
    zov::platform::File_Lock held((dir / "ctl" / "sync.ctl").string());
    Start_Zov(1);
    Open_Gate();
    const std::string waiting = "Sequence of nuclei given in systems.in will be calculated!";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Slurp(dir / "out1.txt").find(waiting) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // It waits for the lock (it has claimed its system): no further line can come.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(waitpid(pids.front(), nullptr, WNOHANG), 0);
    kill(pids.front(), SIGKILL);
    EXPECT_EQ(Wait_All({pids.front()}, 10), std::vector<int>{-1});
    const std::string log = Slurp(dir / "out1.txt");
    EXPECT_NE(log.find("<I> This is the basic process (thread number = 1).\n"), std::string::npos) << log;
    EXPECT_NE(log.find(waiting + "\n"), std::string::npos) << log;
}

// Bad batch input ends the program with a clear message and exit status 1, without hanging.
TEST_F(Batch_E2E, Bad_Batch_Input_Stops_With_Status_1) {
    struct Case {
        std::string file_in, input, message;
    };
    const Case cases[] = {
        {"\nsystems.in\n", "1\n1\n92, 236, GS\n", "<S> File  not found.\nPress ENTER key to leave ZOV!\n"},
        {"missing.in\n", "", "<S> File missing.in not found.\n"},
        {"systems.in\n", "1\n1\n92, 230-240+0, GS\n", "The step of a mass range must not be 0.\n"},
        {"systems.in\n", "1\n1\n92, 1-5001, GS\n",
         "More than 5000 systems in one input file are not supported.\n"},
        {"systems.in\n", "one\n1\n92, 236, GS\n", "The statistics factor must be a number.\n"},
        {"systems.in\n", "1\n1\n92, 236, XY\n",
         "<E> Option XY is not valid.\nPress Enter key to leave ZOV!\n"},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        fs::remove_all(dir);
        fs::create_directory(dir);
        Write("file.in", c.file_in);
        if (!c.input.empty()) Write("systems.in", c.input);
        if (gate[1] < 0) {
            ASSERT_EQ(pipe(gate), 0);
        }
        Start_Zov(++k);
        Open_Gate();
        EXPECT_EQ(Wait_All({pids.back()}, 60), std::vector<int>{1});
        const std::string out = Slurp(dir / ("out" + std::to_string(k) + ".txt"));
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(out.find("ZOV is terminated."), std::string::npos) << out;
    }
}

// A non-numeric system line is reported and passed over; the other systems are calculated.
TEST_F(Batch_E2E, Non_Numeric_System_Line_Is_Reported_And_Passed_Over) {
    Write("file.in", "systems.in\n");
    Write("systems.in", "1\n1\n92, 2x6, GS\n92, 234, GS\n");
    Start_Zov(1);
    Open_Gate();
    EXPECT_EQ(Wait_All({pids.back()}, 60), std::vector<int>{0});
    const std::string out = Slurp(dir / "out1.txt");
    EXPECT_NE(out.find("<E> Non-numeric data in 92, 2x6, GS.\n    Input line ignored.\n"), std::string::npos)
        << out;
    EXPECT_EQ(Claimed_Masses(), (std::map<int, int>{{234, 1}}));
}

// A batch run with the display on and no standard input: every system shows its plots and
// writes its graph file, the plot loop ends at the end of the input, and the run goes on to
// the next system and ends normally.
TEST_F(Batch_E2E, Display_Without_Input_Goes_On_To_The_Next_System) {
    Write("file.in", "systems.in\n");
    Write("systems.in", "1\n0\nOPTIONS(PLOT)\n92, 236, GS\n92, 234, GS\n");
    Start_Zov(1);
    Open_Gate();
    EXPECT_EQ(Wait_All({pids.back()}, 120), std::vector<int>{0});
    const std::string out = Slurp(dir / "out1.txt");
    EXPECT_EQ(Count_Of(out, "    nu-bar = "), 4u) << out;
    EXPECT_EQ(Count_Of(out, "ZOV is in the loop for graphic output"), 0u) << out;
    EXPECT_NE(out.find("ZOV is terminated.\nPress ENTER to close this window!\n"), std::string::npos) << out;
    EXPECT_EQ(Claimed_Masses(), (std::map<int, int>{{234, 1}, {236, 1}}));
    for (const char* point : {"Z92_A236_sf_E0MeV", "Z92_A234_sf_E0MeV"}) {
        const std::vector<std::string> graph =
            Lines_Of(Slurp(dir / "GRAF" / (std::string(point) + "_Apost.grf")));
        ASSERT_GE(graph.size(), 14u) << point;
        EXPECT_EQ(graph[0].substr(0, 36), "ZOV 2024/1.1: Mass yields for Z=92, ") << point;
        EXPECT_EQ(graph[5], "H: X Y(ZOV),NTR11 DY+-") << point;
        EXPECT_EQ(Count_Of(Slurp(dir / "GRAF" / (std::string(point) + "_Apost.grf")), "H: X Y(ZOV),LTG0\n"),
                  8u);
    }
}

// Four processes on eight thermal-neutron systems with list-mode output: all end normally.
// Each process appends the calculations of its input file to the list-mode file named after
// its first energy point, each calculation with its header: together the files hold eight
// headers and every record of every system once, each record line whole.
TEST_F(Batch_E2E, Four_Processes_Write_Every_List_Mode_Record_Once) {
    Write("file.in", "systems.in\nEND\n");
    Write("systems.in", "0.01\n2.53e-08\nOPTIONS(LMD)\n92, 232-239+1, EN\nEND\n");
    for (int k = 1; k <= 4; ++k) Start_Zov(k);
    Open_Gate();
    const std::vector<pid_t> all = pids;
    const std::vector<int> status = Wait_All(all, 240);
    std::string consoles;
    for (int k = 1; k <= 4; ++k) consoles += Slurp(dir / ("out" + std::to_string(k) + ".txt"));
    EXPECT_EQ(status, std::vector<int>(4, 0)) << consoles;
    size_t headers = 0, files = 0;
    std::map<int, int> records;  // by the mass number of the fissioning nucleus
    for (const auto& entry : fs::directory_iterator(dir / "out")) {
        if (entry.path().extension() != ".lmd") continue;
        ++files;
        const std::string text = Slurp(entry.path());
        SCOPED_TRACE(entry.path().filename().string());
        headers += Count_Of(text, std::string(50, '*') + "\n");
        EXPECT_EQ(text.back(), '\n');
        for (const std::string& line : Lines_Of(text)) {
            if (line.empty() || line[0] == '*' || line == " ") continue;
            std::stringstream in(line);
            std::vector<std::string> fields;
            for (std::string f; in >> f;) fields.push_back(f);
            ASSERT_EQ(fields.size(), 27u) << line;
            EXPECT_EQ(fields[1], "92") << line;
            // A whole record ends with E@fission (three decimals) and three blanks.
            EXPECT_EQ(line.substr(line.size() - 7, 1) + line.substr(line.size() - 3), ".   ") << line;
            ++records[std::stoi(fields[2])];
        }
    }
    EXPECT_GE(files, 1u);
    EXPECT_LE(files, 4u);
    EXPECT_EQ(headers, 8u);
    std::map<int, int> want;
    for (int A = 232; A <= 239; ++A) want[A] = 1000;
    EXPECT_EQ(records, want);
}

}  // namespace
