// Second set-up stage of a bin: the potential of each fission channel and the channel yields.
//
// Precision: single throughout, except where a formula is marked as double (the squares of
// the channel barriers and the constants given to double precision).
#include <cmath>

#include "analyzers/analyzer_arrays.h"
#include "entrance/entrance_state.h"
#include "events/channel_setup.h"
#include "events/setup_helpers.h"
#include "events/setup_state.h"
#include "params/parameters.h"
#include "physics/barriers.h"
#include "physics/level_density.h"
#include "physics/masses.h"
#include "physics/scission.h"
#include "platform/console.h"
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

// Intermediate quantities of the stage that its steps pass on.
struct Landscape {
    float Zs = 0, As = 0;
    float Stiff_Z_Rot = 0;  // stiffness against the fragment charge, with rotation
    float Stiff_Z = 0;      // stiffness against the fragment charge
    float Stiff_A = 0;      // stiffness against the fragment mass
    float Stiff_A5 = 0;     // the same for channel S5
    float Bd = 0;           // outer minus inner fission barrier
    float D1 = 0, D3 = 0;   // how far S1 and S3 lie below their barriers
    float T_Pol = 0;        // temperature of the charge polarisation
    float T_Z[6] = {};      // temperatures of the Z widths of channels 0..5
    float T_low_S1_eff = 0;
};

// A square formed in double precision.
double Sq_D(float x) {
    return double(x) * double(x);
}

// Steps 1 and 2: stiffnesses and the fission barrier of the nucleus at fission.
void Stiffness_And_Barrier(Landscape& L) {
    Channel_Setup& S = Setup;
    const float Zs = L.Zs;
    const float As = L.As;
    const float Spin_CN = entrance::Entrance.Spin_CN;
    L.Stiff_Z_Rot = physics::Asym_Curv_Rot(Zs, As, Spin_CN, Par.kappa) * 8.0f / (Zs * Zs);
    L.Stiff_Z = physics::Asym_Curv_Sep(Zs, As, 0.0f, Par.kappa) * 8.0f / (Zs * Zs);
    L.Stiff_A = physics::Asym_Curv_Sep(Zs, As, 0.0f, Par.kappa) * 8.0f / (As * As);
    L.Stiff_A5 = physics::Asym_Curv_S5(Zs, As, 0.0f, Par.kappa) * 8.0f / (As * As);
    const float outer = physics::BFTF_Corr_Neg(1, Zs, As);
    S.R_E_exc_Eb = Frame.Eexc_Bin - outer;
    S.E_at_fission = Frame.Eexc_Bin;
    L.Bd = outer - physics::BFTF_Corr_Pos(1, Zs, As);
}

// Step 3: shell effects of the channels; row 1 of channel 1 is reshaped with the SL5 shell.
void Shell_Effects(const Landscape& L) {
    Channel_Setup& S = Setup;
    const float Zs = L.Zs;
    const float As = L.As;
    S.Delta_NZ_Pol = 1.64f - float(S.N_fis) / float(Frame.Z_fis);
    S.Shell_S1 = (1.0f - std::fabs(S.Delta_NZ_Pol) * Par.P_att_rel * Par.P_att_pol) * Par.P_Shell_S1;
    if (S.Shell_S1 < -2.06f) S.Shell_S1 = -2.06f;
    S.Shell_S1 = Min_S(S.Shell_S1, 0.5f * Par.P_Shell_S1);
    const float dz_SL5 = Par.P_DZ_Mean_SL5 + Zs - Par.ZC_Mode_SL5 - 50.0f;
    const float Shell_SL5 = At_Most(Par.P_Z_Curv_SL5 * (dz_SL5 * dz_SL5) + Par.P_Shell_SL5, 0.0f);
    S.Shell_S1 = S.Shell_S1 + Shell_SL5;

    // The light S1 deformation falls by up to 0.25 as the SL5 shell deepens.
    const float e = std::exp(Shell_SL5);
    for (int64_t Z = 10; Z <= Frame.Z_fis - 10; ++Z) {
        const float b = Get_Fixed(Arr.Beta, 1, 1, Z);
        const float reshaped = Max_S((b - 0.25f) * (1.0f - e) + e * b, 0.0f);
        Set_Fixed(Arr.Beta, "Beta", reshaped, 1, 1, Z);
        const float z = float(Z);
        Set_Fixed(Arr.Edefo, "Edefo", physics::E_Defo_LD(z, As * (z - 0.5f) / Zs, reshaped), 1, 1, Z);
    }

    // Overlap of S2 with S1 (with the mass number of the compound nucleus as entered).
    const float SigZ = std::sqrt(0.5f * 0.5f / Par.P_Z_Curv_S2);
    const float SigA = SigZ * As / Zs;
    const float O =
        Par.P_A_Width_S2 * Par.P_Shell_S2 *
        support::Erf_Bin(float(run::Run.A_CN) - S.AC_Mode_2 - S.AC_Mode_1, SigA, Par.P_A_Width_S2);
    if (O < 0.01f) S.Shell_S1 = S.Shell_S1 + O;

    S.Shell_S2 = Par.P_Shell_S2;
    S.Shell_S3 = Min_S(Par.P_Shell_S3, 0.0f);
    const float d4 = S.ZC_Mode_4 - S.ZC_Mode_0;
    S.Shell_S4 = At_Most(2.0f * (Par.P_Z_Curv_S4 * (d4 * d4) + Par.P_Shell_S4), Par.P_Shell_S4);
    const float d5 = S.ZC_Mode_5 - S.ZC_Mode_0;
    S.Shell_S5 = At_Most(2.0f * (Par.P_Z_Curv_S5 * (d5 * d5) + Par.P_Shell_S5), Par.P_Shell_S5);
}

// Step 4: channel barriers and the excitation energies above them. The lowest barrier is the
// reference of all channels; the symmetric one sits at 0 plus Delta_S0.
void Barriers(const Landscape& L) {
    Channel_Setup& S = Setup;
    const float ZC0 = S.ZC_Mode_0;
    for (int k = 1; k <= 4; ++k) {
        const float x = (S.*ZC_Mode[k] - ZC0) * L.As / L.Zs;
        S.*B_S[k] = float(double(S.*Shell_S[k]) + double(L.Stiff_A) * Sq_D(x));
    }
    const bool has_S5 = Frame.A_fis <= 219;
    if (has_S5) {
        S.Shell_S5 = S.Shell_S5 * (1.0f + Par.P_S5_mod * float(S.N_fis - 112));
        const float x = (S.ZC_Mode_5 - ZC0) * L.As / L.Zs;
        S.B_S5 = float(double(S.Shell_S5) + double(L.Stiff_A5) * Sq_D(x));
    } else {
        S.B_S5 = 9999.0f;
    }
    const float d1 = S.ZC_Mode_1 - ZC0;
    S.B_S11 = float(2.0 * (double(Par.P_Z_Curv_S1) * Sq_D(d1) + double(S.Shell_S1)));
    S.DES11ZPM = (S.B_S11 < S.Shell_S1 + Par.Level_S11) ? -1.45f * std::fabs(d1) : 0.0f;
    S.B_S11 = S.B_S11 + S.DES11ZPM;
    // The curvature term counts twice here.
    const float d2 = S.ZC_Mode_2 - ZC0;
    S.B_S22 = float(2.0 * (2.0 * double(Par.P_Z_Curv_S2) * Sq_D(d2) + double(S.Shell_S2)));

    float Bmin = 0.0f;
    for (float B : {S.B_S1, S.B_S2, S.B_S3, S.B_S4, S.B_S5, S.B_S11, S.B_S22}) Bmin = Min_S(Bmin, B);
    S.E_Exc_S0 = Bmin + S.R_E_exc_Eb - Par.Delta_S0;
    for (int k = 1; k <= 4; ++k) S.*E_Exc[k] = Bmin + S.R_E_exc_Eb - S.*B_S[k];
    S.E_Exc_S5 = has_S5 ? Bmin + S.R_E_exc_Eb - S.B_S5 : Bmin + -9999.0f;
    S.E_exc_S11 = Bmin + S.R_E_exc_Eb - S.B_S11;
    S.E_exc_S22 = Bmin + S.R_E_exc_Eb - S.B_S22;
}

// Step 5: temperatures that set the widths, and the energies at scission.
void Temperatures(Landscape& L) {
    Channel_Setup& S = Setup;
    const float Zs = L.Zs;
    const float As = L.As;
    const float Es = physics::E_Saddle_Scission(Zs, As, Par.ESHIFTSASCI_coll);
    S.E_below_barrier = S.E_Exc_S0 < 0.0f ? -S.E_Exc_S0 : 0.0f;
    L.D1 = S.E_Exc_S1 < 0.0f ? -S.E_Exc_S1 : 0.0f;
    L.D3 = S.E_Exc_S3 < 0.0f ? -S.E_Exc_S3 : 0.0f;
    const float E0 = Max_S(0.1f, S.E_Exc_S0);
    S.T_Coll_Mode_0 = Max_S(Par.TCOLLFRAC * (Es - S.E_below_barrier), 0.0f);
    S.T_Coll_Mode_0 = Max_S(S.T_Coll_Mode_0, physics::T_Fermi_Gas(E0, As));
    // No shell and no pairing term.
    L.T_Pol = physics::T_Nucleus(0, 0, Zs / 2.0f, As / 2.0f, E0, Par.Tscale, Par.Econd, Par.Etrans);
    const float Tmin = Par.TCOLLMIN;
    L.T_Z[0] = std::sqrt(S.T_Coll_Mode_0 * S.T_Coll_Mode_0 + Tmin * Tmin);
    S.E_POT_Scission =
        Par.Epot_shift + physics::E_Saddle_Scission(Zs, As, Par.ESHIFTSASCI_intr) - S.E_below_barrier;
    S.E_diss_sci = S.E_POT_Scission * Par.EDISSFRAC;
    L.T_low_S1_eff = float(double(Par.T_low_S1) + 1.0470054945054967 -
                           0.02747252747252753 * (double(Zs) * double(Zs)) / double(As));

    // Collective temperatures of S1 to S5 and the temperatures of their Z widths; S1 adds
    // (4 TCOLLMIN)^2, S2, S4 and S5 add 4 TCOLLMIN^2, S3 TCOLLMIN^2.
    auto collective = [&](float E_exc) {
        return At_Least_0(Par.TCOLLFRAC * (Es - S.E_below_barrier) + Par.TFCOLL * At_Least_0(E_exc));
    };
    const float Tc1 = collective(S.E_Exc_S1);
    const float Tc2 = collective(S.E_Exc_S2);
    const float Tc3 = At_Least_0(0.03f * Par.TCOLLFRAC * (Es * Es) + Par.TFCOLL * At_Least_0(S.E_Exc_S3));
    const float Tc4 = collective(S.E_Exc_S4);
    const float Tc5 = collective(S.E_Exc_S5);
    const float four_Tmin = 4.0f * Tmin;
    L.T_Z[1] = std::sqrt(Tc1 * Tc1 + four_Tmin * four_Tmin);
    L.T_Z[2] = std::sqrt(4.0f * (Tmin * Tmin) + Tc2 * Tc2);
    L.T_Z[3] = std::sqrt(Tmin * Tmin + Tc3 * Tc3);
    L.T_Z[4] = std::sqrt(4.0f * (Tmin * Tmin) + Tc4 * Tc4);
    L.T_Z[5] = std::sqrt(4.0f * (Tmin * Tmin) + Tc5 * Tc5);
}

// Step 6: stiffness against charge polarisation at symmetry, used by every channel.
void Polarisation_Stiffness(const Landscape& L) {
    Channel_Setup& S = Setup;
    const float Zh = L.Zs / 2.0f;
    const float Ah = L.As / 2.0f;
    const float b1 = Get_Fixed(Arr.Beta, 0, 1, support::CINT(Zh));
    const float b2 = Get_Fixed(Arr.Beta, 0, 2, support::CINT(Zh));
    auto E = [&](float z1, float z2) {
        return physics::E_LD(z1, Ah, b1) + physics::E_LD(z2, Ah, b2) +
               physics::E_Coul_Sci(z1, Ah, b1, z2, Ah, b2, Par.DNECK);
    };
    S.P_Pol_Curv_S0 = 0.5f * (E(Zh - 1.0f, Zh + 1.0f) + E(Zh + 1.0f, Zh - 1.0f) - 2.0f * E(Zh, Zh));
}

// Step 7: widths of the channels and the damping of their shell effects.
void Widths_And_Damping(const Landscape& L) {
    Channel_Setup& S = Setup;
    S.Shell_Damp = {};
    S.SigZ_Mode_0 = std::sqrt(0.5f * L.T_Z[0] / L.Stiff_Z_Rot);
    // Every channel uses the temperature and stiffness of channel 0.
    const float W =
        (L.T_Pol > 0.01f)
            ? std::sqrt(0.25f * Par.HOMPOL / S.P_Pol_Curv_S0 / support::Tanh_S(Par.HOMPOL / (2.0f * L.T_Pol)))
            : std::sqrt(0.25f * Par.HOMPOL / S.P_Pol_Curv_S0);
    for (int k = 0; k <= 5; ++k) S.*Sigpol_Mode[k] = W;
    const float pairing = physics::E_Pair(Frame.Z_fis, Frame.A_fis);
    for (int k = 1; k <= 5; ++k) {
        const float Ed = Max_S(S.*E_Exc[k] + pairing, 0.0f);
        S.Shell_Damp[k] = std::exp(-Ed / Par.Shell_fading);
        S.*SigZ_Mode[k] = std::sqrt(0.5f * L.T_Z[k] / (Par.*P_Z_Curv[k] * std::sqrt(S.Shell_Damp[k])));
    }
    S.Shell_Damp[6] = S.Shell_Damp[1];
    S.Shell_Damp[7] = S.Shell_Damp[2];
}

// Step 8: as the shell effect fades, each position moves towards symmetry. Channel 4 keeps its
// position.
void Position_Shifts(const Landscape& L) {
    Channel_Setup& S = Setup;
    auto shift = [&](int k, float P) {
        const float C = Par.*P_Z_Curvmod[k] * Par.*P_Z_Curv[k];
        const float D = S.Shell_Damp[k];
        const float St = L.Stiff_Z_Rot;
        return (C * D / (St + D * C) - C / (St + C)) * P;
    };
    S.ZC_Mode_1 = S.ZC_Mode_1 + shift(1, S.ZC_Mode_1);
    S.P_Z_Mean_S1 = S.ZC_Mode_1;
    S.ZC_Mode_2 = S.ZC_Mode_2 + shift(2, S.ZC_Mode_2);
    S.P_Z_Mean_S2 = S.ZC_Mode_2;
    S.ZC_Mode_3 = S.ZC_Mode_3 + shift(3, S.ZC_Mode_3);
    S.P_Z_Mean_S3 = S.ZC_Mode_3;
    S.P_Z_Mean_S4 = S.ZC_Mode_4;
    // Printed before its shift.
    S.P_Z_Mean_S5 = S.ZC_Mode_5;
    const float side = S.ZC_Mode_5 - S.ZC_Mode_0;
    const float sign = side > 0.0f ? 1.0f : (side < 0.0f ? -1.0f : 0.0f);
    S.ZC_Mode_5 = S.ZC_Mode_5 + shift(5, sign * S.ZC_Mode_5);
}

// Step 9: suppression of compact shapes at scission.
void Compact_Suppression(const Landscape& L) {
    Channel_Setup& S = Setup;
    S.R_SUPP_S0 = 1.0f;
    Par.R_SUPP_S1 = 1.0f;
    Par.R_SUPP_S2 = 1.0f;
    Par.R_SUPP_S3 = 1.0f;
    if (!run::Run.Supp_compact) {
        // Without the suppression S2 has no skew, whatever ran before.
        S.S2_Skew = 0.0f;
        return;
    }
    const float Zs = L.Zs;
    const float As = L.As;
    const float E_LD_fis = physics::E_LD(Zs, As, 0.0f);
    const float Sn = physics::E_LD(Zs, As - 1.0f, 0.0f) - E_LD_fis;
    const float Sp = physics::E_LD(Zs - 1.0f, As - 1.0f, 0.0f) - E_LD_fis;
    const float Ediss_0 = S.E_diss_sci + S.E_Exc_S0;
    const float Ediss_1 = S.E_diss_sci + S.E_Exc_S1;
    const float Ediss_3 = S.E_diss_sci + S.E_Exc_S3;
    if (Frame.Z_fis > 86) S.R_SUPP_S0 = 1.0f / (1.0f + std::exp(L.Bd - Ediss_0 - S.E_below_barrier + 3.0f));
    Par.R_SUPP_S1 = 1.0f / (std::exp(L.Bd - Ediss_1 - L.D1 + 3.0f) + 1.0f);
    Par.R_SUPP_S3 = 1.0f / (std::exp(L.Bd - Ediss_3 - L.D3 + 3.0f) + 1.0f);
    S.S2_Skew = std::exp(L.Bd - Ediss_0 - S.E_below_barrier + 3.0f) * std::exp(2.6f * (Sn - Sp));
    Par.R_SUPP_S3 = Par.R_SUPP_S3 / (1.0f + 5.0f * S.S2_Skew);
}

// Step 10: the potential against the light fragment's charge, with the shifted positions.
void Potential_Map(const Landscape& L) {
    const Channel_Setup& S = Setup;
    const float Sz = L.Stiff_Z;
    const float ZC0 = S.ZC_Mode_0;
    auto put = [](int64_t k, int64_t Z, float E) { Set_Fixed(Arr.EMpot, "EMpot", E, k, Z); };
    for (int64_t Z = 20; Z <= Frame.Z_fis - 20; ++Z) {
        const float z = float(Z);
        const float zc = float(Frame.Z_fis - Z);
        put(0, Z, Sz * ((z - ZC0) * (z - ZC0)));
        for (int k = 1; k <= 5; ++k) {
            const float ZC = S.*ZC_Mode[k];
            const float c = Sz + Par.*P_Z_Curv[k];
            const float shell = S.*Shell_S[k];
            put(k, Z,
                Min_S(c * ((z - ZC) * (z - ZC)) + shell, c * ((zc - ZC) * (zc - ZC)) + shell) +
                    Sz * ((ZC - ZC0) * (ZC - ZC0)));
        }
        for (int k = 1; k <= 2; ++k) {
            const float ZC = S.*ZC_Mode[k];
            const float c = Sz + Par.*P_Z_Curv[k];
            const float shell = S.*Shell_S[k];
            put(5 + k, Z,
                c * ((zc - ZC) * (zc - ZC)) + Sz * ((ZC - ZC0) * (ZC - ZC0)) + shell +
                    c * ((z - ZC) * (z - ZC)) + shell);
        }
    }
}

// Step 11: the charge polarisation of channels 1 to 5 fades towards that of channel 0 with
// their shell effects.
void Damped_Polarisation() {
    const Channel_Setup& S = Setup;
    for (int64_t A = 10; A <= Frame.A_fis - 10; ++A) {
        for (int64_t k = 1; k <= 5; ++k) {
            for (int64_t f = 1; f <= 2; ++f) {
                const float z0 = Get_Fixed(Arr.Zshift, 0, f, A);
                const float zk = Get_Fixed(Arr.Zshift, k, f, A);
                Set_Fixed(Arr.Zshift, "Zshift", z0 + S.Shell_Damp[size_t(k)] * (zk - z0), k, f, A);
            }
        }
    }
    Mass_Centres();
}

// Steps 12 and 13: relative yields of the channels and the yield of the selected one.
void Channel_Yields(const Landscape& L) {
    Channel_Setup& S = Setup;
    const float ref = S.E_Exc_S0;
    auto yield = [&](float E, float T1, float dU) {
        return physics::Mode_Yield(E, ref, T1, physics::T_Const_Temp(L.As, dU, Par.Tscale));
    };
    S.Yield_Mode_0 = yield(S.E_Exc_S0, Par.T_low_SL, 0.0f) * S.R_SUPP_S0;
    S.Yield_Mode_1 = yield(S.E_Exc_S1, L.T_low_S1_eff, Par.dE_Defo_S1 + S.Shell_S1) * Par.R_SUPP_S1;
    S.Yield_Mode_2 = yield(S.E_Exc_S2, Par.T_low_S2, Par.dE_Defo_S2 + S.Shell_S2) * Par.R_SUPP_S2;
    S.Yield_Mode_3 = yield(S.E_Exc_S3, Par.T_low_S3, Par.dE_Defo_S3 + S.Shell_S3) * Par.R_SUPP_S3;
    S.Yield_Mode_4 = yield(S.E_Exc_S4, Par.T_low_S4, Par.dE_Defo_S4 + S.Shell_S4);
    S.Yield_Mode_5 = yield(S.E_Exc_S5, Par.T_low_S5, Par.dE_Defo_S5 + S.Shell_S5);
    // Of S1 and S11, and of S2 and S22, only the stronger one stays (on a tie S11, S22 go).
    S.Yield_Mode_11 = yield(S.E_exc_S11, Par.T_low_S11, 2.0f * Par.dE_Defo_S1 + S.Shell_S1);
    if (S.Yield_Mode_1 >= S.Yield_Mode_11) {
        S.Yield_Mode_11 = 0.0f;
    } else {
        S.Yield_Mode_1 = 0.0f;
    }
    S.Yield_Mode_22 = yield(S.E_exc_S22, Par.T_low_S22, 2.0f * Par.dE_Defo_S2 + S.Shell_S2);
    if (S.Yield_Mode_2 >= S.Yield_Mode_22) {
        S.Yield_Mode_22 = 0.0f;
    } else {
        S.Yield_Mode_2 = 0.0f;
    }
    const float sum = S.Yield_Mode_22 + (S.Yield_Mode_0 + S.Yield_Mode_1 + S.Yield_Mode_2 + S.Yield_Mode_3 +
                                         S.Yield_Mode_4 + S.Yield_Mode_5 + S.Yield_Mode_11);
    S.Yields_Vanish = !(sum != 0.0f && std::isfinite(sum));
    for (Field y : Yield_Mode) S.*y = S.Yields_Vanish ? 0.0f : S.*y / sum;
    if (S.Yields_Vanish) {
        platform::Console_Line("<W> All fission-channel yields vanish in this bin; its events are skipped.");
    }

    S.Yield_Mode_sel = 1.0f;
    const int64_t sel = run::Run.I_Mode_selected;
    if (sel >= 0 && sel <= 7) S.Yield_Mode_sel = S.*Yield_Mode[sel];
    if (S.Yield_Mode_sel == 0.0f) {
        platform::Console_Line("<I> Yield of the selected fission mode too low.");
        platform::Console_Line("    No calculation performed.");
    }
}

}  // namespace

void Potential_And_Yields() {
    Landscape L;
    L.Zs = float(Frame.Z_fis);
    L.As = float(Frame.A_fis);
    Stiffness_And_Barrier(L);
    Shell_Effects(L);
    Barriers(L);
    Temperatures(L);
    Polarisation_Stiffness(L);
    Widths_And_Damping(L);
    Position_Shifts(L);
    Compact_Suppression(L);
    // Once per calculation: the single bin of a plain calculation, the first row of an
    // excitation-energy table, or the first-chance bin at 0 MeV of a multi-chance calculation.
    if (Frame.I_Estar_Bin == 0 && Frame.I_Espec_Row == 1 && Frame.N_pre_n == 0 && Frame.N_pre_p == 0) {
        Potential_Map(L);
    }
    Damped_Polarisation();
    Channel_Yields(L);
}

}  // namespace zov::events
