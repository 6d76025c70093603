// Cooperating batch processes: several copies of ZOV started in one working folder with the
// same "file.in" divide its systems among themselves through control files in "ctl":
//
//   ctl/thread.ctl     line 1: " 1" and the start time T_start of process 1; then one line per
//                      later process with its number (" 2", " 3", ...)
//   ctl/done.ctl       one line per claimed calculation: Z, A, E_last, Fenhance,
//                      I_Mode_selected and the energy option, then what else identifies the
//                      calculation (the pair's second system Z, A, E, the number of energies
//                      and the energy list as "E" or "E/J", the quoted excitation-energy files
//                      when a file gives them), then the claimer (its number and T_start) and
//                      the state of the claim: " 0" being calculated, " 1" finished, " 2" taken
//                      over; each item in its own 14-column zone
//   ctl/sync.ctl       the output lock: " 0" free, " 1" taken
//   ctl/process<k>.ctl held (file lock) by the live process number k for as long as it runs
//   ctl/output<k>.ctl  the files that the claims of process number k extended: one line per
//                      claim and file, written before the claim first appends to the file:
//                      the claimer's T_start, the byte of its record's state in done.ctl
//                      (which names the claim), the file's length then, and the file's path
//
// Every read-modify-write of these files happens under an exclusive lock on the file
// (platform::File_Lock), so no two processes obtain the same number or the same system. The
// output lock is tied to a live holder: the holder keeps the file lock of ctl/sync.ctl for as
// long as it holds the output lock, so a waiting process gets the file lock only once the
// holder has given the output lock back or has ended; a " 1" found then was left by a process
// that ended, and the lock is taken over. The time slots of the processes pace the accesses.
//
// Every calculation is made exactly once: a claim whose process has ended before finishing it
// (its process lock is free, or it belongs to an earlier series) is taken over by the next
// process that reaches it, with one "<W>" line; a process that skipped a calculation because a
// live process was working on it looks at that claim again at its end (Revisit_Claims of the
// run loops) and takes it over when the other process has ended without finishing it. Before
// it calculates again, what the ended claim appended to the files of ctl/output<k>.ctl is cut
// off (the results file holds the calculation's documents once), unless another calculation
// has extended such a file since: that file is kept as it is, with a "<W>" line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"

namespace zov::shell {

inline constexpr const char* Thread_Ctl = "ctl/thread.ctl";
inline constexpr const char* Done_Ctl = "ctl/done.ctl";
inline constexpr const char* Sync_Ctl = "ctl/sync.ctl";

// The lock file that the live process number k holds.
std::string Process_Lock_File(int64_t k);

// The list of the files that the claims of process number k extended.
std::string Output_List_File(int64_t k);

// What identifies one calculation in ctl/done.ctl: the five items of the record, the energy
// option and the further items (the second system, the energy list, the excitation-energy
// files) as their texts.
struct Claim_Key {
    int64_t Z = 0;
    int64_t A = 0;
    float E = 0.0f;  // E_last as the record holds it, read back in single precision
    float F = 0.0f;  // Fenhance likewise
    int64_t Mode = -1;
    std::string Option;
    std::vector<std::string> Further;
    bool operator==(const Claim_Key&) const = default;
};

// A calculation this process skipped because another live process was working on it: the
// input file (number in file.in), the system (record number) and its key.
struct Waiting_Claim {
    int64_t Input_File = 0;
    int64_t System = 0;
    Claim_Key Key;
};

// ---- state of the process coordination (program run: the process lock and the waiting
// claims; the output lock: one calculation)
struct Process_State {
    int64_t Thread_First = 0;  // first number read from ctl/thread.ctl
    int64_t Thread_Last = 0;   // last number read from ctl/thread.ctl
    int64_t Skip_System = 0;   // 1: the current system is not calculated by this process
    int64_t Sync_Value = 0;    // number read from ctl/sync.ctl
    // File lock of ctl/sync.ctl, held from Take_Output_Lock to Release_Output_Lock.
    std::unique_ptr<platform::File_Lock> Output_Lock;
    // File lock of this process's ctl/process<k>.ctl, held from Claim_Process_Number on.
    std::unique_ptr<platform::File_Lock> Process_Lock;
    bool Claim_Open = false;    // this process has claimed a calculation not yet finished
    int64_t Claim_Offset = -1;  // byte of the open claim's state in ctl/done.ctl
    // The files the open claim has listed in ctl/output<k>.ctl.
    std::vector<std::string> Claim_Files;
    // Calculations skipped only for claims of live processes (Claim_System adds them, with
    // Run.I_Input_File and Run.I_System), looked at again at the end of the run.
    std::vector<Waiting_Claim> Waiting;
};
inline Process_State Processes;

// Gives this batch process its number Run.I_thread (1 for the first process of a series) and
// the start time support::Timing.T_start of the series. A bad ctl/thread.ctl and a number
// above Run.I_thread_max stop the program after a key (exit status 1).
void Claim_Process_Number();

// Decides whether the system just taken from its record is calculated by this process;
// result in Processes.Skip_System. Outside fit mode a calculation already claimed in
// ctl/done.ctl is skipped (after a key), unless its claimer has ended without finishing it:
// then it is taken over with one "<W>" line. A nucleus outside the supported range is
// skipped. Every other system is appended to ctl/done.ctl as claimed by this process, except
// one with an invalid energy option, which is stopped by Decode_Energy_Option without a claim.
void Claim_System();

// The key of the current calculation (run state and energy list of the batch reader).
Claim_Key Current_Claim_Key();

// Marks the calculation this process claimed last as finished in ctl/done.ctl.
void Finish_Claim();

// The state of the claims of a calculation in ctl/done.ctl, for a process that skipped it.
enum class Claim_Progress {
    Finished,  // finished, or listed by an older run (nothing to do)
    Running,   // being calculated by a live process
    Abandoned  // claimed only by processes that ended before finishing it
};
Claim_Progress Progress_Of(const Claim_Key& key);

// Batch mode: waits for the output lock in this process's time slots and takes it.
void Take_Output_Lock();

// Batch mode: gives the output lock back when this process holds it (in its time slot).
void Release_Output_Lock();

// True while this process holds the output lock.
bool Holds_Output_Lock();

}  // namespace zov::shell
