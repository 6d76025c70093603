// Cooperating batch processes: process numbers, system claims and the output lock.
#include "shell/processes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "physics/range.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "shell/batch.h"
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

// States of a claim record of this version (its last item).
constexpr int64_t Claim_Running = 0;
constexpr int64_t Claim_Finished = 1;
constexpr int64_t Claim_Taken_Over = 2;

// Items of a record of this version: the six of the calculation, at least the four of the
// second system and the energy count, at least one energy, the claimer's two and the state.
constexpr size_t Min_Items_With_Claimer = 6 + 4 + 1 + 3;

// One record of ctl/done.ctl as read back.
struct Claim_Record {
    Claim_Key Key;
    bool Has_Option = false;   // older records have none: they match every option
    bool Has_Claimer = false;  // records of this version: the further items, claimer and state
    int64_t Thread = 0;
    std::string T_start;  // the claimer's series, as written
    int64_t State = Claim_Finished;
    int64_t State_Offset = -1;  // byte of the state digit in the file
};

// Z or A of a record, read back in single precision; -1 (which matches no nucleus) when it is
// no whole number.
int64_t Whole_Number_Item(const std::string& item) {
    const float v = As_Read_Back(item);
    int64_t n = -1;
    if (v != std::floor(v) || !support::Index_Of(v, n)) return -1;
    return n;
}

Claim_Record Parse_Record(const std::string& line, int64_t line_offset) {
    Claim_Record r;
    const std::vector<Item> items = Line_Items(line);
    if (items.size() < 5) {
        r.Key.Z = -1;  // matches nothing
        return r;
    }
    r.Key.Z = Whole_Number_Item(items[0].text);
    r.Key.A = Whole_Number_Item(items[1].text);
    r.Key.E = As_Read_Back(items[2].text);
    r.Key.F = As_Read_Back(items[3].text);
    r.Key.Mode = Int_Item(items[4].text);
    if (items.size() >= Min_Items_With_Claimer && items.back().end == line.size() &&
        items.back().text.size() == 1) {
        r.Has_Option = true;
        r.Has_Claimer = true;
        r.Key.Option = support::Upper(items[5].text);
        for (size_t k = 6; k + 3 < items.size(); ++k) r.Key.Further.push_back(items[k].text);
        r.Thread = Int_Item(items[items.size() - 3].text);
        r.T_start = items[items.size() - 2].text;
        r.State = Int_Item(items.back().text);
        r.State_Offset = line_offset + static_cast<int64_t>(line.size()) - 1;
    } else {
        // A record of an older run: the option is the rest of the line, when there is one.
        const std::string option = support::Trim(support::Tabs_to_blanks(line.substr(items[4].end)));
        const std::string option_clean =
            !option.empty() && option.front() == ',' ? support::Trim(option.substr(1)) : option;
        r.Has_Option = !option_clean.empty();
        r.Key.Option = support::Upper(option_clean);
    }
    return r;
}

bool Record_Matches(const Claim_Record& r, const Claim_Key& key) {
    if (r.Key.Z != key.Z || r.Key.A != key.A || r.Key.E != key.E || r.Key.F != key.F ||
        r.Key.Mode != key.Mode)
        return false;
    if (r.Has_Option && r.Key.Option != key.Option) return false;
    return !r.Has_Claimer || r.Key.Further == key.Further;
}

// All records of ctl/done.ctl with the byte offsets of their lines.
std::vector<Claim_Record> Read_Claims() {
    std::vector<Claim_Record> records;
    const int64_t fnum = platform::File_Free_Number();
    if (fnum <= 0 || !platform::File_Open(fnum, Done_Ctl, platform::File_Mode::Read)) return records;
    std::string line;
    for (;;) {
        const int64_t offset = platform::File_Position(fnum);
        if (!platform::File_Read_Line(fnum, line)) break;
        records.push_back(Parse_Record(line, offset));
    }
    platform::File_Close(fnum);
    return records;
}

void Set_Claim_State(const Claim_Record& r, int64_t state) {
    if (r.State_Offset < 0) return;
    if (!platform::File_Overwrite(Done_Ctl, r.State_Offset, support::Text_Of(state)))
        Stop_Program(1, std::string("<E> Cannot write file ") + Done_Ctl + ".");
}

std::string Own_T_start() {
    return support::Trim(support::Str_Double(support::Timing.T_start));
}

bool Own_Record(const Claim_Record& r) {
    return r.Has_Claimer && r.Thread == Run.I_thread && r.T_start == Own_T_start();
}

// A claim being calculated by a process that still runs: this process, or a process of the
// same series that holds its process lock.
bool Claimer_Alive(const Claim_Record& r) {
    if (Own_Record(r)) return true;
    if (r.T_start != Own_T_start()) return false;  // a process of an earlier series
    return platform::File_Lock_Is_Held(Process_Lock_File(r.Thread));
}

// How the records of ctl/done.ctl stand for a key: the number of records that make the
// calculation a skip (finished, older, or being calculated by a live process), how many of
// them are claims of live processes, and the running claims of ended processes.
struct Claim_Survey {
    int64_t Skips = 0;
    int64_t Live = 0;
    std::vector<Claim_Record> Abandoned;
};

Claim_Survey Survey(const std::vector<Claim_Record>& records, const Claim_Key& key) {
    Claim_Survey s;
    for (const Claim_Record& r : records) {
        if (!Record_Matches(r, key)) continue;
        if (!r.Has_Claimer || r.State == Claim_Finished) {
            ++s.Skips;
        } else if (r.State == Claim_Running) {
            if (Claimer_Alive(r)) {
                ++s.Skips;
                ++s.Live;
            } else {
                s.Abandoned.push_back(r);
            }
        }
        // (A claim taken over is represented by the record of the process that took it.)
    }
    return s;
}

float Element(const support::Bounded_array<float>& list, int64_t i) {
    return list.In_Bounds(i) ? list(i) : 0.0f;
}

// An energy of the list as a record item: "E", or "E/J" when the list gives spins.
std::string Energy_Item(int64_t i) {
    std::string item = support::Trim(support::Str_Single(Element(Batch.E_List, i)));
    if (Batch.Spins_Given) item += "/" + support::Trim(support::Str_Single(Element(Batch.J_List, i)));
    return item;
}

// ---- the files that claims extended (ctl/output<k>.ctl)

// One line of an output list: the claim (its claimer's series and the byte of its state in
// ctl/done.ctl), the length of the file before the claim first appended to it, and the file.
struct Output_Entry {
    std::string Line;
    std::string T_start;
    int64_t Claim = -1;
    int64_t Length = -1;
    std::string Path;
};

std::vector<Output_Entry> Read_Output_List(int64_t k) {
    std::vector<Output_Entry> list;
    for (const std::string& line : Read_Lines(Output_List_File(k))) {
        Output_Entry e;
        e.Line = line;
        const std::vector<Item> items = Line_Items(line);
        // (A line cut short when its writer was killed names no file, or no whole one: it
        // stands for nothing that was written.)
        if (items.size() >= 4 && items[2].end < line.size()) {
            e.T_start = items[0].text;
            e.Claim = Int_Item(items[1].text);
            e.Length = Int_Item(items[2].text);
            e.Path = line.substr(items[2].end + 1);
        }
        list.push_back(std::move(e));
    }
    return list;
}

// The watch of the file layer while this process has a claim open: the first time the claim
// appends to a file, the file and its length then go into this process's output list (before
// the first byte is written, so that a takeover finds everything the claim added).
void Note_Append(const std::string& path) {
    if (!Processes.Claim_Open || path.rfind("ctl/", 0) == 0) return;
    for (const std::string& f : Processes.Claim_Files)
        if (f == path) return;
    Processes.Claim_Files.push_back(path);
    platform::File_Lock lock(Done_Ctl);
    const int64_t length = std::max<int64_t>(platform::File_Size(path), 0);
    Write_File(Output_List_File(Run.I_thread), platform::File_Mode::Append,
               Own_T_start() + " " + support::Text_Of(Processes.Claim_Offset) + " " +
                   support::Text_Of(length) + " " + path);
}

// Under the lock of ctl/done.ctl, for the claim r of an ended process that is taken over:
// every file the claim appended to is cut back to its length before the claim, unless a later
// claim (of any process) has listed the same file from that length on: such a file is kept as
// it is and returned. The claim's lines leave its claimer's list.
std::vector<std::string> Cut_Off_Outputs(const Claim_Record& r) {
    std::vector<std::string> kept;
    if (r.State_Offset < 0 || r.Thread < 1) return kept;
    const int64_t last = std::max(Run.I_thread_max, r.Thread);
    std::vector<std::vector<Output_Entry>> lists;
    for (int64_t k = 1; k <= last; ++k) lists.push_back(Read_Output_List(k));
    auto of_claim = [&r](const Output_Entry& e) {
        return e.T_start == r.T_start && e.Claim == r.State_Offset;
    };
    const size_t own_k = static_cast<size_t>(r.Thread - 1);
    const std::vector<Output_Entry>& own = lists[own_k];
    for (const Output_Entry& e : own) {
        if (!of_claim(e) || e.Path.empty()) continue;
        bool later = false;
        for (size_t k = 0; k < lists.size(); ++k)
            for (const Output_Entry& o : lists[k])
                if (o.Path == e.Path && o.Length >= e.Length && !(k == own_k && of_claim(o))) later = true;
        if (later) {
            kept.push_back(e.Path);
        } else if (platform::File_Size(e.Path) > e.Length && !platform::File_Truncate(e.Path, e.Length)) {
            Stop_Program(1, "<E> Cannot write file " + e.Path + ".");
        }
    }
    std::string rest;
    for (const Output_Entry& e : own)
        if (!of_claim(e)) rest += e.Line + "\n";
    if (rest.size() != 0 || platform::File_Size(Output_List_File(r.Thread)) > 0) {
        const int64_t fnum = platform::File_Free_Number();
        if (fnum <= 0) Stop_Program(1, "<E> Cannot write file " + Output_List_File(r.Thread) + ".");
        platform::File_Open(fnum, Output_List_File(r.Thread), platform::File_Mode::Write);
        platform::File_Write(fnum, rest);
        platform::File_Close(fnum);
    }
    return kept;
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
                // A later process has a number from 2 on: a last number below that is a
                // corrupted file, not a free number.
                if (items.size() > 2 && Processes.Thread_Last < 2) outcome = Outcome::Bad_Sequence;
            } else {
                outcome = Outcome::Bad_Sequence;
            }
        }
        if (outcome != Outcome::Bad_Sequence) {
            if (number > Run.I_thread_max) {
                outcome = Outcome::Too_Many;
            } else if (number == 1) {
                outcome = Outcome::First;
                // The start time as the file holds it, the same in every process of the
                // series (the claims in ctl/done.ctl name their series by it).
                t_start = support::Val(support::Str_Double(platform::Clock_Seconds()));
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
    // Held while this process runs: the others tell by it that a claim of this process is
    // still being calculated. (A process of an earlier series that still holds the number's
    // lock keeps it; the claims of this process then count as those of a live process.)
    Processes.Process_Lock = std::make_unique<platform::File_Lock>(Process_Lock_File(number),
                                                                   platform::Lock_Mode::Exclusive_If_Free);
}

std::string Process_Lock_File(int64_t k) {
    return "ctl/process" + support::Text_Of(k) + ".ctl";
}

std::string Output_List_File(int64_t k) {
    return "ctl/output" + support::Text_Of(k) + ".ctl";
}

Claim_Key Current_Claim_Key() {
    Claim_Key key;
    key.Z = Run.Z_CN;
    key.A = Run.A_CN;
    key.E = As_Read_Back(support::Str_Single(Run.E_last));
    key.F = As_Read_Back(support::Str_Double(Run.Fenhance));
    key.Mode = Run.I_Mode_selected;
    key.Option = Run.E_Option_Text;
    auto& f = key.Further;
    f.push_back(support::Text_Of(Run.Two_Systems ? Run.Z_CN2 : 0));
    f.push_back(support::Text_Of(Run.Two_Systems ? Run.A_CN2 : 0));
    f.push_back(support::Trim(support::Str_Single(Run.Two_Systems ? Run.E_CN2 : 0.0f)));
    f.push_back(support::Text_Of(Batch.N_E_List));
    for (int64_t i = 1; i <= Batch.N_E_List; ++i) f.push_back(Energy_Item(i));
    const std::string espec2 = Run.Two_Systems ? Run.File_Espec2 : std::string();
    if (!Run.File_Espec1.empty() || !espec2.empty()) {
        // Names as the record's items read them back (split at blanks and commas).
        for (const std::string& name : {Run.File_Espec1, espec2})
            for (Item& it : Line_Items("\"" + name + "\"")) f.push_back(std::move(it.text));
    }
    return key;
}

void Claim_System() {
    Processes.Skip_System = 0;
    // A system whose option is not valid is stopped by the option decoding; it claims nothing,
    // so that it is calculated once the input is mended.
    if (!Energy_Option_Valid(Run.E_Option_Text)) return;
    const bool in_range = physics::Nucleus_In_Range(Run.Z_CN, Run.A_CN);
    const Claim_Key key = Current_Claim_Key();
    Claim_Survey survey;
    bool taken_over = false;
    std::vector<std::string> kept;  // files of a claim taken over that were extended since
    {
        Ensure_Ctl_Folder();
        platform::File_Lock lock(Done_Ctl);
        if (!Run.Fit_Mode) survey = Survey(Read_Claims(), key);
        if (survey.Skips == 0 && in_range) {
            for (const Claim_Record& r : survey.Abandoned) {
                Set_Claim_State(r, Claim_Taken_Over);
                for (std::string& f : Cut_Off_Outputs(r)) kept.push_back(std::move(f));
            }
            taken_over = !survey.Abandoned.empty();
            support::Line rec;
            rec << Run.Z_CN;
            rec.Zone() << Run.A_CN;
            rec.Zone() << Run.E_last;
            rec.Zone() << Run.Fenhance;
            rec.Zone() << Run.I_Mode_selected;
            rec.Zone() << Run.E_Option_Text;
            for (const std::string& item : key.Further) rec.Zone() << item;
            rec.Zone() << Run.I_thread;
            rec.Zone() << support::Timing.T_start;
            rec.Zone() << Claim_Running;
            const int64_t start = std::max<int64_t>(platform::File_Size(Done_Ctl), 0);
            Write_File(Done_Ctl, platform::File_Mode::Append, rec.str());
            Processes.Claim_Open = true;
            Processes.Claim_Offset = start + static_cast<int64_t>(rec.str().size()) - 1;
            Processes.Claim_Files.clear();
            platform::Files.before_append = Note_Append;
        }
    }  // the claim is recorded: other processes may read the file now

    for (int64_t k = 0; k < survey.Skips; ++k) {
        Processes.Skip_System = 1;
        Console_Line((support::Line("Z = ") << Run.Z_CN << " A = " << Run.A_CN << " E = " << Run.E_last
                                            << " Fenhance = " << Run.Fenhance << " I_Mode_selected = "
                                            << Run.I_Mode_selected << " skipped (already in done.ctl).")
                         .str());
        Console_Line("Press ENTER key");
        platform::Console_Wait_Key();
    }
    if (survey.Skips > 0 && survey.Skips == survey.Live)
        Processes.Waiting.push_back({Run.I_Input_File, Run.I_System, key});
    if (taken_over)
        Console_Line((support::Line("<W> Z = ")
                      << Run.Z_CN << " A = " << Run.A_CN << " E = " << Run.E_last
                      << " was claimed in ctl/done.ctl by a process that has ended without finishing it;"
                         " it is taken over.")
                         .str());
    for (const std::string& f : kept)
        Console_Line("<W> File " + f +
                     " holds lines of that calculation, but another calculation has written to it since;"
                     " it is kept as it is.");
    if (!in_range) {
        Processes.Skip_System = 1;
        Console_Line((support::Line("Nucleus Z =")
                      << Run.Z_CN << ", A =" << Run.A_CN << " out of supported range, will be skipped.")
                         .str());
    }
}

void Finish_Claim() {
    if (!Processes.Claim_Open) return;
    Processes.Claim_Open = false;
    Processes.Claim_Files.clear();
    platform::File_Lock lock(Done_Ctl);
    for (const Claim_Record& r : Read_Claims())
        if (Own_Record(r) && r.State == Claim_Running) Set_Claim_State(r, Claim_Finished);
}

Claim_Progress Progress_Of(const Claim_Key& key) {
    platform::File_Lock lock(Done_Ctl);
    const Claim_Survey survey = Survey(Read_Claims(), key);
    if (survey.Skips > survey.Live) return Claim_Progress::Finished;
    if (survey.Live > 0) return Claim_Progress::Running;
    return survey.Abandoned.empty() ? Claim_Progress::Finished : Claim_Progress::Abandoned;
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
