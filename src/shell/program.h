// The program shell: start-up, the cycles with their dialog or batch input, and the nested
// loops over fit iterations, input files, systems, the members of a system pair, energy
// points and parameter sets, down to one calculation per pass of the innermost loop.
//
// The program ends by returning from Run_Program (normal end) or by a thrown Program_Stop
// (shell/stops.h), whose exit status main returns. A system that cannot be calculated is
// given up by a thrown Abandon_System: batch mode goes on with the next system, an
// interactive cycle returns to the dialog.
//
// Batch mode (a file.in in the working directory) takes its systems from shell/batch.h and
// coordinates cooperating processes through shell/processes.h.
#pragma once

#include <functional>
#include <string>

namespace zov::shell {

// The whole program: start-up, then cycles until one ends the program.
void Run_Program();

// The program as main runs it: Run_Program under Run_Guarded. Returns the exit status.
int Run_Main();

// Runs `body` and ends it the way the program ends: returns 0 after a normal return, the
// exit status of a Program_Stop, and 1 after any other exception (no memory, an internal
// error), which is reported with an "<E>" line. In every case the graphics window and its
// display connection and all files are closed, so the text already written reaches them; a
// file that cannot be completed stops with status 1.
int Run_Guarded(const std::function<void()>& body);

// Start-up, once per program run: version, banner, working folders, run-state start values,
// model parameters and nuclide tables.
void Start_Up();

// The banner (a blank line, the 77-column box, a blank line).
void Print_Banner();

// Creates each missing working folder (ctl, out, tmp, dmp, GRAF, BestFit, External) and
// announces it. A folder that cannot be created stops the program.
void Make_Working_Folders();

// One cycle: input, the loops, and the end-of-cycle decision. Returns true when the program
// is to end, false when a new cycle follows.
bool Run_Cycle();

// The bookkeeping of the last fit iteration (fit mode, from the second iteration on): the
// total chi-square goes to tmp/Fitlog<I_thread>.dat; an improvement (positive and below the
// best so far) becomes the new best, shrinks D_Par_Fac by 0.9 while it is above 0.03, is
// appended to Fitpar.dat with a new parameter dump, and GRAF is copied to BestFit.
void Fit_Bookkeeping();

// The boxed banner line: "   *", the text centred in 72 columns, "*".
std::string Banner_Box_Line(const std::string& text);

}  // namespace zov::shell
