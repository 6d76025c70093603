// Lookups into the nuclide table NucTab and the isomer table IsoTab (params::Tables).
//
// The material number IMAT of a nucleus is the NucTab row of its first (ground) state.
// Nuclei missing from the table get numbers above the last row from the control file
// ctl/IMATmax.ctl, shared by cooperating processes: every read-modify-write of that file is
// done under an exclusive lock on it, so no two processes give one nucleus two numbers or
// two nuclei one number. Table lookups go through indices built with the table (the same
// answers as a scan from the first row, the first match winning). No random draws.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace zov::physics {

// ---- state of the nuclide lookups (program run)
struct Nuclide_Lookup_State {
    // The missing-nucleus warning of IMAT_of_ZA has been shown.
    bool Warning_Shown = false;
    // The control file of the numbers given to nuclei missing from NucTab.
    std::string IMATmax_File = "ctl/IMATmax.ctl";
    // Numbers already obtained from the control file, by (Z, A). A number, once in the
    // file, stays the nucleus's number: the file only grows, one line per nucleus.
    std::map<std::pair<int64_t, int64_t>, int64_t> Assigned;
};
inline Nuclide_Lookup_State Nuclide_Lookup;

// IMAT of (Z, A). A nucleus missing from NucTab gets its number from ctl/IMATmax.ctl, or a
// new one (one above the largest number known) that is appended there; the first miss of
// the program run prints the missing-nucleus warning, a new number its "<I> IMAT =" line.
int64_t IMAT_of_ZA(int64_t Z, int64_t A);

// Number of isomers listed after NucTab row I: the rows I+1 .. I+5 (within the table)
// with the same Z and A, at most 4. 0 for a row outside 1..N_MAT.
int64_t N_Isomers(int64_t I);

// Mass excess (keV) of the ground state of (Z, A); 0 for a nucleus missing from NucTab
// (after IMAT_of_ZA has given it a number, with its messages).
float Mass_excess_ZA(int64_t Z, int64_t A);

// Position 1..N_Iso of NucTab row I in Iso_GS_List, 0 if absent.
int64_t Isomer_list_index(int64_t I);

// Index 1..N_Iso of the IsoTab record of (Z, A), 0 if absent.
int64_t Isomer_record_ZA(int64_t Z, int64_t A);

// N_states of the IsoTab record of (Z, A), 1 if there is none.
int64_t N_states_ZA(int64_t Z, int64_t A);

}  // namespace zov::physics
