// Opening of the results file of a calculation and the mean-value curves of the analyzers.
//
// After the events of every calculation (nominal or perturbed parameter set), the list-mode
// file is closed, the console says where the output goes, the output lock of cooperating
// batch processes is taken, and the results file is opened under run::Run.Fnum_Out:
//   nominal calculation            Result_File (out/<run>.dat), appended to
//   perturbed set, extended output out/<point>.ptb, appended to
//   perturbed set otherwise        tmp/<point>.ptb, written anew (only the last set remains)
// The file stays open for the statistics and the writers of the document; it is closed before
// the analyzer dumps. A file that cannot be opened or written stops the program ("<E> Cannot
// write file <name>.", exit status 1).
#pragma once

#include <functional>

namespace zov::stats {

// Steps of the opening, in order: the list-mode file is closed; the console lines; in batch
// mode `take_lock` (which waits for the output lock and takes it); the results file is
// opened (a perturbed set's .ptb file with its head lines). Reads run::Run: Perturbed_Run,
// Out_PTB, Batch_Mode, I_Set, LMD_Name, LMD_File, Result_File, Run_Name_E; sets Fnum_Out.
void Open_Results_File(const std::function<void()>& take_lock);

// Closes the results file of the calculation (before its analyzer dumps).
void Close_Results_File();

// The sixteen mean-value curves over the mass number (NmultiApre ... QA): element A of a
// curve is sum_k x(k) D(A, k) / sum_k D(A, k) of its two-dimensional source D (sums in double
// precision), 0 when the weight sum is not positive; every other element is 0. Overwritten
// for every calculation.
void Mean_Value_Curves();

}  // namespace zov::stats
