/*
 * Turns excitation energy and spin of a nucleus into relative decay widths and, from them, into
 * fission, neutron and gamma probabilities. Decay_Widths fetches the energy-independent terms
 * through Terms_Of, which fills Width_Terms on demand, forms the neutron, proton and fission
 * widths as level-density ratios to the same compound nucleus, and normalises at the end.
 * First_Chance_Tables empties that shared cache, scans energies with the Table variant and appends
 * the results to text files, first for one spin and then averaged over a spin distribution. The
 * cache must be cleared whenever masses or barriers change, because a hit is not checked against
 * the tables.
 */
#include "entrance/decay_widths.h"

#include <cmath>
#include <string>

#include "entrance/entrance_state.h"
#include "params/parameters.h"
#include "physics/barriers.h"
#include "physics/level_density.h"
#include "physics/masses.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"

namespace zov::entrance {

namespace {

using support::CINT;
using support::Max_S;

constexpr float Hbar_Omega_Exp = 0.9f / 6.28318f;  // divisor of the Hill-Wheeler exponent
constexpr float Table_Shift = 0.25f;               // transmission shift of the table variant
constexpr float C_A = 0.11170388f;                 // low-energy limit, enhancement of barrier A
constexpr float C_B = 0.5f;                        // the same of barrier B
constexpr float E_Enh = 10.0f;                     // energy scale of the enhancement factors
constexpr float E_Diss = 20.0f;                    // energy scale of the dissipation reduction

// The ratio of two level densities; a zero (or non-positive) denominator gives 0.
double Density_Ratio(double num, double den) {
    return den > 0.0 ? num / den : 0.0;
}

Width_Nucleus_Terms Compute_Terms(int64_t Zi, int64_t Ai) {
    Width_Nucleus_Terms t;
    t.Z = Zi;
    t.A = Ai;
    const float Z = static_cast<float>(Zi);
    const float A = static_cast<float>(Ai);
    t.theta = physics::J_Rigid(Z, A);
    const float m = physics::Mass_GS(Zi, Ai);
    t.S_n = physics::Mass_GS(Zi, Ai - 1) - m;
    t.S_p = physics::Mass_GS(Zi - 1, Ai - 1) - m;
    // The Coulomb term uses the daughter's charge Z - 1 and mass A - 1. For (92, 236) it is 1.44 *
    // 91 / (2 * 6.17 + 2), about 9.1 MeV on top of S_p.
    t.B_p = t.S_p + 1.44f * (Z - 1.0f) / (2.0f * std::pow(A - 1.0f, 0.333333f) + 2.0f);
    // An even neutron number raises both option-1 barriers by 1/sqrt(A), about 0.065 MeV at A =
    // 236. The option-3 barriers below are taken without it.
    const float e_N = ((Ai - Zi) % 2 == 0) ? 1.0f / std::sqrt(A) : 0.0f;
    t.B_A = physics::BFTF_Corr_Pos(1, Z, A) + e_N;
    t.B_B = physics::BFTF_Corr_Neg(1, Z, A) + e_N;
    t.B_A3 = physics::BFTF_Corr_Pos(3, Z, A);
    t.B_B3 = physics::BFTF_Corr_Neg(3, Z, A);
    t.B_max = Max_S(t.B_A, t.B_B);
    t.B3_max = Max_S(t.B_A3, t.B_B3);
    t.af_an = 1.2f - 0.2f * support::Erf_Step(Z - 86.0f, 2.0f);
    t.A1_pow_n = std::pow(A - 1.0f, 0.66667f);
    t.A1_pow_p = std::pow(A - 1.0f, 0.666667f);
    t.A_pow_g = std::pow(A, 1.6f);
    t.daughter_n_even_even = (Zi % 2 == 0) && ((Ai - 1 - Zi) % 2 == 0);
    const bool z_even = Zi % 2 == 0;
    const bool n_even = (Ai - Zi) % 2 == 0;
    t.parity_class = (z_even && n_even) ? 2 : (z_even != n_even ? 1 : 0);
    return t;
}

// Direct-mapped lookup: each nucleus has one possible slot, and a miss overwrites whatever is
// there. The returned reference therefore holds its nucleus only until a colliding lookup or a
// clear.
const Width_Nucleus_Terms& Terms_Of(int64_t Zi, int64_t Ai) {
    // (92, 236) gives 880 % 32 = slot 16. Loss of a neutron moves one slot down and loss of a
    // proton eight, so neighbours in a decay chain do not evict each other at once.
    const uint64_t slot =
        (static_cast<uint64_t>(Zi) * 7u + static_cast<uint64_t>(Ai)) % Width_Terms.entry.size();
    Width_Nucleus_Terms& e = Width_Terms.entry[slot];
    // Both numbers must be compared because slots collide: (93, 229) also gives 880. An empty
    // entry holds -1 and so matches no real nucleus.
    if (e.Z != Zi || e.A != Ai) e = Compute_Terms(Zi, Ai);
    return e;
}

// Transmission-weighted enhancement of one barrier: c / (T f) with the enhancement factor
// f = c / (1 - (1 - c) exp(-U / 10)) of the energy U above the option-3 barrier and the
// Hill-Wheeler transmission T through the option-1 barrier.
float Barrier_Factor(float c, float E, float B, float B3, float E_rot_s, float shift) {
    // Clamping U at 0 makes f = 1 at and below the barrier, where the result is c / T; far above
    // it f tends to c and the result to 1 / T. With c = 0.1117 and U = 10 MeV the result is about
    // 0.67 / T.
    const float U = Max_S(E - B3 - E_rot_s, 0.0f);
    const float f = c / (1.0f - (1.0f - c) * std::exp(-U / E_Enh));
    // T is 0.5 where E equals B + E_rot_s + shift, so a positive shift acts like a higher barrier.
    // Some 13 MeV below that point the exponential overflows single precision, T becomes 0 and the
    // quotient infinite; Decay_Widths tests for this before it uses the sum.
    const float T = 1.0f / (1.0f + std::exp(-(E - B - E_rot_s - shift) / Hbar_Omega_Exp));
    return c / (T * f);
}

}  // namespace

float Fission_Pairing_Factor(int parity_class, float x, float A) {
    const float g = 24.0f / std::sqrt(A);
    if (parity_class == 2) {
        if (x <= 0.0f) return 0.1f;
        // For A = 236 the gap g is 1.56 MeV, so x = 0.78 gives 0.1 + 0.9 * 0.5 = 0.55.
        if (x < g) return 0.1f + 0.9f * x / g;
        return 1.0f;
    }
    if (parity_class == 1) {
        if (x <= 0.0f) return 0.5f;
        // The cap takes over at 12/sqrt(A), 0.78 MeV for A = 236; x = 0.39 gives 0.75.
        return support::Min_S(1.0f, 0.5f + 0.5f * x / (12.0f / std::sqrt(A)));
    }
    return 1.0f;
}

Decay_Width_Values Decay_Widths(float Z, float A, float E, float J, Width_Variant variant, bool precompound) {
    const auto& P = params::Par;
    const int64_t Zi = CINT(Z);
    const int64_t Ai = CINT(A);
    const Width_Nucleus_Terms& t = Terms_Of(Zi, Ai);
    Decay_Width_Values w;
    w.S_n = t.S_n;
    w.S_p = t.S_p;
    w.B_p = t.B_p;
    w.af_an = t.af_an;

    // Rotation.
    const float JJ = J * (J + 1.0f);
    const float E_rot = JJ / (2.0f * t.theta);
    // The saddle gets 1.25 times the moment of inertia, so rotation costs the fission channel only
    // 0.8 of E_rot.
    const float E_rot_s = JJ / (1.25f * 2.0f * t.theta);

    // Common denominator of the neutron, proton and fission widths; if it is not positive,
    // Density_Ratio makes all three 0. The gamma width does not use it.
    const double rho_CN = physics::Rho_Composite(Zi, Ai, 1, 1, E - E_rot, P.Tscale, P.Econd, P.Etrans, 1.0f);

    // Neutron width; none below the pairing gap of an even-even daughter.
    if (E > E_rot + t.S_n) {
        const float U_n = E - t.S_n - E_rot;
        const float T_n = physics::T_Nucleus(1, 1, Z, A - 1.0f, U_n, P.Tscale, P.Econd, P.Etrans);
        const double rho_n = physics::Rho_Composite(Zi, Ai - 1, 1, 1, U_n, P.Tscale, P.Econd, P.Etrans, 1.0f);
        w.GN = static_cast<float>(static_cast<double>(0.13f * T_n * T_n * t.A1_pow_n) *
                                  Density_Ratio(rho_n, rho_CN));
        if (t.daughter_n_even_even && U_n < 24.0f / std::sqrt(A - 1.0f)) w.GN = 0.0f;
    }

    // Proton width, over the Coulomb barrier.
    if (E > E_rot + t.B_p) {
        // The whole barrier B_p, not only S_p, is taken off the energy at which the daughter's
        // temperature and level density are evaluated.
        const float U_p = E - t.B_p - E_rot;
        const float T_p = physics::T_Nucleus(1, 1, Z - 1.0f, A - 1.0f, U_p, P.Tscale, P.Econd, P.Etrans);
        const double rho_p =
            physics::Rho_Composite(Zi - 1, Ai - 1, 1, 1, U_p, P.Tscale, P.Econd, P.Etrans, 1.0f);
        w.GP = static_cast<float>(static_cast<double>(0.13f * T_p * T_p * t.A1_pow_p) *
                                  Density_Ratio(rho_p, rho_CN));
    }

    // Fission width: two barriers in series.
    const float shift = variant == Width_Variant::Table ? Table_Shift : 0.0f;
    w.GAmod = Barrier_Factor(C_A, E, t.B_A, t.B_A3, E_rot_s, shift);
    w.GBmod = Barrier_Factor(C_B, E, t.B_B, t.B_B3, E_rot_s, shift);
    const float U_s = E - t.B3_max - E_rot_s;
    const float T_s = physics::T_Nucleus_Given(Z, A, U_s, 0.0f, 0.0f, P.Tscale, P.Econd, P.Etrans);
    // The higher option-3 barrier has weight 1 and the lower one exp(-difference / T_s): barriers
    // of 6 and 5 MeV at T_s = 0.5 weigh 1 and 0.135. The sum divides the width, so the barrier
    // that is harder to pass dominates, as with resistances in series.
    const float G_AB =
        std::exp((t.B_A3 - t.B3_max) / T_s) * w.GAmod + std::exp((t.B_B3 - t.B3_max) / T_s) * w.GBmod;
    const double rho_s = physics::Rho_Composite(Zi, Ai, 0, 0, U_s, P.Tscale, P.Econd, P.Etrans, t.af_an);
    w.Red_diss = std::exp(-U_s / E_Diss);
    // A barrier far above the energy has no transmission left in single precision: its factor
    // and G_AB are not finite, and no fission goes through it.
    if (std::isfinite(G_AB) && G_AB > 0.0f) {
        w.GF =
            static_cast<float>(static_cast<double>(w.Red_diss * (T_s / G_AB)) * Density_Ratio(rho_s, rho_CN));
        // The pairing ramp is measured from the higher option-1 barrier, without rotational
        // energy, whereas U_s above starts from the option-3 barrier.
        w.GF = w.GF * Fission_Pairing_Factor(t.parity_class, E - t.B_max, A);
    }

    // Gamma width.
    const float T_g = physics::T_Nucleus(1, 0, Z, A, E - E_rot, P.Tscale, P.Econd, P.Etrans);
    w.Ggamma = 2.0f * 1e-9f * 0.624f * t.A_pow_g * (T_g * T_g * T_g * T_g * T_g);

    // Pre-compound emission (cascade variant).
    if (variant == Width_Variant::Cascade) {
        // Requiring more than 2 MeV above S_n keeps the divisor positive and the last factor
        // between 0 and 1. With E = 20 and S_n = 6 the width is 18.7 / 38 * 12 / 14 = 0.42 of GN +
        // GP, which gives P_pc = 0.30.
        if (precompound && w.GN + w.GP > 0.0f && E - t.S_n > 2.0f) {
            w.G_pc = Max_S(0.0f, (E - 1.3f) * (w.GN + w.GP) / 38.0f * (E - t.S_n - 2.0f) / (E - t.S_n));
        }
        w.G_part = w.GN + w.GP + w.G_pc;
        if (w.G_part > 0.0f) {
            w.P_pc = w.G_pc / w.G_part;
        } else {
            // Set for every cascade call without particle width, whether or not `precompound` was
            // passed.
            w.Precompound_Over = true;
        }
    } else {
        w.G_part = w.GN + w.GP;
    }

    // S contains the proton and pre-compound widths, so Pfis, PN and Pgamma add up to less than 1
    // when either is present. If S is 0 they keep their initial 0.
    const float S = w.Ggamma + w.GF + w.G_part;
    if (S > 0.0f) {
        w.Pfis = w.GF / S;
        w.PN = w.GN / S;
        w.Pgamma = w.Ggamma / S;
    }
    return w;
}

// ---------------------------------------------------------------- first-chance tables

namespace {

using support::Str_Single;

constexpr float Table_E_First = 4.0f;
constexpr float Table_E_Last = 80.0f;
constexpr float Table_E_Step = 0.1f;

// The column titles and the H: line describe the rows by position, so they must change together
// with the order of the Put calls in First_Chance_Tables.
void Write_Table_Head(int64_t f, bool spin_distribution) {
    const std::string stars(50, '*');
    platform::File_Line(f, "Calculation of fission probability for first-chance fission");
    platform::File_Line(f, "* as a function of excitation energy");
    platform::File_Line(f, stars);
    platform::File_Line(f, "* Output written on " + platform::Local_Date_Time());
    platform::File_Line(
        f, support::Mask_Row("& ### & ###",
                             {"* Calculation for the nucleus Z = ", run::Run.Z_CN, ", A = ", run::Run.A_CN}));
    if (spin_distribution) {
        platform::File_Line(f,
                            "* Statistical spin distributions with L_rms =" + Str_Single(Entrance.Spin_CN));
    } else {
        platform::File_Line(f, "* Spin =" + Str_Single(Entrance.Spin_CN));
    }
    platform::File_Line(f, stars);
    if (spin_distribution) {
        platform::File_Line(f, "* Z_left    A_left     E_left   Pfis    PN    Pgamma");
        platform::File_Line(f, "X: EC$N$ / MeV");
        platform::File_Line(f, "Y: Probabilities");
        platform::File_Line(f, "H:  N   N   X    Y(Pfis),LTB1   Y(PN),LT1  Y(Pgamma),LTR1");
    } else {
        platform::File_Line(
            f,
            "* Z_left    A_left     E_left   I_left   GN     GP     GF     Ggamma    Pfis    PN    "
            "Pgamma  af/an  Red_diss  GAmod  GBmod");
        platform::File_Line(f, "X: EC$N$ / MeV");
        platform::File_Line(f, "Y: Pf$i$s$");
        platform::File_Line(
            f,
            "H:  N   N   X    N   N   N   N   N  Y(Pfis),LTB1   Y(PN),LT1  Y(Pgamma),LTR1  N    N   N    N");
    }
}

// Items of a row, each in the single form followed by one blank.
void Put(std::string& row, float v) {
    row += Str_Single(v);
    row += ' ';
}

}  // namespace

void First_Chance_Tables() {
    // The nucleus stays the same through both tables, so after this clear its terms are computed
    // once and serve every energy and spin.
    Clear_Width_Cache();
    const float Z = static_cast<float>(run::Run.Z_CN);
    const float A = static_cast<float>(run::Run.A_CN);
    const float J_CN = Entrance.Spin_CN;
    const std::string base = "tmp/" + run::Run.Run_Name;

    const int64_t f = platform::File_Free_Number();
    platform::File_Open(f, base + ".pfis", platform::File_Mode::Append);
    Write_Table_Head(f, false);
    std::string row;
    for (float E = Table_E_First; E <= Table_E_Last; E += Table_E_Step) {
        const Decay_Width_Values w = Decay_Widths(Z, A, E, J_CN, Width_Variant::Table);
        row.clear();
        for (float v : {Z, A, E, J_CN, w.GN, w.GP, w.GF, w.Ggamma, w.Pfis, w.PN, w.Pgamma, w.af_an})
            Put(row, v);
        row += ' ';  // two blanks between af/an and Red_diss
        for (float v : {w.Red_diss, w.GAmod, w.GBmod}) Put(row, v);
        platform::File_Line(f, row);
    }
    platform::File_Line(f, " ");
    platform::File_Close(f);

    // Besides skipping the file, this keeps J2 below from being a zero divisor.
    if (!(J_CN > 0.0f)) return;
    const int64_t g = platform::File_Free_Number();
    platform::File_Open(g, base + ".pfis2", platform::File_Mode::Append);
    Write_Table_Head(g, true);
    const float J2 = J_CN * J_CN;
    for (float E = Table_E_First; E <= Table_E_Last; E += Table_E_Step) {
        float s_fis = 0.0f, s_n = 0.0f, s_gamma = 0.0f;
        for (float J = 0.0f; J <= 2.0f * J_CN; J += 1.0f) {
            // Spin weight (2J + 1) exp(-J(J + 1) / J_CN^2), cut off at twice J_CN. For J_CN = 10
            // the sum runs over J = 0 to 20, with weight 7.0 at J = 10 and 0.6 at J = 20.
            const float weight = (2.0f * J + 1.0f) * std::exp(-J * (J + 1.0f) / J2);
            const Decay_Width_Values w = Decay_Widths(Z, A, E, J, Width_Variant::Table);
            s_fis += weight * w.Pfis;
            s_n += weight * w.PN;
            s_gamma += weight * w.Pgamma;
        }
        // Dividing by the sum of the three shares rather than by the sum of the weights makes the
        // printed columns add up to 1, so the proton share drops out here, unlike in the .pfis
        // table. Sums of 2, 5 and 1 print as 0.25, 0.625 and 0.125.
        const float total = s_fis + s_n + s_gamma;
        row.clear();
        Put(row, Z);
        Put(row, A);
        Put(row, E);
        for (float s : {s_fis, s_n, s_gamma}) Put(row, total > 0.0f ? s / total : 0.0f);
        platform::File_Line(g, row);
    }
    // The blank line separates this block from one appended by a later call.
    platform::File_Line(g, " ");
    platform::File_Close(g);
}

}  // namespace zov::entrance
