// Cooperating batch processes: process numbers, system claims and the output lock.
#include "shell/processes.h"

#include <cmath>
#include <vector>

#include "physics/range.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "shell/shell_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/text.h"

namespace zov::shell {

namespace {

using platform::Console_Line;

// One item of a control-file line and where it ends in the line.
struct Item {
    std::string text;
    size_t end;
};

// The items of a line as the number reader sees them: separated by commas, blanks and
// tabulators.
std::vector<Item> Line_Items(const std::string& line) {
    std::vector<Item> items;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ',' || line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ',' && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) items.push_back({line.substr(start, i - start), i});
    }
    return items;
}

// All lines of a control file (none when it cannot be read).
std::vector<std::string> Read_Lines(const std::string& path) {
    std::vector<std::string> lines;
    const int64_t fnum = platform::File_Free_Number();
    if (fnum <= 0 || !platform::File_Open(fnum, path, platform::File_Mode::Read)) return lines;
    std::string line;
    while (platform::File_Read_Line(fnum, line)) lines.push_back(line);
    platform::File_Close(fnum);
    return lines;
}

// All items of a control file, line after line.
std::vector<std::string> Read_Items(const std::string& path) {
    std::vector<std::string> all;
    for (const std::string& line : Read_Lines(path))
        for (Item& it : Line_Items(line)) all.push_back(std::move(it.text));
    return all;
}

void Write_File(const std::string& path, platform::File_Mode mode, const std::string& line) {
    const int64_t fnum = platform::File_Free_Number();
    if (fnum <= 0) Stop_Program(1, "<E> Cannot write file " + path + ".");
    platform::File_Open(fnum, path, mode);
    platform::File_Line(fnum, line);
    platform::File_Close(fnum);
}

// The folder of the control files; created at start-up, made here too when it went missing.
void Ensure_Ctl_Folder() {
    if (!platform::Folder_Exists("ctl")) platform::Make_Folder("ctl");
}

int64_t Int_Item(const std::string& item) {
    int64_t v = 0;
    if (!support::Index_Of(support::Val(item), v)) v = 0;
    return v;
}

[[noreturn]] void Stop_After_Key(std::initializer_list<std::string_view> lines) {
    for (std::string_view l : lines) Console_Line(l);
    platform::Console_Wait_Key();
    Stop_Program(1, "");
}

// A number as a claim record holds it, read back in single precision.
float As_Read_Back(const std::string& written) {
    return static_cast<float>(support::Val(written));
}

// A record of ctl/done.ctl: Z, A, E, factor (compared in single precision, as they are read
// back), the channel and, from this version on, the energy option. A record without the
// option (written by an older run) matches every option. The energy and the factor of the
// system are compared as its own record would hold them (7 and 16 significant digits), so
// that a value with more digits than that still finds its record.
bool Record_Matches(const std::string& line) {
    const std::vector<Item> items = Line_Items(line);
    if (items.size() < 5) return false;
    auto single = [&](int k) { return As_Read_Back(items[k].text); };
    if (single(0) != static_cast<float>(Run.Z_CN)) return false;
    if (single(1) != static_cast<float>(Run.A_CN)) return false;
    if (single(2) != As_Read_Back(support::Str_Single(Run.E_last))) return false;
    if (single(3) != As_Read_Back(support::Str_Double(Run.Fenhance))) return false;
    if (Int_Item(items[4].text) != Run.I_Mode_selected) return false;
    const std::string option = support::Trim(support::Tabs_to_blanks(line.substr(items[4].end)));
    const std::string option_clean =
        !option.empty() && option.front() == ',' ? support::Trim(option.substr(1)) : option;
    return option_clean.empty() || support::Upper(option_clean) == Run.E_Option_Text;
}

// The start time of the basic process must be a time on the clock up to now (a minute of
// clock adjustment allowed): the time slots are counted from it, and from a time far ahead
// or before the clock's start the slot of most processes would never come.
bool Plausible_Start_Time(double t_start) {
    return std::isfinite(t_start) && t_start >= 0.0 && t_start <= platform::Clock_Seconds() + 60.0;
}

}  // namespace

void Claim_Process_Number() {
    Ensure_Ctl_Folder();
    enum class Outcome { First, Later, Bad_Sequence, Too_Many } outcome = Outcome::First;
    int64_t number = 1;
    double t_start = 0.0;
    {
        platform::File_Lock lock(Thread_Ctl);
        const std::vector<std::string> items = Read_Items(Thread_Ctl);
        if (!items.empty()) {
            Processes.Thread_First = Int_Item(items[0]);
            if (Processes.Thread_First == 0) {
                number = 1;
            } else if (Processes.Thread_First == 1 &&
                       Plausible_Start_Time(items.size() > 1 ? support::Val(items[1]) : 0.0)) {
                t_start = items.size() > 1 ? support::Val(items[1]) : 0.0;
                Processes.Thread_Last = 1;
                for (size_t k = 2; k < items.size(); ++k) Processes.Thread_Last = Int_Item(items[k]);
                number = Processes.Thread_Last + 1;
            } else {
                outcome = Outcome::Bad_Sequence;
            }
        }
        if (outcome != Outcome::Bad_Sequence) {
            if (number > Run.I_thread_max) {
                outcome = Outcome::Too_Many;
            } else if (number == 1) {
                outcome = Outcome::First;
                t_start = platform::Clock_Seconds();
                support::Line first;
                first << int64_t{1};
                first.Zone() << t_start;
                Write_File(Thread_Ctl, platform::File_Mode::Write, first.str());
            } else {
                outcome = Outcome::Later;
                Write_File(Thread_Ctl, platform::File_Mode::Append, support::Str_Int(number));
            }
        }
    }  // the number is claimed: other processes may read the file now

    switch (outcome) {
        case Outcome::Bad_Sequence:
            Stop_After_Key({"<E> Error in sequence of threads. No valid basic process.",
                            "<H> Please delecte file /ctl/thread.clt and start ZOV again!"});
        case Outcome::Too_Many:
            Stop_After_Key(
                {"The maximum number of " + support::Text_Of(Run.I_thread_max) + " processes was reached.",
                 "Please consider the following hints:",
                 "ZOV supports parallel computing for a series of systems given in the",
                 "file 'file.in'.",
                 "ZOV keeps track of the number of ZOV calculations that run in parallel and",
                 "compares it with the maximum number of processes than can run in parallel",
                 "on your copmuter.",
                 "For a proper functioning of this feature, two conditinos must be met.",
                 "1. The tracking information of active processes in ZOV must be correct.",
                 "   For this purpose, please delete /ctl/thread.ctl (and also /ctl/done.ctl,",
                 "   where the systems are listed that have already been calculated, and",
                 "   /ctl/sync.ctl that synchronizes the output of ZOV)",
                 "   before starting a new series of calculations.",
                 "2. The maximum number of processes that can run on your computer must be",
                 "   correct. This number is stored in the variable I_thread_max in ZOV.",
                 "   Please check and eventually correct the value of I_thread_max.",
                 "   For example, 8 processes can run in parallel on an Intel i7 processor.",
                 "   After changing the value of I_thread_max in ZOV,",
                 "   recompilation of ZOV is necessary.",
                 "",
                 "   Press ENTER to leave ZOV!"});
        case Outcome::First:
            Console_Line("<I> This is the basic process (thread number = 1).");
            Console_Line("    It is necessary for the time management and the");
            Console_Line("    proper organization of the parallel computing of");
            Console_Line("    a series of ZOV calculations in batch mode.");
            break;
        case Outcome::Later:
            Console_Line(
                (support::Line("<I> The thread number ") << number << " is assigned to this process.").str());
            Console_Line("<H> Please note that a series of ZOV calculations must start");
            Console_Line("    with thread number 1!");
            Console_Line("    This is assured if the folder /ctl is deleted, before");
            Console_Line("    starting a series of ZOV calculations in batch mode.");
            break;
    }
    Run.I_thread = number;
    support::Timing.T_start = t_start;
}

void Claim_System() {
    Processes.Skip_System = 0;
    int64_t matches = 0;
    const bool in_range = physics::Nucleus_In_Range(Run.Z_CN, Run.A_CN);
    {
        Ensure_Ctl_Folder();
        platform::File_Lock lock(Done_Ctl);
        if (!Run.Fit_Mode)
            for (const std::string& line : Read_Lines(Done_Ctl))
                if (Record_Matches(line)) ++matches;
        if (matches == 0 && in_range) {
            support::Line rec;
            rec << Run.Z_CN;
            rec.Zone() << Run.A_CN;
            rec.Zone() << Run.E_last;
            rec.Zone() << Run.Fenhance;
            rec.Zone() << Run.I_Mode_selected;
            rec.Zone() << Run.E_Option_Text;
            Write_File(Done_Ctl, platform::File_Mode::Append, rec.str());
        }
    }  // the claim is recorded: other processes may read the file now

    for (int64_t k = 0; k < matches; ++k) {
        Processes.Skip_System = 1;
        Console_Line((support::Line("Z = ") << Run.Z_CN << " A = " << Run.A_CN << " E = " << Run.E_last
                                            << " Fenhance = " << Run.Fenhance << " I_Mode_selected = "
                                            << Run.I_Mode_selected << " skipped (already in done.ctl).")
                         .str());
        Console_Line("Press ENTER key");
        platform::Console_Wait_Key();
    }
    if (!in_range) {
        Processes.Skip_System = 1;
        Console_Line((support::Line("Nucleus Z =")
                      << Run.Z_CN << ", A =" << Run.A_CN << " out of supported range, will be skipped.")
                         .str());
    }
}

void Take_Output_Lock() {
    if (!Run.Batch_Mode || Processes.Output_Lock) return;
    support::Wait_for_time_slot(Run.I_thread, Run.I_thread_max);
    platform::Sleep_Seconds(0.01);
    Ensure_Ctl_Folder();
    // Waits here while a live process holds the output lock (it keeps this file lock).
    auto lock = std::make_unique<platform::File_Lock>(Sync_Ctl);
    const std::vector<std::string> items = Read_Items(Sync_Ctl);
    if (items.empty()) {
        Write_File(Sync_Ctl, platform::File_Mode::Write, support::Str_Int(0));
        Processes.Sync_Value = 0;
    } else {
        Processes.Sync_Value = Int_Item(items[0]);
    }
    if (Processes.Sync_Value != 0)
        Console_Line(
            "<W> The output lock in ctl/sync.ctl was left by a process that has ended; it is taken over.");
    Write_File(Sync_Ctl, platform::File_Mode::Write, support::Str_Int(1));
    Processes.Output_Lock = std::move(lock);
}

void Release_Output_Lock() {
    if (!Processes.Output_Lock) return;
    support::Wait_for_time_slot(Run.I_thread, Run.I_thread_max);
    Write_File(Sync_Ctl, platform::File_Mode::Write, support::Str_Int(0));
    Processes.Output_Lock.reset();
}

bool Holds_Output_Lock() {
    return static_cast<bool>(Processes.Output_Lock);
}

}  // namespace zov::shell
