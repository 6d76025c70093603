// The decay table and the initial populations of the decay chains.
//
// Every calculation starts its decay work by loading the built-in decay table
// "Branching_Table" into analyzers::Arr.BranchData and the reference mass numbers
// "A_ref_Data" into Arr.N_stab, then seeds the populations Arr.Ycumu_NZI (single, percent of
// fissions, [N 0..250, Z 0..120, state 0..3]) with the independent post-neutron yield of every
// nuclide state. Those arrays are created zeroed at the head of every cycle with the
// analyzers; the state of the decay work of one calculation is decay::Decay below.
//
// Decay table rows (11 items): Z (a value <= 0 continues the record before it: the decays
// into the daughter's first isomer), A, isomer number, half-life, time unit, then percent
// beta- (all), beta+ (all), one delayed neutron or proton, two delayed neutrons or protons,
// isomeric transition, alpha. The table starts with the free neutron (record 0) and ends with
// the row Z 88, A 234; an end mark "9999" follows it.
#pragma once

#include <cstdint>

namespace zov::decay {

// Records 1..Max_Records of BranchData can be filled (record 0 takes the neutron row).
inline constexpr int64_t Max_Records = 3425;
// Long-lived: a record of this half-life (s) or more does not decay (about 1e6 years).
inline constexpr double T_Long_Lived = 3.15e13;

// ---- state of the decay work of one calculation (decay chains, delayed neutrons,
//      anti-neutrinos, cumulative yields)
struct Decay_State {
    // Single, percent of fissions: delayed neutrons and beta-minus decays (anti-neutrinos)
    // of all decays of the calculation's own yields; set to 0 at the start of its decay work.
    // The comparisons with data use 0.01 x Nu_delayed as the delayed-neutron multiplicity.
    float Nu_delayed = 0.0f;
    float N_Antinu = 0.0f;
    // The same for the run on externally given yields, which leaves the two above alone.
    float Nu_delayed_Ext = 0.0f;
    float N_Antinu_Ext = 0.0f;
    // True while the decay work runs on the externally given yields (inside <External>).
    bool External_Pass = false;
};
inline Decay_State Decay;

// Clears Ycumu_NZI, reads Branching_Table into BranchData (every record rewritten from the
// table; records it does not reach are zero) and A_ref_Data into N_stab (N_stab(Z) =
// A_ref(Z) - Z for Z 1..90), and indexes the table for physics::Branch_index. Arrays of the
// decay work not yet created (Ycumu_NZI, BranchData, N_stab, Nu_delayed_sums) get their cycle
// bounds. A broken table stops the program after its message,
// "ZOV stopped." and a key (exit status 1): an isomer number outside 0..9, an unknown time
// unit, the end mark or more than Max_Records records before the row Z 88, A 234.
void Load_Decay_Data();

// Adds the independent post-neutron yield of every nuclide N 10..190, Z 10..90 (accum
// NZPOST) to Ycumu_NZI: all of it to state 0 when the nuclide has no isomer record, else
// the share Isomeric_ratio(k) of every state k of its record to that state's isomer number;
// a state numbered above 3 is left out with a "<W>" line.
void Seed_Populations();

}  // namespace zov::decay
