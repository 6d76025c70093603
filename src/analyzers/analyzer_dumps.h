// The analyzer dump files of a calculation: after the results file of a nominal calculation is
// complete, its analyzers go into 27 text files for the outside plotting program, one topic per
// file, in the folder of the energy point: dmp/<Run_Name_E>/<topic>.dmp.
//
// Each file is opened for appending (a repeated calculation of the point adds a whole second
// set), begins with "ZOV analyzer dump: " and its topic (Decay.dmp has none) and holds analyzer
// blocks (output::Dump_analyzer_D); rows of two- and three-dimensional analyzers are copied into
// a row buffer and written as blocks of their own. ZApre.dmp and ZApost.dmp hold the nuclide
// distributions written line by line. Every file is built in memory and written in one piece.
#pragma once

#include <string>
#include <vector>

namespace zov::analyzers {

// The 27 file names in the order they are written.
const std::vector<std::string>& Dump_File_Names();

// The dump step of one calculation, run after the results file is closed and before the output
// lock is given back. A perturbed parameter set (run::Run.Perturbed_Run) writes nothing.
// Otherwise sets Dump.Dump_Comment to run::Run.Run_Name_E, creates dmp/<name> when it is
// missing (console: "Subfolder \dmp\<name> created.") and writes the 27 files under
// Dump.Fnum_Dump. A file that cannot be written stops the program ("<E> Cannot write file
// <name>.", exit status 1).
//
// Reads: the analyzer data arrays (Arr, accum::Acc), the analyzer table, Z_CN, A_CN, Version,
// the events of the calculation (events::Frame.I_Event) and the fission chances of the energy
// point (entrance::Chances: N_Chance_Fis, P_Chance, P_Chance_E and the chance maxima). Writes
// Arr.Emultichance (elements 0 to the largest chance bin).
void Write_Analyzer_Dumps();

}  // namespace zov::analyzers
