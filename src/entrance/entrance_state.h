// State of the entrance channel and of the multi-chance cascade: what the compound nucleus of
// an energy point is (target, energies, spins), the excitation-energy table of the options
// ES and EM, and the fission chances with the stored pre-fission histories that the event
// generator runs over.
//
// Three structs, one per lifetime:
//   - Entrance (energy point): set anew by the entrance channel at every energy point; its
//     Eexc_CN is set to 0 at the head of every cycle (Reset_Entrance_Cycle).
//   - Espec (fit iteration): the excitation-energy table read from its file at each energy
//     point of an ES/EM system; it stays from one system to the next until the lists of the
//     iteration are erased (Erase_Espec_Table).
//   - Chances (energy point): made by the cascade's set-up, read by the event loop, the
//     results file and the dumps during all parameter sets of the point, erased at its end
//     (Erase_Chance_Tables).
//
// Precision: "single" fields are float, integers 64-bit, flags bool.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "support/bounded_array.h"

namespace zov::entrance {

// ---------------------------------------------------------------- entrance channel
struct Entrance_State {
    int64_t Z_Target = 0;      // target nucleus: the CN itself for EB, GS, ISx, FC, ES, EM;
    int64_t A_Target = 0;      //   (Z, A-1) for EN, (Z-1, A-1) for EP, (Z-2, A-4) for EA
    float E_Incident = 0.0f;   // single, MeV: the point's energy as entered, before an isomer's
                               //   excitation energy is added
    float E_Isomer = 0.0f;     // single, MeV: excitation energy of isomer I_Iso of the target;
                               //   0 for the ground state
    float Spin_Target = 0.0f;  // single, hbar: spin of the target nucleus (EN, EP, EA)
    float Spin_CN = 0.0f;      // single, hbar: rms angular momentum of the compound nucleus; for
                               //   EM the spin of the table row drawn last by the cascade
    float Eexc_CN = 0.0f;      // single, MeV: excitation energy of the CN above its ground
                               //   state; for EM the energy of the row drawn last
};
inline Entrance_State Entrance;

// ---------------------------------------------------------------- excitation-energy table
struct Espec_Table {
    // Rows 1..N_Espec of energy (MeV above the ground state), spin (hbar) and weight; row 0
    // holds nothing. The weights are normalised to sum 1 once the table is complete.
    support::Bounded_array<float> Espec_E;
    support::Bounded_array<float> Espec_J;
    support::Bounded_array<float> Espec_W;
    float N_Espec = 0.0f;      // single: number of rows (a whole number)
    float Espec_W_max = 0.0f;  // single: the largest normalised weight
    bool Espec_High = false;   // the largest energy of the table exceeds 11 MeV (set by every
                               //   table read; read by the results file)
};
inline Espec_Table Espec;

// ---------------------------------------------------------------- fission chances
// Bounds of the chance grid: neutrons 0..10, protons 0..10, excitation energy at fission in
// 0.1-MeV bins 0..1000.
inline constexpr int64_t Chance_N_Max = 10;
inline constexpr int64_t Chance_P_Max = 10;
inline constexpr int64_t Chance_Bin_Max = 1000;

// Largest mass loss (particles emitted before fission) whose history is stored.
inline constexpr int Max_Stored_Loss = 6;

// The packed energies of one stored history, 70 bits in two words: bits 0..9 the
// excitation-energy bin at fission, bits 10 i .. 10 i + 9 the kinetic energy of particle i
// (i = 1..6) in 0.1-MeV units, each field 0..1023. Bits 0..63 are in `low`, bits 64..69 in
// `high`.
struct Packed_History {
    uint64_t low = 0;
    uint64_t high = 0;
};

// Field i of a packed history: 0 the bin at fission, 1..6 the energy of particle i.
inline int64_t Packed_Field(const Packed_History& p, int i) {
    const int shift = 10 * i;
    uint64_t v;
    if (shift >= 64) {
        v = p.high >> (shift - 64);
    } else if (shift + 10 > 64) {
        v = (p.low >> shift) | (p.high << (64 - shift));
    } else {
        v = p.low >> shift;
    }
    return static_cast<int64_t>(v & 1023u);
}

// The stored pre-fission histories of the cascades that ended in fission, one pair of lists
// per mass loss L = 1..6 (index 0 of the outer arrays is not used). Both lists of a pair are
// filled in step from element 1 on, in the order of the fission events; element 0 of each
// list stays 0, so the upper bound of a list is size() - 1.
struct Multi_Histories {
    std::array<std::vector<Packed_History>, Max_Stored_Loss + 1> Packed_Energies;
    // Kinds of the emitted particles as ten octal digits, the first emitted one most
    // significant: 1 pre-compound neutron, 2 pre-compound proton, 3 evaporated neutron,
    // 4 evaporated proton; digits after the last particle 0.
    std::array<std::vector<uint64_t>, Max_Stored_Loss + 1> Key_Codes;
    // Per mass loss 0..6, the position from which the event loop searches next (0 from the
    // cascade; advanced by the event loop, kept from one calculation of the point to the next).
    std::array<int64_t, Max_Stored_Loss + 1> Search_Pos{};
};

// The packed history of a fission at bin `bin` after L particles of energies e[1..L]
// (0.1-MeV units), each field 0..1023: bin + sum of e_i 2^(10 i), exact.
inline Packed_History Pack_History(int64_t bin, const int64_t* e, int L) {
    Packed_History p;
    p.low = static_cast<uint64_t>(bin) & 1023u;
    for (int i = 1; i <= L; ++i) {
        const uint64_t f = static_cast<uint64_t>(e[i]) & 1023u;
        const int shift = 10 * i;
        if (shift < 64) p.low |= f << shift;
        if (shift + 10 > 64) p.high |= f >> (64 - shift);
    }
    return p;
}

// Upper bound of the lists of mass loss L (the number of histories stored for it).
inline int64_t History_Count(const Multi_Histories& m, int L) {
    return static_cast<int64_t>(m.Key_Codes[L].size()) - 1;
}

struct Chance_Tables {
    float Eexc_min_multi = 3.0f;  // single, MeV: excitation-energy threshold of the chances
    int64_t Chance_Calc = 0;      // 1 when the chances are calculated for the point
    int64_t N_Cascades = 0;       // cascades simulated: sqrt(Fenhance) x 100000, half to even
    int64_t N_Chance_Fis = 0;     // cascades that ended in fission
    int64_t N_Chance_Emit = 0;    // of those, the ones with at least one emitted particle; above
                                  //   0 the event loop runs over the multi-chance grid
    // [n, p, k] fission after n neutrons and p protons with the excitation energy at fission
    // in bin k (0.1 MeV); normalised to the fission events after the cascades (EM, or when
    // N_Chance_Emit > 0). Single, 0..10 x 0..10 x 0..1000.
    support::Bounded_array<float> P_Chance_E;
    // [n, p] P_Chance_E summed over the bins. Single, 0..10 x 0..10.
    support::Bounded_array<float> P_Chance;
    // Extent of the positive cells of P_Chance_E (largest n, p and bin), found by the results
    // file's multi-chance section; 0 from the cascade's set-up.
    int64_t Chance_n_max = 0;
    int64_t Chance_p_max = 0;
    int64_t Chance_bin_max = 0;
    // EM: per row 0..N_Espec of the excitation-energy table, the cascades drawn for it and
    // those of them that ended in fission.
    support::Bounded_array<int64_t> Espec_N;
    support::Bounded_array<int64_t> Espec_Nfis;
    Multi_Histories En_multi_mem;  // the stored pre-fission histories
};
inline Chance_Tables Chances;

// ---------------------------------------------------------------- lifetimes
// Head of a cycle: the excitation energy of the last run is 0.
inline void Reset_Entrance_Cycle() {
    Entrance.Eexc_CN = 0.0f;
}
// With the lists of a fit iteration: the excitation-energy table is erased.
inline void Erase_Espec_Table() {
    Espec = Espec_Table{};
}
// End of an energy point: the chance tables, the row counts and the stored histories.
inline void Erase_Chance_Tables() {
    Chances = Chance_Tables{};
}

}  // namespace zov::entrance
