// The files of the perturbed parameter sets: the listing of every newly drawn set in
// tmp/<run name>.par and the group of every perturbed calculation in the per-set file
// tmp/<energy-point name>_Single.mvd. Both begin with the run header of the list-mode file
// (nucleus line with "Z" and "A").
#pragma once

namespace zov::stats {

// After the parameter set of a calculation is fixed: when a new set was drawn
// (params::Perturbation.New_Set), waits for the time slot in batch mode and appends the set
// to tmp/<Run_Name>.par, with the file's header first for set 0 (I_Set 0).
void List_Parameter_Set();

// The group of the current perturbed set in tmp/<Run_Name_E>_Single.mvd: created with its
// intro for set 0, appended for every later set. Element yields ("*Z*", Z 10..Z_CN-10), mass
// yields ("*A*", A 20..A_CN-20) and nuclide yields ("*AZ*"), each only where positive.
void Write_Per_Set_Group();

}  // namespace zov::stats
