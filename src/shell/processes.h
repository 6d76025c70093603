// Cooperating batch processes: several copies of ZOV started in one working folder with the
// same "file.in" divide its systems among themselves through three control files in "ctl":
//
//   ctl/thread.ctl  line 1: " 1" and the start time T_start of process 1; then one line per
//                   later process with its number (" 2", " 3", ...)
//   ctl/done.ctl    one line per claimed system: Z, A, E_last, Fenhance, I_Mode_selected and
//                   the energy option, each item in its own 14-column zone
//   ctl/sync.ctl    the output lock: " 0" free, " 1" taken
//
// Every read-modify-write of these files happens under an exclusive lock on the file
// (platform::File_Lock), so no two processes obtain the same number or the same system. The
// output lock is tied to a live holder: the holder keeps the file lock of ctl/sync.ctl for as
// long as it holds the output lock, so a waiting process gets the file lock only once the
// holder has given the output lock back or has ended; a " 1" found then was left by a process
// that ended, and the lock is taken over. The time slots of the processes pace the accesses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/files.h"

namespace zov::shell {

inline constexpr const char* Thread_Ctl = "ctl/thread.ctl";
inline constexpr const char* Done_Ctl = "ctl/done.ctl";
inline constexpr const char* Sync_Ctl = "ctl/sync.ctl";

// ---- state of the process coordination (cycle; the output lock: one calculation)
struct Process_State {
    int64_t Thread_First = 0;  // first number read from ctl/thread.ctl
    int64_t Thread_Last = 0;   // last number read from ctl/thread.ctl
    int64_t Skip_System = 0;   // 1: the current system is not calculated by this process
    int64_t Sync_Value = 0;    // number read from ctl/sync.ctl
    // File lock of ctl/sync.ctl, held from Take_Output_Lock to Release_Output_Lock.
    std::unique_ptr<platform::File_Lock> Output_Lock;
};
inline Process_State Processes;

// Gives this batch process its number Run.I_thread (1 for the first process of a series) and
// the start time support::Timing.T_start of the series. A bad ctl/thread.ctl and a number
// above Run.I_thread_max stop the program after a key (exit status 1).
void Claim_Process_Number();

// Decides whether the system just taken from its record is calculated by this process;
// result in Processes.Skip_System. Outside fit mode a system already listed in ctl/done.ctl
// is skipped (after a key); a nucleus outside the supported range is skipped; every other
// system is appended to ctl/done.ctl.
void Claim_System();

// Batch mode: waits for the output lock in this process's time slots and takes it.
void Take_Output_Lock();

// Batch mode: gives the output lock back when this process holds it (in its time slot).
void Release_Output_Lock();

// True while this process holds the output lock.
bool Holds_Output_Lock();

}  // namespace zov::shell
