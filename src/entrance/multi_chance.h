// The multi-chance cascade: pre-fission emission of neutrons, protons and gammas from the
// compound nucleus, simulated many times per energy point. The cascades that end in fission
// give the chance tables P_Chance_E / P_Chance, the stored histories En_multi_mem and the
// pre-fission spectra ENCN, EPCN, EgammaCN (entrance_state.h, accum/accumulators.h).
//
// Random draws: every cascade step draws in the order of its stages (gamma competition,
// fission, particle kind and energy); a draw that a stage makes only under a condition is
// made only under that condition. The draw order is part of the result.
#pragma once

#include <array>
#include <cstdint>

#include "entrance/entrance_state.h"
#include "platform/console.h"
#include "support/numerics.h"

namespace zov::entrance {

// Once per energy point after the entrance channel: set-up, the first-chance tables
// (interactive mode), the cascades and the chance table on the console. Reads Emode, Z_CN,
// A_CN, Energy, Fenhance (0 becomes 1), Batch_Mode and the entrance state. FC and ES only get
// the set-up.
void Multi_Chance();

// ---- the stages, for the cascade loop and its tests

// One cascade in progress (single precision; energies in MeV).
struct Cascade_Track {
    float E = 0.0f;             // excitation energy
    float Z = 0.0f, A = 0.0f;   // the nucleus now
    uint64_t Key_Code = 0;      // kinds of the emitted particles, octal digits
    float E_gamma_last = 0.0f;  // energy of the last gamma emitted
    int64_t Excitons = 0;       // exciton counter of the pre-compound emission
    bool Precompound = true;    // the pre-compound phase lasts
    int64_t i = 0;              // number of particles emitted
    // Element i + 1 belongs to the particle emitted as number i: its kinetic energy in
    // 0.1-MeV units (at most 1023) and in keV (rounded down).
    std::array<int64_t, 12> E_tenth{};
    std::array<int64_t, 12> E_keV{};
    int64_t Row = 0;  // EM: the row of the excitation-energy table
};

// Octal digits of the particle kinds in a key code.
inline constexpr int Digit_PC_Neutron = 1;
inline constexpr int Digit_PC_Proton = 2;
inline constexpr int Digit_Evap_Neutron = 3;
inline constexpr int Digit_Evap_Proton = 4;

// Enters an emitted particle of kinetic energy e (MeV) into the track: its digit into the key
// code, its energies into the work lists (a value above 1023 tenths of MeV is stored as 1023
// after an "<E>" line), and counts it. Does not change E, Z or A.
void Emit_Particle(Cascade_Track& t, int digit, float e);

// The steps of one cascade from its start (C2 done by the caller). True when it ends in
// fission. J is the spin of the compound nucleus; `precompound_option`: EN or EP.
bool Run_Cascade(Cascade_Track& t, float J, bool precompound_option);

// The bookkeeping of a cascade that ended in fission: the row count (EM), the last gamma, the
// chance grid, the neutron and proton spectra, the stored history of 1 to 6 particles and the
// counters.
void Record_Fission(const Cascade_Track& t);

// EM: the row of the excitation-energy table for one cascade, drawn from the normalised
// weights (Espec). `draw` gives uniform numbers in [0, 1); `warned` keeps the one warning of a
// row draw that found no row in 10,000 tries (row 1 is then taken).
inline constexpr int64_t Row_Draw_Cap = 10000;

template <class Draw>
int64_t Draw_Espec_Row(Draw&& draw, bool& warned) {
    for (;;) {
        // Proposal: N_Espec u rounded half to even, drawn again while below row 1 (row
        // N_Espec is proposed half as often as the others).
        int64_t I = 0;
        for (int64_t tries = 0; I <= 0; ++tries) {
            if (tries == Row_Draw_Cap) {
                if (!warned) {
                    platform::Console_Line(
                        "<W> No row of the excitation-energy table drawn in 10000 tries; row 1 taken.");
                    warned = true;
                }
                I = 1;
                break;
            }
            I = support::CINT(static_cast<float>(static_cast<double>(Espec.N_Espec) * draw()));
        }
        // Acceptance by the row's weight relative to the largest one.
        if (draw() < static_cast<double>(Espec.Espec_W(I) / Espec.Espec_W_max)) return I;
    }
}

}  // namespace zov::entrance
