// Decay-data routines of the nuclear model: the beta-minus Q value of a nucleus, the lines of
// the anti-neutrino table with the spectrum of beta Q values, and the lookup of a nuclide
// state in the decay table analyzers::Arr.BranchData (loaded by the decay chains of decay/).
//
// State touched: analyzers::Arr.Antinu_List (the lines) with Decay_Data.N_Antinu_List, the
// analyzer Qbeta, and the index of the decay table below. No random draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace zov::physics {

// Smallest and largest Z of the decay table, for the answers of Branch_index.
inline constexpr int64_t Z_Branch_min = 20;
inline constexpr int64_t Z_Branch_max = 88;

// ---- state of the decay-data routines
struct Decay_Data_State {
    // Cycle (emptied after every print): number of lines 1..N of analyzers::Arr.Antinu_List.
    int64_t N_Antinu_List = 0;
    // Single, MeV: a beta-minus Q value must lie above it for a line. Nothing changes it.
    float Q_Beta_min = 0.0f;

    // Index of the decay table, built by Index_Branch_Table from the records 1..upper bound
    // of BranchData: the first record of every (Z, A, I_ISO), and per Z the A of the last
    // record of that Z in table order. It belongs to the storage it was built from; a table
    // re-created since (the head of a cycle) is indexed anew at the next lookup.
    struct Key {
        int64_t Z, A, I_ISO;
        bool operator==(const Key&) const = default;
    };
    struct Key_Hash {
        size_t operator()(const Key& k) const {
            return std::hash<int64_t>()((k.Z * 1000003 + k.A) * 1000003 + k.I_ISO);
        }
    };
    std::unordered_map<Key, int64_t, Key_Hash> Record_of;
    std::unordered_map<int64_t, int64_t> Last_A_of_Z;
    const void* Indexed_Storage = nullptr;
    size_t Indexed_Size = 0;
};
inline Decay_Data_State Decay_Data;

// Mass excess of the neutron minus that of the hydrogen atom (MeV, AME2020): the masses of
// the model are negative binding energies, so a difference of two of them misses the mass
// that turns a neutron into a proton and an electron.
inline constexpr float Delta_M_n_H = 0.782347f;

// Beta-minus Q value (MeV, single) of (Z, A): Mass_GS(Z, A) - Mass_GS(Z + 1, A) + Delta_M_n_H,
// the difference of the atomic masses of mother and daughter.
float Q_beta_minus(int64_t Z, int64_t A);

// One line of the anti-neutrino table for a beta-minus flow of y percent from (Z, N), with
// its label, and y x 0.01 in the Qbeta bin of the flow's Q value (1-keV bins; a bin outside
// the analyzer is dropped with its "<W>" line). Nothing when y <= 0 or Q <= Q_Beta_min.
void Add_Antinu_Line(int64_t Z, int64_t N, float y, std::string_view label);

// Empties the anti-neutrino table (after it has been printed).
void Clear_Antinu_List();

// Record of (Z, A, I_ISO) in BranchData, the first in table order. Without one: for
// Z_Branch_min <= Z <= Z_Branch_max -1 when A lies below the A of the last record of that Z
// in table order, -2 when above, 0 when equal (only the isomer is missing); 0 otherwise.
int64_t Branch_index(int64_t Z, int64_t A, int64_t iso);

// Builds the index of Branch_index from BranchData (after every load of the table).
void Index_Branch_Table();

}  // namespace zov::physics
