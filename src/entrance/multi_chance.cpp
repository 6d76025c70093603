/*
 * Finds by random sampling how many neutrons and protons leave the compound nucleus before
 * fission, and at what excitation energy it then fissions. Multi_Chance sets up the tables and the
 * threshold and, if the energy reaches it or the option is EM, runs the cascades one after
 * another, each on a fresh Cascade_Track. Run_Cascade takes a track through gamma, fission and
 * particle steps; only a track that fissions goes on to Record_Fission, which adds it to the
 * spectra, the grid and the stored histories in Chances. Chance_Setup has to come first, since
 * recording adds to its tables, and Chance_Results last, since it turns counts into probabilities
 * in place.
 */
#include "entrance/multi_chance.h"

#include <cmath>

#include "accum/accumulators.h"
#include "analyzers/analyzer_arrays.h"
#include "entrance/decay_widths.h"
#include "params/parameters.h"
#include "physics/barriers.h"
#include "physics/deexcitation.h"
#include "physics/level_density.h"
#include "physics/masses.h"
#include "platform/console.h"
#include "run/run_state.h"
#include "support/line_writer.h"
#include "support/numerics.h"
#include "support/random.h"

namespace zov::entrance {

namespace {

using platform::Console_Line;
using run::Run;
using support::CINT;
using support::Line;
using support::Max_S;
using support::Min_S;
using support::Uniform_Rnd;

// Callers pass the energy left after the separation energy, and after the kinetic energy where
// that is known, together with Z and A of the daughter.
float T_Of(float Z, float A, float E) {
    const auto& P = params::Par;
    return physics::T_Nucleus(1, 1, Z, A, E, P.Tscale, P.Econd, P.Etrans);
}

// S1 to S4: the tables of the point made afresh, the number of cascades.
void Chance_Setup() {
    accum::Clear_Cascade_Spectra();
    analyzers::Arr.NNCN_sums.Fill(0.0);

    Chances.P_Chance_E.Redim({0, Chance_N_Max}, {0, Chance_P_Max}, {0, Chance_Bin_Max});
    Chances.P_Chance.Redim({0, Chance_N_Max}, {0, Chance_P_Max});
    Chances.Chance_n_max = Chances.Chance_p_max = Chances.Chance_bin_max = 0;
    Chances.N_Chance_Emit = Chances.N_Chance_Fis = Chances.Chance_Calc = Chances.N_Cascades = 0;

    // The replacement is written back to the run state, so later readers of Fenhance see 1 as
    // well. A Fenhance of 4 gives 2 x 100000 = 200000 cascades.
    if (Run.Fenhance == 0.0) Run.Fenhance = 1.0;
    Chances.N_Cascades = support::CINT_D(std::sqrt(Run.Fenhance) * 100000.0);

    auto& m = Chances.En_multi_mem;
    for (int L = 1; L <= Max_Stored_Loss; ++L) {
        // The single zero element makes History_Count return 0 for a loss without histories, and
        // the first push_back lands at element 1.
        m.Packed_Energies[L].assign(1, Packed_History{});
        m.Key_Codes[L].assign(1, 0);
    }
    m.Packed_Energies[0].clear();
    m.Key_Codes[0].clear();
    m.Search_Pos.fill(0);
}

// S5: the excitation-energy threshold of the chance calculation.
float Chance_Threshold() {
    const int64_t Zi = Run.Z_CN;
    const int64_t Ai = Run.A_CN;
    const float Z = static_cast<float>(Zi);
    const float A = static_cast<float>(Ai);
    if (Run.Emode == run::Emode_GS) return Max_S(physics::BFTF(5, Z, A) - 3.0f, 1.0f);
    const float M = physics::Mass_GS(Zi, Ai);
    const float S_n = physics::Mass_GS(Zi, Ai - 1) - M;
    const float S_p = physics::Mass_GS(Zi - 1, Ai - 1) - M;
    // The cost of reaching second-chance fission: separation energy of the neutron plus the
    // barrier of the daughter, less a margin of 3 MeV.
    const float after_n = S_n + physics::BFTF(1, Z, A - 1.0f) - 3.0f;
    // A proton also has to pass the Coulomb barrier. For Z_CN = 92, A_CN = 236 the term is 1.44 x
    // 91 / (2 x 6.17 + 2), about 9.1 MeV.
    const float after_p = physics::BFTF(1, Z - 1.0f, A - 1.0f) + S_p +
                          1.44f * (Z - 1.0f) / (2.0f * std::pow(A - 1.0f, 0.333333f) + 2.0f) - 3.0f;
    // The cheaper of the two paths decides, and the threshold never drops below 1 MeV.
    return Max_S(Min_S(after_n, after_p), 1.0f);
}

// The kinetic energy of an evaporated proton (C3 e): drawn at the temperature of the daughter,
// with the correction for its temperature after the emission at high energy.
float Evaporated_Proton_Energy(const Cascade_Track& t, float S_p) {
    const float T1 = T_Of(t.Z - 1.0f, t.A - 1.0f, t.E - S_p);
    for (;;) {
        const float e = support::Gamma2_Rnd(T1);
        const float T2 = T_Of(t.Z - 1.0f, t.A - 1.0f, t.E - S_p - e);
        if (t.E - e - T1 <= 10.0f) return e;
        // The ratio equals exp(e/2 x (1/T1 - 1/T2)), so a cooler daughter makes a high e less
        // likely to be kept: e = 2, T1 = 1, T2 = 0.8 gives exp(-0.25), about 0.78. A rejected
        // energy is drawn again at the same T1.
        if (std::sqrt(std::exp(e / T1) / std::exp(e / T2)) >= Uniform_Rnd()) return e;
    }
}

// The kinetic energy of an evaporated neutron. The draw counter counts every draw of the
// branch; energies that leave no separation energy are drawn again only while it is at most
// 10, so a nucleus below its neutron separation energy ends the search.
float Evaporated_Neutron_Energy(const Cascade_Track& t, float S_n) {
    const float T1 = T_Of(t.Z, t.A - 1.0f, t.E - S_n);
    int64_t draws = 0;
    for (;;) {
        ++draws;
        float e = support::Evap_Energy_Rnd(T1, t.A - 1.0f);
        // The counter is not reset when the correction below rejects an energy. If no draw fits,
        // the eleventh one leaves this loop, and the caller's own energy check then refuses it.
        while (draws <= 10 && t.E - S_n - e <= 0.0f) {
            ++draws;
            e = support::Evap_Energy_Rnd(T1, t.A - 1.0f);
        }
        const float T2 = T_Of(t.Z, t.A - 1.0f, t.E - S_n - e);
        if (t.E - e - T1 > 10.0f && std::sqrt(std::exp(e / T1) / std::exp(e / T2)) < Uniform_Rnd()) continue;
        return e;
    }
}

// Pre-compound emission (C3 e). True when a particle was emitted.
bool Precompound_Emission(Cascade_Track& t, const Decay_Width_Values& w) {
    // The number adds up over the cascade: each call adds a whole number from 0 to 10 for a draw
    // below 1, and it stays added when no particle comes out.
    t.Excitons += support::Int_Part(11.0 * Uniform_Rnd());
    const int64_t n = t.Excitons + 1;
    if (Uniform_Rnd() < static_cast<double>(t.Z / t.A)) {
        const float x = support::Power_Rnd_Sqrt(n, t.E - w.B_p, 0.0f);
        // x is the energy above B_p, while e is counted from S_p. With t.E = 20, S_p = 6, B_p = 15
        // and x = 2, e is 11 and 20 - 6 - 11 = 3 MeV remain.
        const float e = (w.B_p - w.S_p) + x;
        if (t.E - w.S_p - e > 0.0f && e > 0.0f && e > w.B_p - w.S_p) {
            t.E -= w.S_p + e;
            t.Z -= 1.0f;
            t.A -= 1.0f;
            Emit_Particle(t, Digit_PC_Proton, e);
            return true;
        }
    } else {
        const float e = support::Power_Rnd_Sqrt(n, t.E - w.S_n, 0.0f);
        if (t.E - w.S_n - e > 0.0f && e > 0.0f) {
            t.E -= w.S_n + e;
            t.A -= 1.0f;
            Emit_Particle(t, Digit_PC_Neutron, e);
            return true;
        }
    }
    // A refused proton is not replaced by a neutron here; Run_Cascade goes on to evaporation in
    // the same step.
    return false;
}

// Evaporation (C3 e). False when no particle could be emitted (the cascade ends).
bool Evaporation_Emission(Cascade_Track& t, const Decay_Width_Values& w) {
    // From the first evaporation step on, the cascade has no pre-compound emission, because
    // Run_Cascade passes this flag to Decay_Widths.
    t.Precompound = false;
    const float G_np = w.GP + w.GN;
    // Without a neutron or proton width the proton is tried first.
    const double u = Uniform_Rnd();
    if (G_np == 0.0f || u < static_cast<double>(w.GP / G_np)) {
        const float e = Evaporated_Proton_Energy(t, w.S_p);
        if (t.E - w.S_p - e > 0.0f) {
            t.E -= w.S_p + e;
            t.Z -= 1.0f;
            t.A -= 1.0f;
            Emit_Particle(t, Digit_Evap_Proton, e);
            return true;
        }
    }
    // Reached also when a proton was chosen but its energy did not fit. The reverse does not hold:
    // a neutron that does not fit ends the cascade.
    const float e = Evaporated_Neutron_Energy(t, w.S_n);
    if (t.E - w.S_n - e > 0.0f) {
        t.E -= w.S_n + e;
        t.A -= 1.0f;
        Emit_Particle(t, Digit_Evap_Neutron, e);
        return true;
    }
    return false;
}

// R1: how many fission events the chances rest on.
void Report_Fission_Events() {
    const float Z = static_cast<float>(Run.Z_CN);
    const float A = static_cast<float>(Run.A_CN);
    const int64_t n_fis = Chances.N_Chance_Fis;
    // EM: the energy of the compound nucleus is that of the row drawn last, which says nothing
    // about the table; without a fission event the lines are written in any case.
    if (Run.Emode == run::Emode_EM && n_fis == 0) {
        Console_Line(" Multi-chance fission cannot be determined due to low fission probability.");
        Console_Line(" No fission event found.");
        Console_Line(" ");
        return;
    }
    const float S_u = physics::U_Mass(Z, A - 1.0f) - physics::U_Mass(Z, A);
    // This limit is separate from Chance_Threshold, which may be lower through the proton path, so
    // cascades can run without any message from here.
    if (!(Entrance.Eexc_CN > S_u + physics::BFTF(1, Z, A - 1.0f) - 3.0f)) return;
    if (n_fis == 0) {
        Console_Line(" Multi-chance fission cannot be determined due to low fission probability.");
        Console_Line(" No fission event found.");
        Console_Line(" 100% first-chance fission assumed!");
    } else {
        Console_Line((Line(" Fission chances deduced from ") << n_fis << " fission events.").str());
        if (n_fis <= 99)
            Console_Line(" Determined fission chances are subject to large statistical uncertainties.");
    }
    Console_Line(" ");
}

// R3: the chances normalised to the fission events, summed over the energy, and shown.
void Chance_Results() {
    auto& PE = Chances.P_Chance_E;
    auto& PC = Chances.P_Chance;
    PC.Fill(0.0f);
    // When no fission followed an emitted particle, P_Chance stays 0 and P_Chance_E keeps its raw
    // counts. EM goes on regardless.
    if (!(Run.Emode == run::Emode_EM || Chances.N_Chance_Emit > 0)) return;
    const float n_fis = static_cast<float>(Chances.N_Chance_Fis);
    for (int64_t n = 0; n <= Chance_N_Max; ++n) {
        for (int64_t p = 0; p <= Chance_P_Max; ++p) {
            for (int64_t k = 0; k <= Chance_Bin_Max; ++k) {
                float& cell = PE(n, p, k);
                // For EM without fission events n_fis is 0, but then no cell is positive and the
                // division is not reached. With 200 events, 50 of them in one cell, that cell
                // becomes 0.25.
                if (cell > 0.0f) {
                    cell = cell / n_fis;
                    PC(n, p) += cell;
                }
            }
        }
    }
    Console_Line("Probabilities of fission chances (pre-saddle neutrons and protons) ");
    Line head("(Z_CN = ");
    head << Run.Z_CN << ", A_CN = " << Run.A_CN;
    if (Run.Emode == run::Emode_EM) {
        head << ", E distribution from file) :";
    } else if (Run.Emode == run::Emode_GS) {
        head << ", E = " << Run.Energy << " MeV, Spin = " << Entrance.Spin_CN << ") :";
    } else {
        head << ", E = " << Run.Energy << ") :";
    }
    Console_Line(head.str());
    Console_Line(" neutrons    protons    probability");
    for (int64_t n = 0; n <= Chance_N_Max; ++n) {
        for (int64_t p = 0; p <= Chance_P_Max; ++p) {
            if (!(PC(n, p) > 0.0f)) continue;
            Line l;
            l << n;
            l.Zone() << p;
            l.Zone() << support::Sig{PC(n, p), 3};
            Console_Line(l.str());
        }
    }
    Console_Line("");
}

}  // namespace

void Emit_Particle(Cascade_Track& t, int digit, float e) {
    const int64_t i = t.i;
    // i is the number of particles emitted before this one, so the first digit is shifted by 27
    // bits. An evaporated neutron followed by an evaporated proton gives octal 3400000000.
    if (i <= 9) t.Key_Code += static_cast<uint64_t>(digit) << (3 * (9 - i));
    int64_t tenth = CINT(10.0f * e);
    if (tenth > 1023) {
        if (digit == Digit_PC_Neutron || digit == Digit_Evap_Neutron) {
            Console_Line("<E> Pre-saddle neutron energy > 103 MeV! (n-spectrum overflow.)");
        } else {
            Console_Line("<E> Pre-saddle proton energy > 103 MeV! (p-spectrum overflow.)");
        }
        // Pack_History keeps only 10 bits, so without this cap 1024 would be stored as 0. The keV
        // value below is not capped.
        tenth = 1023;
    }
    if (i + 1 < static_cast<int64_t>(t.E_tenth.size())) {
        // Index 0 stays unused because Pack_History reads from element 1. An e of 2.5 MeV is
        // stored as 25 here and as 2500 in keV.
        t.E_tenth[static_cast<size_t>(i + 1)] = tenth;
        t.E_keV[static_cast<size_t>(i + 1)] = support::Int_Part(1000.0f * e);
    }
    t.i = i + 1;
}

// Returns true for fission, leaving in t the nucleus and excitation energy at that moment; false
// means the cascade ended otherwise. J stays the same for all steps, while the widths are computed
// anew from the current Z, A and E.
bool Run_Cascade(Cascade_Track& t, float J, bool precompound_option) {
    for (;;) {
        if (t.E < 0.1f) return false;
        const Decay_Width_Values w =
            Decay_Widths(t.Z, t.A, t.E, J, Width_Variant::Cascade, precompound_option && t.Precompound);
        if (w.Precompound_Over) t.Precompound = false;
        const float G_tot = w.Ggamma + w.GF + w.G_part;
        // With all widths 0 this avoids 0/0; the gamma test, 0 < 0, then fails as well.
        const float P_f = G_tot > 0.0f ? w.GF / G_tot : 0.0f;

        // Gamma emission.
        if (static_cast<double>(G_tot) * Uniform_Rnd() < static_cast<double>(w.Ggamma)) {
            const float E_g = physics::Egamma_Sample(t.Z, t.A, t.E);
            t.E -= E_g;
            t.E_gamma_last = E_g;
            // P_f belongs to the state before the gamma. Below 1% the cascade is given up as not
            // fissioning.
            if (P_f < 0.01f) return false;
            continue;
        }
        // Fission.
        if (Uniform_Rnd() <= static_cast<double>(P_f)) return true;
        // A particle: pre-compound while its share is drawn, evaporation otherwise.
        bool emitted = false;
        // If the pre-compound attempt fails, evaporation is tried at once with the same widths.
        if (w.P_pc > 0.0f && Uniform_Rnd() < static_cast<double>(w.P_pc))
            emitted = Precompound_Emission(t, w);
        if (!emitted && !Evaporation_Emission(t, w)) return false;
        // A fission can therefore follow at most ten particles, which is as many as Key_Code has
        // digits for.
        if (t.i > 10) return false;
    }
}

void Record_Fission(const Cascade_Track& t) {
    const int64_t dZ = Run.Z_CN - CINT(t.Z);
    const int64_t dA = Run.A_CN - CINT(t.A);
    // The emitted particles follow from the nucleus that is left: from 92/236 to 91/233, dZ = 1
    // and dA = 3, hence two neutrons.
    const int64_t dN = dA - dZ;
    if (Run.Emode == run::Emode_EM && Chances.Espec_Nfis.In_Bounds(t.Row)) Chances.Espec_Nfis(t.Row) += 1;
    if (t.E_gamma_last > 0.0f) accum::Add_EgammaCN(support::Int_Part(1000.0f * t.E_gamma_last), 1.0);
    const int64_t k = CINT(10.0f * t.E);
    if (k <= Chance_Bin_Max && dN <= Chance_N_Max && dZ <= Chance_P_Max &&
        Chances.P_Chance_E.In_Bounds(dN, dZ, k)) {
        // An event outside the grid is skipped here but still counted in N_Chance_Fis, so the
        // normalised chances can sum to less than 1.
        Chances.P_Chance_E(dN, dZ, k) += 1.0f;
    }
    for (int64_t j = 1; j <= dA && j <= 10; ++j) {
        // Inverse of the shift in Emit_Particle, with j = i + 1: particle 1 is read from bit 27.
        const uint64_t digit = (t.Key_Code >> (3 * (10 - j))) & 7u;
        const int64_t keV = t.E_keV[static_cast<size_t>(j)];
        if (digit == Digit_PC_Neutron || digit == Digit_Evap_Neutron) accum::Add_ENCN(keV, 1.0);
        if (digit == Digit_PC_Proton || digit == Digit_Evap_Proton) accum::Add_EPCN(keV, 1.0);
    }
    if (dA >= 1 && dA <= Max_Stored_Loss) {
        // A bin beyond the 10-bit field is stored as its largest value.
        const int64_t bin = k > 1023 ? 1023 : k;
        auto& m = Chances.En_multi_mem;
        m.Packed_Energies[static_cast<size_t>(dA)].push_back(
            Pack_History(bin, t.E_tenth.data(), static_cast<int>(dA)));
        // Both lists must grow together, since one index addresses the energies and the kinds of a
        // history.
        m.Key_Codes[static_cast<size_t>(dA)].push_back(t.Key_Code);
    }
    Chances.N_Chance_Fis += 1;
    if (t.i > 0) Chances.N_Chance_Emit += 1;
}

void Multi_Chance() {
    Chance_Setup();
    const int64_t mode = Run.Emode;
    // Leaves after the set-up, so these options find fresh tables but no chances; Chance_Calc
    // stays 0.
    if (mode == run::Emode_FC || mode == run::Emode_ES) return;
    Chances.Eexc_min_multi = Chance_Threshold();
    if (mode == run::Emode_EM || Entrance.Eexc_CN >= Chances.Eexc_min_multi) {
        Chances.Chance_Calc = 1;
        Console_Line("Calculation of fission chances and E*-dependent first-chance fission probability.");
        Chances.P_Chance_E.Fill(0.0f);
        if (!Run.Batch_Mode) First_Chance_Tables();

        Clear_Width_Cache();
        const bool precompound = mode == run::Emode_EN || mode == run::Emode_EP;
        bool row_warned = false;
        for (int64_t c = 1; c <= Chances.N_Cascades; ++c) {
            if (Chances.N_Chance_Fis >= Chances.N_Cascades) break;
            Cascade_Track t;
            if (mode == run::Emode_EM) {
                t.Row = Draw_Espec_Row(Uniform_Rnd, row_warned);
                // Overwrites the energy and spin of the point; after the loop Entrance holds the
                // row drawn last.
                Entrance.Eexc_CN = Espec.Espec_E(t.Row);
                Entrance.Spin_CN = Espec.Espec_J(t.Row);
                if (Chances.Espec_N.In_Bounds(t.Row)) Chances.Espec_N(t.Row) += 1;
            }
            t.E = Entrance.Eexc_CN;
            t.Z = static_cast<float>(Run.Z_CN);
            t.A = static_cast<float>(Run.A_CN);
            if (Run_Cascade(t, Entrance.Spin_CN, precompound)) Record_Fission(t);
        }
        Report_Fission_Events();
    }
    // Runs below the threshold too, where it sets P_Chance to 0 and returns without output.
    Chance_Results();
}

}  // namespace zov::entrance
