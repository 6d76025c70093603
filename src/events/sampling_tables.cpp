// Third set-up stage of a bin: the tables the bin's events sample from.
//
// Precision: single throughout; products with constants given to double precision, and the
// division of the event weight, are formed in double.
#include <bit>
#include <cmath>
#include <cstdint>

#include "analyzers/analyzer_arrays.h"
#include "entrance/entrance_state.h"
#include "events/channel_setup.h"
#include "events/setup_helpers.h"
#include "events/setup_state.h"
#include "params/parameters.h"
#include "physics/barriers.h"
#include "physics/level_density.h"
#include "run/run_state.h"
#include "support/numerics.h"

namespace zov::events {

using analyzers::Arr;
using analyzers::Get_Fixed;
using analyzers::Set_Fixed;
using params::Par;
using support::Max_S;
using support::Min_S;

namespace {

bool Is_Even(int64_t n) {
    return n % 2 == 0;
}

// Step 1: standard deviations of the heavy-fragment mass, none wider than the symmetric one.
void Mass_Widths(float Zs, float As) {
    Channel_Setup& S = Setup;
    S.SigA_Mode_0 = S.SigZ_Mode_0 * As / Zs;
    for (int k = 1; k <= 5; ++k) S.*SigA_Mode[k] = At_Most(S.*SigZ_Mode[k] * As / Zs, S.SigA_Mode_0);
    S.SigA_Mode_11 =
        At_Most(float(1.4142135623730951 * double(S.SigZ_Mode_1) * double(As) / double(Zs)), S.SigA_Mode_0);
    S.SigA_Mode_22 = At_Most(S.SigZ_Mode_2 * As / Zs, S.SigA_Mode_0);
}

// Steps 2 and 3: shell energies and temperatures of every fragment mass. Only row 2 of
// channels 1 to 5 carries a shell energy, and only that of channel 1 enters Temp.
void Shell_And_Temperature() {
    const Channel_Setup& S = Setup;
    float shell[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int k = 1; k <= 5; ++k) shell[k] = Min_S(Par.*dE_Defo[k] + S.*Shell_S[k], 0.0f);
    for (int64_t A = 1; A <= Frame.A_fis - 1; ++A) {
        const float a = float(A);
        const float T_plain = physics::T_Const_Temp(a, 0.0f, Par.Tscale);
        const float T_FF = physics::T_Const_Temp(a, 0.0f, 1.0f);
        for (int64_t c = 0; c <= 5; ++c) {
            for (int64_t f = 1; f <= 2; ++f) {
                Set_Fixed(Arr.Eshell, "Eshell", f == 2 ? shell[c] : 0.0f, c, f, A);
                const float T =
                    c <= 1 ? physics::T_Const_Temp(a, Get_Fixed(Arr.Eshell, c, f, A), Par.Tscale) : T_plain;
                Set_Fixed(Arr.Temp, "Temp", T, c, f, A);
                Set_Fixed(Arr.TempFF, "TempFF", T_FF, c, f, A);
            }
        }
    }
}

// Share of the intrinsic energy E that goes to fragment 1 (mass A1) with temperature T1, its
// partner having T2: sorted towards the colder fragment at low energy, by mass at high energy.
float Sorted_Energy(int64_t m, int64_t A1, float As, float E, float T1, float T2) {
    if (std::fabs(T1 - T2) < 1e-6f) return E / 2.0f;
    const float slope = (m == 0) ? Par.Esort_slope_S0 : Par.Esort_slope;
    const float Es = Min_S(E * support::Erf_Step(T2 - T1, slope), E / 2.0f);
    const float Em = E * float(A1) / As;
    const float X = Par.Esort_extend;
    if (E < 13.0f * X) return Es;
    if (E <= 20.0f * X) return Es + (Em - Es) * (E - 13.0f * X) / (7.0f * X);
    return Em;
}

// Step 5 for channel m: its intrinsic energy at scission, the even-odd tables and the energy
// sorting over the fragment pairs A1 + A2 = A_fis.
void Channel_Energies(int64_t m, float Zs, float As) {
    Channel_Setup& S = Setup;
    const int64_t Z_fis = Frame.Z_fis;
    const int64_t A_fis = Frame.A_fis;
    const bool Z_even = Is_Even(Z_fis);
    const bool N_even = Is_Even(S.N_fis);

    float E = S.*E_Exc[m] - Frame.Erot_CN;
    // An even-even nucleus just above the barrier keeps the energy in its pairing gap.
    if (Z_even && N_even && 0.0f < E && E < 28.0f / std::sqrt(As)) {
        S.E_gap[size_t(m)] = E;
        E = 0.0f;
    }
    S.E_below_barrier = E < 0.0f ? -E : 0.0f;
    E = Max_S(E, 0.0f);
    S.E_POT_Scission = physics::E_Saddle_Scission(Zs, As, Par.ESHIFTSASCI_intr);
    S.E_diss_sci = Par.Epot_shift + (S.E_POT_Scission - S.E_below_barrier) * Par.EDISSFRAC;
    if (S.E_diss_sci < 0.0f) S.E_diss_sci = 0.0f;
    E = E + S.E_diss_sci;
    if (m == 2) S.EINTR_Scission = E;

    // Temperature rows of the fragments: channel 6 (S11) takes row 2 of channel 1 for both,
    // channel 7 (S22) row 2 of channel 2.
    const int64_t c1 = m <= 5 ? m : m - 5;
    const int64_t f1 = m <= 5 ? 1 : 2;
    const float PZ = Z_even ? std::exp(-E / Par.PZ_EO_symm) : 0.0f;
    const float PN = N_even ? std::exp(-E / Par.PN_EO_symm) : 0.0f;
    for (int64_t A1 = 40; A1 <= A_fis - 40; ++A1) {
        const int64_t A2 = A_fis - A1;
        const float T1 = Get_Fixed(Arr.Temp, c1, f1, A1);
        const float T2 = Get_Fixed(Arr.Temp, c1, 2, A2);
        const float dT = std::fabs(T2 - T1);
        const float F =
            E > 0.0f ? support::Erf_Step(dT / E - Par.R_EO_THRESH, (0.0001f + dT) * Par.R_EO_SIGMA) : 0.0f;
        const float dPZ = F * (Par.R_EO_Max - PZ);
        const float dPN = F * (Par.R_EO_Max - PN);
        if (A1 <= A2) {
            // The lighter fragment gains the asymmetry term; its partner gains it too when the
            // nucleus's number is even and loses it when odd. Scaled once, here.
            const float eo = run::Run.EOScale;
            Set_Fixed(Arr.PEOZ, "PEOZ", (PZ + dPZ) * eo, m, 1, A1);
            Set_Fixed(Arr.PEOZ, "PEOZ", (Z_even ? PZ + dPZ : PZ - dPZ) * eo, m, 2, A2);
            Set_Fixed(Arr.PEON, "PEON", (PN + dPN) * eo, m, 1, A1);
            Set_Fixed(Arr.PEON, "PEON", (N_even ? PN + dPN : PN - dPN) * eo, m, 2, A2);
        } else {
            // Mirrors of the pair already made (its fragments exchanged).
            Set_Fixed(Arr.PEOZ, "PEOZ", Get_Fixed(Arr.PEOZ, m, 2, A1), m, 1, A1);
            Set_Fixed(Arr.PEON, "PEON", Get_Fixed(Arr.PEON, m, 2, A1), m, 1, A1);
            Set_Fixed(Arr.PEOZ, "PEOZ", Get_Fixed(Arr.PEOZ, m, 1, A2), m, 2, A2);
            Set_Fixed(Arr.PEON, "PEON", Get_Fixed(Arr.PEON, m, 1, A2), m, 2, A2);
        }
        const float E1 = Sorted_Energy(m, A1, As, E, T1, T2);
        Set_Fixed(Arr.EPART, "EPART", Max_S(E1, 0.0f), m, 1, A1);
        Set_Fixed(Arr.EPART, "EPART", Max_S(E - E1, 0.0f), m, 2, A2);
    }
}

// Temperatures of one nucleus at the energies asked so far (at most the 16 of its channel
// rows), with the orbital contribution applied.
struct Temperature_Memo {
    uint32_t E_bits[16];
    float T_of[16];
    int n = 0;

    float T(float Z, float A, float E) {
        const uint32_t bits = std::bit_cast<uint32_t>(E);
        for (int i = 0; i < n; ++i) {
            if (E_bits[i] == bits) return T_of[i];
        }
        float t = physics::T_Nucleus(1, 1, Z, A, E, Par.Tscale, Par.Econd, Par.Etrans);
        if (Par.T_orbital > 0.1f) t = Par.T_orbital / support::Tanh_S(Par.T_orbital / t);
        if (n < 16) {
            E_bits[n] = bits;
            T_of[n] = t;
            ++n;
        }
        return t;
    }
};

// Step 6: root-mean-square angular momentum of every fragment nucleus near the unchanged
// charge density, for every channel and row.
void Spin_Table(float Zs, float As) {
    const float Spin_CN = entrance::Entrance.Spin_CN;
    for (int64_t Z = 10; Z <= Frame.Z_fis - 10; ++Z) {
        const float z = float(Z);
        const int64_t Ac = support::Int_Part(double(As * z / Zs));
        for (int64_t A = Ac - 15; A <= Ac + 15; ++A) {
            const int64_t N = A - Z;
            if (N <= 9) continue;
            const float a = float(A);
            const float I_rig = 1.3456f * std::pow(a, 1.6667f) / 103.8415f;
            const bool odd = !Is_Even(N) || !Is_Even(Z);
            const float J_odd = odd ? Par.Spin_odd * std::pow(a / 140.0f, 0.66667f) : 0.0f;
            const float J_CN = 0.5f * Spin_CN * a / As;  // the fragment's share of the CN spin
            // The temperature depends on the nucleus and the energy only; channels with the
            // same energy (those below their barriers have none) share one evaluation.
            Temperature_Memo memo;
            for (int64_t m = 0; m <= 7; ++m) {
                for (int64_t f = 1; f <= 2; ++f) {
                    const double b = double(Get_Fixed(Arr.Beta, m, f, Z)) / 1.5853302793823634;
                    const float I_def = float((1.0 + 0.5 * b + 1.2857142857142858 * (b * b)) * double(I_rig));
                    const float Ef = Max_S(Get_Fixed(Arr.EPART, m, f, A), 0.0f);
                    const float T = memo.T(z, a, Ef);
                    const float I_eff = (1.0f - 0.8f * std::exp(-0.693f * Ef / 5.0f)) * I_def;
                    float J = Par.Jscaling * std::sqrt(2.0f * T * I_eff);
                    if (odd) J = J + J_odd;
                    J = std::sqrt(J * J + J_CN * J_CN);
                    Set_Fixed(Arr.SpinRMSNZ, "SpinRMSNZ", J, m, f, N, Z);
                }
            }
        }
    }
}

}  // namespace

void Sampling_Tables() {
    Channel_Setup& S = Setup;
    const float Zs = float(Frame.Z_fis);
    const float As = float(Frame.A_fis);
    Mass_Widths(Zs, As);
    Shell_And_Temperature();
    S.E_gap = {};
    // The channel loop leaves channel 7's E_below_barrier, E_POT_Scission and E_diss_sci.
    for (int64_t m = 0; m <= 7; ++m) Channel_Energies(m, Zs, As);
    Spin_Table(Zs, As);
    S.W_Event = float(double(S.Yield_Mode_sel * 100.0f) / double(run::Run.N_Events));
}

}  // namespace zov::events
