// The entrance channel: from the system as the user gave it (Z_CN, A_CN, Emode, I_Iso, Energy,
// Spin_Input of the run state) to the compound nucleus's excitation energy and spin, or, for
// the options ES and EM, to a table of excitation energies read from a file.
//
// All messages go to the console. Stops wait for a key and end the program with exit status 1;
// a system that cannot be calculated throws platform::Abandon_System after its messages (the
// run loops go on with the next system in batch mode and return to the dialog interactively).
#pragma once

#include <string>

namespace zov::entrance {

// Once per system, before the run names are formed: the local-parameter check (may set
// Local_Switch to "localoff"), the barrier, mass, shell-effect and separation-energy report
// of the compound nucleus, and the stop of a nucleus that is not bound against neutron
// emission (Abandon_System).
void Compound_Nucleus_Report();

// Once per energy point, right after the energy-point head: target, isomer, spins and
// excitation energy of the compound nucleus (entrance_state.h: Entrance, Espec, and the
// Espec_N / Espec_Nfis rows of Chances). Adds an isomer's excitation energy to Energy for the
// options GS/ISx/FC and EN/EP/EA. Abandons the system when the isomer asked for is not in the
// nuclide table; stops the program for a missing or unreadable excitation-energy file, an
// alpha energy too low and an excitation energy below the ground state.
void Set_Entrance_Channel();

// Reads the excitation-energy table from `path` into Espec (rows 1..N_Espec of energy, spin
// and weight, weights as in the file), echoing every row on the console. Leading comment
// lines (first non-blank character "'") and lines holding only blanks are skipped. The number
// of blank-separated fields of the first data line fixes the layout: 2 for energy and weight
// (spin 0), 3 for energy, spin and weight; with any other number no row is read. Rows are
// read as numbers separated by blanks, tabs or commas. Returns false when the file cannot be
// opened.
bool Read_Espec_File(const std::string& path);

}  // namespace zov::entrance
