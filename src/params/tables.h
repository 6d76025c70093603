// The built-in nuclear tables: nuclide properties, the isomer table derived from them, the
// grids of liquid-drop masses, experimental masses, ground-state deformations and shell
// effects, and the element symbols.
//
// The nuclide and isomer tables are built once per program run (Load_Nuclide_Tables); the
// four grids are re-created at the head of every cycle (Create_Mass_Grids, called with the
// analyzer declarations) and filled from the built-in data (Load_Mass_Tables).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/bounded_array.h"

namespace zov::params {

// One state of a nucleus, one row of NucTab.
struct NucTab_Rec {
    int64_t Z = 0;           // atomic number
    int64_t A = 0;           // mass number
    int64_t I_ISO = 0;       // isomer number, 0 for the ground state (0 to 9 accepted)
    float J = 0;             // spin (hbar); 0 where the table gives none
    int64_t Parity = 0;      // 1, -1, or 0 where the table gives none
    double Mass_excess = 0;  // mass excess (keV)
    float Eexc = 0;          // level energy above the ground state (MeV)
    std::string Half_life;   // half-life text as stored ("t=609.8s", "t=stbl", ...)
};

// One nucleus that has isomers: its states ordered by spin. Element 0 of the arrays holds
// nothing; states are 1..N_states.
struct Isomer_Rec {
    static constexpr int Max_State = 10;
    int64_t IMAT = 0;  // NucTab row of the ground state
    int64_t Z = 0;
    int64_t A = 0;
    int64_t N_states = 0;  // ground state and isomers
    std::array<int64_t, Max_State + 1> I_ISO{};
    std::array<float, Max_State + 1> J{};
    std::array<int64_t, Max_State + 1> Parity{};
    std::array<float, Max_State + 1> Eexc{};            // MeV
    std::array<float, Max_State + 1> J_upper{};         // upper spin limit of the state
    std::array<float, Max_State + 1> Isomeric_ratio{};  // written per calculation by the results file
    std::array<std::string, Max_State + 1> Half_life{};
};

// ---- state of the built-in nuclear tables
struct Nuclear_Tables {
    // Program run: built by Load_Nuclide_Tables.
    support::Bounded_array<NucTab_Rec> NucTab;    // rows 0..N_MAT; row 0 holds nothing
    int64_t N_MAT = 0;                            // number of stored states
    support::Bounded_array<int64_t> Iso_GS_List;  // 0..N_Iso: ground-state rows of nuclei with isomers
    int64_t N_Iso = 0;
    support::Bounded_array<Isomer_Rec> IsoTab;  // 0..N_Iso, record k for Iso_GS_List(k)

    // Program run: lookup indices built with NucTab (same answers as a scan from the first
    // row, the first match winning). Index [Z, A] over the Z and A range of the table.
    support::Bounded_array<int64_t> Row_of_ZA;        // first NucTab row of (Z, A), 0 if none
    support::Bounded_array<int64_t> Iso_Rec_of_ZA;    // first IsoTab record of (Z, A), 0 if none
    support::Bounded_array<int64_t> Iso_List_of_Row;  // rows 0..N_MAT: first k with Iso_GS_List(k) = row

    // Cycle: re-created zeroed by Create_Mass_Grids, filled by Load_Mass_Tables. Single
    // precision, indexed [N, Z].
    support::Bounded_array<float> BEldmTF;  // liquid-drop mass (-BE, MeV), 0..203 x 0..136
    support::Bounded_array<float> BEexp;    // experimental mass (-BE, MeV), -1e11 where none
    support::Bounded_array<float> Beta_gs;  // ground-state beta2, 0..236 x 0..136
    support::Bounded_array<float> ShellMO;  // ground-state shell effect (MeV), 0..203 x 0..136

    // Program run: element symbols, index Z = 1..120 (element 0 stays empty).
    support::Bounded_array<std::string> ElementSymbol;
};
inline Nuclear_Tables Tables;

// Grid bounds.
inline constexpr int64_t Mass_N_Max = 203;
inline constexpr int64_t Mass_Z_Max = 136;
inline constexpr int64_t Beta_N_Max = 236;
// A value of BEexp counts as an experimental mass only above this.
inline constexpr float BEexp_Present = -1e10f;
inline constexpr float BEexp_Absent = -1e11f;

// Builds NucTab, N_MAT, Iso_GS_List, N_Iso and IsoTab from the built-in nuclide table.
// An isomer number outside 0..9 stops the program (after "<E> Error in NucProp",
// "ZOV stopped." and a key), as does a nuclide table without its end mark.
void Load_Nuclide_Tables();

// The same from rows given in table order (row 0 of the vector is NucTab row 1); used by
// Load_Nuclide_Tables and by tests with a small table.
void Build_Nuclide_Tables(std::vector<NucTab_Rec> rows);

// Re-dimensions BEldmTF, BEexp, Beta_gs and ShellMO to their grid bounds, all zero.
void Create_Mass_Grids();

// Fills the four grids from the built-in tables, and the element symbols when element 1 is
// not yet "H". A grid that is not dimensioned to its bounds is created first; a record that
// falls outside its grid is dropped with one "<W>" line per table.
void Load_Mass_Tables();

}  // namespace zov::params
